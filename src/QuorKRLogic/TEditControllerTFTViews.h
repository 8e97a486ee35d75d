#pragma once
// The controller behind the list of a device's TFT views: it adds fader and master views (the
// new view's sibling ID the highest in use plus one, up to 255, then the lowest free one), makes
// a view the default view of one input pool's fader channels, and rescales the selected views
// between the 4:3 and the 16:10 panel format. The elements of one view have their own
// controller. Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
class IQuorEditObject;
} // namespace Bo_ns
namespace Krd_ns {
class IBaseDevice;
class TInputPool;
} // namespace Krd_ns

class TEditControllerTFTViews : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindTFTViews;
    static constexpr TQuorEditControllerAction kActionAddFader = 100;
    static constexpr TQuorEditControllerAction kActionAddMaster = 103;
    // One action per input pool: pool n is action kActionFirstPool + n - 1.
    static constexpr TQuorEditControllerAction kActionFirstPool = 106;
    static constexpr TQuorEditControllerAction kActionLastPool = 120;
    static constexpr TQuorEditControllerAction kActionScaleUp = 122;
    static constexpr TQuorEditControllerAction kActionScaleDown = 123;
    static constexpr uint32_t kHighestViewID = 255;

    TEditControllerTFTViews(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerTFTViews() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerTFTViews"); }
    uint32_t GetControllerTypeID() override;
    QString GetElementName() override { return QStringLiteral("TFT View"); }
    bool InitContext(TQuorEditControllerBase* remote) override;
    void InitOptions() override {}
    uint32_t GetElementCount() override;
    bool IsOwnElement(Bo_ns::IBlockObject*& object) override;
    bool IsRealObject(Bo_ns::IQuorEditObject*) override { return true; }
    bool CanPaste(TQuorEditControllerBase* target) override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source) override;
    void OnActionUpdate(QAction* action) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void RegisterActions() override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;

    // Handler of "Add Fader View" and "Add Master View": runs Add with the view type.
    void OnAdd(QObject* sender);
    // Handler of the pool actions: the selected view becomes the default view of the pool's
    // fader channels, in one undo step.
    virtual void OnSetToPool(QObject* sender);
    // Handler of "4:3 Format" and "16:10 Format".
    virtual void OnChangeViewScale(QObject* sender);
    // Whether every selected view takes the factors; the flags leave as every view left them.
    bool CanScaleSelection(uint32_t xDiv, uint32_t xMul, uint32_t yDiv, uint32_t yMul, bool& flagA, bool& flagB);

    Krd_ns::IBaseDevice* GetDevice() const { return FDevice; }
    uint32_t GetLimit() const { return FLimit; }

private:
    Bo_ns::IBOBaseVector* Views() const { return FViews; }
    // The device's input pool with the sibling ID; none without device or pool.
    Krd_ns::TInputPool* PoolAt(uint32_t number) const;
    uint32_t PoolCount() const;

    Krd_ns::IBaseDevice* FDevice = nullptr;
    Bo_ns::IBOBaseVector* FViews = nullptr;
    uint32_t FLimit = 0;
};
