#pragma once
// The key editors over a seed project: a fader module's keys 1 to 3 listed by a keys controller
// whose remote stands for the console's modules list, a GUI frame that only lends the fake
// program application as its container's provider, and a host widget for the editors' panels.
#include "ControllerViewFixture.h"
#include "KeysViewFixture.h"

#include "ProjectEditorTypes.h"
#include "TEditControllerKeys.h"
#include "TKRCtrlFactory.h"

#include "IQuorEditorGUIFrame.h"
#include "TQuorEditorBase.h"
#include "TQuorEditorFactory.h"

#include "IKey.h"
#include "IOUnit.h"
#include "NetDevice.h"
#include "VirtualMixer.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace editorstest {

// What an editor asks of its GUI frame: the provider; no container, no scroll positions.
class TProviderFrame final : public IQuorEditorGUIFrame
{
public:
    TQuorEditorContainer* GetContainer() override { return nullptr; }
    IQuorEditorContainerProvider* GetContainerProvider() override { return provider; }
    QWidget* GetContainerParentControl() override { return nullptr; }
    int32_t GetHorzScrollPos() override { return 0; }
    int32_t GetVertScrollPos() override { return 0; }
    void AddShownEditor(uint32_t, TQuorEditorBase*) override {}
    void RemoveShownEditor(uint32_t, TQuorEditorBase*) override {}
    void SetFocusedEditor(uint32_t) override {}

    IQuorEditorContainerProvider* provider = nullptr;
};

class KeyEditorsTest : public krlogictest::ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        UnregisterEditorTypes();
        RegisterProjectEditorTypes();
        app.controllerFactory = &factory;
        frame.provider = &app;
        device = AddNetDevice(QStringLiteral("Studio"));
        ASSERT_NE(device, nullptr);
        mixer = AddVirtualMixer(device);
        ASSERT_NE(mixer, nullptr);
        panel = AddSeedUnit(device, 40, "PT_SEED_FADER_MODULE", QStringLiteral("Faders"));
        ASSERT_NE(panel, nullptr);
        ASSERT_TRUE(panel->SetMixerKey(quint8(mixer->GetID())));
        panel->SetPropUInt8(QStringLiteral("PFader"), Krd_ns::TIOUnit::PFaderNone);
        host.resize(480, 900);
    }
    void TearDown() override
    {
        editors.clear();
        keysView.keys.reset();
        remotes.clear();
        app.controllerFactory = nullptr;
        UnregisterEditorTypes();
        ControllerViewFixture::TearDown();
    }

    // A modules list whose rows are the module's keys 1, 2 and 3, in edit mode.
    krlogictest::TFakeKeyRemote* Remote()
    {
        TQuorEditCtrlBaseInit init;
        init.Control = &remoteView;
        remotes.push_back(std::make_unique<krlogictest::TFakeKeyRemote>(&container, &init, 0x0112004D));
        krlogictest::TFakeKeyRemote* remote = remotes.back().get();
        remote->Initialize();
        remote->SetEditMode(cmEdit);
        remote->module = panel;
        remote->keyNumbers = {1, 2, 3};
        remote->SetContext(panel->AsBO(), true, nullptr);
        return remote;
    }
    // The keys list over all three keys, the first of them selected.
    TEditControllerKeys* Keys()
    {
        krlogictest::TFakeKeyRemote* remote = Remote();
        remote->SelectAll();
        TEditControllerKeys* keys = keysView.Link(&container, remote);
        keys->ClearSelection(true);
        keys->SelectByIndex(0);
        return keys;
    }
    Krd_ns::IKey* SelectedKey(TQuorEditControllerBase* controller)
    {
        return dynamic_cast<Krd_ns::IKey*>(controller->GetSelectedObject());
    }
    // An editor of the class on the host, through the given frame (none: the fixture's).
    template <class TEditor>
    TEditor* Make(TQuorEditControllerBase* source, const QString& property = QString(),
                  IQuorEditorGUIFrame* through = nullptr)
    {
        editors.push_back(std::unique_ptr<TQuorEditorBase>(
            TEditor::CreateInstance(through ? through : &frame, &host, source, property)));
        auto* editor = dynamic_cast<TEditor*>(editors.back().get());
        if (editor)
            editor->InitFactoryInfo();
        return editor;
    }

    TProviderFrame frame;
    QWidget host;
    Krd_ns::TNetDevice* device = nullptr;
    Krd_ns::TVirtualMixer* mixer = nullptr;
    Krd_ns::TIOUnit* panel = nullptr;
    TVTFilterableStringTree remoteView;
    krlogictest::TKeysView keysView;
    std::vector<std::unique_ptr<krlogictest::TFakeKeyRemote>> remotes;
    std::vector<std::unique_ptr<TQuorEditorBase>> editors;
};

} // namespace editorstest
