#pragma once
// A static item: the project object that stands for a fixed entry of an ID
// schema (an entry of a database list, or a built-in one such as the user
// group "Any User"), so that editors and reference resolution can treat it
// like any other item-providing object. Made by its collection at run time
// and never written to files; edits of it record no undo steps. Main thread
// only.
#include "KRObject.h"

#include "BVarString2.h"
#include "IItemIDProviding.h"
#include "ItemIDProvider.h"
#include "QuorXMLDefined.h"

#include <memory>

namespace Bo_ns {
class IItemRegister;
class TObjectIDSchema;
} // namespace Bo_ns

namespace Krd_ns {

class IKRIDProvider
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;

protected:
    virtual ~IKRIDProvider() = default;
};

class TKRIDProvider : public TKRObject,
                      public Bo_ns::TQuorXMLDefined,
                      public IKRIDProvider,
                      public Bo_ns::IItemIDProviding
{
public:
    // {87CA0F43-A575-46D1-9044-DD0C146D4E19}
    static constexpr Bo_ns::TQuorClassID ClassID{0x87CA0F43, 0xA575, 0x46D1, 0x90, 0x44,
                                                 0xDD, 0x0C, 0x14, 0x6D, 0x4E, 0x19};
    static constexpr quint16 LabelLength = 250;

    // The factory's form: ID 0 on the schema "NONE", no "Label" property.
    explicit TKRIDProvider(Bo_ns::IBlockObject* parent);
    // An item named by a key of the database: the name is its XML definition, the database's
    // text for it its label.
    struct TNamed
    {
    };
    TKRIDProvider(TNamed, Bo_ns::IBlockObject* vector, const QString& name, quint32 id, Bo_ns::IItemRegister* reg,
                  const Bo_ns::TObjectIDSchema* schema, Bo_ns::IQuorClass* related);
    // An item with a given label.
    TKRIDProvider(Bo_ns::IBlockObject* parent, const QString& label, quint32 id, Bo_ns::IItemRegister* reg,
                  const Bo_ns::TObjectIDSchema* schema, Bo_ns::IQuorClass* related);
    ~TKRIDProvider() override;

    Bo_ns::IQuorClass* GetRelatedObject() const { return m_related; }
    // Builds the XML-defined part again when it reports its definition outdated: mode 0 from
    // the object's own refresh, 1 when a collection meets the item again.
    void RefreshDefinition(int mode);
    // How often a collection met the item again.
    int GetReloadCount() const { return m_reloads; }

    // Project object: no blocks, no undo, no search; the device is the related object's.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    IBaseDevice* GetDevice() override;
    Bo_ns::IUndoManager* GetUndoManager() override { return nullptr; }
    bool GetSearchProperties(Bo_ns::TObjectsList& list) override;
    bool CanUpdateHWData(quint32 oldVersion, quint32 newVersion) override;
    QString GetLabel() const override;
    bool SetLabel(const QString& text) override;

    // IKRIDProvider
    IKRObject* AsKRO() override { return this; }
    Bo_ns::IItemIDProviding* AsItemIDProviding() override { return this; }
    // IItemIDProviding
    Bo_ns::TItemIDProvider* GetItemIDProvider() override { return m_provider.get(); }

    // IQuorXMLDefined: the database's definitions; every condition holds.
    Bo_ns::IQuorXMLDefinitionProvider* GetXMLDefinitionProvider() override;
    bool EvaluateXMLCondition(const QString&) override { return true; }
    Bo_ns::IQuorPropertyManager* GetXMLPropertyManager() override { return this; }
    quint64 GetXMLContext() override { return 0; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRIDProvider"); }

private:
    void RegisterLabel();
    void MakeProvider(Bo_ns::IItemRegister* reg, const Bo_ns::TObjectIDSchema* schema);

    Bo_ns::TBVarString2 m_labelText;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
    Bo_ns::IQuorClass* m_related = nullptr;
    bool m_hasLabel = false;
    int m_reloads = 0;
};

} // namespace Krd_ns
