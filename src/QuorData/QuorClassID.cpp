#include "QuorClassID.h"

namespace Bo_ns {

const TQuorClassID EmptyClassID;

QString ClassIDText(const TQuorClassID *id)
{
    if (!id)
        return QStringLiteral("{NULL}");
    return id->toString(QUuid::WithBraces).toUpper();
}

} // namespace Bo_ns
