#pragma once
// A connection point of a part definition (console slot, TFT mount, network
// socket, MADI or interlink port, extension slot): type keyword, port ID as
// sibling ID, an optional mapping onto an interface of a sub-unit,
// parameters, resources and key values. The type that counts is the one its
// interface rule resolves.
//
// Threads: main thread; the owning part is cached under the write lock.
#include "HWDBObjectVector.h"
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"
#include "HWRelations.h"
#include "IHWInterface.h"

#include "BVVector.h"

class QDomElement;

namespace Hwinfo_ns {

class THWInterfaceRule;
class THWPartInfo;
class THWResource;

class THWInterface : public THWValuesEntry, public IHWInterface
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWInterface;

    explicit THWInterface(Bo_ns::IBlockObject* parent);
    ~THWInterface() override;

    // The interface's "Name".
    QString GetLabel() override;
    // "Values", then, unless only values are asked for, "&Resources" (2),
    // "&Params" (3) and "&KeyValues" (4).
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    // Binds the rule of the stored type.
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;

    // IHWInterface.
    IHWInfo* AsHWInfo() override { return this; }
    bool CanConnect(IHWInterface* other, IUnitPortManager* own, IUnitPortManager* otherUnit) override;
    bool IsCompatibleType(const QString& type, IUnitPortManager* own) override;
    IHWInterface* GetMappedInterface() override;
    QString GetResolvedType(IUnitPortManager* context, IUnitPortManager* counterpart) override;
    quint32 GetParamCount() override;
    quint32 GetParam(quint32 index) override;
    QString GetFullName() override;
    bool HasResource(const char16_t* name) override;
    bool HasResourceID(quint32 key) override;
    Bo_ns::IBaseObjectVector* GetResources() override;

    // Stores the type and binds the rule registered under it (exact text).
    void SetIFType(const QString& type);
    QString GetIFType();
    THWInterfaceRule* GetRule() const { return m_rule; }
    void AddParam(quint32 value);

    // A RESOURCE element: a resource keyed by its upper-cased name. A second
    // resource with a key already present is reported and not added: null.
    THWResource* AddResource(const QDomElement& element);
    // A RELATION element ("namespace", "key", "terms") into the key values.
    void AddKeyValue(const QDomElement& element);

    // The part the interface belongs to (four levels up), or null.
    THWPartInfo* GetPartInfo();
    THWRelations& KeyValues() { return m_keyValues; }

    // The interface with the port ID in any function block of the part; null when none.
    static THWInterface* FindInPart(THWPartInfo* part, quint32 port);
    // The resource key of a name: CRC-32 over the UTF-16LE code units of the
    // upper-cased name.
    static quint32 ResourceKey(const QString& name);

private:
    IHWInterface* FindMappedInterface();

    THWDBObjectVector m_resources;
    Bo_ns::TBVVector<quint32> m_params;
    THWRelations m_keyValues;
    THWInterfaceRule* m_rule = nullptr;
    THWPartInfo* m_part = nullptr;
    // The mapping: not computed until first asked, then kept.
    bool m_mappedKnown = false;
    IHWInterface* m_mapped = nullptr;
};

} // namespace Hwinfo_ns
