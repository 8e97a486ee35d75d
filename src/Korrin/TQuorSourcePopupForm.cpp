/*
 * Common base of the source picker windows: it sets up the window, restores and saves its bounds,
 * and calls the hooks FormShown, FormHidden and FormActivate. The behaviour flags given to the
 * constructor decide which of these steps run. With TracksVisibility each showing loads the
 * placement and each hiding saves it; without it a derived class has to save for itself.
 * PlaceBeside moves nothing at once: it sets the default position that the next LoadPlacement
 * passes on.
 */
#include "TQuorSourcePopupForm.h"

#include "EnsureFormOnMonitor.h"
#include "IKRConfig.h"
#include "KRUtil.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"
#include "TKR5App.h"
#include "TVTFilterableStringTree.h"

#include <QAbstractButton>
#include <QEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>

#include <algorithm>

TQuorSourcePopupForm::TQuorSourcePopupForm(const QString& name, const QString& caption, int clientWidth,
                                           int clientHeight, TBehaviour behaviour, QWidget* owner)
    : QDialog(owner), m_behaviour(behaviour)
{
    setObjectName(name);
    setWindowTitle(caption);
    setModal(false);
    Qt::WindowFlags flags = Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint;
    if (m_behaviour.StayOnTop)
        flags |= Qt::WindowStaysOnTopHint;
    setWindowFlags(flags);
    setSizeGripEnabled(true);
    resize(clientWidth, clientHeight);
    // Set before the placement is loaded, because LoadPlacement may use it as the size.
    m_defaultSize = QSize(clientWidth, clientHeight);
    if (m_behaviour.PlacementAtCreation)
        LoadPlacement();
}

IKRConfig* TQuorSourcePopupForm::Config()
{
    TKR5App* app = TKR5App::Current();
    return app ? app->GetConfig() : nullptr;
}

bool TQuorSourcePopupForm::Setting(const char* name)
{
    IKRConfig* config = Config();
    Bo_ns::TQuorPropertyManager* settings = config ? config->GetPropertyManager() : nullptr;
    Bo_ns::TQuorPropertyData value;
    // False as well when there is no application, configuration, property manager or stored value,
    // so callers need no check of their own.
    return settings && settings->GetPropertyValue(QLatin1StringView(name), value) && int(value) != 0;
}

void TQuorSourcePopupForm::LoadPlacement()
{
    QSize size(kDefaultWidth, kDefaultHeight);
    // Skipped once PlaceBeside has chosen a position, which would otherwise be overwritten here.
    if (m_behaviour.OpensOverOwner && !m_defaultPlaced) {
        // The first showing is over the owning window, on its screen, not at a fixed point of
        // the desktop.
        size = m_defaultSize;
        const QPoint over = PlaceOverOwner(this, size);
        m_defaultLeft = over.x();
        m_defaultTop = over.y();
    }
    if (IKRConfig* config = Config())
        config->LoadWindowBounds(this, size.width(), size.height(), m_defaultLeft, m_defaultTop);
}

// Works out a default position next to the field or, when the field is missing or hidden, inside
// the right edge of the window. With neither visible, the earlier default stays.
void TQuorSourcePopupForm::PlaceBeside(const QWidget* field, const QWidget* window)
{
    constexpr int gap = 8;
    const QWidget* anchor = field && field->isVisible() ? field : window;
    if (!anchor || !anchor->isVisible())
        return;
    QRect at(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    // The field's own button stands right of it on its line: the form opens beyond that, so that
    // the buttons of the other fields stay free.
    if (anchor == field && field->parentWidget())
        for (const QAbstractButton* button : field->parentWidget()->findChildren<QAbstractButton*>(
                 QString(), Qt::FindDirectChildrenOnly)) {
            const QRect place(button->mapToGlobal(QPoint(0, 0)), button->size());
            // A button counts when it starts between 8 pixels before and 16 after the right edge
            // and shares some height with the field. For a field 200 wide at x 100 the edge is
            // 299, so a button at 304 is joined; if it is 24 wide, the edge moves to 327 and the
            // form opens at 335. The edge grows with each button joined, so a further one can
            // follow.
            if (button->isVisible() && place.left() >= at.right() - gap && place.left() <= at.right() + 2 * gap &&
                place.top() < at.bottom() && place.bottom() > at.top())
                at = at.united(place);
        }
    const QScreen* screen = anchor->screen();
    const QRect room = screen ? screen->availableGeometry() : QRect(at.topLeft(), QSize(kDefaultWidth, kDefaultHeight));
    int left = 0;
    int top = 0;
    if (anchor == field) {
        left = at.right() + gap;
        // No room on the right: the form goes to the left of the field by the same gap.
        if (left + kDefaultWidth > room.right())
            left = at.left() - gap - kDefaultWidth;
        top = at.top();
    } else {
        left = at.right() - gap - kDefaultWidth;
        top = at.top() + 4 * gap;
    }
    m_defaultPlaced = true;
    // The inner max keeps the upper bound from falling below the lower one on a screen smaller
    // than the form, for which std::clamp is undefined. The form then starts at the left or top
    // edge.
    m_defaultLeft = std::clamp(left, room.left(), std::max(room.left(), room.right() - kDefaultWidth));
    m_defaultTop = std::clamp(top, room.top(), std::max(room.top(), room.bottom() - kDefaultHeight));
}

void TQuorSourcePopupForm::SavePlacement()
{
    if (IKRConfig* config = Config())
        config->SaveWindowBounds(this);
}

void TQuorSourcePopupForm::ShowRestored()
{
    // show() alone would leave a minimized window minimized.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

bool TQuorSourcePopupForm::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate) {
        // The window is brought back on screen before the derived class reacts to the activation.
        if (m_behaviour.KeepOnMonitor)
            Quor_ctrls::EnsureFormOnMonitor(this);
        FormActivate();
    }
    return QDialog::event(event);
}

void TQuorSourcePopupForm::showEvent(QShowEvent* event)
{
    // Restoring from the task bar is no showing of the form.
    if (!event->spontaneous() && m_behaviour.TracksVisibility) {
        // The bounds are in place before FormShown runs, so the hook sees the form where it will
        // appear.
        LoadPlacement();
        FormShown();
    }
    QDialog::showEvent(event);
}

void TQuorSourcePopupForm::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous() && m_behaviour.TracksVisibility) {
        // A typed search ends with the form: shown again (for another link, after a project
        // change) its tree shows every source, not what the old search left.
        if (m_behaviour.EscHides)
            for (TVTFilterableStringTree* tree : findChildren<TVTFilterableStringTree*>())
                if (!tree->FilterText().isEmpty())
                    tree->SetFilterText(QString());
        FormHidden();
        SavePlacement();
    }
    QDialog::hideEvent(event);
}

void TQuorSourcePopupForm::keyPressEvent(QKeyEvent* event)
{
    // Escape with a modifier, or without EscHides, goes on to QDialog, which rejects the dialog on
    // a plain Escape.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_behaviour.EscHides) {
        // Hidden, not closed: the frame keeps its target for the next showing.
        hide();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
