#pragma once
// Result codes of the hardware database's sources (the XML import and the
// database files).
#include <QString>

namespace Hwinfo_ns {

enum HWInfoState : qint32
{
    hisGeneralFailure = 0,
    hisFileMissing = 1,
    hisInvalidSetPointer = 2,
    hisXMLStructError = 3,
    hisVersionInfoRequired = 4,
    hisOk = 100,
    hisAlreadyImported = 101,
    hisNotAvailable = 102,
};

// The name of a state ("hisOk"); any other value is traced and gives the empty text.
QString HWInfoStateToString(qint32 state);

} // namespace Hwinfo_ns
