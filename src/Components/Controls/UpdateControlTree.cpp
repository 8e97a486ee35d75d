#include "UpdateControlTree.h"

#include <QToolButton>
#include <QWidget>

namespace Quor_ctrls {

namespace {

bool ActionManaged(const QWidget* control)
{
    if (const auto* button = qobject_cast<const QToolButton*>(control); button && button->defaultAction())
        return true;
    return control->property(kActionManagedProperty).toBool();
}

} // namespace

void UpdateControlTree(QObject* control, bool enable)
{
    auto* widget = qobject_cast<QWidget*>(control);
    if (!widget)
        return;
    if (!ActionManaged(widget))
        widget->setEnabled(enable);
    for (QWidget* child : widget->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        UpdateControlTree(child, enable);
}

} // namespace Quor_ctrls
