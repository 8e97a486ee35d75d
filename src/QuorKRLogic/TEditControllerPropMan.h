#pragma once
// The controller behind a property editor of one project object: its one
// list entry is the object, whose property manager the editor container
// builds its editors from. Drives no view control of its own. Main thread only.
#include "TEditControllerKRBOBase.h"

class TEditControllerPropMan : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindPropMan;

    explicit TEditControllerPropMan(IQuorEC_Container* container);

    QString GetClassName() const override { return QStringLiteral("TEditControllerPropMan"); }
    uint32_t GetControllerTypeID() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    // The IO options frame lets its editors act on several objects.
    void SetMultiSelect(bool on) { FMultiSelect = on; }
    Krd_ns::IKRObject* GetContextObject() const { return FObject; }

private:
    Krd_ns::IKRObject* FObject = nullptr;
    bool FMultiSelect = false;
};
