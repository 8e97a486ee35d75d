#pragma once
// The operator table of the expression language, the search for the operator
// that splits a text, and the computations of the operators.
#include <QtGlobal>

#include <array>

namespace Quorparser {

struct TOperatorRecord
{
    int Length;
    bool Word;            // must start at a word boundary
    const char16_t* Text; // matched without regard to case
    int Priority;         // the larger, the looser: the split happens at the largest
    quint32 LeftMask;
    quint32 RightMask;
    quint32 PrintFlags;
};

enum : int
{
    opNOP = 0,
    opMul,
    opDiv,
    opMod,
    opSqr,
    opPow,
    opAdd,
    opSub,
    opEqual,
    opEQ,
    opNE,
    opGT,
    opLT,
    opGE,
    opLE,
    opBAND,
    opBOR,
    opAND,
    opOR,
    opMAX,
    opMIN,
    opALIGNUP,
    opALIGNDOWN,
    opAssign,
};

extern const std::array<TOperatorRecord, 24> OperatorTable;

struct TOperatorMatch
{
    bool Found = false;
    int Index = opNOP;
    int Position = 0; // of the operator, from the start of the search
    int Scanned = 0;  // characters passed over: the text the operator covers
};

// Looks from the start over at most limit characters for the rightmost operator
// of the largest priority outside brackets and quotes; a "," or ";" outside
// them ends the search.
TOperatorMatch SearchOperator(const char16_t* text, int limit);

// The value of a computing operator; false for a zero divisor.
bool ComputeOperator(int index, qint32 left, qint32 right, qint32& result);

} // namespace Quorparser
