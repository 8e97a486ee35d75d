#include "TPopupBaseFrame.h"

#include "TPopupFrm.h"

#include <QContextMenuEvent>

#include <memory>

namespace Quor_ctrls {

TPopupBaseFrame::TPopupBaseFrame(QWidget* parent) : QWidget(parent) {}

void TPopupBaseFrame::GetPopupResults(std::set<int>&) {}

QString TPopupBaseFrame::GetPopupCaption()
{
    return QString();
}

void TPopupBaseFrame::UpdatePopupCaption()
{
    QWidget* container = parentWidget();
    if (auto* popup = qobject_cast<TPopupFrm*>(container ? container->parentWidget() : nullptr))
        popup->UpdateCaption();
}

int TPopupBaseFrame::ShowPopup(const QString& buttonCode)
{
    auto form = std::make_unique<TPopupFrm>(window() == this ? nullptr : window(), this, buttonCode);
    form->UpdateCaption();
    const int result = TPopupFrm::ModalRunner ? TPopupFrm::ModalRunner(*form) : 0;
    // The form gives the frame back when it closes, and again when it goes without closing.
    form.reset();
    return result;
}

void TPopupBaseFrame::contextMenuEvent(QContextMenuEvent* event)
{
    event->accept();
}

} // namespace Quor_ctrls
