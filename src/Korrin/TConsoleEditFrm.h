#pragma once
// The console editor of the selected device: the consoles of its first virtual mixer in a
// drop-down list, the console type by console group ("Type of Console:", "Size:"), the console
// frame with its mounted modules in the unit painter, and the hardware-parts browser beside it.
// The console-unit controller drives the painter; its console edit controller is the painter's
// unit edit controller with the browser as its parts browser, switches the frame type as modules
// come and go, and offers the interchangeable types. Main thread only.
#include "TQuorEditCtrlInitConsUnit.h"
#include "TUnitEditFrm.h"

#include <memory>

class TEditControllerConsoleUnit;
class TEditControllerConsoles;

class TConsoleEditFrm : public TUnitEditFrm
{
    Q_OBJECT
public:
    explicit TConsoleEditFrm(QWidget* owner = nullptr);
    ~TConsoleEditFrm() override;

    QString GetCaption() override { return QStringLiteral("Console Editor"); }

    TEditControllerConsoles* ConsolesController() const { return m_consoles; }
    TEditControllerConsoleUnit* ConsoleController() const { return m_console; }

    QLabel* LabelConsole = nullptr;
    QComboBox* ConsoleCombo = nullptr;
    QPushButton* btnAddConsole = nullptr;
    QPushButton* btnRemoveConsole = nullptr;
    QLabel* LabelGroup = nullptr;
    QComboBox* GroupCombo = nullptr;
    QLabel* LabelType = nullptr;
    QComboBox* TypeCombo = nullptr;
    QPushButton* btnCopy = nullptr;
    QPushButton* btnCut = nullptr;
    QPushButton* btnPaste = nullptr;

protected:
    void OnEnableFrame() override;

private:
    TQuorEditCtrlBaseInit m_consolesInit;
    TQuorEditCtrlInitConsUnit m_consoleInit;
    std::unique_ptr<TQuorEditControllerBase> m_ownedConsoles;
    TEditControllerConsoles* m_consoles = nullptr;
    TEditControllerConsoleUnit* m_console = nullptr;
};
