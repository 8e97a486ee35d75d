#pragma once
// The automix groups of a virtual mixer, and the target of the automix plug-in editor: every
// parameter change and every reset the editor hands over is applied to the plug-in of each
// selected group as one action, without an undo step. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

#include "IQuorDSPPluginEditor.h"

namespace Bo_ns {
class IBOBaseVector;
} // namespace Bo_ns

class TEditControllerAutoMixGroup : public TEditControllerKRBOBase, public Quordspinfo_ns::IQuorDSPPluginEditor
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindAutoMixGroup;
    static constexpr TQuorEditControllerAction kActionSetParam = 100;
    static constexpr TQuorEditControllerAction kActionReset = 101;
    // The automix plug-in the groups carry.
    static constexpr quint16 kPluginType = 61;

    TEditControllerAutoMixGroup(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerAutoMixGroup() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerAutoMixGroup"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Automix Group"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;

    // IQuorDSPPluginEditor
    qint32 GetBusCount() override { return 0; }
    bool SetParam(qint32 index, qint32 value) override;
    bool ResetToDefault() override;

    Bo_ns::IBOBaseVector* GetGroups() const { return FGroups; }

private:
    // Runs the action over the selected groups.
    bool RunOnSelection(TQuorEditControllerAction action, const quint32* tag, const qint32* value);

    Bo_ns::IBOBaseVector* FGroups = nullptr;
};
