#pragma once
// The shared presentations of the project data classes' values that need
// nothing beyond the value and its owner: time stamps, date texts, scaled
// numbers with units, dotted quads, fixed word tables and the hardware
// database's texts of numbered settings and key-term list entries, audio references and the DSP
// function catalogue's names of functions and plug-ins. Made once on first
// use, kept to the end of the process; main thread only.
#include "tpres.h"

namespace Krd_ns {

enum class TPresentation : int {
    PresTimeT,
    PresDateTimeText,
    PresTenthSeconds,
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
    PresIOPDither,
    PresIOPGPI,
    PresIOPDM,
    PresIOPOM,
    PresSyncFreq,
    PresDisplayEncoders,
    PresAudioID,
    PresDSPFunction,
    PresDSPPlugin,
    PresDisplayLineModesEnc,
    PresDisplayLayerTextList,
};

const Bo_ns::tpres* GetPresentation(TPresentation which);

// The value's text through the presentation (owner may be null).
QString PresentValue(TPresentation which, quint32 value, Bo_ns::IQuorPropertyManager* owner = nullptr);

} // namespace Krd_ns
