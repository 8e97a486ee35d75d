#pragma once
// The inputs of a super output function: a list of source lists. Main thread only.
#include "KRObjectVec.h"

namespace Krd_ns {

class ISOFInputs
{
public:
    virtual IKRObjectVec* AsKRObjectVec() = 0;

protected:
    ~ISOFInputs() = default;
};

class TSOFInputs : public TKRObjectVec, public ISOFInputs
{
public:
    // {EE31301C-73C9-4164-BB50-54C427B21ABF}
    static constexpr Bo_ns::TQuorClassID ClassID{0xEE31301C, 0x73C9, 0x4164, 0xBB, 0x50, 0x54,
                                                 0xC4,       0x27,   0xB2, 0x1A, 0xBF};
    static constexpr quint32 Options = 2;

    TSOFInputs(Bo_ns::IBlockObject* parent, quint32 id, const char16_t* elemName);
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    IKRObjectVec* AsKRObjectVec() override { return this; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TSOFInputs"); }
};

} // namespace Krd_ns
