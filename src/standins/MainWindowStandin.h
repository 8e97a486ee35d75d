#pragma once
// Stand-in for the main window and its forms (subsystem 24) until they are
// built: a main window that only starts the program, shows itself empty and
// stops the program in order, the tool forms as empty hidden windows named
// after their classes, and the destruction of the remaining forms.
// Main thread only.
#include <QMainWindow>

#include <memory>

namespace platform {
class MsgTarget;
}

class TKRMainForm : public QMainWindow
{
    Q_OBJECT
public:
    static constexpr uint32_t kMsgMainFormNotice = 0x400 + 400; // registered for at the start
    static constexpr uint32_t kMsgStopping = 0x400 + 303;       // sent with wParam 1 before the stop

    TKRMainForm();
    ~TKRMainForm() override;

    // The main window while it exists.
    static TKRMainForm* Instance();

    // The program's start and stop as the program's library gives them: the window knows no
    // application object. Start answers whether the program started.
    struct TProgram
    {
        bool (*Start)(TKRMainForm* mainForm) = nullptr;
        void (*Stop)() = nullptr;
    };
    static void SetProgram(const TProgram& program);

    // The program's start after the main window exists (once).
    void StartKorrin();
    // The program's orderly stop (once, after a start).
    void StopKorrin();
    // The window that receives the main window's notices.
    platform::MsgTarget* GetWindow() const { return m_window; }

private:
    platform::MsgTarget* m_window; // a child of the form: the application finds it there
    bool m_started = false;
};

// An empty hidden tool form named after its class, owned like every form by the application.
QWidget* CreateToolForm(const QString& className);

// Stops the program (TKRMainForm::StopKorrin), then destroys every remaining form and frame
// except the main window.
void DestroyRemainingForms();

// ---- the rows of the IO configuration trees ----------------------------------------------------
#include "QuorEditObject.h"

namespace Bo_ns {
class IBlockObject;
}

// A row of the IO configuration trees, as far as others look at it: the project object the row
// stands for. A list entry holds it as its edit object.
class TCtrlIOUnitBrowseData : public Bo_ns::TQuorEditObject
{
public:
    TCtrlIOUnitBrowseData();
    ~TCtrlIOUnitBrowseData() override;

    void SetObject(Bo_ns::IBlockObject* object) { m_object = object; }
    Bo_ns::IBlockObject* GetObject() const { return m_object; }

    QString GetName() const override;
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}

private:
    Bo_ns::IBlockObject* m_object = nullptr;
};
