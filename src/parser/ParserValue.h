#pragma once
// How the parser reads numbers out of typed values, stores results and writes
// properties.
#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class IQuorPropertyManager;
class TQuorPropertyData;
} // namespace Bo_ns

namespace Quorparser::value {

// The value as a 32-bit number: integers as they are; a text that holds a whole
// number (decimal or "0x" hexadecimal, blanks around it) as that number. False
// for anything else: texts are no numbers to compute with.
bool NumberOf(const Bo_ns::TQuorPropertyData& value, qint32& number);
qint32 NumberOr(const Bo_ns::TQuorPropertyData& value, qint32 fallback);
// Stores a computed number, keeping an unsigned 32-bit type; any other value becomes a signed 32-bit integer.
void StoreNumber(Bo_ns::TQuorPropertyData& value, qint32 number);
bool IsInteger(quint16 type);
bool IsText(const Bo_ns::TQuorPropertyData& value);

enum WriteStatus : int
{
    wsNoField = -1,
    wsOutOfRange = -2,
    wsReadOnly = -3
};
// Sets a property through the manager: 0 or more on success, else a WriteStatus.
int WriteProperty(Bo_ns::IQuorPropertyManager* manager, const QString& name,
                  const Bo_ns::TQuorPropertyData& value);

} // namespace Quorparser::value
