#pragma once
// The init record of controllers that aim the logic-source frame at one logic reference: the
// frame and the control it reports a change to.
#include "TQuorEditControllerBase.h"

class TQuorLogicFrame;

struct TQuorEditCtrlInitTypeSingleLogic : TQuorEditCtrlBaseInit
{
    TQuorLogicFrame* LogicFrame = nullptr;
    QObject* FrameCallback = nullptr;
};
