#pragma once
// What a block object asks of the containers it lives in and of the
// data-objects provider, kept in one place.
#include <QString>

namespace Bo_ns {

class IBlockObject;
class IQuorClass;

namespace internal {

// The parent is an object vector: its elements are named after their class.
bool IsObjectVector(const IBlockObject *parent);
// The container element name of the parent, or null when the parent is no container.
const char16_t *ContainerElemName(const IBlockObject *parent);
// A container parent moves the child in its ID index.
void TellContainerChildIDChanged(IBlockObject *parent, IBlockObject *child, quint32 oldID);
// A value-vector parent takes the element's option bits for its own block object.
void ShareOptionsWithValueVector(IBlockObject *parent, quint32 options);
// Notices to the data-objects provider, when it exists.
void NotifyObjectDestroyed(IBlockObject *object);
void NotifyRootIDChanged(IBlockObject *object, quint32 oldID, quint32 newID);
// Announces a change of the object's data to the application (message 1076), when one exists.
void SendProjectDataChanged(IQuorClass *object);
// True with the number when the text is a plain whole number: blanks around an
// optional sign and decimal digits, or hexadecimal digits behind "0x".
bool PlainNumber(const QString &text, qint32 &value);
// Evaluates an expression text to a 32-bit number against the object (or none):
// a plain number directly, anything else through the installed expression
// evaluator; false when it does not evaluate or needs an evaluator and none is
// installed.
bool EvaluateIntExpression(const QString &text, qint32 &value, IQuorClass *object = nullptr);
// Runs an expression text against the object; false when it fails or no
// evaluator is installed.
bool ExecuteExpression(const QString &text, IQuorClass *object);

} // namespace internal
} // namespace Bo_ns
