#pragma once
// One console group of the hardware database with the console types of it that passed a filter.
#include "ListObject.h"

#include <QtGlobal>

#include <deque>

struct TConsoleGroup
{
    // The group's console type entries: value the part type, data the mode ID, object (when
    // filtered) the part's definition. A copy is a new list of the same name.
    Bo_ns::TObjectsList Consoles{nullptr, QStringLiteral("CONSGRP_CONS")};
    // The value of the group's entry in the define list "CONSOLE_GROUPS".
    quint32 GroupID = 0;
};
using TConsoleGroups = std::deque<TConsoleGroup>;
