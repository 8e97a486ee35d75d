/*
 * Builds an operator node from a text whose operator is already located, then computes, assigns or
 * prints it. The constructor cuts the text into two operand expressions; a side without a fitting
 * value gets a reference to the value before the operator. Evaluate reads both operands as numbers
 * and passes them to ComputeOperator, while an assignment goes to Assign and writes a property.
 * The child list owns the operands; m_left and m_right only point into it.
 */
#include "Operator.h"

#include "IHWConfigControlAction.h"
#include "IQuorPropertyManager.h"
#include "Messages.h"
#include "Operatorfcts.h"
#include "ParserBuffer.h"
#include "ParserValue.h"
#include "QuorClass.h"
#include "QuorDataTrace.h"
#include "QuorEditObject.h"
#include "QuorPropertyData.h"
#include "Reference.h"
#include "WideFormat.h"

namespace Quorparser {

using Bo_ns::TQuorPropertyData;

TOperator::TOperator(IQuorParserBase* parent, const char16_t* text, int length, int position, int index)
    : TExpression(parent, text, length, nkOperator), m_index(index)
{
    const TOperatorRecord& record = OperatorTable[size_t(index)];
    // The left side must be appended first, because Format prints the children in list order. For
    // "12+3" with position 2 the left operand is "12", start is 3 and the right operand is "3". An
    // operator at the very end leaves an empty right text.
    m_left = position == 0 ? AppendReference() : BuildOperand(0, position, record.LeftMask);
    const int start = qMin(position + record.Length, m_length);
    m_right = BuildOperand(start, m_length - start, record.RightMask);
}

IQuorParserBase* TOperator::BuildOperand(int start, int length, quint32 mask)
{
    auto operand = std::make_unique<TExpression>(this, m_text + start, length, nkExpression);
    // A text nested too deep stays the operand, so that it fails evaluation.
    const bool hasValue = operand->HasChildIn(mask) || operand->IsTooDeep();
    IQuorParserBase* node = Append(std::move(operand));
    // The expression without a value stays in the child list beside the reference, so Format still
    // visits its text.
    return hasValue ? node : AppendReference();
}

IQuorParserBase* TOperator::AppendReference()
{
    // The value that stands before the operator in the expression that holds it.
    IQuorParserBase* target = nullptr;
    // Without a parent, or without a value in it, the reference is built with a null target.
    if (m_parent) {
        const int count = m_parent->CountChildren(kmValues);
        if (count > 0)
            target = m_parent->GetChild(count - 1, kmValues);
    }
    return Append(std::make_unique<TReference>(this, target));
}

quint8 TOperator::Evaluate(TQuorPropertyData& value, Bo_ns::IQuorClass* object, const QString& context,
                           quint32 flags)
{
    if (IsTooDeep())
        return psTooDeep;
    // NOP and assignment leave value as the caller passed it.
    if (m_index == opNOP)
        return psSuccess;
    if (m_index == opAssign)
        return Assign(object, context, flags);
    // Remains in value if the left operand succeeds without storing anything.
    value = int(kNotSet);
    if (m_left->Evaluate(value, object, context, flags) != psSuccess)
        return psOperandMissing;
    qint32 left = 0;
    if (!value::NumberOf(value, left))
        return psOperandMissing;
    // AND and OR look at the right operand only when the left does not decide.
    if ((m_index == opAND && left == 0) || (m_index == opOR && left != 0)) {
        // "0 AND x" gives 0 and "5 OR x" gives 5, even when x cannot be evaluated.
        value::StoreNumber(value, m_index == opAND ? 0 : left);
        return psSuccess;
    }
    TQuorPropertyData rightValue;
    qint32 right = 0;
    if (m_right->Evaluate(rightValue, object, context, flags) != psSuccess ||
        !value::NumberOf(rightValue, right))
        return psOperandMissing;
    qint32 result = 0;
    // Fails for a zero divisor, as in "7/0"; value then still holds the left operand.
    if (!ComputeOperator(m_index, left, right, result))
        return psOperandMissing;
    value::StoreNumber(value, result);
    return psSuccess;
}

// Each path returns psSuccess; a refused write shows only in the trace.
quint8 TOperator::Assign(Bo_ns::IQuorClass* object, const QString& context, quint32 flags)
{
    // Descends through the first identifier child of each node until it meets an identifier; null
    // ends the walk when there is none.
    IQuorParserBase* identifier = m_left;
    while (identifier && identifier->GetKind() != nkIdentifier)
        identifier = identifier->GetChild(0, kmIdentifier);
    if (!identifier || !m_right)
        return psSuccess;
    Bo_ns::IQuorClass* target = identifier->ResolveContext(object, context);
    TQuorPropertyData newValue;
    // Asked for in text mode, so that a text can reach the property as text. The numeric form
    // taken below serves the action and the traces.
    if (m_right->Evaluate(newValue, object, context, flags | pfTextMode) != psSuccess)
        return psSuccess;
    const QString name = identifier->GetText();
    auto* manager = dynamic_cast<Bo_ns::IQuorPropertyManager*>(object);
    if (!manager)
        return psSuccess;
    const int number = value::NumberOr(newValue, 0);
    // A configuration-control action sets its bound control instead.
    auto* action = dynamic_cast<Hwinfo_ns::IHWConfigControlAction*>(object);
    const int status =
        action ? action->SetValue(name, number) : value::WriteProperty(manager, name, newValue);
    // A null target also makes the cast null, and the messages then say "(noname)".
    auto* edit = dynamic_cast<Bo_ns::IQuorEditObject*>(target);
    const QString targetName = edit ? edit->GetName() : QStringLiteral("(noname)");
    if (status == value::wsReadOnly) {
        Bo_ns::internal::Trace(
            ptAssignError,
            platform::WideFormat::sprintf(u"Error: Cannot assign (%d) to (%s.%s). Property is read only!",
                                          number, targetName, name));
    } else if (status == value::wsOutOfRange) {
        Bo_ns::internal::Trace(ptAssignError,
                               platform::WideFormat::sprintf(u"Error: %d is out of range for '%s' in '%s'",
                                                             number, name, targetName));
    } else if (status == value::wsNoField) {
        QString fields;
        manager->AppendPropertyNames(fields);
        Bo_ns::internal::Trace(
            ptAssignError, platform::WideFormat::sprintf(u"Error: '%s' is not a field of '%s'. Fields are: ",
                                                         name, targetName) +
                               fields);
    }
    Bo_ns::internal::Trace(ptGetSet, platform::WideFormat::sprintf(
                                         u"Set: Value = %d (0x%08x) (Identifier: %s)", number, number, name));
    return psSuccess;
}

int TOperator::Format(TParserBuffer& out, Bo_ns::IQuorClass* object, const QString& context, quint32 flags)
{
    if (IsTooDeep())
        return TExpression::Format(out, object, context, flags);
    const TOperatorRecord& record = OperatorTable[size_t(m_index)];
    const int before = out.Size();
    for (const auto& child : m_children) {
        // For ":" the table adds pfIdentifiersAsWritten, so "$A:5" prints the name and not the
        // value of A. The operator comes out in the table's spelling: "max" is printed as "MAX".
        child->Format(out, object, context, flags | record.PrintFlags);
        if (child.get() == m_left)
            out.Append(QStringView(record.Text, record.Length));
    }
    // The difference in size counts only what the buffer took, which may be less than what was
    // offered.
    return out.Size() - before;
}

} // namespace Quorparser
