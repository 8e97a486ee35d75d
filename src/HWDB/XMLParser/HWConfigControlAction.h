#pragma once
// The behaviours that drive the form controls linked by one action link name;
// its sibling ID is the CRC-32 of the upper-cased link name. At most one
// control is linked; control and context are neither owned nor stored.
//
// Threads: main thread (the controls fire from the message loop).
#include "HWDBObjectVector.h"
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"
#include "IHWConfigControlAction.h"

#include "BVarString2.h"

namespace Hwinfo_ns {

class THWConfigControlActionBehavior;

class THWConfigControlAction : public THWInfo, public IHWConfigControlAction
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWConfigControlAction;

    explicit THWConfigControlAction(Bo_ns::IBlockObject* parent);
    ~THWConfigControlAction() override;

    // "ConfigAction with %s" with the link name.
    QString GetLabel() override;
    // "Values" with FActionLinkName, then "&CCABs" unless values only.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // A "$"-identifier read while the action is the evaluation context: the
    // published property of the linked control named by the text of the hash.
    TResourceValue GetValueByID(const quint32& id, quint32 flags) override;

    // IHWConfigControlAction.
    bool FireEvent(int eventType) override;
    bool FindBehavior(int eventType, int& index) override;
    bool DoAction(int index) override;
    void SetContext(Bo_ns::IQuorClass* context) override { m_context = context; }
    Bo_ns::IQuorClass* GetContext() override { return m_context; }
    QString GetActionLinkName() override { return m_linkName.GetText(); }
    void SetActionLinkName(const QString& name) override { m_linkName.SetText(name); }
    void ApplyDataSource(Quor_ctrls::IQuorConfigurableControl* control) override;
    void SetControl(Quor_ctrls::IQuorConfigurableControl* control) override;
    void ReleaseControl() override;
    Quor_ctrls::IQuorConfigurableControl* GetControl() override { return m_control; }
    int ListDataSource(const QString& source, Bo_ns::TObjectsList* list) override;
    QString GetDataSource() override;
    int SetControlProperty(const QString& name, const qint32* value) override;
    IHWInfo* AsHWInfo() override { return this; }
    int SetValue(const QString& name, qint32 value) override;

    THWDBObjectVector& Behaviors() { return m_behaviors; }
    THWConfigControlActionBehavior* BehaviorAt(quint32 index);

    // The sibling ID of a link name.
    static quint32 LinkID(const QString& linkName);

private:
    // Evaluates a condition or statement; a text that names the control is
    // evaluated with the action as its context.
    qint32 Evaluate(const QString& text, bool assign);
    // The component name of the linked control; empty when none is linked.
    QString ControlName();

    Bo_ns::TBVarString2 m_linkName;
    THWDBObjectVector m_behaviors;
    Quor_ctrls::IQuorConfigurableControl* m_control = nullptr;
    Bo_ns::IQuorClass* m_context = nullptr;
};

} // namespace Hwinfo_ns
