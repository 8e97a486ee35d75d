#pragma once
// A port that can carry a device link, as the link editors list it: the audio ID of its first
// channel, its kind (2 MADI, 3 interlink, 98 any other port) and its text.
#include "AudioID.h"

#include <QString>

namespace Krd_ns {

struct TDLPort
{
    enum : qint32
    {
        KindMADI = 2,
        KindInterlink = 3,
        KindOther = 98,
    };

    TDLPort() : AudioID(quint32(0), quint32(1)) { AudioID.SetLabel(QStringLiteral("Port unknown")); }

    TAudioID AudioID;
    qint32 Kind = KindOther;
    QString Text;
};

} // namespace Krd_ns
