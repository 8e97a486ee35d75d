#pragma once
// The candidate list of the port options frame: every unit and port the context port can be
// connected to, the current peer hidden unless asked for, and a click that connects, reconnects
// or disconnects the port through the unit edit controller. Main thread only.
#include "TQuorEditCtrlOUnitBase.h"

inline constexpr uint32_t kCtrlKindOUnitConnect = 0x0112005C;

class TQuorEditCtrlOUnitConnect : public TQuorEditCtrlOUnitBase
{
public:
    using TQuorEditCtrlOUnitBase::TQuorEditCtrlOUnitBase;
    ~TQuorEditCtrlOUnitConnect() override;

    QString GetClassName() const override { return QStringLiteral("TQuorEditCtrlOUnitConnect"); }
    uint32_t GetControllerTypeID() override { return kCtrlKindOUnitConnect; }

    // The operation kind of a port action: 110 connect 6, 108 disconnect 8, 107 reconnect 12, else 0.
    static int32_t KindOfPortAction(TQuorEditControllerAction action);

    // The list is filled only while active.
    void SetActive(bool active);
    bool IsActive() const { return FActive; }
    void SetHideConnectedPeer(bool hide) { FHideConnectedPeer = hide; }
    bool GetHideConnectedPeer() const { return FHideConnectedPeer; }

    void InitOptions() override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    void OnObjectClick(int32_t index, int32_t column) override;
    bool IsObjectVisible(Bo_ns::IQuorEditObject* object) override;
    // A selection here is not handed to the unit edit controller.
    void DoOnSelectChange() override {}

private:
    bool FActive = false;
    bool FHideConnectedPeer = true;
    std::unique_ptr<Bo_ns::TObjectsList> FTmpObjs;
};
