#pragma once
// What every configurable control shares: its link name, the target's property it shows, and the
// configuration action that drives it (not owned). A control lets go of its action when it goes.
//
// Threads: main thread only.
#include "IHWConfigControlAction.h"
#include "IQuorConfigurableControl.h"

#include <QString>

#include <utility>

namespace Quor_ctrls {

template <class Base> class TQuorConfigurable : public Base, public IQuorConfigurableControl
{
public:
    using Base::Base;
    ~TQuorConfigurable() override { ReleaseConfigurator(); }

    void SetConfigurator(Hwinfo_ns::IHWConfigControlAction* configurator) override
    {
        FConfigurator = configurator;
    }
    void ReleaseConfigurator() override
    {
        // Forgotten first: the action's unlink calls back here and then finds nothing.
        if (Hwinfo_ns::IHWConfigControlAction* held = std::exchange(FConfigurator, nullptr))
            held->ReleaseControl();
    }
    void RequestInit() override
    {
        if (FConfigurator)
            FConfigurator->ApplyDataSource(this);
    }
    void InitItems(Bo_ns::TObjectsList*) override {}
    QObject* GetControlPtr() override { return this; }
    void SetActionLinkName(const QString& name) override { FActionLinkName = name; }
    QString GetActionLinkName() override { return FActionLinkName; }
    void SetActionProperty(const QString& name) override { FActionProperty = name; }
    QString GetActionProperty() override { return FActionProperty; }
    virtual Hwinfo_ns::IHWConfigControlAction* GetConfigurator() { return FConfigurator; }

protected:
    // Events reach the action only while one is stored: 1 click, 2 change.
    void FireEvent(int event)
    {
        if (FConfigurator)
            FConfigurator->FireEvent(event);
    }

    QString FActionLinkName;
    QString FActionProperty;
    Hwinfo_ns::IHWConfigControlAction* FConfigurator = nullptr;
};

} // namespace Quor_ctrls
