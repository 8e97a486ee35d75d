#pragma once
// What a controller that picks audio sources for the entries of its list is constructed with:
// beside its view control, the audio-source frame and the audio link field. Neither is owned.
#include "TQuorEditControllerBase.h"

class TQuorAudioFrm;
class TQuorAudioLink;

struct TQuorEditCtrlInitTypeSingleSource : TQuorEditCtrlBaseInit
{
    TQuorAudioFrm* AudioFrame = nullptr;
    TQuorAudioLink* AudioLink = nullptr;
};
