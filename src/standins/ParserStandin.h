#pragma once
// Stand-in for the expression parser (subsystem 12) until it is built: only
// what property defaults need, integer literals.
#include <QString>

namespace Bo_ns {
class IBlockObject;
}

// The text's integer value in the context of the object; 0x7FFFFFFF when the
// text is no integer. This stand-in knows decimal and "0x" hexadecimal
// literals with an optional sign and surrounding blanks, nothing else.
int QuorParserEvaluateInt(const QString& text, Bo_ns::IBlockObject* context);
