#pragma once
// A configuration-control action as the form controls and the evaluators
// see it: it runs its behaviours for the events of the linked control,
// offers the control its items, and takes assignments to the control's
// properties instead of a property manager.
#include <QString>

namespace Bo_ns {
class IQuorClass;
class TObjectsList;
} // namespace Bo_ns

namespace Quor_ctrls {
class IQuorConfigurableControl;
}

namespace Hwinfo_ns {

class IHWInfo;

class IHWConfigControlAction
{
public:
    // Events the controls fire.
    enum : int
    {
        caeClick = 1,
        caeChange = 2,
        caeSelect = 3,
        caeInit = 4,
    };

    // The bodies here answer as an action without behaviours, control or
    // context; the database's actions give the real ones.

    // True when a behaviour of the event ran and its statement gave non-zero.
    virtual bool FireEvent(int) { return false; }
    // The first behaviour of the event whose condition holds, by its position.
    virtual bool FindBehavior(int, int&) { return false; }
    virtual bool DoAction(int) { return false; }
    virtual void SetContext(Bo_ns::IQuorClass*) {}
    virtual Bo_ns::IQuorClass* GetContext() { return nullptr; }
    virtual void SetActionLinkName(const QString&) {}
    virtual QString GetActionLinkName() { return QString(); }
    // Lists the data source, runs the initialisation event and hands the
    // control its items.
    virtual void ApplyDataSource(Quor_ctrls::IQuorConfigurableControl*) {}
    virtual void SetControl(Quor_ctrls::IQuorConfigurableControl*) {}
    virtual void ReleaseControl() {}
    virtual Quor_ctrls::IQuorConfigurableControl* GetControl() { return nullptr; }
    // Clears the list and fills it with {value, caption} per key term or
    // vector element of the source; the list's count.
    virtual int ListDataSource(const QString&, Bo_ns::TObjectsList*) { return 0; }
    virtual QString GetDataSource() { return QString(); }
    // Sets the published property of the linked control named by the last
    // segment of the name (leading "$" dropped); always answers 1.
    virtual int SetControlProperty(const QString& name, const qint32* value) { return value ? SetValue(name, *value) : 1; }
    virtual IHWInfo* AsHWInfo() { return nullptr; }
    // The same as SetControlProperty with the value itself, for the evaluators.
    virtual int SetValue(const QString& name, qint32 value) = 0;

protected:
    ~IHWConfigControlAction() = default;
};

} // namespace Hwinfo_ns
