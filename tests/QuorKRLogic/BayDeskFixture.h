#pragma once
// A seed desk with its own fader module and two empty bays, edited through a unit edit controller of
// its device: modules are added onto the bays as a drop from the parts browser adds them.
#include "ConsoleModulesFixture.h"

#include "TQuorUnitDragCtrlObj.h"
#include "TQuorUnitEditController.h"

#include "IHWPartInfo.h"

#include <memory>

namespace krlogictest {

class BayDeskFixture : public ConsoleModulesFixture
{
protected:
    void SetUp() override
    {
        ConsoleModulesFixture::SetUp();
        if (HasFatalFailure())
            return;
        desk = Unit(2, "PT_SEED_CONSOLE_BAY", QStringLiteral("Desk"));
        ASSERT_NE(desk, nullptr);
        uec = std::make_unique<Krd_ns::TQuorUnitEditController>(nullptr, QStringLiteral("Desk"));
        uec->SetDevice(device);
    }
    void TearDown() override
    {
        uec.reset();
        ConsoleModulesFixture::TearDown();
    }
    // Adds the part onto the desk at the bay (0: the device chooses), as a drop of the part onto the
    // bay does; the new unit, or null when the edit failed.
    Krd_ns::TIOUnit* AddOntoDesk(const char* type, quint16 bay)
    {
        Hwinfo_ns::IHWPartInfo* part = db->GetPartInfo(PartType(type));
        if (!part)
            return nullptr;
        Krd_ns::TQuorUnitDragCtrlObj drag(nullptr, nullptr);
        drag.FEditType = Krd_ns::uet_AddConnectPart;
        drag.FPartInfo = part;
        drag.FModeID = part->GetDefaultFctBlockBits() ? part->GetDefaultFctBlockBits() : 1;
        drag.SetPeerIdent(Krd_ns::TUnitItemIdent(quint8(device->GetID()), quint16(desk->GetID()), bay));
        uec->OnEditCB(&drag, nullptr);
        if (drag.FEditResult != Krd_ns::uer_Success)
            return nullptr;
        return dynamic_cast<Krd_ns::TIOUnit*>(device->GetUnit(drag.GetTargetIdent().Unit));
    }
    static quint16 NumberOf(Krd_ns::IIOUnit* unit) { return quint16(unit->AsKRO()->AsBO()->GetID()); }

    Krd_ns::TIOUnit* desk = nullptr;
    // The controller the desk's views are views of; it outlives them.
    std::unique_ptr<Krd_ns::TQuorUnitEditController> uec;
};

} // namespace krlogictest
