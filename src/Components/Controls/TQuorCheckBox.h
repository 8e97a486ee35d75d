#pragma once
// A check box a configuration action drives: ticked reads 1, empty 0; a click fires event 1.
#include "TQuorConfigurable.h"

#include <QCheckBox>

namespace Quor_ctrls {

class TQuorCheckBox : public TQuorConfigurable<QCheckBox>
{
    Q_OBJECT
    Q_PROPERTY(QString ActionLinkName READ GetActionLinkName WRITE SetActionLinkName)
    Q_PROPERTY(QString ActionProperty READ GetActionProperty WRITE SetActionProperty)
    Q_PROPERTY(QObject* ControlPtr READ GetControlPtr)
    Q_PROPERTY(int Value READ GetValue WRITE SetValue)
public:
    explicit TQuorCheckBox(QWidget* parent = nullptr);

    qint32 GetValue() override { return isChecked() ? 1 : 0; }
    void SetValue(qint32 value) override { setChecked(value != 0); }
};

} // namespace Quor_ctrls
