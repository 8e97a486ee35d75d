/*
 * Connects the potentiometer to Qt's accessibility layer. Once the factory is installed, Qt asks
 * it for an interface when a client queries an object, and it answers for the pot alone. Reads go
 * straight to the pot at each call, so no value is cached here. Writes go back through the pot's
 * own position setter.
 */
#include "TQuorPotCtrlAccessible.h"

#include "TQuorPotCtrl.h"

#include <algorithm>

namespace {

QAccessibleInterface* PotFactory(const QString& className, QObject* object)
{
    // Qt asks once per class name, walking up from the object's own class to its bases, so a
    // derived pot is still matched when its base's name comes round.
    if (className != QLatin1String(TQuorPotCtrl::staticMetaObject.className()))
        return nullptr;
    auto* pot = qobject_cast<TQuorPotCtrl*>(object);
    return pot ? new TQuorPotCtrlAccessible(pot) : nullptr;
}

} // namespace

TQuorPotCtrlAccessible::TQuorPotCtrlAccessible(TQuorPotCtrl* pot) : QAccessibleWidget(pot, QAccessible::Dial)
{
}

void TQuorPotCtrlAccessible::Install()
{
    // The static's initializer runs on the first call only, so repeated calls don't register the
    // factory twice.
    static const bool installed = [] {
        QAccessible::installFactory(PotFactory);
        return true;
    }();
    (void)installed;
}

TQuorPotCtrl* TQuorPotCtrlAccessible::Pot() const
{
    return static_cast<TQuorPotCtrl*>(widget());
}

QString TQuorPotCtrlAccessible::text(QAccessible::Text t) const
{
    switch (t) {
    case QAccessible::Name:
        // The caption the pot paints is its name, unless the program gave it another.
        return Pot()->accessibleName().isEmpty() ? Pot()->Caption() : Pot()->accessibleName();
    case QAccessible::Value:
        return Pot()->ShownValueText();
    default:
        return QAccessibleWidget::text(t);
    }
}

QAccessible::State TQuorPotCtrlAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // The pot keeps an enabled flag of its own, beside the widget's.
    if (!Pot()->Enabled())
        state.disabled = true;
    return state;
}

void* TQuorPotCtrlAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Without this answer a client would find no value interface and could neither read nor set
    // the position.
    if (type == QAccessible::ValueInterface)
        return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QVariant TQuorPotCtrlAccessible::currentValue() const
{
    return Pot()->Position();
}

void TQuorPotCtrlAccessible::setCurrentValue(const QVariant& value)
{
    bool ok = false;
    const int position = value.toInt(&ok);
    // A value that doesn't convert to an integer is dropped, and so is one sent while either
    // enabled flag is off.
    if (ok && Pot()->Enabled() && Pot()->isEnabled())
        Pot()->SetPosition(position);
}

QVariant TQuorPotCtrlAccessible::maximumValue() const
{
    // Min may lie above Max: with Min 100 and Max 0 this still reports 100 and the minimum 0.
    return std::max(Pot()->Min(), Pot()->Max());
}

QVariant TQuorPotCtrlAccessible::minimumValue() const
{
    return std::min(Pot()->Min(), Pot()->Max());
}

QVariant TQuorPotCtrlAccessible::minimumStepSize() const
{
    return 1;
}
