#pragma once
// The subscribers of one global resource, following the resource list's selection: added while
// the whole project stays below its subscriber limit, the resource has a master device and that
// device has a free logic address for the new subscriber; removed. Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Krd_ns {
class IGlobalResource;
}

class TEditControllerGlobalResSub : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindGlobalResSub;

    TEditControllerGlobalResSub(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerGlobalResSub() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerGlobalResSub"); }
    uint32_t GetControllerTypeID() override { return QueryControllerTypeID(kControllerTypeID); }
    QString GetElementName() override { return QStringLiteral("Resource Subscriber"); }
    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void RegisterActions() override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    // The Add handler: a free logic address in the master device first.
    void OnAdd(QObject* sender);

    Krd_ns::IGlobalResource* GetResource() const { return FResource; }
    uint32_t GetLimit() const { return FLimit; }
    // The subscribers of the whole project when last counted.
    uint32_t GetProjectSubscriberCount() const { return FSubscriberCount; }

private:
    uint32_t CountSubscribers(Krd_ns::IKRProject* project);

    Krd_ns::IGlobalResource* FResource = nullptr;
    Krd_ns::IKRProject* FProject = nullptr;
    uint32_t FLimit = 0;
    uint32_t FSubscriberCount = 0;
};
