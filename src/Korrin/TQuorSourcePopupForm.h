#pragma once
// The window behaviour shared by the small tool windows that host a source picker: a sizeable
// tool window over the main window that remembers its place, comes back on screen when it is
// activated off every monitor, and hides on Esc. Each form says which of these it takes.
//
// Threads: main thread only.
#include <QDialog>
#include <QSize>

class IKRConfig;

class TQuorSourcePopupForm : public QDialog
{
    Q_OBJECT

public:
    // What a form takes of the shared behaviour.
    struct TBehaviour
    {
        bool StayOnTop = true;
        bool PlacementAtCreation = true;
        bool KeepOnMonitor = true;
        // Esc hides the form, and hiding and showing save and load its place.
        bool EscHides = true;
        bool TracksVisibility = true;
        // Before it has a place of its own, the form opens at its own size over the window that
        // owns it, instead of the source pop-ups' fixed default place.
        bool OpensOverOwner = false;
    };

    // The place a form takes before it has stored one.
    static constexpr int kDefaultWidth = 250;
    static constexpr int kDefaultHeight = 450;
    static constexpr int kDefaultLeft = 100;
    static constexpr int kDefaultTop = 100;

    // Shows the form, restored when it was minimised, and brings it forward.
    void ShowRestored();
    // While the form has no place of its own stored, it opens beside the field it serves (right of
    // it, or left when the screen ends there), or over the right part of the window when the
    // request names no field.
    void PlaceBeside(const QWidget* field, const QWidget* window);

    // The program setting by name as a switch (0 or missing: off).
    static bool Setting(const char* name);

protected:

    TQuorSourcePopupForm(const QString& name, const QString& caption, int clientWidth, int clientHeight,
                         TBehaviour behaviour, QWidget* owner = nullptr);

    static IKRConfig* Config();
    void LoadPlacement();
    void SavePlacement();

    // The form became the active window (after it was brought back on screen).
    virtual void FormActivate() {}
    // The form was shown or hidden by the program or the user (not by minimising).
    virtual void FormShown() {}
    virtual void FormHidden() {}

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    const TBehaviour& Behaviour() const { return m_behaviour; }

private:
    TBehaviour m_behaviour;
    int m_defaultLeft = kDefaultLeft;
    int m_defaultTop = kDefaultTop;
    // Whether the default place was given (beside a field); else the form first opens over the
    // window that owns it.
    bool m_defaultPlaced = false;
    // The size the form is made with: its size until the user gives it another.
    QSize m_defaultSize;
};
