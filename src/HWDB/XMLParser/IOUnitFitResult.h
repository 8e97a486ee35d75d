#pragma once
// One finding of a fitting run: a shortage of a unit or a link, a rule that
// holds, a condition that cannot be evaluated, a redundancy problem or an
// information text. The fitter turns it into text.
#include <QString>

namespace Hwinfo_ns {

struct TIOUnitFitResult
{
    enum : qint32
    {
        frkOK = 0,
        frkInfo = 1,
        frkRedundancy = 10,
        frkUndecidable = 11,
        frkShortage = 12,
        frkRuleHolds = 13,
        frkNoCapacity = 14,
        frkLinkShortage = 15,
    };

    qint32 Kind = -1;
    quint32 FirstRef = 0;
    quint32 SecondRef = 0;
    quint32 ResourceID = 0;
    qint32 Value = 0;
    QString Text;
    // The unit's distance from the core; orders the findings.
    quint32 Rank = 0;
};

} // namespace Hwinfo_ns
