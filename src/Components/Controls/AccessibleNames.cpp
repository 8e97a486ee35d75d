/*
 * Walks all descendants of a root and copies the object name into the accessible name of each
 * control that passes the filters, searching the siblings for a label only once the cheaper checks
 * have passed.
 */
#include "AccessibleNames.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace Quor_ctrls {

namespace {

// Only labels directly under the same parent count; one elsewhere in the frame is not found, and
// one without text names nothing.
bool HasBuddy(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    if (!parent)
        return false;
    for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->buddy() == widget && !label->text().isEmpty())
            return true;
    return false;
}

bool Unlabelled(const QWidget* widget)
{
    // A caption of "..." does not tell one button from another, so it counts as no text.
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget))
        return button->text().isEmpty() || button->text() == QLatin1StringView("...");
    return qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget);
}

} // namespace

void NameUnlabelledControls(QWidget* root)
{
    if (!root)
        return;
    for (QWidget* widget : root->findChildren<QWidget*>()) {
        // Names already set are kept, so a repeated call leaves them unchanged.
        if (!widget->accessibleName().isEmpty() || widget->objectName().isEmpty() || !Unlabelled(widget))
            continue;
        // A spin box's or a combo box's own line edit has no name of its own to give.
        if (qobject_cast<QLineEdit*>(widget) && widget->parentWidget() &&
            (qobject_cast<QAbstractSpinBox*>(widget->parentWidget()) || widget->objectName().startsWith(u"qt_")))
            continue;
        if (HasBuddy(widget))
            continue;
        widget->setAccessibleName(widget->objectName());
    }
}

} // namespace Quor_ctrls
