#pragma once
// A seed project with one network device "Studio" holding three bare mapped units A, B and C
// (numbers 2, 3 and 4, without sub-units or components), which the unit edit tests connect.
#include "ControllerViewFixture.h"

#include "IOUnit.h"
#include "NetDevice.h"

namespace krlogictest {

class MappedUnitsFixture : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        a = Unit(2, "PT_SEED_MAPPED_UNIT", QStringLiteral("A"));
        b = Unit(3, "PT_SEED_MAPPED_UNIT", QStringLiteral("B"));
        c = Unit(4, "PT_SEED_MAPPED_UNIT", QStringLiteral("C"));
        ASSERT_TRUE(a && b && c);
    }

    // A seed unit of the type with nothing mounted in it.
    Krd_ns::TIOUnit* Unit(quint32 number, const char* type, const QString& label)
    {
        Krd_ns::TIOUnit* unit = AddSeedUnit(device, number, type, label);
        if (unit) {
            unit->RemoveSubUnits();
            unit->DeleteComponents();
        }
        return unit;
    }

    Krd_ns::TNetDevice* device = nullptr;
    Krd_ns::TIOUnit* a = nullptr;
    Krd_ns::TIOUnit* b = nullptr;
    Krd_ns::TIOUnit* c = nullptr;
};

} // namespace krlogictest
