#pragma once
// What a screen reader learns of a potentiometer: a dial named by its caption, whose value is the
// position within the pot's range and whose text is what its value field shows. A value set
// through it turns the pot as its keys do. Main thread only.
#include <QAccessibleWidget>

class TQuorPotCtrl;

class TQuorPotCtrlAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit TQuorPotCtrlAccessible(TQuorPotCtrl* pot);

    // Makes the application answer with this interface for every potentiometer; once is enough.
    static void Install();

    QString text(QAccessible::Text t) const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QVariant currentValue() const override;
    void setCurrentValue(const QVariant& value) override;
    QVariant maximumValue() const override;
    QVariant minimumValue() const override;
    QVariant minimumStepSize() const override;

private:
    TQuorPotCtrl* Pot() const;
};
