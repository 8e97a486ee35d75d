#pragma once
// The logic functions of a device's logic: listed with their combination and interlock bus,
// added against the limit and a free logic address, cut, copied, pasted and reordered by dragging
// inside the list. The logic-source frame finds the function list's own logic reference through
// the tree destination. Main thread only.
#include "IQuorLogicTreeDest.h"
#include "TEditControllerKRBOBase.h"
#include "TKRLogicListContext.h"

namespace Krd_ns {
class TLogicID;
}

class TEditControllerLogicFct : public TEditControllerKRBOBase, public IQuorLogicTreeDest
{
public:
    static constexpr uint32_t kLimitMessage = 0xA0020018;

    TEditControllerLogicFct(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerLogicFct() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerLogicFct"); }
    void* GetInterface(const QUuid& id) override;
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    QString GetContextCaption() override;
    QString GetElementName() override { return QStringLiteral("Logic Function"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    void OnAdd(QObject* sender);
    // Only drags that started here: functions are reordered, never dropped in from elsewhere.
    bool OnDragOver(TQuorEditCtrlDragObject* params) override;
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    uint32_t GetControllerTypeID() override { return kCtrlKindLogicFct; }

    // The destination reference under the function vector, made at the first request.
    virtual Krd_ns::ILogicID* GetLogicDest();
    virtual void ReleaseLogicDest();
    Krd_ns::ILogicID* GetLogicTreeDest() override { return GetLogicDest(); }

    const TKRLogicListContext& GetListContext() const { return FList; }

private:
    TKRLogicListContext FList;
    std::unique_ptr<Krd_ns::TLogicID> FLogicDest;
};
