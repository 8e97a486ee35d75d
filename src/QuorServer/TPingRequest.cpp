#include "TPingRequest.h"

QString TPingRequest::StateName(int state)
{
    switch (state) {
    case psInvalid:
        return QStringLiteral("Invalid");
    case psRunning:
        return QStringLiteral("Running");
    case psTimeout:
        return QStringLiteral("Timeout");
    case psSuccess:
        return QStringLiteral("Success");
    default:
        return QStringLiteral("Unknown");
    }
}
