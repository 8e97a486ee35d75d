#pragma once
// An edit a configuration action drives: its text read as a decimal integer (0 when it is none);
// a click fires event 1, the user's change event 2.
#include "TQuorConfigurable.h"

#include <QLineEdit>

namespace Quor_ctrls {

class TQuorEdit : public TQuorConfigurable<QLineEdit>
{
    Q_OBJECT
    Q_PROPERTY(QString ActionLinkName READ GetActionLinkName WRITE SetActionLinkName)
    Q_PROPERTY(QString ActionProperty READ GetActionProperty WRITE SetActionProperty)
    Q_PROPERTY(QObject* ControlPtr READ GetControlPtr)
    Q_PROPERTY(int Value READ GetValue WRITE SetValue)
public:
    explicit TQuorEdit(QWidget* parent = nullptr);

    qint32 GetValue() override { return text().trimmed().toInt(); }
    void SetValue(qint32 value) override { setText(QString::number(value)); }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace Quor_ctrls
