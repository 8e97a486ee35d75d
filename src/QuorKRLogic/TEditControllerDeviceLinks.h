#pragma once
// The project's device links: each link's number, its source and its target as device name and
// IO unit; a link handed in by the parameter "DeviceLink" is added (checked and adapted by the
// list), the selected links are removed. Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class TQuorPropertyManager;
}
namespace Krd_ns {
class IDeviceLinks;
class TAudioID;
} // namespace Krd_ns

class TEditControllerDeviceLinks : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindDeviceLinks;
    // The object parameter that carries the link to add.
    static constexpr const char16_t* kParamDeviceLink = u"DeviceLink";

    TEditControllerDeviceLinks(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerDeviceLinks() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerDeviceLinks"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Device Link"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void RegisterActions() override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    // Columns: 0 number, 1 source device, 3 source unit, 4 target device, 6 target unit (2 and 5
    // empty); "<NO DeviceLink Data>" for any other column and for every column without context.
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params,
                      void* source) override;

    // The device-link list of the project's global data; none without a project.
    static Bo_ns::IBlockObject* DeviceLinksOf(Krd_ns::IKRProject* project);
    // The named property's value object as an audio reference; none when absent or of another type.
    static Krd_ns::TAudioID* GetPropertyAudioID(Bo_ns::TQuorPropertyManager* properties, const QString& name);

    Krd_ns::IDeviceLinks* GetDeviceLinks() const { return FDeviceLinks; }
    Krd_ns::IKRProject* GetProject() const { return FProject; }

private:
    QString DeviceText(const Krd_ns::TAudioID* end) const;
    static QString UnitText(const Krd_ns::TAudioID* end);

    Krd_ns::IDeviceLinks* FDeviceLinks = nullptr;
    Krd_ns::IKRProject* FProject = nullptr;
};
