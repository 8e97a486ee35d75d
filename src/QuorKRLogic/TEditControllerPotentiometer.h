#pragma once
// The pots of one device: hardware pots, encoders, balance pots and the device's soft pots, with
// their type, location, pot name and label; soft pots are added and removed here. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"
#include "TPotFilter.h"

namespace Krd_ns {
class IAllocProvider;
class IAudio;
class IEncoder;
} // namespace Krd_ns

class TEditControllerPotentiometer : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindPotentiometer;
    // The most pots a device's "Pot" list holds before Add stops.
    static constexpr uint32_t kPotLimit = 512;
    static constexpr quint32 kSoftPotType = 6;

    TEditControllerPotentiometer(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerPotentiometer() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerPotentiometer"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Potentiometer"); }
    QString GetContextCaption() override;
    void InitOptions() override {}
    bool InitContext(TQuorEditControllerBase* remote) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void RegisterActions() override;
    QString GetActionName(TQuorEditControllerAction action) override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source) override;
    bool DoRemoveElement(Bo_ns::TListObject* entry) override;
    int32_t SetObjectProperty(Bo_ns::IQuorEditObject* object, Bo_ns::IQuorPropertyManager* manager,
                              const QString& name, const Bo_ns::TQuorPropertyData& data) override;
    QString GetPropertyText(uint32_t flatIndex, const QString& name) override;

    Krd_ns::IAudio* GetAudio() const { return FAudio; }
    uint32_t GetLimit() const { return FLimit; }
    // The pot types the list shows.
    static const TPotFilter& ListedTypes();

protected:
    // The allocator of the device's pot addresses.
    virtual Krd_ns::IAllocProvider* GetIDAllocator();

private:
    Krd_ns::IEncoder* EncoderOf(Bo_ns::IQuorEditObject* object);

    Krd_ns::IAudio* FAudio = nullptr;
    uint32_t FLimit = 0;
};
