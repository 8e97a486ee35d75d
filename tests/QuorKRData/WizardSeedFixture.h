#pragma once
// A project on the seed database with devices of the guided set-up, wired the way the set-up
// finds its units: the core at the mode's core ID (with the slot module that marks a current
// core), the TFT, the console with its fader modules at ports 100 and up, multi-IO boxes at
// their box places mounted in 19-inch frames (the core in the first frame's place 1), two power
// modules and the USB audio module. Mode 4 adds the central module with its view key.
#include "SeedDatabaseFixture.h"

#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "NetDevice.h"
#include "IKey.h"
#include "IKeyCarrier.h"
#include "IVirtualMixerVirtualChild.h"
#include "KRProjectFile.h"
#include "KRProjectManager.h"

#include "IQuorPropertyManager.h"
#include "TQuorInfoFormatter.h"

#include <memory>
#include <vector>

namespace krtest {

// The units of one wizard device; position n-1 of the box list holds box n.
struct TWizardDeviceUnits
{
    Krd_ns::IBaseDevice* device = nullptr;
    Krd_ns::IIOUnit* core = nullptr;
    Krd_ns::IIOUnit* slot = nullptr;
    Krd_ns::IIOUnit* tft = nullptr;
    Krd_ns::IIOUnit* console = nullptr;
    Krd_ns::IIOUnit* central = nullptr;
    Krd_ns::IIOUnit* usb = nullptr;
    std::vector<Krd_ns::IIOUnit*> faderModules;
    std::vector<Krd_ns::IIOUnit*> boxes;
    std::vector<Krd_ns::IIOUnit*> frames;
    std::vector<Krd_ns::IIOUnit*> powerModules;
};

class WizardSeedTest : public SeedProjectTest
{
protected:
    // The central module's unit ID and view key, as the mode-4 key redirect names them.
    static constexpr quint32 CentralUnitID = 21;
    static constexpr quint32 CentralViewKey = 1;
    static constexpr quint32 CurrentConfigVersion = 23;

    void SetUp() override
    {
        SeedProjectTest::SetUp();
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
        manager = std::make_unique<Krd_ns::TKRProjectManager>();
        manager->SetProgramVersion(Krd_ns::TKRProjectFile::ProgramVersion);
        manager->SetMessageObserver([this](quint32 id, const QString& text) { shown.push_back({id, text}); });
        ASSERT_TRUE(manager->NewProject(0));
    }
    void TearDown() override
    {
        manager.reset();
        SeedProjectTest::TearDown();
    }

    quint32 TypeOf(const char* name) const
    {
        return quint32(db->GetConstByName(QStringLiteral("PARTTYPE.") + QLatin1String(name)).Value);
    }
    // The core port of a place of the structure ("TFT", "ModIO_1", ...) in the mode.
    quint32 PortOf(quint32 mode, const QString& label) const
    {
        return quint32(db->GetPortConst(QStringLiteral("WizMode%1_%2").arg(mode).arg(label), QStringLiteral("WIZARDTYPE")));
    }
    quint32 CoreIDOf(quint32 mode) const
    {
        return quint32(db->GetIDConst(QStringLiteral("WizMode%1_DSPCtrl").arg(mode), QStringLiteral("WIZARDTYPE")));
    }
    static void SetLabel(Krd_ns::IIOUnit* unit, const QString& label)
    {
        if (auto* object = dynamic_cast<Krd_ns::IKRObject*>(unit))
            object->GetLabelValue()->SetText(label);
    }
    // The first mixer takes the surface units: their keys and faders exist once they sit in a mixer.
    static void JoinFirstMixer(Krd_ns::IIOUnit* unit)
    {
        auto* child = dynamic_cast<Krd_ns::IVirtualMixerVirtualChild*>(unit);
        EXPECT_NE(child, nullptr);
        if (child) {
            EXPECT_TRUE(child->SetMixerKey(0));
        }
    }
    // A new unit of the type (under the number, or the lowest free one), its own port linked to the
    // target's port.
    Krd_ns::IIOUnit* AddUnit(Krd_ns::IBaseDevice* device, const char* type, Krd_ns::IIOUnit* target,
                             quint32 targetPort, quint32 ownPort, const QString& label, quint32 number = 0)
    {
        const quint32 mode = 0;
        Krd_ns::IIOUnit* unit = device->InsertIOUnit(TypeOf(type), number, &mode);
        EXPECT_NE(unit, nullptr) << type;
        if (!unit)
            return nullptr;
        SetLabel(unit, label);
        if (target) {
            EXPECT_TRUE(target->ConnectPart(targetPort, unit, ownPort, false)) << type << " at " << targetPort;
        }
        return unit;
    }

