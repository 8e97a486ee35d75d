#pragma once
// A bare integer a configuration action can read and write; setting it notifies nobody.
#include "TQuorConfigurable.h"

#include <QWidget>

namespace Quor_ctrls {

class TQuorIntCtrl : public TQuorConfigurable<QWidget>
{
    Q_OBJECT
    Q_PROPERTY(QString ActionLinkName READ GetActionLinkName WRITE SetActionLinkName)
    Q_PROPERTY(QString ActionProperty READ GetActionProperty WRITE SetActionProperty)
    Q_PROPERTY(QObject* ControlPtr READ GetControlPtr)
    Q_PROPERTY(int Value MEMBER FValue)
public:
    explicit TQuorIntCtrl(QWidget* parent = nullptr) : TQuorConfigurable<QWidget>(parent) {}

    qint32 GetValue() override { return FValue; }
    void SetValue(qint32 value) override { FValue = value; }

private:
    qint32 FValue = 0;
};

} // namespace Quor_ctrls
