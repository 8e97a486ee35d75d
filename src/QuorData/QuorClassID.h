#pragma once
// Class identity of registered classes: a GUID kept in static storage and
// handled by pointer. The registry orders and matches by the first 32-bit field only.
#include <QString>
#include <QUuid>

namespace Bo_ns {

using TQuorClassID = QUuid;

// The shared empty class ID: constructors of classes whose ID their creation
// function sets afterwards point at this one.
extern const TQuorClassID EmptyClassID;

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", upper case; "{NULL}" for a null pointer.
QString ClassIDText(const TQuorClassID *id);

// Descending order on the first 32-bit field; false when either pointer is null.
struct TPred_OrderByGUID
{
    bool operator()(const TQuorClassID *a, const TQuorClassID *b) const
    {
        return a && b && b->data1 < a->data1;
    }
};

} // namespace Bo_ns
