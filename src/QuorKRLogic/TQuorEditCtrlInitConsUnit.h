#pragma once
// What the console modules controller is constructed with: beside its base's fields, the two
// drop-down lists of the console editor frame (console group and console type). Not owned.
#include "TQuorEditCtrlInitIOUnit.h"

class QComboBox;

struct TQuorEditCtrlInitConsUnit : TQuorEditCtrlInitIOUnit
{
    QComboBox* GroupCombo = nullptr;
    QComboBox* TypeCombo = nullptr;
};
