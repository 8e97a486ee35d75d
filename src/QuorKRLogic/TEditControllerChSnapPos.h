#pragma once
// The channel snapshot storage positions of one device: one row per storage position up to the
// device's limit, the snapshot types registered at each, and a check box per position for the
// device's permission set, which the device makes on the first tick and drops again when no
// position is left. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

#include <memory>

namespace Krd_ns {
class TKRObjectVec;
class TNetDevice;
} // namespace Krd_ns

class TEditControllerChSnapPos : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindChSnapPos;

    TEditControllerChSnapPos(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerChSnapPos() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerChSnapPos"); }
    uint32_t GetControllerTypeID() override { return QueryControllerTypeID(kControllerTypeID); }
    QString GetElementName() override { return QStringLiteral("Ch Snapshot Type"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    int GetCheckType(Bo_ns::IQuorEditObject* object, int column) override;
    int GetCheckState(Bo_ns::IQuorEditObject* object, int column) override;
    void SetCheckState(uint32_t state) override;

    Krd_ns::IBaseDevice* GetDevice() const { return FDevice; }
    uint32_t GetLimit() const { return FLimit; }
    // The sibling ID of the permission set the check boxes edit.
    uint32_t GetPermissionID() const { return FPermissionID; }

private:
    // Only a network device keeps storage positions.
    Krd_ns::TNetDevice* NetDevice() const;

    std::unique_ptr<Krd_ns::TKRObjectVec> FPlaceholders;
    Krd_ns::IBaseDevice* FDevice = nullptr;
    uint32_t FLimit = 0;
    uint32_t FPermissionID = 0;
};
