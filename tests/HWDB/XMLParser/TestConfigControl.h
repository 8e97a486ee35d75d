/*
 * Plays the part of a form control for an action: it keeps the action it is given, hands itself
 * over in RequestInit, and logs what is asked of it in calls and items. The link ends in the
 * destructor or in ReleaseConfigurator; both clear the pointer first and then tell the action
 * through ReleaseControl.
 */
#pragma once
// A form control of the configuration-action tests: a few published
// properties, recording what the action asks of it.
#include "IHWConfigControlAction.h"

#include "IQuorConfigurableControl.h"
#include "ListObject.h"

#include <QObject>
#include <QStringList>

#include <utility>

namespace hwtest {

class TTestControl : public QObject, public Quor_ctrls::IQuorConfigurableControl
{
    Q_OBJECT
    Q_PROPERTY(int Value MEMBER value)
    Q_PROPERTY(int Selection MEMBER selection)
    Q_PROPERTY(TState State MEMBER state)
    Q_PROPERTY(QString Caption MEMBER caption)

public:
    enum TState
    {
        False,
        True,
        Grayed
    };
    Q_ENUM(TState)

    explicit TTestControl(const QString& linkName) : link(linkName) { setObjectName(QStringLiteral("cbMode")); }
    // A control that goes lets go of its action, as the form's controls do.
    ~TTestControl() override
    {
        // The pointer is null before ReleaseControl runs, so a call back into ReleaseConfigurator
        // finds nothing left to release.
        if (Hwinfo_ns::IHWConfigControlAction* held = std::exchange(action, nullptr))
            held->ReleaseControl();
    }

    void SetConfigurator(Hwinfo_ns::IHWConfigControlAction* configurator) override
    {
        action = configurator;
        calls << QStringLiteral("SetConfigurator");
    }
    void ReleaseConfigurator() override
    {
        calls << QStringLiteral("ReleaseConfigurator");
        if (Hwinfo_ns::IHWConfigControlAction* held = std::exchange(action, nullptr))
            held->ReleaseControl();
    }
    void RequestInit() override
    {
        // Without an action the request is dropped.
        if (action)
            action->ApplyDataSource(this);
    }
    void InitItems(Bo_ns::TObjectsList* list) override
    {
        items.clear();
        for (const Bo_ns::TListObject& entry : *list)
            items << QStringLiteral("%1=%2").arg(entry.Caption()).arg(entry.GetValue());
        // The value is logged as it stands at this moment, which shows whether it was set before
        // or after the items arrived.
        calls << QStringLiteral("InitItems(%1) value=%2").arg(list->Size()).arg(value);
    }
    QObject* GetControlPtr() override { return this; }
    void SetActionLinkName(const QString& name) override { link = name; }
    QString GetActionLinkName() override { return link; }
    void SetActionProperty(const QString&) override {}
    QString GetActionProperty() override { return QString(); }
    qint32 GetValue() override { return value; }
    void SetValue(qint32 newValue) override { value = newValue; }

    // Starts away from 0, so that a reset shows.
    int value = 5;
    int selection = 3;
    TState state = True;
    QString caption;
    QString link;
    Hwinfo_ns::IHWConfigControlAction* action = nullptr;
    QStringList calls;
    QStringList items;
};

} // namespace hwtest
