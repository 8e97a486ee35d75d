#include "QuorClass.h"

namespace Bo_ns {

IQuorClass::IQuorClass(TQuorClassInfo *&info)
{
    // The broker may be asked for an object without class info: it gets a
    // record of its own, which its class names (the caller's pointer stays null).
    if (!info) {
        m_classInfo = new TQuorClassInfo(&EmptyClassID, TQuorVarParam(), TQuorClassInfo::cifOwned);
        return;
    }
    if (!info->HasFlags(TQuorClassInfo::cifShared) && info->HasFlags(TQuorClassInfo::cifOwned))
        m_classInfo = new TQuorClassInfo(*info);
    else
        m_classInfo = info;
    MarkOwnership();
}

IQuorClass::IQuorClass(const IQuorClass &other)
{
    if (other.m_classInfo->HasFlags(TQuorClassInfo::cifShared))
        m_classInfo = other.m_classInfo;
    else
        m_classInfo = new TQuorClassInfo(*other.m_classInfo);
    MarkOwnership();
}

IQuorClass::IQuorClass(const TQuorClassID *classID)
    : m_classInfo(new TQuorClassInfo(classID, TQuorVarParam(), TQuorClassInfo::cifOwned))
{
}

IQuorClass::~IQuorClass()
{
    if (!m_classInfo->HasFlags(TQuorClassInfo::cifShared))
        delete m_classInfo;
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
