#pragma once
// The project's talkback system as its editors, the filters and the global
// data use it: the matrix device, the matrix, the colours of the talkback
// keys (one byte per key state: bits 0-6 the colour code, bit 7 flashing),
// the size limit of the device and the import of another project's members.
#include <QString>
#include <QtGlobal>

namespace Krd_ns {

class IBaseDevice;
class IKRObject;
class ITalkbackMatrix;

class ITalkbackSystem
{
public:
    virtual IKRObject* AsKRO() = 0;
    // The device of "MatrixDeviceID"; null when none is set or it is gone.
    virtual IBaseDevice* GetMatrixDevice() = 0;
    virtual ITalkbackMatrix* GetMatrix() = 0;
    virtual quint32 GetKeyColorCount() = 0;
    // States: 0 talk, 1 incoming, 2 busy, 3 off, 4 lock; another state gives 0.
    virtual quint8 GetKeyColor(quint32 state) = 0;
    // "RESOURCE.MAX_TALKBACK_SIZE" of the matrix device, 40 when it has none.
    virtual quint32 GetMaxTalkbackSize() = 0;
    // Another state changes nothing.
    virtual void SetKeyColor(quint32 state, quint8 color) = 0;
    virtual IKRObject* GetKeyColors() = 0;
    // Takes over the other system's members that this one lacks; a member of both whose data
    // differ appends a line to the report.
    virtual void ImportMatrix(ITalkbackSystem* other, QString& report) = 0;
    // Binds every member to the matrix device again, keeping their addresses.
    virtual void Reinit() = 0;

protected:
    ~ITalkbackSystem() = default;
};

} // namespace Krd_ns
