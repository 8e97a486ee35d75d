#pragma once
// The display text of the source a logic reference names, as every list, printout, ID export
// and trace line shows it, with the tables of short kind names, system functions and mixer
// functions it is built from. Main thread only.
#include <QString>
#include <QtGlobal>

namespace Krd_ns {

class ILogicID;
class ILogicProviderID;

class TLogicSourceText
{
public:
    // One row of the system- or mixer-function table: the source's offset within its block.
    struct TFunctionRow
    {
        quint16 Offset;
        const char* Name;
    };
    static constexpr quint32 SystemFunctionCount = 28;
    static constexpr quint32 MixerFunctionCount = 18;
    // Mixer-function rows 10 to 13 are the mixer's combined logics.
    static constexpr quint32 FirstCombinedLogicRow = 10;
    static constexpr quint32 LastCombinedLogicRow = 13;

    // The short name of a source kind in texts; "(unknown)" past the table.
    static QString KindShortName(quint32 kind);
    // The rows in table order (row i of the system functions is the device logic's provider i).
    static const TFunctionRow* SystemFunctions();
    static const TFunctionRow* MixerFunctions();
    // The provider's offset within its block (system functions, a mixer's functions); 0 for a
    // provider without one.
    static quint16 ProviderOffset(ILogicProviderID* provider);
    // The row of the offset; -1 when no row has it.
    static int SystemFunctionRow(quint16 offset);
    static int MixerFunctionRow(quint16 offset);

    // The text of the reference's source: the device's name and "." first (withDevice), the
    // mixer's name and "." where the source lies in one and the device has several mixers (or
    // withMixer), then the kind's own text; " (unknown)" when there is none.
    static QString Describe(const ILogicID& reference, bool withDevice, bool withMixer);
};

} // namespace Krd_ns
