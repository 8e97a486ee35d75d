#pragma once
// Mix-in of every registered class: holds the object's class info and offers
// copying and cloning through the class broker.
#include "QuorClassInfo.h"

namespace Bo_ns {

class IQuorClass
{
public:
    // Takes the record over, or copies it when another object owns it.
    explicit IQuorClass(TQuorClassInfo *&info);
    IQuorClass(const IQuorClass &other);
    explicit IQuorClass(const TQuorClassID *classID);
    virtual ~IQuorClass();

    virtual TQuorClassInfo *GetClassInfo() const { return m_classInfo; }
    virtual bool Assign(IQuorClass *source) { return false; }
    virtual IQuorClass *Clone() { return nullptr; }
    virtual bool CanClone() { return false; }

    void SetClassInfo(const TQuorClassID *classID, const TQuorVarParam &params);
    void AssignClassInfo(const IQuorClass &other);

    IQuorClass &operator=(const IQuorClass &) = delete;

private:
    void MarkOwnership();
    // A record made for this object alone lives in the object rather than in a block of its own:
    // every value object of every property has one.
    TQuorClassInfo *MakeOwnRecord(const TQuorClassInfo &from);
    bool HoldsOwnRecord() const
    {
        return m_classInfo == reinterpret_cast<const TQuorClassInfo *>(m_ownRecord);
    }

    TQuorClassInfo *m_classInfo = nullptr;
    alignas(TQuorClassInfo) unsigned char m_ownRecord[sizeof(TQuorClassInfo)];
};

} // namespace Bo_ns
