#pragma once
// What the virtual-mixer list is constructed with: beside its view control, the audio-source
// frame and the link controls of the mixers' two talk sources. None is owned.
#include "TQuorEditControllerBase.h"

class TQuorAudioFrm;

struct TQuorEditCtrlInitVM : TQuorEditCtrlBaseInit
{
    TQuorAudioFrm* AudioFrame = nullptr;
    QObject* Talk1Link = nullptr;
    QObject* Talk2Link = nullptr;
};
