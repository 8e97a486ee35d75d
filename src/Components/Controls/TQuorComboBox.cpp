/*
 * Stores each list entry's value as item data, so a choice is known by its value and not by its
 * position. The target's property is reached through the configurator's context: InitItems reads
 * it to select an item, Change writes the choice back. Filling and selecting by value run with
 * signals blocked.
 */
#include "TQuorComboBox.h"

#include "IQuorPropertyManager.h"
#include "ListObject.h"
#include "QuorClass.h"
#include "TQuorInfoFormatter.h"

#include <QSignalBlocker>

namespace Quor_ctrls {

namespace {
constexpr uint32_t kTraceItems = 0x20005;
}

TQuorComboBox::TQuorComboBox(QWidget* parent) : TQuorConfigurable<QComboBox>(parent)
{
    // The user's choices only: filling and selecting by value raise nothing.
    connect(this, &QComboBox::activated, this, [this] {
        Click();
        Change();
    });
}

Bo_ns::IQuorPropertyManager* TQuorComboBox::TargetProperties()
{
    if (!FConfigurator || FActionProperty.isEmpty())
        return nullptr;
    return dynamic_cast<Bo_ns::IQuorPropertyManager*>(FConfigurator->GetContext());
}

void TQuorComboBox::InitItems(Bo_ns::TObjectsList* source)
{
    {
        const QSignalBlocker updating(this);
        clear();
        // A null source leaves the box empty and the target's property unread.
        if (!source)
            return;
        for (const Bo_ns::TListObject& element : *source) {
            addItem(element.Caption(), element.GetValue());
            Quorinfo_ns::QuorInfo().Print(kTraceItems, u"Item %s = %d", element.Caption(),
                                          element.GetValue());
        }
    }
    if (Bo_ns::IQuorPropertyManager* properties = TargetProperties())
        SetValue(properties->GetPropInt32(FActionProperty));
}

qint32 TQuorComboBox::GetValue()
{
    // Index -1 means no selection; it reads like an item whose value is 0.
    return currentIndex() >= 0 ? currentData().toInt() : 0;
}

void TQuorComboBox::SetValue(qint32 value)
{
    const QSignalBlocker selecting(this);
    setCurrentIndex(findData(value));
}

void TQuorComboBox::Click()
{
    FireEvent(1);
}

void TQuorComboBox::Change()
{
    if (!FConfigurator)
        return;
    // Written before event 2 goes out, so the new value is already in the target when the action
    // hears of the change.
    if (Bo_ns::IQuorPropertyManager* properties = TargetProperties())
        properties->SetPropInt32(FActionProperty, GetValue());
    FireEvent(2);
}

} // namespace Quor_ctrls
