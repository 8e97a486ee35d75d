#pragma once
// What a controller that picks one logic and one audio source is constructed with: beside its view
// control, the two source frames and their link controls. None is owned.
#include "TQuorEditControllerBase.h"

class TQuorAudioFrm;
class TQuorLogicFrame;

struct TQuorEditCtrlInitTypeSingleLogicSingleAudio : TQuorEditCtrlBaseInit
{
    TQuorLogicFrame* LogicFrame = nullptr;
    TQuorAudioFrm* AudioFrame = nullptr;
    QObject* AudioLink = nullptr;
    QObject* LogicLink = nullptr;
};
