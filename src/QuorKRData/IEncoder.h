#pragma once
// Anything that turns a rotary control of a console into a value: a hardware
// pot, a soft pot, a global pot or a TFT control. The rest of the system asks
// an encoder for its label, its pot address provider, its pot type and its
// place on an IO unit through this interface. Main thread only.
#include <QString>
#include <QtGlobal>

namespace Krd_ns {

class IIOUnit;
class IKRObject;
class IPotProviderID;

class IEncoder
{
public:
    // The label; with the side, a pot of a balance pair appends its side.
    virtual QString GetEncoderLabel(bool withSide) = 0;
    virtual IKRObject* AsKRO() = 0;
    // The offset of the encoder's address inside its provider's range.
    virtual quint32 GetAddrOffset() = 0;
    virtual IPotProviderID* GetPotProvider() = 0;
    // The encoder's number among the pots of the type on its IO unit; 0 when it has none.
    virtual quint32 GetLocalNumber(quint32 potType) = 0;
    // The IO unit that carries the encoder; with resolve, the unit a component or sub-unit belongs to.
    virtual IIOUnit* GetIOUnit(bool resolve) = 0;
    virtual quint32 GetPotType() = 0;

protected:
    virtual ~IEncoder() = default;
};

} // namespace Krd_ns
