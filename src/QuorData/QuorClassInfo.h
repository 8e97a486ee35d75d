#pragma once
// Class identity of one object: class ID plus up to four creation parameters.
#include "QuorClassID.h"
#include "QuorVarParam.h"

namespace Bo_ns {

class TQuorClassInfo
{
public:
    enum : quint8 {
        cifShared = 0x01, // belongs to somebody else, never freed through an IQuorClass
        cifOwned = 0x02   // copied for or adopted by an IQuorClass, which frees it
    };

    explicit TQuorClassInfo(const TQuorClassID *classID = &EmptyClassID,
                            const TQuorVarParam &params = TQuorVarParam(), quint8 flags = 0);
    // Copies class ID and parameters; the copy has no flags.
    TQuorClassInfo(const TQuorClassInfo &other);
    TQuorClassInfo &operator=(const TQuorClassInfo &other);
    ~TQuorClassInfo() = default;

    // All 16 bytes of the GUIDs, the parameter counts and the parameters.
    bool IsSameAs(const TQuorClassInfo &other) const;
    int GetParamCount() const { return m_params.Count(); }
    void SetFlags(quint8 mask, bool on);
    bool HasFlags(quint8 mask) const { return (m_flags & mask) != 0; }

    const TQuorClassID *GetClassID() const { return m_classID; }
    void SetClassID(const TQuorClassID *id) { m_classID = id ? id : &EmptyClassID; }
    const TQuorVarParam &GetParams() const { return m_params; }
    TQuorVarParam &GetParams() { return m_params; }
    quint8 GetFlags() const { return m_flags; }

private:
    TQuorVarParam m_params;
    const TQuorClassID *m_classID;
    quint8 m_flags;
};

} // namespace Bo_ns
