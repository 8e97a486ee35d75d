// Tree operations of TBlockObject: parent link, children set, look-ups and
// change notices. Look-ups by UID path and through containers answer nothing
// until paths and containers are part of the library.
#include "BlockObject.h"

namespace Bo_ns {

bool TBlockObject::SetParent(IBlockObject *parent)
{
    if (parent == m_parent)
        return false;
    if (!IsDetached() && ParentIsLive())
        m_parent->RemoveChild(this);
    m_parent = parent;
    auto *blockParent = dynamic_cast<TBlockObject *>(parent);
    m_parentSerial = blockParent ? blockParent->GetSerial() : 0;
    if (!IsDetached() && m_parent)
        m_parent->AddChild(this);
    return true;
}

bool TBlockObject::IsPartOf(const IBlockObject *object) const
{
    if (object == this)
        return true;
    return m_parent ? m_parent->IsPartOf(object) : false;
}

bool TBlockObject::IsRelatedTo(const IBlockObject *object) const
{
    if (!object)
        return false;
    if (object == this)
        return true;
    if (!m_parent)
        return false;
    return IsPartOf(object) || object->IsPartOf(this);
}

IBlockObject *TBlockObject::GetRoot()
{
    return m_parent ? m_parent->GetRoot() : this;
}

void TBlockObject::AddChild(IBlockObject *child)
{
    Quorutil_ns::TBAutoLock guard(this, true, "QuorData/BlockObject(TBlockObject::AddChild)");
    if (!m_children)
        m_children = std::make_unique<TBlockObjectSet>();
    m_children->insert(child);
}

void TBlockObject::RemoveChild(IBlockObject *child)
{
    Quorutil_ns::TBAutoLock guard(this, true, "QuorData/BlockObject(TBlockObject::RemoveChild)");
    if (m_children)
        m_children->erase(child);
}

bool TBlockObject::HasChilds() const
{
    Quorutil_ns::TBAutoLock guard(const_cast<TBlockObject *>(this), false, "QuorData/BlockObject(TBlockObject::HasChilds)");
    return m_children != nullptr;
}

IBlockObject *TBlockObject::GetChildByID(quint32 id)
{
    Quorutil_ns::TBAutoLock guard(this, false, "QuorData/BlockObject(TBlockObject::GetChildByID)");
    if (m_children)
        for (IBlockObject *child : *m_children)
            if (child->GetID() == id)
                return child;
    return nullptr;
}

IBOBaseVector *TBlockObject::GetChildByElemName(const QString &)
{
    return nullptr;
}

int TBlockObject::GetIndexInParent() const
{
    return -1;
}

bool TBlockObject::NotifyChanging(IBlockObject *object)
{
    const bool live = IBlockObject::IsBlockObject(object);
    if (GetNotifyParent() && m_parent)
        return m_parent->NotifyChanging(live ? object : this);
    return live;
}

bool TBlockObject::NotifyChanged(IBlockObject *object)
{
    const bool live = IBlockObject::IsBlockObject(object);
    if (GetNotifyParent() && m_parent)
        return m_parent->NotifyChanged(live ? object : this);
    return live;
}

void TBlockObject::BeforeDelete()
{
    BeforeDeleteChildren();
}

void TBlockObject::BeforeDeleteChildren() {}

void TBlockObject::InitValues() {}

bool TBlockObject::GetUID(TUID &) const
{
    return false;
}

bool TBlockObject::GetUID(IUID *) const
{
    return false;
}

IBlockObject *TBlockObject::GetByUID(const TUID *)
{
    return nullptr;
}

IBlockObject *TBlockObject::AddByUID(const TUID *)
{
    return nullptr;
}

IBlockObject *TBlockObject::AddByParent(TBOBaseVector *)
{
    return nullptr;
}

IBlockObject *TBlockObject::UpdateOrAddByUID(TUID *, QIODevice *, const TBlockFilterVersion *)
{
    return nullptr;
}

IBlockObject *TBlockObject::UpdateOrAddFrom(IBlockObject *, const TBlockFilterVersion *)
{
    return nullptr;
}

bool TBlockObject::DeleteByUID(TUID *)
{
    return false;
}

bool TBlockObject::ValidateChildIDs()
{
    return true;
}

} // namespace Bo_ns
