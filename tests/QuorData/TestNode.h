#pragma once
// A concrete block object for the tests: no content, counts its ID hooks.
#include "BlockObject.h"

namespace Bo_ns_test {

class TestNode : public Bo_ns::TBlockObject
{
public:
    using TBlockObject::TBlockObject;
    qint16 DoIOObject(Bo_ns::TBlockFilter *) override { return 0; }
    void OnIDChanging(quint32, quint32 &newID) override
    {
        ++changing;
        if (redirectTo)
            newID = redirectTo;
    }
    void OnIDChanged(quint32 oldID, quint32 newID) override
    {
        ++changed;
        lastOld = oldID;
        lastNew = newID;
    }

    int changing = 0;
    int changed = 0;
    quint32 lastOld = 0;
    quint32 lastNew = 0;
    quint32 redirectTo = 0;
};

} // namespace Bo_ns_test
