#pragma once
// The "Potentiometers/Encoders" tool window: hosts the pot-source picker, which it makes itself;
// closing or freeing the form switches the picker's controller off.
//
// Threads: main thread only.
#include "TQuorSourcePopupForm.h"

class TQuorPotFrm;

class TQuorPotSourceFrm : public TQuorSourcePopupForm
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 268;
    static constexpr int kClientHeight = 540;

    explicit TQuorPotSourceFrm(QWidget* owner = nullptr);
    ~TQuorPotSourceFrm() override;

    static TQuorPotSourceFrm* Instance();

    TQuorPotFrm* Frame() const { return m_frame; }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    TQuorPotFrm* m_frame = nullptr;
};
