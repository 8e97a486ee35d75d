#pragma once
// One source of an input of a super output function: a condition (a logic
// source), an audio source, a level and a pot. The first source of an input
// (ID 0) takes no condition. Main thread only.
#include "KRXMLObject.h"

namespace Krd_ns {

class TSuperOutputFct;

class ISOFSource
{
public:
    virtual IKRObject* AsKRObject() = 0;
    // "Off" for the level -101, else "%d dB", with " + " and the pot when one is set.
    virtual QString GetLevelText() = 0;
    // The function three levels up (input list, inputs, function); null when there is none.
    virtual TSuperOutputFct* GetSuperOutputFct() = 0;

protected:
    ~ISOFSource() = default;
};

class TSOFSource : public TKRXMLObject, public ISOFSource
{
public:
    // {2B04C8EF-A873-44C4-BBD5-D29E4B8CF3EC}
    static constexpr Bo_ns::TQuorClassID ClassID{0x2B04C8EF, 0xA873, 0x44C4, 0xBB, 0xD5, 0xD2,
                                                 0x9E,       0x4B,   0x8C, 0xF3, 0xEC};
    // Data older than this holds the properties without a "Values" block.
    static constexpr quint32 ValuesBlockVersion = 0x07630000;
    static constexpr qint8 LevelOff = -101;

    explicit TSOFSource(Bo_ns::IBlockObject* parent);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    QString GetTypeName() const override;
    QString GetDisplayName() override;
    using TKRObject::GetDisplayName;
    bool IsLogicSourceAccepted(ILogicID* reference, ILogicID* candidate) override;

    IKRObject* AsKRObject() override { return this; }
    QString GetLevelText() override;
    TSuperOutputFct* GetSuperOutputFct() override;

    qint8 GetLevel() const { return qint8(m_level); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TSOFSource"); }

private:
    quint8 m_level = 0;
};

} // namespace Krd_ns
