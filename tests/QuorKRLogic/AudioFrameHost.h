#pragma once
// The audio-source frame in a window of its own, as the program's tool form holds it: a
// controller's request showed the frame when that window is shown.
#include "TQuorAudioFrm.h"

#include <QWidget>

namespace krlogictest {

struct TAudioFrameHost
{
    TAudioFrameHost() : frame(new TQuorAudioFrm(&window)) {}
    bool IsShown() const { return window.isVisible(); }

    QWidget window;
    TQuorAudioFrm* frame;
};

} // namespace krlogictest
