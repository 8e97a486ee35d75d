#pragma once
// Asks for the fader module type and the number of faders of a new KV configuration. The project
// tree shows it modally and, with the result 1, passes GetFaderType and GetFaderCount on as the
// action's "FaderType" and "FaderCount".
//
// Threads: main thread only.
#include "TTreeFrm.h"

#include <QDialog>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

class TWizardStartFrm : public QDialog, public TTreeFrm::ISetupForm
{
    Q_OBJECT

public:
    static constexpr int kTypeModule2163 = 2163;
    static constexpr int kTypeModule2167 = 2167;

    explicit TWizardStartFrm(QWidget* owner = nullptr);

    // The answers after Continue; 0 before.
    int GetFaderCount() override { return m_faderCount; }
    int GetFaderType() override { return m_faderType; }
    // 1 after Continue, 2 after Cancel.
    int ShowModal() override { return exec(); }

    void btnContinueClick();
    void btnCancelClick();
    void rgFaderNumberClick();
    void rb61x2162Click();
    void rb61x2166Click();

    QPushButton* btnCancel;
    QPushButton* btnContinue;
    QLabel* ImageTop;
    QGroupBox* gbFaderModule;
    QWidget* PicPanel2162;
    QWidget* PicPanel2166;
    QRadioButton* rb61x2162;
    QRadioButton* rb61x2166;
    QGroupBox* rgFaderNumber;
    // The items of rgFaderNumber, their ids the item index; none checked at the start.
    QButtonGroup* rgFaderNumberItems;

private:
    void UpdateContinue();

    int m_faderCount = 0;
    int m_faderType = 0;
};
