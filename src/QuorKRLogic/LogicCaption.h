#pragma once
// The caption of a list of a device's logic objects: the device's type, its name in double quotes
// and the list's closing words ("Third Party Device \"Desk\", Scripts").
#include <QString>

namespace Krd_ns {
class IKRObject;
}

// Empty without an owner; the type and name are empty without a device.
QString LogicOwnerCaption(Krd_ns::IKRObject* owner, const char16_t* closingWords);
