#pragma once
// The "$"-functions of the expression language: names and computations.
#include <QString>
#include <QtGlobal>

#include <array>

namespace Bo_ns {
class IQuorClass;
class TQuorPropertyData;
} // namespace Bo_ns

namespace Quorparser {

struct TFunctionRecord
{
    int Length;
    const char16_t* Name; // matched without regard to case
    quint8 Status;        // status of an evaluation
    bool PrintAsCall;     // printed as the name and its argument in parentheses
};

enum : int
{
    fnABS = 0,
    fnCALC,
    fnSTRTOID,
    fnIDTOSTR,
    fnUPCASE,
    fnLOCASE,
    fnIMPORTED
};

extern const std::array<TFunctionRecord, 7> FunctionTable;

// The index of the function whose name is the run, or -1.
int FindFunction(const char16_t* run, int length);

// The function's result for an input value. "$CALC" parses a text input with
// a parser one level deeper than depth.
Bo_ns::TQuorPropertyData ComputeFunction(int index, const Bo_ns::TQuorPropertyData& input,
                                         Bo_ns::IQuorClass* object, const QString& context, quint32 flags,
                                         int depth);

} // namespace Quorparser
