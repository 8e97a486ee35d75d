#pragma once
// The common base of the controllers that list project objects: undo-step
// captions that name the object and the property, firmware-compliant label
// editing, the multi-rename default, the paste check that the target's device
// has free ID ranges for what is pasted, the project's ID checks switched off
// while a paste runs, the undo manager of the context's project, and the
// default context taken from the application's navigator. Main thread only.
#include "KRControllerKinds.h"
#include "TPasteIDRangeCheck.h"

#include "TQuorEditControllerBlockObject.h"

#include <memory>
#include <vector>

class IQuorKR5App;
namespace Bo_ns {
class IItemRegister;
class IUndoManager;
} // namespace Bo_ns
namespace Krd_ns {
class IBaseDevice;
class IKRObject;
class IKRProject;
class IKRRedirector;
class IVirtualMixer;
} // namespace Krd_ns

class TEditControllerKRBOBase : public TQuorEditControllerBlockObject
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindKRBOBase;
    // The two captions the base adds to the framework's action names.
    static constexpr TQuorEditControllerAction kActionSetAuthGroup = 201;
    static constexpr TQuorEditControllerAction kActionSetLoadable = 226;
    // Sent to the application window when an element action is done: (controller, parameters).
    static constexpr uint32_t kMsgElementActionDone = 0x400 + 302;

    TEditControllerKRBOBase(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerKRBOBase() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerKRBOBase"); }

    // The project object behind a list entry: only entries holding an edit object qualify.
    virtual Krd_ns::IKRObject* GetKRObject(const Bo_ns::TListObject* entry);
    // The edit object as a project object; none for other objects.
    virtual Krd_ns::IKRObject* AsKRObject(Bo_ns::IQuorEditObject* object);
    // 0x01120066, or what the kind-query event writes when it answers true.
    uint32_t GetControllerTypeID() override;

    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    QString GetActionCaption(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    Bo_ns::IBlockObject* GetPreferredSelection() override;
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    bool DoChangeProperty(TQuorEditCtrlDragObject* params) override;
    // Saves a project object for undo before its property is written: the write records nothing.
    int32_t SetObjectProperty(Bo_ns::IQuorEditObject* object, Bo_ns::IQuorPropertyManager* manager,
                              const QString& name, const Bo_ns::TQuorPropertyData& data) override;
    void InitRenameParams(TQuorEditCtrlDragObject* params) override;
    QString GetActionName(TQuorEditControllerAction action) override;
    void DoMoveObject(uint32_t from, uint32_t to, int16_t level) override;
    // A mixer's list (a redirector context) is moved and sorted within the mixer's elements.
    Bo_ns::ISortableContainer* GetSortTarget(int16_t level) override;
    Bo_ns::IBlockObject* GetActionTarget(Bo_ns::TListObject* entry, TQuorEditControllerAction action) override;
    void OnElementActionDone(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void AttachUndoManager() override;
    Bo_ns::IBlockObject* GetElementContainer() override;
    bool CanPasteTo(Bo_ns::IBlockObject* target) override;

    // The program's application interface; none before it is constructed.
    static IQuorKR5App* GetKR5App();
    // The virtual mixer a mixer's list (a redirector) belongs to; none for anything else.
    static Krd_ns::IVirtualMixer* MixerOfList(Krd_ns::IKRRedirector* list);
    // The undo manager of the object's project, else of the nearest vector or ancestor that has one.
    static Bo_ns::IUndoManager* FindUndoManager(Bo_ns::IBlockObject* object);
    // The first listed edit object whose project object is the object; index and count only when
    // asked for (the count walks all lists). None, outputs untouched, for null or no match.
    Bo_ns::IQuorEditObject* FindListObjectOfKRObject(Krd_ns::IKRObject* object, int32_t* index = nullptr,
                                                     uint32_t* count = nullptr);
    // Whether every ID provider of the clipboard's objects finds a free range on the target's device.
    bool CheckPasteIDRanges(Bo_ns::IBlockObject* target);
    // Whether the project's ID checks are off for a paste of this controller.
    bool HoldsIDChecksOff() const { return FNoIDCheck != nullptr; }

protected:
    // The translation of a property key ("class::property"); empty when there is none.
    virtual QString TranslatePropertyKey(const QString& key);
    // The ID providers of one pasted object and its children, in tree order.
    virtual void CollectPasteProviders(Krd_ns::IKRObject* object, std::vector<TPasteIDRequest>& requests);
    // The ranges in use on the device the paste goes to.
    virtual void CollectDeviceRanges(Krd_ns::IBaseDevice* device, TPasteDeviceRanges& ranges);
    // The active project; none without application or project.
    virtual Krd_ns::IKRProject* GetActiveProject();
    // The navigator's object for the project category; none while the application is inactive.
    Bo_ns::IBlockObject* GetNavigatedObject(bool onlyWhileNavigating, bool node);
    // The rule of the kind query: the event's value when it answers true, else the fallback.
    uint32_t QueryControllerTypeID(uint32_t fallback);

private:
    // Switches a register's ID checks off for its lifetime: on again on every path out of a paste.
    class TNoIDCheckScope;
    // The order of a redirector's elements as a sortable container.
    class TRedirectorOrder;
    QString PropertyCaption(Bo_ns::IQuorPropertyManager* manager, const QString& property);
    void ReleaseIDChecks();

    std::unique_ptr<TNoIDCheckScope> FNoIDCheck;
    std::unique_ptr<TRedirectorOrder> FRedirectorOrder;
};
