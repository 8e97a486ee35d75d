#pragma once
// The function of an encoder of a fader strip, with its number and hidden
// layer; its settings come from the hardware database's XML class. Shared by
// the strips of a module type through the type's default unit, unless a unit
// holds an independent copy in its own "&FaderEncoders". Main thread only.
#include "KRXMLObject.h"

namespace Krd_ns {

class IFaderEncoder
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual quint32 GetFunction() = 0;
    virtual quint16 GetHiddenLayer() = 0;
    virtual quint32 GetNumber() = 0;

protected:
    ~IFaderEncoder() = default;
};

class TFaderEncoder : public TKRXMLObject, public IFaderEncoder
{
public:
    // {F8F7D26C-27CF-47FD-8CCC-58AE0F702DA4}
    static constexpr Bo_ns::TQuorClassID ClassID{0xF8F7D26C, 0x27CF, 0x47FD, 0x8C, 0xCC,
                                                 0x58, 0xAE, 0x0F, 0x70, 0x2D, 0xA4};

    explicit TFaderEncoder(Bo_ns::IBlockObject* parent);

    QString GetTypeName() const override { return QStringLiteral("FaderEncoder"); }
    // "FaderEncoder%d" with the sibling ID; an encoder keeps no label of its own.
    QString GetLabel() const override;
    void AssignFrom(Bo_ns::IQuorEditObject* other) override;
    // Whether the encoder's container belongs directly to an IO unit.
    bool IsIndependent() const;

    // IFaderEncoder
    IKRObject* AsKRO() override { return this; }
    quint32 GetFunction() override;
    quint16 GetHiddenLayer() override;
    quint32 GetNumber() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TFaderEncoder"); }
};

} // namespace Krd_ns
