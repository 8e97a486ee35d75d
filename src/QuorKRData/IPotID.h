#pragma once
// A pot reference: bits 0-15 the address (0: not assigned), 16-23 carried
// unchanged, 24-31 the device ID (0: a project-level source).
#include <QString>
#include <QtGlobal>

namespace Krd_ns {

class IPotProviderID;
class TPotID;

class IPotID
{
public:
    virtual TPotID* AsPotID() = 0;
    virtual unsigned int GetValue() const = 0;
    virtual bool IsAssigned() const = 0;
    virtual quint8 GetDeviceID() const = 0;
    // Stores directly (no undo step); false when unchanged.
    virtual bool SetDeviceID(quint8 deviceID) = 0;
    virtual quint16 GetAddress() const = 0;
    // Stores directly; false when unchanged.
    virtual bool SetAddress(quint16 address) = 0;
    // Bit n: pot kind n is accepted.
    virtual quint32 GetAcceptedKinds() const = 0;
    virtual IPotProviderID* GetProvider() const = 0;
    // The display text of the source; detail adds the balance side.
    virtual QString GetDescription(quint32 detail, bool withDevice) const = 0;

protected:
    ~IPotID() = default;
};

} // namespace Krd_ns
