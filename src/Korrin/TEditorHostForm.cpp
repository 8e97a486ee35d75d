/*
 * Hosts one editor frame above a bar with undo and "Close", and ties the frame's working state to
 * the window's visibility. FormShown() enables the frame and starts updating the action states
 * whenever the event loop is about to wait; FormHidden() stops that and disables the frame.
 * "Close" only hides the window, so the frame lives on until the destructor.
 */
#include "TEditorHostForm.h"

#include "TBaseFrame.h"
#include "TFrameRegistry.h"
#include "TUndoButton.h"

#include "TQuorEditControllerBase.h"

#include <QAbstractEventDispatcher>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

TQuorSourcePopupForm::TBehaviour HostBehaviour()
{
    TQuorSourcePopupForm::TBehaviour behaviour;
    // An editor stays beside the main window, not above every other window.
    behaviour.StayOnTop = false;
    behaviour.OpensOverOwner = true;
    return behaviour;
}

} // namespace

TEditorHostForm::TEditorHostForm(const QString& frameClass, QWidget* owner)
    : TQuorSourcePopupForm(frameClass + QStringLiteral("Host"), QString(), kDefaultClientWidth,
                           kDefaultClientHeight, HostBehaviour(), owner)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Create() may give no frame. The window then shows the bar alone, which is why the methods
    // below test m_frame.
    m_frame = TFrameRegistry::Create(frameClass, this);
    if (m_frame) {
        setWindowTitle(m_frame->GetCaption());
        // The frame's designed size is the least the window shows it in.
        m_frame->setMinimumSize(m_frame->size());
        layout->addWidget(m_frame, 1);
    }
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 6);
    m_undo = new TUndoButton(this);
    m_close = new QPushButton(QStringLiteral("Close"), this);
    m_close->setObjectName(QStringLiteral("CloseButton"));
    connect(m_close, &QPushButton::clicked, this, &QWidget::hide);
    bar->addWidget(m_undo);
    bar->addStretch(1);
    bar->addWidget(m_close);
    layout->addLayout(bar);
}

TEditorHostForm::~TEditorHostForm()
{
    // The idle updates stop before the frame goes. m_frame is cleared ahead of Destroy(), so a
    // call of UpdateActions() or FormHidden() during the destruction finds null and leaves the
    // frame alone.
    disconnect(m_idle);
    TBaseFrame* frame = m_frame;
    m_frame = nullptr;
    TBaseFrame::Destroy(frame);
}

void TEditorHostForm::keyPressEvent(QKeyEvent* event)
{
    // A Return that no control took is no command here: the window's first button would add an
    // element or take an edit back.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        return;
    }
    TQuorSourcePopupForm::keyPressEvent(event);
}

void TEditorHostForm::FormShown()
{
    if (!m_frame)
        return;
    m_frame->EnableFrame();
    setWindowTitle(m_frame->GetCaption());
    // Called once directly, because the dispatcher's signal comes only when the loop next goes to
    // wait.
    UpdateActions();
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
        m_idle = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &TEditorHostForm::UpdateActions,
                         Qt::UniqueConnection);
}

void TEditorHostForm::UpdateActions()
{
    if (!m_frame)
        return;
    for (TQuorEditControllerBase* controller : m_frame->Container().Controllers())
        controller->UpdateActions();
    m_undo->UpdateState();
}

void TEditorHostForm::FormHidden()
{
    // Disconnected first, so that no idle update reaches the controllers while or after the frame
    // is disabled.
    disconnect(m_idle);
    if (m_frame)
        m_frame->DisableFrame();
}
