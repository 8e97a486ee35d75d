#pragma once
// What a controller that picks one audio source per element is constructed with: beside its view
// control, the audio-source frame and the link control of the source field. None is owned.
#include "TQuorEditControllerBase.h"

class TQuorAudioFrm;

struct TQuorEditCtrlInitTypeSingleSource : TQuorEditCtrlBaseInit
{
    TQuorAudioFrm* AudioFrame = nullptr;
    QObject* SourceLink = nullptr;
};
