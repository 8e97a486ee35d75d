#pragma once
// A console of a seed project's network device in the console modules list: console units of the
// seed console types, modules mounted on their mount places by the modules' own mount ports, and
// the list opened on a console unit as the console editor frame opens it (with its group and type
// drop-downs, listing keys, displays and encoders). Other console views' tests build on it.
#include "ControllerViewFixture.h"

#include "TEditControllerConsoleUnit.h"
#include "TQuorEditCtrlInitConsUnit.h"

#include "BUnitItemIdent.h"
#include "IBaseDevice.h"
#include "IOUnit.h"
#include "NetDevice.h"

#include "IHWInfoDB.h"

#include <QComboBox>

#include <memory>
#include <tuple>
#include <vector>

namespace krlogictest {

class ConsoleModulesFixture : public ControllerViewFixture<>
{
protected:
    // Identifier type, unit number, port or element number of a row.
    using TRow = std::tuple<quint16, quint16, quint16>;

    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
    }
    void TearDown() override
    {
        controller.reset();
        ControllerViewFixture::TearDown();
    }

    // A unit of the type in the mode (a part mode number) under the number, with its label.
    Krd_ns::TIOUnit* Unit(quint32 number, const char* type, const QString& label, quint32 mode = 0)
    {
        return AddSeedUnit(device, number, type, label, mode);
    }
    // A module mounted with its first mount port on the desk's mount place; null when it did not fit.
    Krd_ns::TIOUnit* Mount(quint32 number, const char* type, const QString& label, Krd_ns::TIOUnit* desk,
                           quint32 place)
    {
        Krd_ns::TIOUnit* module = Unit(number, type, label);
        if (!module || !desk)
            return nullptr;
        const quint32 port = MountPortOf(module);
        return port && module->ConnectPart(port, desk, place, false) ? module : nullptr;
    }
    // Puts the unit into the device's mixer (made on first use): units keep keys only there.
    bool JoinMixer(Krd_ns::TIOUnit* unit)
    {
        if (!mixer)
            mixer = AddVirtualMixer(device);
        return mixer && unit && unit->SetMixerKey(quint8(mixer->GetMixerNumber()));
    }
    quint32 MountPortOf(Krd_ns::TIOUnit* unit)
    {
        Bo_ns::TObjectsList ports;
        device->GetUnitPorts(unit, 0, QString(), QStringLiteral("RESOURCE.MOUNT"), &ports);
        return ports.Size() ? quint32(ports[0].GetValue()) : 0;
    }

    // The list on the desk, made as the console editor frame makes it: its two drop-downs and the
    // kinds of operating elements in the init record.
    TEditControllerConsoleUnit* OpenConsole(Krd_ns::TIOUnit* desk, bool withCombos = true)
    {
        controller.reset();
        TQuorEditCtrlInitConsUnit init;
        init.Control = &view;
        init.IdentKinds = TEditControllerKRIOUnit::ikKeys | TEditControllerKRIOUnit::ikDisplays |
                          TEditControllerKRIOUnit::ikEncoders;
        if (withCombos) {
            init.GroupCombo = &groupCombo;
            init.TypeCombo = &typeCombo;
        }
        auto made = std::make_unique<TEditControllerConsoleUnit>(&container, &init);
        TEditControllerConsoleUnit* raw = made.get();
        controller = std::move(made);
        raw->Initialize();
        raw->SetEditMode(cmEdit);
        raw->SetContext(desk->AsBO(), true, nullptr);
        raw->AttachUndoManager();
        return raw;
    }

    static std::vector<TRow> Rows(const Bo_ns::TObjectsList& list)
    {
        std::vector<TRow> rows;
        for (const Bo_ns::TListObject& entry : list) {
            auto* ident = dynamic_cast<Krd_ns::TBUnitItemIdent*>(entry.GetEditObject());
            if (!ident)
                return {};
            rows.emplace_back(ident->GetType(), ident->GetUnit(), ident->GetPort());
        }
        return rows;
    }
    std::vector<TRow> ListedRows() { return Rows(*controller->GetRootObjectList()); }
    std::vector<TRow> SelectedRows() { return Rows(*controller->GetSelectedList()); }
    // The flat index of a listed identifier; -1 when it is not listed.
    int RowOf(quint16 unit, quint16 port, quint16 type = Krd_ns::TBUnitItemIdent::itUnitOrPort)
    {
        const std::vector<TRow> rows = ListedRows();
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i] == TRow{type, unit, port})
                return int(i);
        return -1;
    }
    void SelectIdents(std::initializer_list<std::pair<quint16, quint16>> idents)
    {
        controller->ClearSelection(true);
        for (const auto& [unit, port] : idents) {
            const int row = RowOf(unit, port);
            ASSERT_GE(row, 0) << unit << "." << port;
            ASSERT_TRUE(controller->SelectByIndex(uint32_t(row))) << unit << "." << port;
        }
    }

    Krd_ns::TNetDevice* device = nullptr;
    Krd_ns::TVirtualMixer* mixer = nullptr;
    QComboBox groupCombo;
    QComboBox typeCombo;
};

} // namespace krlogictest
