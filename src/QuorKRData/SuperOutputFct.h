#pragma once
// A super output function of a device: an audio signal built from several
// inputs, each a list of sources that name a condition, an audio source, a
// level and a pot. It offers the output as a signal of its own and can be
// made the right-channel twin of a left-channel function. Lives in the audio
// system's vector "SuperOutputFct". Main thread only.
#include "KRObject.h"
#include "SOFInputs.h"
#include "SignalProvidingObject.h"

namespace Krd_ns {

class TSOFSources;

class ISuperOutputFct
{
public:
    virtual ISignalProvidingObject* AsSignalProviding() = 0;
    virtual IKRObject* AsKRObject() = 0;
    virtual IKRObjectVec* GetInputs() = 0;
    virtual void TakeRFromL(ISuperOutputFct* other) = 0;

protected:
    ~ISuperOutputFct() = default;
};

class TSuperOutputFct : public TKRObject, public TSignalProvidingObject, public ISuperOutputFct
{
public:
    // {E4554BEC-7FD8-41C3-815E-13A96ECF451C}
    static constexpr Bo_ns::TQuorClassID ClassID{0xE4554BEC, 0x7FD8, 0x41C3, 0x81, 0x5E, 0x13,
                                                 0xA9,       0x6E,   0xCF, 0x45, 0x1C};
    static constexpr quint32 InputsID = 2;

    explicit TSuperOutputFct(Bo_ns::IBlockObject* parent);
    ~TSuperOutputFct() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    QString GetTypeName() const override { return QStringLiteral("SOF"); }
    // An input: "%s.Input %d"; a source: "%s.Input %d - Source %d"; anything else the own name.
    QString GetChildDisplayName(Bo_ns::IBlockObject* child);

    ISignalProvidingObject* AsSignalProviding() override { return this; }
    IKRObject* AsKRObject() override { return this; }
    IKRObjectVec* GetInputs() override { return &m_inputs; }
    void TakeRFromL(ISuperOutputFct* other) override;

    TSOFSources* GetInput(quint32 index);
    quint8 GetOptionsByte() const { return m_options; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TSuperOutputFct"); }

private:
    void RenumberAll();

    TSOFInputs m_inputs;
    quint8 m_options = 0;
};

} // namespace Krd_ns
