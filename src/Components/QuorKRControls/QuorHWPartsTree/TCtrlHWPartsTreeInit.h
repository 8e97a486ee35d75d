#pragma once
// What the hardware-parts browser is made with: the name of the database list of its root level.
#include "TQuorEditControllerBase.h"

#include <QString>

struct TCtrlHWPartsTreeInit : TQuorEditCtrlBaseInit
{
    QString FilterText;
};
