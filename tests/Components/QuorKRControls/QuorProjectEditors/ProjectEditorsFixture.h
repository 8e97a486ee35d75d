#pragma once
// A project made on the seed database with a device and a mixer of fader channels, the fader
// channels' controller on a view, and a property container over it that builds the selected
// channel's "EDITOR" frame from the seed's class definitions with the program's editor kinds.
// The process application records what the editors send to its window.
#include "ControllerViewFixture.h"

#include "ProjectEditorTypes.h"
#include "SeedEditorProvider.h"
#include "TEditControllerFaderChs.h"

#include "IQuorEditorContainerProvider.h"
#include "KRControllerKinds.h"
#include "TKRCtrlFactory.h"
#include "TQuorEditorBase.h"
#include "TQuorEditorContainer.h"
#include "TQuorEditorFactory.h"
#include "TQuorEditorGUIFrame.h"

#include "Audio.h"
#include "AudioID.h"
#include "FaderCh.h"
#include "KRRedirector.h"
#include "NetDevice.h"
#include "VirtualMixer.h"

#include <QWidget>

#include <functional>
#include <memory>

namespace editortest {

// The first editor of the class in the editor tree; none when there is none.
template <class T> T* FindEditor(TQuorEditorBase* root)
{
    if (!root)
        return nullptr;
    if (auto* found = dynamic_cast<T*>(root))
        return found;
    for (TQuorEditorBase* child : root->GetChildren())
        if (T* found = FindEditor<T>(child))
            return found;
    return nullptr;
}

class ProjectEditorsFixture : public krlogictest::ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        UnregisterEditorTypes();
        RegisterEditorTypes();
        RegisterProjectEditorTypes();
        provider.definitions = db->AsXMLDefinitionProvider();
        provider.language = db->AsLanguageProvider();
        app.onReceived = [this](uint32_t msg, quintptr w, intptr_t l) {
            if (onMessage)
                onMessage(msg, w, l);
        };
        window = std::make_unique<QWidget>();
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        window->setFont(font);
        window->resize(520, 420);
    }
    void TearDown() override
    {
        container.reset();
        window.reset();
        app.onReceived = {};
        UnregisterEditorTypes();
        ControllerViewFixture::TearDown();
    }

    // A device with a mixer of two fader channels, their controller open with the row selected,
    // and the property container showing the selected channel's frame.
    Krd_ns::TFaderCh* OpenFaderChannel(uint32_t row = 0)
    {
        device = AddNetDevice(QStringLiteral("Studio"));
        mixer = AddVirtualMixer(device);
        if (!mixer || !mixer->AddFaderChannel(Bo_ns::BO_END_POS) || !mixer->AddFaderChannel(Bo_ns::BO_END_POS))
            return nullptr;
        channels = Open<TEditControllerFaderChs>(mixer->GetFaderChannels()->AsBlockObject());
        SelectRows({row});
        ShowContainer();
        return dynamic_cast<Krd_ns::TFaderCh*>(mixer->GetFaderChannels()->GetItem(row));
    }
    void ShowContainer()
    {
        container = std::make_unique<TQuorEditorContainer>(kCtrlKindPropMan, window.get(), controller.get(),
                                                           &provider);
        container->SetGUIFrameType(QStringLiteral("editor"));
        container->SetActive(true);
    }
    TQuorEditorBase* Root() const
    {
        TQuorEditorGUIFrame* frame = container ? container->GetCurrentFrame() : nullptr;
        return frame ? frame->GetRootEditor() : nullptr;
    }
    template <class T> T* Editor() const { return FindEditor<T>(Root()); }

    // A source of the device's audio system: provider 0 MIDI, 1 VCA, 2 Master PGM, 3 Master AUX.
    Krd_ns::TAudioID MasterSource(quint32 provider, quint32 channel)
    {
        auto* audio = dynamic_cast<Krd_ns::TAudio*>(device->GetAudio());
        return audio->GetAudioID(provider, channel)->Detached();
    }

    // The channel's audio reference of the property.
    static Krd_ns::TAudioID* AudioOf(Krd_ns::TFaderCh* channel, const char* property)
    {
        return dynamic_cast<Krd_ns::TAudioID*>(channel->GetPropObject(QLatin1String(property)));
    }
    int StepCount()
    {
        Bo_ns::TUndoStepLines lines;
        Undo()->ListSteps(lines, 0);
        return int(lines.size());
    }

    TSeedEditorProvider provider;
    std::unique_ptr<QWidget> window;
    std::unique_ptr<TQuorEditorContainer> container;
    Krd_ns::TNetDevice* device = nullptr;
    Krd_ns::TVirtualMixer* mixer = nullptr;
    TEditControllerFaderChs* channels = nullptr;
    // Sees every message to the application window while its parameters live.
    std::function<void(uint32_t msg, quintptr w, intptr_t l)> onMessage;
};

} // namespace editortest
