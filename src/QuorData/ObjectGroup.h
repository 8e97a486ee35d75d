/*
 * Declares a group that is at once a block object, which a vector can hold, and an edit object
 * whose name is its label. Callers that hold only IObjectGroup get the other two interfaces from
 * GetEditObject and GetBlockObject; both return the group itself, so these pointers die with it.
 */
#pragma once
// A tag group: a label and a colour (0x00BBGGRR), identified by its sibling ID.
#include "BlockObject.h"
#include "IObjectTag.h"
#include "QuorClass.h"
#include "QuorEditObject.h"

#include <memory>

namespace Bo_ns {

class TObjectGroup : public IQuorClass, public TBlockObject, public IObjectGroup, public TQuorEditObject
{
public:
    static const TQuorClassID ClassID;
    // The class broker's creation function.
    static IQuorClass* Create(IBlockObject* parent, TQuorClassInfo*& info);
    // Yellow: red and green are 255, blue is 0.
    static constexpr qint32 DefaultColor = 0xFFFF;
    static constexpr int MaxLabelLength = 64;

    explicit TObjectGroup(IBlockObject* parent, quint32 id = 0);
    ~TObjectGroup() override;

    qint16 DoIOObject(TBlockFilter* filter) override;

    // IQuorEditObject
    QString GetName() const override;
    QString GetDisplayName() const override;
    bool SetName(const QString& name) override;
    void* GetEditData() const override;
    // Empty because the fields of a group hold no pointer to another edit object.
    void ReleaseEditObject(IQuorEditObject*) override {}

    // IObjectGroup
    IQuorEditObject* GetEditObject() override { return this; }
    IBlockObject* GetBlockObject() override { return this; }
    bool SetColor(const qint32& color) override;
    qint32 GetColor() override { return m_color; }

    // Text changed through this reference does not pass through SetName.
    TBVarString2& GetLabel() { return *m_label; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Bo_ns::TObjectGroup"); }

private:
    std::unique_ptr<TBVarString2> m_label;
    qint32 m_color = DefaultColor;
};

} // namespace Bo_ns
