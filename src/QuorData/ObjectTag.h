#pragma once
// The tag of one object: a reference to the object that follows renumbering
// and is emptied when the object dies, the IDs of its groups in the order
// they were added, and a free description.
#include "BVVector.h"
#include "BlockObject.h"
#include "IObjectTag.h"
#include "QuorClass.h"

#include <memory>

namespace Bo_ns {

class TUIDAuto;

class TObjectTag : public IQuorClass, public TBlockObject, public IObjectTag
{
public:
    static const TQuorClassID ClassID;
    // The class broker's creation function.
    static IQuorClass* Create(IBlockObject* parent, TQuorClassInfo*& info);
    static constexpr const char16_t* ElemNameGroupIDs = u"OBJECT_TAG_GROUPIDS";
    static constexpr int MaxDescriptionLength = 32000;
    // Group IDs are stored in 8 bits.
    static constexpr quint32 MaxGroupID = 0xFF;

    explicit TObjectTag(IBlockObject* parent, quint32 id = 0);
    ~TObjectTag() override;

    qint16 DoIOObject(TBlockFilter* filter) override;

    bool AddGroup(quint32 groupID) override;
    bool RemoveGroup(quint32 groupID) override;
    bool HasGroup(quint32 groupID) override;
    void SetObject(IBlockObject* object) override;
    IBlockObject* GetObject() override;
    void GetGroupColors(TGroupColors& colors) override;
    IObjectTagManager* GetManager() override;
    TBVarString2* GetDescription() override { return m_description.get(); }
    bool IsEmpty() override;
    IBlockObject* GetBlockObject() override { return this; }
    IBVBaseVector* GetGroupIDs() override;
    IUIDAuto* GetUIDAuto() override;

    TBVVector<quint8>& GetGroupIDList() { return *m_groupIDs; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Bo_ns::TObjectTag"); }

private:
    std::unique_ptr<TUIDAuto> m_reference;
    std::unique_ptr<TBVVector<quint8>> m_groupIDs;
    std::unique_ptr<TBVarString2> m_description;
};

} // namespace Bo_ns
