#pragma once
// The init record of controllers that aim the logic-source frame at one logic reference: the
// frame and the control it reports a change to; for a single object's logic property also the
// flags the frame is aimed with and the property's name.
#include "TQuorEditControllerBase.h"

#include <QString>

#include <cstdint>

class TQuorLogicFrame;

struct TQuorEditCtrlInitTypeSingleLogic : TQuorEditCtrlBaseInit
{
    TQuorLogicFrame* LogicFrame = nullptr;
    QObject* FrameCallback = nullptr;
    uint32_t Number = 0;
    QString Text;
};
