#pragma once
// One input of a super output function: the list of its sources. It is
// never empty, its sources are numbered from 0, and its name is "Input" with
// its number. Main thread only.
#include "KRObjectVec.h"

namespace Krd_ns {

class ISOFSources
{
public:
    virtual IKRObjectVec* AsKRObjectVec() = 0;

protected:
    ~ISOFSources() = default;
};

class TSOFSources : public TKRObjectVec, public ISOFSources
{
public:
    // {1C2297D3-A7A1-4268-B833-8A5B61065D28}
    static constexpr Bo_ns::TQuorClassID ClassID{0x1C2297D3, 0xA7A1, 0x4268, 0xB8, 0x33, 0x8A,
                                                 0x5B,       0x61,   0x06, 0x5D, 0x28};
    static constexpr quint32 Options = 2;

    TSOFSources(Bo_ns::IBlockObject* parent, quint32 id, const char16_t* elemName);
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    // An empty list takes one source; then the sources are numbered from 0.
    void OnIDChanged(quint32 oldID, quint32 newID) override;
    // "Input %d" with the sibling ID plus 1; renaming is refused.
    QString GetName() const override;
    bool SetName(const QString&) override { return false; }
    // The other list's sources, in order, numbered from 0.
    void AssignFrom(TSOFSources& other);

    IKRObjectVec* AsKRObjectVec() override { return this; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TSOFSources"); }
};

} // namespace Krd_ns
