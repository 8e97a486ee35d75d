#pragma once
// A seed project's device with a mixer, a central key panel on it and a fader view that holds its
// own keys, with the application handing the key-function configuration's notices and the keys
// list's key-edit announcements on to the windows registered for them; the keys list opened on a
// unit's keys as a key editor opens it, and the rows a tree shows.
#include "ControllerViewFixture.h"
#include "KeysViewFixture.h"

#include "TCtrlKeyFunctionTree.h"
#include "TEditControllerKeys.h"
#include "TVTFilterableStringTree.h"

#include "IOUnit.h"
#include "KeyFunctionsConfig.h"
#include "NetDevice.h"
#include "TFTScheme.h"
#include "TFTView.h"
#include "VirtualMixer.h"

#include "MsgTarget.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QModelIndex>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace krlogictest {

class KeyPanelsFixture : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        app.onReceived = [this](uint32_t msg, quintptr w, intptr_t l) {
            if (msg == QUOR_WM_KR5APP_KEY_EC_EDIT_EVENT)
                app.Dispatch(msg, w, l);
        };
        Keyfunctions_ns::TKeyFunctionsConfig::Instance().SetKFTreeObserver(&ForwardToBus, &app);
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        mixer = AddVirtualMixer(device);
        ASSERT_NE(mixer, nullptr);
        central = Panel(40, QStringLiteral("Central"), Krd_ns::TIOUnit::PFaderNone);
        // A fader view: a channel-list carrier that holds its own keys.
        strip = dynamic_cast<Krd_ns::TTFTView*>(device->GetTFTScheme()->AddView());
        ASSERT_NE(central, nullptr);
        ASSERT_NE(strip, nullptr);
        strip->SetPropUInt32(QStringLiteral("viewtype"), 0);
    }
    void TearDown() override
    {
        controller.reset();
        keysView.keys.reset();
        remotes.clear();
        Keyfunctions_ns::TKeyFunctionsConfig::Instance().SetKFTreeObserver(nullptr, nullptr);
        app.onReceived = {};
        ControllerViewFixture::TearDown();
    }

    // A seed key panel of the device's mixer under the number, with its label and fader setting.
    Krd_ns::TIOUnit* Panel(quint32 number, const QString& label, quint8 fader)
    {
        Krd_ns::TIOUnit* unit = AddSeedUnit(device, number, "PT_SEED_FADER_MODULE", label);
        if (!unit)
            return nullptr;
        unit->SetMixerKey(quint8(mixer->GetID()));
        unit->SetPropUInt8(QStringLiteral("PFader"), fader);
        return unit;
    }
    // The keys list on the unit's keys, as a key editor opens it; it announces the key edit.
    TEditControllerKeys* EditKeys(Krd_ns::TIOUnit* unit, std::vector<quint16> numbers)
    {
        TQuorEditCtrlBaseInit init;
        init.Control = &remoteView;
        remotes.push_back(std::make_unique<TFakeKeyRemote>(&container, &init, 0x0112004D));
        TFakeKeyRemote* remote = remotes.back().get();
        remote->Initialize();
        remote->SetEditMode(cmEdit);
        remote->module = unit;
        remote->keyNumbers = std::move(numbers);
        remote->SetContext(unit->AsBO(), true, nullptr);
        remote->SelectAll();
        return keysView.Link(&container, remote);
    }
    // The tree's rows that are not hidden, depth first, two spaces of indent per level.
    static QStringList Shown(TVTFilterableStringTree* tree, const QModelIndex& parent = {},
                             const QString& indent = {})
    {
        // The rows' hidden states follow after a pass of the event loop.
        QCoreApplication::processEvents();
        QStringList rows;
        QAbstractItemModel* model = tree->model();
        for (int row = 0; model && row < model->rowCount(parent); ++row) {
            if (tree->isRowHidden(row, parent))
                continue;
            const QModelIndex index = model->index(row, 0, parent);
            rows << indent + index.data().toString();
            rows << Shown(tree, index, indent + QStringLiteral("  "));
        }
        return rows;
    }

    Krd_ns::TNetDevice* device = nullptr;
    Krd_ns::TVirtualMixer* mixer = nullptr;
    Krd_ns::TIOUnit* central = nullptr;
    Krd_ns::TTFTView* strip = nullptr;
    TVTFilterableStringTree remoteView;
    TKeysView keysView;
    std::vector<std::unique_ptr<TFakeKeyRemote>> remotes;

private:
    // The application's part: it hears the configuration's notices on its window.
    static void ForwardToBus(int code, void* data)
    {
        static_cast<TFakeKR5App*>(data)->Dispatch(QUOR_WM_KR5APP_KEYFUNCTION_CFG, quintptr(code), 0);
    }
};

} // namespace krlogictest
