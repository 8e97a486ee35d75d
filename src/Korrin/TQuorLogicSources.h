#pragma once
// The "Logic Sources" tool window: hosts the logic-source picker, publishes it as the process's
// logic frame and rebuilds its tree whenever it is shown or activated.
//
// Threads: main thread only.
#include "TQuorSourcePopupForm.h"

class TQuorLogicFrame;

class TQuorLogicSources : public TQuorSourcePopupForm
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 259;
    static constexpr int kClientHeight = 438;

    explicit TQuorLogicSources(QWidget* owner = nullptr);
    ~TQuorLogicSources() override;

    static TQuorLogicSources* Instance();

    TQuorLogicFrame* Frame() const { return QuorLogicFrame; }
    void ApplySettings();

    TQuorLogicFrame* QuorLogicFrame = nullptr;

protected:
    void FormActivate() override;
    void FormShown() override;
    void closeEvent(QCloseEvent* event) override;
};
