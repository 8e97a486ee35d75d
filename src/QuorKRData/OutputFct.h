#pragma once
// An output function of a device: an audio signal chosen by the device from a
// list of conditions. It offers the output as a signal of its own and can be
// made the right-channel twin of a left-channel function. Lives in the audio
// system's vector "OF". Main thread only.
#include "KRObject.h"
#include "KRObjectVec.h"
#include "SignalProvidingObject.h"

namespace Krd_ns {

class IOutputFct
{
public:
    virtual ISignalProvidingObject* AsSignalProviding() = 0;
    virtual IKRObject* AsKRObject() = 0;
    virtual IKRObjectVec* GetConditions() = 0;
    // Takes the other function's conditions, moved to the right channel, and its label with a
    // final "L" made "R".
    virtual void TakeRFromL(IOutputFct* other) = 0;

protected:
    ~IOutputFct() = default;
};

class TOutputFct : public TKRObject, public TSignalProvidingObject, public IOutputFct
{
public:
    // {C4E4A73E-FDBE-486A-A7CD-97D4BE1B26AB}
    static constexpr Bo_ns::TQuorClassID ClassID{0xC4E4A73E, 0xFDBE, 0x486A, 0xA7, 0xCD, 0x97,
                                                 0xD4,       0xBE,   0x1B, 0x26, 0xAB};
    static constexpr quint32 ConditionsID = 2;

    explicit TOutputFct(Bo_ns::IBlockObject* parent);
    ~TOutputFct() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    QString GetTypeName() const override { return QStringLiteral("OF"); }

    ISignalProvidingObject* AsSignalProviding() override { return this; }
    IKRObject* AsKRObject() override { return this; }
    IKRObjectVec* GetConditions() override { return &m_conditions; }
    void TakeRFromL(IOutputFct* other) override;

    // The label with a final "L" made "R".
    static QString RightLabel(const QString& left);
    // A reference to the first channel of a pair moves to the second; others stay.
    static void MoveToRightChannel(Bo_ns::TQuorPropertyManager* owner, const QString& name);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TOutputFct"); }

private:
    void CopyConditions(TOutputFct& other);

    TKRObjectVec m_conditions;
};

} // namespace Krd_ns
