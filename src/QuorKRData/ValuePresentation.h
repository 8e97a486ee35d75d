#pragma once
// The shared presentations of the project data classes' values: time stamps,
// date texts, logic, audio and pot references, member sets, sync sources,
// scaled numbers with units, dotted quads, fixed word tables, the hardware
// database's texts of numbered settings and key-term list entries, and the
// DSP function catalogue's names of functions and plug-ins. Made together on
// first use, kept to the end of the process; main thread only.
#include "tpres.h"

namespace Krd_ns {

// In the order they are made (and the reverse of the one they go in).
enum class TPresentation : int {
    PresTimeT,
    PresLogicID,
    PresLogicIDOrDefault,
    PresAudioID,
    PresPotID,
    PresDSPFunction,
    PresIOPDither,
    PresIOPGPI,
    PresIOPDM,
    PresIOPOM,
    PresMemberSet,
    PresDateTimeText,
    PresSyncFreq,
    PresSyncSource0,
    PresSyncSource1,
    PresDisplayLineModesEnc,
    PresDisplayEncoders,
    PresDisplayLayerTextList,
    PresTenthSeconds,
    PresDSPPlugin,
    PresHalfDB,
    PresDottedQuad,
    PresLoudnessLevel,
    PresTenths,
    PresHundredthSeconds,
    PresMilliseconds,
    PresTenthSeconds2,
    PresOffOn,
    PresLowHigh,
    PresLevelSteps,
    PresUnitDB,
    PresDottedQuadEdit,
};

inline constexpr int PresentationCount = int(TPresentation::PresDottedQuadEdit) + 1;

const Bo_ns::tpres* GetPresentation(TPresentation which);

// The value's text through the presentation (owner may be null).
QString PresentValue(TPresentation which, quint32 value, Bo_ns::IQuorPropertyManager* owner = nullptr);

} // namespace Krd_ns
