/*
 * Routes a click and Ctrl+Z to the same UndoLast, and derives caption and enabled state from the
 * application's undo recorder, which is looked up on each call and may be absent.
 */
#include "TUndoButton.h"

#include "TKR5App.h"

#include "IUndoManager.h"
#include "UndoStep.h"

#include <QAbstractEventDispatcher>
#include <QAction>
#include <QKeySequence>

TUndoButton::TUndoButton(QWidget* parent) : QPushButton(parent)
{
    setObjectName(QStringLiteral("UndoButton"));
    auto* shortcut = new QAction(this);
    shortcut->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    shortcut->setShortcutContext(Qt::WindowShortcut);
    // The button owns the action, but parent, which must not be null, carries it, so the shortcut
    // works throughout parent's window.
    parent->addAction(shortcut);
    connect(shortcut, &QAction::triggered, this, [this] { UndoLast(); });
    connect(this, &QPushButton::clicked, this, [this] { UndoLast(); });
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_idle = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TUndoButton::UpdateState);
    UpdateState();
}

TUndoButton::~TUndoButton()
{
    disconnect(m_idle);
}

Bo_ns::IUndoManager* TUndoButton::UndoManager()
{
    TKR5App* app = TKR5App::Current();
    return app ? app->GetUndoRecorder() : nullptr;
}

void TUndoButton::UpdateState()
{
    Bo_ns::IUndoManager* manager = UndoManager();
    auto* step = manager ? dynamic_cast<Bo_ns::TUndoStep*>(manager->GetLastStep()) : nullptr;
    const QString caption =
        step ? QStringLiteral("Undo: ") + step->GetCaption() : QStringLiteral("Undo: (not available)");
    // This runs before each wait of the event loop; setting an unchanged text is avoided because
    // repaints would keep waking the loop.
    if (text() != caption)
        setText(caption);
    if (isEnabled() != (step != nullptr))
        setEnabled(step != nullptr);
}

bool TUndoButton::UndoLast()
{
    Bo_ns::IUndoManager* manager = UndoManager();
    if (!manager || !manager->GetLastStep())
        return false;
    manager->Undo();
    UpdateState();
    return true;
}
