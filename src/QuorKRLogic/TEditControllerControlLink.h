/*
 * Declares a thin layer over the KRBO base: the caption, the enabling rules and adding rely on one
 * TKRLogicListContext, which InitContext has to fill first.
 */
#pragma once
// The control links of a device's logic: listed, added below the limit, cut, copied, pasted and
// moved. Main thread only.
#include "TEditControllerKRBOBase.h"
#include "TKRLogicListContext.h"

class TEditControllerControlLink : public TEditControllerKRBOBase
{
public:
    // Passed to AddBelowLimit together with the limit when a link is added.
    static constexpr uint32_t kLimitMessage = 0xA0020069;

    TEditControllerControlLink(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerControlLink"); }
    QString GetContextCaption() override;
    QString GetElementName() override { return QStringLiteral("Control Links"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    void OnAdd(QObject* sender);
    bool InitContext(TQuorEditControllerBase* remote) override;
    uint32_t GetControllerTypeID() override { return kCtrlKindControlLink; }

    // Refers to the member itself, so it follows later InitContext calls and must not outlive the
    // controller.
    const TKRLogicListContext& GetListContext() const { return FList; }

private:
    TKRLogicListContext FList;
};
