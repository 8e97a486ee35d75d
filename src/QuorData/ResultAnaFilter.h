#pragma once
// The counts of one analysis pass over an object tree.
#include <QtGlobal>

namespace Bo_ns {

struct TResultAnaFilter
{
    quint32 BlockCount = 0;            // blocks opened inside objects (value groups)
    quint32 ObjectCount = 0;           // child objects visited that are no containers
    quint32 EmptyRefCount = 0;         // object references that held nothing
    quint32 FilledContainerCount = 0;  // containers with elements
    quint32 EmptyContainerCount = 0;   // empty containers visited with ID 0
    quint32 SkippedContainerCount = 0; // empty containers with an ID, not visited
    quint32 TextValueCount = 0;
    quint32 OtherValueCount = 0;
    quint32 Value8Count = 0; // 8-bit values and bools
    quint32 Value16Count = 0;
    quint32 Value32Count = 0;
    quint32 Value64Count = 0;
    quint32 DoubleCount = 0;
    quint32 StreamCount = 0;
    quint32 StreamBytes = 0;
    quint32 TextValueBytes = 0;
    quint32 OtherValueBytes = 0;
    quint32 PropertyCount = 0;
    quint64 ElapsedTime = 0; // microseconds of the last walk
};

} // namespace Bo_ns
