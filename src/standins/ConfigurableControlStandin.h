#pragma once
// Stand-in for what the hardware database uses of the form controls
// (subsystem 19): the interface of a control that a configuration-control
// action drives. It holds no widget, so the database (tier 3) can use it;
// the controls themselves are not built yet.
#include <QString>
#include <QtGlobal>

class QObject;

namespace Bo_ns {
class TObjectsList;
}

namespace Hwinfo_ns {
class IHWConfigControlAction;
}

namespace Quor_ctrls {

class IQuorConfigurableControl
{
public:
    // Stores the action that drives the control.
    virtual void SetConfigurator(Hwinfo_ns::IHWConfigControlAction* action) = 0;
    // Lets go of the stored action (its ReleaseControl) and clears it.
    virtual void ReleaseConfigurator() = 0;
    // The stored action's ApplyDataSource with this control; nothing without one.
    virtual void InitFromConfigurator() = 0;
    // The items the control offers, {caption, value} per element.
    virtual void SetSourceList(Bo_ns::TObjectsList* list) = 0;
    // The platform control: its published properties and its component name.
    virtual QObject* GetControlPtr() = 0;
    virtual void SetActionLinkName(const QString& name) = 0;
    virtual QString GetActionLinkName() = 0;
    virtual void SetActionProperty(const QString& name) = 0;
    virtual QString GetActionProperty() = 0;
    virtual qint32 GetValue() = 0;
    virtual void SetValue(qint32 value) = 0;

protected:
    ~IQuorConfigurableControl() = default;
};

} // namespace Quor_ctrls
