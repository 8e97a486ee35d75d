#pragma once
// The "Audio Sources" tool window: hosts the audio-source picker, publishes it as the process's
// audio frame and follows the link fields' requests through the main window.
//
// Threads: main thread only.
#include "TQuorSourcePopupForm.h"

class TQuorAudioFrm;

class TQuorAudioSources : public TQuorSourcePopupForm
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 242;
    static constexpr int kClientHeight = 434;

    explicit TQuorAudioSources(QWidget* owner = nullptr);
    ~TQuorAudioSources() override;

    // The one form; none before the start made it and after the stop freed it.
    static TQuorAudioSources* Instance();

    TQuorAudioFrm* Frame() const { return QuorAudioFrm; }
    // "AutoSelectNext" and "HideUnlabeled" from the settings into the frame.
    void ApplySettings();

    TQuorAudioFrm* QuorAudioFrm = nullptr;

protected:
    void FormActivate() override;
    void closeEvent(QCloseEvent* event) override;
};
