#include "QuorClass.h"

#include <new>

namespace Bo_ns {

IQuorClass::IQuorClass(TQuorClassInfo *&info)
{
    // The broker may be asked for an object without class info: it gets a
    // record of its own, which its class names (the caller's pointer stays null).
    if (!info) {
        m_classInfo = new (m_ownRecord) TQuorClassInfo(&EmptyClassID, TQuorVarParam(), TQuorClassInfo::cifOwned);
        return;
    }
    if (!info->HasFlags(TQuorClassInfo::cifShared) && info->HasFlags(TQuorClassInfo::cifOwned))
        m_classInfo = MakeOwnRecord(*info);
    else
        m_classInfo = info;
    MarkOwnership();
}

IQuorClass::IQuorClass(const IQuorClass &other)
{
    if (other.m_classInfo->HasFlags(TQuorClassInfo::cifShared))
        m_classInfo = other.m_classInfo;
    else
        m_classInfo = MakeOwnRecord(*other.m_classInfo);
    MarkOwnership();
}

IQuorClass::IQuorClass(const TQuorClassID *classID)
    : m_classInfo(new (m_ownRecord) TQuorClassInfo(classID, TQuorVarParam(), TQuorClassInfo::cifOwned))
{
}

IQuorClass::~IQuorClass()
{
    if (HoldsOwnRecord())
        m_classInfo->~TQuorClassInfo();
    else if (!m_classInfo->HasFlags(TQuorClassInfo::cifShared))
        delete m_classInfo;
}

TQuorClassInfo *IQuorClass::MakeOwnRecord(const TQuorClassInfo &from)
{
    // A copy has no flags, as one made on the heap.
    return new (m_ownRecord) TQuorClassInfo(from);
}

void IQuorClass::MarkOwnership()
{
    m_classInfo->SetFlags(TQuorClassInfo::cifOwned, !m_classInfo->HasFlags(TQuorClassInfo::cifShared));
}

void IQuorClass::SetClassInfo(const TQuorClassID *classID, const TQuorVarParam &params)
{
    m_classInfo->SetClassID(classID);
    m_classInfo->GetParams().Assign(params);
}

void IQuorClass::AssignClassInfo(const IQuorClass &other)
{
    if (m_classInfo != other.m_classInfo)
        *m_classInfo = *other.m_classInfo;
}

} // namespace Bo_ns
