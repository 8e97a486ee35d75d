#pragma once
// A control that a configuration action of the hardware database drives: the action links it by
// its `ActionLinkName`, fills its choices, and reads and writes one property of its target through
// it. No widget here, so the database can use it.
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
    virtual void SetConfigurator(Hwinfo_ns::IHWConfigControlAction* configurator) = 0;
    // Asks a stored action to unlink and forgets it.
    virtual void ReleaseConfigurator() = 0;
    // Asks a stored action to initialise the control.
    virtual void RequestInit() = 0;
    // Fills the control from a list of choices {caption, value}; may be null.
    virtual void InitItems(Bo_ns::TObjectsList* source) = 0;
    // The control itself: its published properties and its component name.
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
