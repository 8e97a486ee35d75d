#pragma once
// The info record of a data set: version, date, origin and name.
#include "BVarString2.h"

namespace Hwinfo_ns {

class THWInfoRootInfo
{
public:
    // Origins of a data set.
    enum : quint32
    {
        dsNotGiven = 0,
        dsCompiledIn = 1,
        dsDatabaseFile = 2,
        dsXMLImport = 3,
    };

    explicit THWInfoRootInfo(Bo_ns::IBlockObject* owner = nullptr) : Name(owner, 255, QString()) {}

    quint32 Version = 0;
    quint32 FileDate = 0; // DOS date (high 16 bits) and time (low 16 bits)
    quint32 SourceKind = dsNotGiven;
    Bo_ns::TBVarString2 Name;
};

} // namespace Hwinfo_ns
