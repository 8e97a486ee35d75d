#pragma once
// A combo box a configuration action fills with its choices: its value is the selected item's
// value (0 with none). A choice of the user fires event 1, writes the value to the target's
// property and fires event 2.
#include "TQuorConfigurable.h"

#include <QComboBox>

namespace Bo_ns {
class IQuorPropertyManager;
}

namespace Quor_ctrls {

class TQuorComboBox : public TQuorConfigurable<QComboBox>
{
    Q_OBJECT
    Q_PROPERTY(QString ActionLinkName READ GetActionLinkName WRITE SetActionLinkName)
    Q_PROPERTY(QString ActionProperty READ GetActionProperty WRITE SetActionProperty)
    Q_PROPERTY(QObject* ControlPtr READ GetControlPtr)
    Q_PROPERTY(int Value READ GetValue WRITE SetValue)
public:
    explicit TQuorComboBox(QWidget* parent = nullptr);

    void InitItems(Bo_ns::TObjectsList* source) override;
    qint32 GetValue() override;
    // Selects the first item of the value; none when no item has it.
    void SetValue(qint32 value) override;

    // The user's choice, after the platform's own handling.
    void Click();
    void Change();

private:
    Bo_ns::IQuorPropertyManager* TargetProperties();
};

} // namespace Quor_ctrls
