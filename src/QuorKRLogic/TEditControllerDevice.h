#pragma once
// One device as a whole: listed as its only element, renamed within the host-name characters
// (the name is the device's network name), and "Select..." aims the logic-source frame at the
// device's logic property the hosting frame named. Main thread only.
#include "TEditControllerKRBOBase.h"

class TQuorLogicFrame;
namespace Bo_ns {
class TQuorPropertyManager;
}
namespace Krd_ns {
class TLogicID;
}

class TEditControllerDevice : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindDevice;
    static constexpr TQuorEditControllerAction kActionSelectLogic = 100;

    TEditControllerDevice(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerDevice() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerDevice"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Device"); }
    bool InitContext(TQuorEditControllerBase* remote) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void RegisterActions() override;
    // A device takes the name as its "Name" only when every character is a host-name character,
    // whoever typed, pasted or sent it; true when the name changed.
    bool SetObjectName(Bo_ns::IQuorEditObject* object, const QString& name,
                       TQuorEditCtrlDragObject* params) override;

    // Handler of "Select...": the frame is aimed at the device's logic property for the device.
    void SelectDeviceLogic(QObject* sender);
    // The named property's value object as a logic reference; none when absent or of another type.
    static Krd_ns::TLogicID* GetPropertyLogicID(Bo_ns::TQuorPropertyManager* properties, const QString& name);

    Krd_ns::IKRObject* GetDevice() const { return FDevice; }

private:
    Krd_ns::IKRObject* FDevice = nullptr;
    TQuorLogicFrame* FLogicFrame = nullptr;
    uint32_t FFrameNumber = 0;
    QString FPropertyName;
};
