#pragma once
// The selector source lists of a device: number, name and entry count; lists are added (with a
// message at the device's limit), removed, cut, copied, pasted, moved and dragged. Main thread
// only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
}
namespace Krd_ns {
class IAudio;
}

class TEditControllerSelSrcList : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindSelSrcList;
    static constexpr uint32_t kMsgTooManyLists = 0xA0020057;

    TEditControllerSelSrcList(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerSelSrcList() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerSelSrcList"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Selector Source List"); }
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;

    // Add's handler: at the limit the message instead of a list.
    void OnAdd(QObject* sender);

    Bo_ns::IBOBaseVector* GetLists() const { return FLists; }
    Krd_ns::IAudio* GetAudio() const { return FAudio; }
    uint32_t GetLimit() const { return FLimit; }

private:
    Bo_ns::IBOBaseVector* FLists = nullptr;
    Krd_ns::IAudio* FAudio = nullptr;
    uint32_t FLimit = 0;
};
