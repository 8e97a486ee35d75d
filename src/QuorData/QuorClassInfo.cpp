#include "QuorClassInfo.h"

namespace Bo_ns {

TQuorClassInfo::TQuorClassInfo(const TQuorClassID *classID, const TQuorVarParam &params, quint8 flags)
    : m_params(params), m_classID(classID ? classID : &EmptyClassID), m_flags(flags)
{
}

TQuorClassInfo::TQuorClassInfo(const TQuorClassInfo &other)
    : m_params(other.m_params), m_classID(other.m_classID), m_flags(0)
{
}

TQuorClassInfo &TQuorClassInfo::operator=(const TQuorClassInfo &other)
{
    if (this != &other) {
        m_classID = other.m_classID;
        m_params.Assign(other.m_params);
    }
    return *this;
}

bool TQuorClassInfo::IsSameAs(const TQuorClassInfo &other) const
{
    if (*m_classID != *other.m_classID || m_params.Count() != other.m_params.Count())
        return false;
    for (int i = 0; i < m_params.Count(); ++i)
        if (m_params[i] != other.m_params[i])
            return false;
    return true;
}

void TQuorClassInfo::SetFlags(quint8 mask, bool on)
{
    if (on)
        m_flags |= mask;
    else
        m_flags &= quint8(~mask);
}

} // namespace Bo_ns
