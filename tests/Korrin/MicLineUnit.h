#pragma once
// A seed mic/line module (part type 8427, in its standard mode) added to a device under a number
// with a label, as the IO configuration tests add one; null when the number is taken or the part
// type cannot be set.
#include "IOUnit.h"
#include "NetDevice.h"

#include <QString>

inline constexpr quint32 kSeedMicLineType = 8427;

inline Krd_ns::TIOUnit* AddMicLineUnit(Krd_ns::TNetDevice* device, quint32 number, const QString& label)
{
    Krd_ns::TIOUnit* unit = device ? device->AddUnit(number) : nullptr;
    const quint32 standard = 0;
    if (!unit || !unit->SetPartType(kSeedMicLineType, &standard, nullptr, nullptr))
        return nullptr;
    unit->GetLabelValue()->SetText(label);
    return unit;
}
