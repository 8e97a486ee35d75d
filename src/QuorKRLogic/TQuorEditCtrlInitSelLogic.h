#pragma once
// The init record of the selector-logic list: the audio-source frame and the link controls of the
// left and the right source.
#include "TQuorEditControllerBase.h"

class TQuorAudioFrm;

struct TQuorEditCtrlInitSelLogic : TQuorEditCtrlBaseInit
{
    TQuorAudioFrm* AudioFrame = nullptr;
    QObject* LeftLink = nullptr;
    QObject* RightLink = nullptr;
};