    // A network device of the guided set-up in mode 3 (core 2962 with its slot module at port 17)
    // or mode 4 (desk core 2944, central module, one box); boxes of 16 and 8 inputs taken in turn.
    // The surface units join the first mixer (its faders, the central module's view key) unless
    // told not to.
    TWizardDeviceUnits MakeWizardDevice(quint32 mode, int boxCount = 2, int faderModuleCount = 2, bool inMixer = true)
    {
        TWizardDeviceUnits units;
        Krd_ns::IBaseDevice* device = manager->AddDevice(7, nullptr);
        EXPECT_NE(device, nullptr);
        if (!device)
            return units;
        units.device = device;
        device->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Wizard %1").arg(mode));
        Bo_ns::IQuorPropertyManager* properties = device->AsKRO()->AsPropertyManager();
        properties->SetPropUInt8(QStringLiteral("WizType"), 1);
        properties->SetPropUInt8(QStringLiteral("WizMode"), quint8(mode));
        properties->SetPropUInt32(QStringLiteral("WizardsConfigVersion"), CurrentConfigVersion);
        // The mixer of the surface (ID 0), which the set-up's talk and fader settings use.
        if (auto* net = dynamic_cast<Krd_ns::TNetDevice*>(device); net && !device->GetVirtualMixerByKey(0)) {
            EXPECT_NE(net->AddVirtualMixer(), nullptr);
        }

        // The core takes the number the mode's core ID names; a new device may already have a unit there.
        const quint32 coreID = CoreIDOf(mode);
        const quint32 coreType = mode == 4 ? 2944 : 2962;
        const quint32 coreMode = 0;
        units.core = device->GetUnit(coreID);
        if (units.core) {
            EXPECT_TRUE(units.core->SetPartType(coreType, &coreMode, nullptr, nullptr));
        } else {
            units.core = device->InsertIOUnit(coreType, coreID, &coreMode);
        }
        EXPECT_NE(units.core, nullptr);
        if (!units.core)
            return units;
        SetLabel(units.core, QStringLiteral("Core"));
        Krd_ns::IIOUnit* core = units.core;

        if (mode != 4)
            units.slot = AddUnit(device, "PT_WIZ_SLOT_B", core, 17, 1, QStringLiteral("Slot"));
        units.tft = AddUnit(device, "PT_WIZ_TFT", core, PortOf(mode, QStringLiteral("TFT")), 1, QStringLiteral("TFT"));
        units.console = AddUnit(device, "PT_WIZ_CONSOLE", core, PortOf(mode, QStringLiteral("ModFader_1")), 1,
                                QStringLiteral("Console"));
        for (int i = 0; i < faderModuleCount && units.console; ++i)
            units.faderModules.push_back(AddUnit(device, "PT_WIZ_FADER4", units.console, 100 + quint32(i), 1,
                                                 QStringLiteral("Faders %1").arg(i + 1)));
        for (Krd_ns::IIOUnit* surface : {units.tft, units.console})
            if (surface && inMixer)
                JoinFirstMixer(surface);
        for (Krd_ns::IIOUnit* module : units.faderModules)
            if (module && inMixer)
                JoinFirstMixer(module);
        for (int i = 0; i < 2; ++i)
            units.powerModules.push_back(
                AddUnit(device, "PT_WIZ_POWER", core, 41 + quint32(i), 1, QStringLiteral("Power %1").arg(i + 1)));
        units.usb = AddUnit(device, "PT_WIZ_USB16", core, PortOf(mode, QStringLiteral("USB16ChsAudioModule")), 1,
                            QStringLiteral("USB"));
        if (mode == 4) {
            units.central = AddUnit(device, "PT_WIZ_CENTRAL", core, PortOf(mode, QStringLiteral("ModCentral")), 1,
                                    QStringLiteral("Central"), CentralUnitID);
            if (units.central && inMixer) {
                JoinFirstMixer(units.central);
                // Keys are made when first given a function.
                auto* carrier = dynamic_cast<Krd_ns::IKeyCarrier*>(units.central);
                Krd_ns::IKey* key = carrier ? carrier->GetOrAddKey(CentralViewKey, 0) : nullptr;
                EXPECT_NE(key, nullptr);
                if (key) {
                    EXPECT_TRUE(key->SetFunction(quint16(
                        db->GetConstByName(QStringLiteral("KeyFunction.TFTView.ShowViewNr")).Value)));
                }
            }
        }

        // Boxes at their places; frames of two places each, the core in the first frame's place 1.
        const char* const boxTypes[] = {"PT_WIZ_MIO16", "PT_WIZ_MIO8"};
        for (int i = 0; i < boxCount; ++i) {
            const quint32 number = quint32(i + 1);
            units.boxes.push_back(AddUnit(device, boxTypes[i % 2], core,
                                          PortOf(mode, QStringLiteral("ModIO_%1").arg(number)), 1,
                                          QStringLiteral("Box-%1").arg(number)));
        }
        units.frames.push_back(AddUnit(device, "PT_WIZ_FRAME", core, 255, 1, QStringLiteral("Frame 1")));
        quint32 used = 1;
        for (Krd_ns::IIOUnit* box : units.boxes) {
            if (!box)
                continue;
            if (used == 2) {
                units.frames.push_back(AddUnit(device, "PT_WIZ_FRAME", nullptr, 0, 0,
                                               QStringLiteral("Frame %1").arg(units.frames.size() + 1)));
                used = 0;
            }
            ++used;
            if (Krd_ns::IIOUnit* frame = units.frames.back()) {
                EXPECT_TRUE(frame->ConnectPart(used, box, 255, false));
            }
        }
        return units;
    }

    std::unique_ptr<Krd_ns::TKRProjectManager> manager;
    std::vector<std::pair<quint32, QString>> shown;
};

} // namespace krtest
