/*
 * Declares what a concrete controller builds on: shared operations for context, lists, selection,
 * actions and slaves, with virtual hooks beside them that mostly answer a neutral default (false,
 * null, 0 or nothing done) for a controller family to replace. An edit enters through
 * ExecuteAction with a parameter object that carries the input to the handler and the handler's
 * answer back; SetProperty shows the whole round trip. The root entry, the context UID and the
 * slaves live in FData, FState holds the state bits and FGUILockLevel the depth of the GUI lock.
 * The three scope classes at the end tie bits, flags and locks to a C++ scope, so they are given
 * back when an exception leaves it too.
 */
#pragma once
// The base of every edit controller: the presenter between the elements of one
// context object and one view control. It fills one object list per tree level
// from the context, numbers the entries, keeps a selection, follows masters and
// drives slaves, switches modes, hibernates, batches view updates under a GUI
// lock and answers the messages of its own message sink. Main thread only;
// re-entrance is kept out by state bits that every operation releases on every
// path.
#include "IQuorEditController.h"
#include "IQuorEditControllerSlave.h"
#include "QuorEditControllerTypes.h"
#include "TQuorECBaseData.h"
#include "TQuorEditCtrlDragObject.h"

#include "QuorEditObject.h"

#include <exception>
#include <functional>
#include <memory>

// Forward declarations are enough here because the header uses these types only through pointers,
// references and smart pointers. Code that calls into one of them must include its header itself.
class QAction;
class QPainter;
class QRect;
class QKeySequence;
class QObject;
namespace platform {
class MsgTarget;
}
class IAutoSelectBase;
class TECLabelEditGUIProvider;
class IQuorEditClipboard;
namespace Bo_ns {
class IQuorPropertyManager;
class ISortableContainer;
class IUndoManager;
class TQuorPropertyData;
} // namespace Bo_ns

// What a controller is constructed with; controller families pass larger records derived from it.
struct TQuorEditCtrlBaseInit
{
    // Not deleted by the record: the defaulted destructor leaves the control alone, so its
    // lifetime stays with whoever created it.
    QObject *Control = nullptr;
    // Makes the record polymorphic. A constructor that gets the base pointer can dynamic_cast to
    // its family's larger record, and deleting a larger record through the base pointer runs the
    // right destructor.
    virtual ~TQuorEditCtrlBaseInit() = default;
};

// Messages of a controller's sink (WM_USER + n).
inline constexpr uint32_t QUOR_WM_EC_IGNORED = 1224;
// WM_USER is 1024, so 1226 is WM_USER + 202. A new message needs a number that no other message of
// the same sink uses, since the number is all that DoHandleECMsg has to tell messages apart.
inline constexpr uint32_t QUOR_WM_EC_ACTIVATED = 1226;
inline constexpr uint32_t QUOR_WM_EC_DEACTIVATED = 1227;
inline constexpr uint32_t QUOR_WM_EC_HIBERNATE = 1231;
inline constexpr uint32_t QUOR_WM_EC_SET_CHECK_STATE = 1232;
inline constexpr uint32_t QUOR_WM_EC_DATA_CHANGED = 1233;
inline constexpr uint32_t QUOR_WM_EC_NOTIFY_CHANGES = 1234;
inline constexpr uint32_t QUOR_WM_EC_EXECUTE_ACTION = 1235;
inline constexpr uint32_t QUOR_WM_EC_ACTION_STATE = 1236;
// WM_USER + 54, well away from the run of 1224 to 1236 above; keep this in mind when picking a
// free number.
inline constexpr uint32_t QUOR_WM_EC_FOCUSED_OBJECT = 1078;

// The controller has two faces, one as a controller and one as a slave of another controller. They
// are separate base subobjects, so their addresses can differ and going from one to the other
// needs a real conversion (GetSelf, AsController), never a reinterpreting cast.
class TQuorEditControllerBase : public Bo_ns::TQuorEditObject,
                                public IQuorEditController,
                                public IQuorEditControllerSlave
{
public:
    // State bits.
    enum : uint32_t {
        // Each state is a single bit, so several can be passed in one mask: esInSetContext with
        // esInUpdateObjectsList is 0x10 | 0x20 = 0x30. A new state needs an unused power of two;
        // the next one is 0x10000.
        esObjectsChanged = 0x1,
        esSelectionChanged = 0x2,
        esViewUpdateBegun = 0x4,
        esInVisualizer = 0x8,
        esInSetContext = 0x10,
        esInUpdateObjectsList = 0x20,
        esReserved40 = 0x40,
        esOwnAutoSelect = 0x80,
        esInClearSelection = 0x100,
        esFillingCustom = 0x200,
        esSortAddedMove = 0x400,
        esInDeselect = 0x800,
        esReleasingEntry = 0x1000,
        esInSetEditMode = 0x2000,
        esInHibernate = 0x4000,
        esInFinalUnlock = 0x8000,
    };

    using TControllerEvent = std::function<void(TQuorEditControllerBase *controller)>;
    using TMultiSelectEvent = std::function<void(TQuorEditControllerBase *controller, Bo_ns::TObjectsList *selected)>;
    using TContextEvent = std::function<void(TQuorEditControllerBase *controller, TQuorEditControllerBase *remote,
                                             Bo_ns::IBlockObject *&context)>;
    using TQueryContextEvent = std::function<bool(TQuorEditControllerBase *controller,
                                                  TQuorEditControllerBase *remote, Bo_ns::IBlockObject *&context)>;
    using TPreferredSelectionEvent = std::function<bool(TQuorEditControllerBase *controller, int,
                                                        Bo_ns::IQuorEditObject *&object)>;
    using TFilterEvent = std::function<void(const QString &text)>;
    // (notified controller, master, parameters, state, action id).
    using TActionStateEvent = std::function<void(TQuorEditControllerBase *controller, TQuorEditControllerBase *master,
                                                 TQuorEditCtrlDragObject *params, int32_t state,
                                                 TQuorEditControllerAction action)>;

    TQuorEditControllerBase(IQuorEC_Container *container, TQuorEditCtrlBaseInit *init);
    // Must be defined in a source file that includes the full types of the label edit provider and
    // the message target. Both are only forward declared here, and a unique_ptr cannot delete an
    // incomplete type, so an inline or defaulted body in this header would not compile.
    ~TQuorEditControllerBase() override;
    // Not copyable: the unique_ptr members have one owner, and the container, master and context
    // are tied to one controller by plain pointers that a copy would merely duplicate.
    TQuorEditControllerBase(const TQuorEditControllerBase &) = delete;
    TQuorEditControllerBase &operator=(const TQuorEditControllerBase &) = delete;

    // IQuorEditObject
    QString GetName() const override;
    // A controller refuses renaming: the new name is dropped and false tells the caller so.
    // GetName is answered independently of this.
    bool SetName(const QString &) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject *) override {}
    void *GetEditData() const override;

    // The name of the controller's class for its trace name; every class names itself.
    virtual QString GetClassName() const { return QStringLiteral("TQuorEditControllerBase"); }

    // Construction and binding.
    void *GetInterface(const QUuid &) override { return nullptr; }
    // Hands out the live options, not a copy. A write through the pointer takes effect at once and
    // does not pass through SetOptions.
    TQuorECOptions *GetOptions() override { return &FOptions; }
    void Initialize() override;
    // Declared pure again, so the class stays abstract and every concrete controller must give its
    // kind. EC_Util_FindEC looks controllers up by that kind, so two kinds must not share a number
    // when both are to be found in one container.
    uint32_t GetControllerTypeID() override = 0;
    void SetContainer(IQuorEC_Container *container) override;
    IQuorEC_Container *GetContainer() override { return FContainer; }
    // Gives callers that hold just the interface the full class without a cast.
    TQuorEditControllerBase *GetSelf() override { return this; }
    bool SetVisualControl(QObject *control, int flag);
    IVisualizer *GetVisualizer() const { return FVisualizer; }
    virtual void OnVisualizerChanged(IVisualizer *, int) {}
    IAutoSelectBase *GetAutoSelector();
    bool SetAutoSelector(IAutoSelectBase *selector);
    // The provider stays owned by the controller. The pointer is null as long as no provider has
    // been created, so test it before use.
    TECLabelEditGUIProvider *GetLabelEditProvider() const { return FLabelEditProvider.get(); }
    // A frame's edit field for renaming the selection in place.
    void SetLabelEditControl(QObject *control);
    void SetOptions(const TQuorECOptions &options);
    // Replaces the whole set, the defaults included. To add one id, change the set behind
    // GetUndoActions instead.
    void SetUndoActions(const TQuorECActionSet &actions) { FUndoActions = actions; }
    TQuorECActionSet *GetUndoActions() override { return &FUndoActions; }
    // A modifiable reference: a controller family adds or takes out ids here, and
    // IsActionSupported sees the change with its next call.
    TQuorECActionSet &SupportedActions() { return FSupportedActions; }
    uint32_t GetState() const { return FState; }
    bool SetStateBit(uint32_t bits, bool on);
    bool ChangeStateBits(uint32_t bits, bool on);
    // Reads through FData without a test, like GetRootEntry and GetSlaves, so FData must exist.
    // The UID stays owned by FData; don't delete the pointer or keep it for later.
    Bo_ns::TUID *GetContextUID() const { return FData->FContextUID.get(); }
    Bo_ns::TObjectsList *GetRootObjectList() const;
    // The address of a member of FData, so it is not null even when the tree is empty. An empty
    // tree shows in the entry's content, not in the pointer.
    const Bo_ns::TListObject *GetRootEntry() const { return &FData->FRootLO; }
    Bo_ns::TObjectsList *GetSelectedList() const;
    platform::MsgTarget *GetHandle() const { return FHandle.get(); }
    bool GetNotifyFocusedObject() const { return FNotifyFocusedObject; }
    void SetNotifyFocusedObject(bool on) { FNotifyFocusedObject = on; }
    // The base finds nothing by UID and answers false with the selection unchanged. A family whose
    // elements have UIDs overrides it.
    virtual bool SelectByUID(const Bo_ns::TUID &) { return false; }

    // Context.
    void SetContext(Bo_ns::IBlockObject *context, bool force, TQuorEditControllerBase *remote);
    void UpdateContext(TQuorEditControllerBase *remote);
    Bo_ns::IBlockObject *ResolveContext(TQuorEditControllerBase *remote);
    Bo_ns::IBlockObject *GetContext() override { return FContext; }
    // The context goes through a pointer reference: the method writes its answer there and the
    // return value says whether it counts. The same form is used by GetContextFromController and
    // by the two context events.
    virtual bool GetDefaultContext(Bo_ns::IBlockObject *&context, TQuorEditControllerBase *remote);
    virtual bool GetContextFromController(TQuorEditControllerBase *remote, Bo_ns::IBlockObject *&context);
    virtual void InitOptions() {}
    // An override can answer false to report that the context could not be prepared; the base has
    // nothing to prepare and so answers true.
    virtual bool InitContext(TQuorEditControllerBase *) { return true; }
    virtual void DoAfterContextChanged(TQuorEditControllerBase *) {}
    virtual void AttachUndoManager() {}
    virtual bool RenumberContext();
    // A question of its own beside IsReadOnly: the base allows editing here at all times, while
    // IsReadOnly follows FInGUIUpdate. An override of one does not change the other.
    virtual bool CanEdit() { return true; }
    virtual Bo_ns::IBlockObject *GetPreferredSelection() { return nullptr; }
    // The object is passed by reference, so an override may put another object in its place.
    // Callers must go on with the pointer as it is after the call, not with a copy taken before.
    virtual bool IsOwnElement(Bo_ns::IBlockObject *&object);
    virtual bool RestoreSelection(TQuorECIndexSet &indices);
    bool CollectPreferredSelection(TQuorECIndexSet &indices, bool prefer);
    virtual void DoReleaseContext() {}

    // Object lists.
    virtual void UpdateObjectsList();
    void ClearObjectLists();
    uint32_t FillObjectList(TListObjectInfo *info, uint32_t flags);
    virtual bool AddInsertPlaceholder(Bo_ns::TObjectsList *list, TQuorECIndexSet &indices);
    virtual void AddCustomObjects(Bo_ns::TObjectsList *, TQuorECIndexSet &) {}
    void AddTextEntry(Bo_ns::TObjectsList *list, TQuorECIndexSet &indices, const QString &text);
    void DoClearObjectList(Bo_ns::TObjectsList *list, Bo_ns::TListObject *owner) override;
    void CopyObjectList(const Bo_ns::TObjectsList &source, Bo_ns::TObjectsList &destination);
    void ClearObjectList(Bo_ns::TObjectsList &list);
    Bo_ns::IQuorEditObject *GetObject(Bo_ns::IQuorEditObject *parent, uint32_t index) override;
    Bo_ns::TListObject *GetListEntry(uint32_t index, const Bo_ns::IQuorEditObject *parent);
    int32_t IndexOfObject(const Bo_ns::IQuorEditObject *object) override;
    bool GetObjectPosition(const Bo_ns::IQuorEditObject *object, uint32_t &flatIndex, uint32_t &index,
                           int16_t &level) override;
    int16_t GetMaxFillDepth() override { return FMaxFillDepth; }
    TListObjectInfo *FindInfoByObject(const Bo_ns::IQuorEditObject *object);
    TListObjectInfo *FindInfoByEntry(const Bo_ns::TListObject *entry);
    Bo_ns::IQuorEditObject *FindListObject(const Bo_ns::IQuorEditObject *object, int32_t &flatIndex,
                                           uint32_t *count);
    Bo_ns::TListObject *GetParentEntry(const Bo_ns::TListObject *entry);
    Bo_ns::IQuorEditObject *GetParentObject(const Bo_ns::IQuorEditObject *object);
    bool HasSelectedChild(const Bo_ns::IQuorEditObject *object);
    uint32_t GetObjectPathHash(const Bo_ns::TListObject *entry);
    bool IsPlaceholder(const Bo_ns::IQuorEditObject *object);
    bool IsPlaceholderIndex(uint32_t flatIndex) const;
    bool IsCustomObject(const Bo_ns::IQuorEditObject *object);
    bool ReleaseListEntry(uint32_t index, const Bo_ns::IQuorEditObject *parent);
    bool ReplaceListEntry(uint32_t index, const Bo_ns::TListObject &entry, const Bo_ns::IQuorEditObject *parent);
    // Answers from the stored count without walking the lists, so it is as current as the last
    // code that set FFlatCount. GetElementCount is the virtual question that a family can answer
    // its own way.
    uint32_t GetFlatCount() const { return FFlatCount; }

    // Captions.
    QString GetCaption() override { return FCaption; }
    virtual void SetCaption(const QString &caption) { FCaption = caption; }
    virtual void UpdateCaption();
    QString GetContextCaption() override { return QString(); }
    virtual QString GetElementName() { return QStringLiteral("Element"); }
    virtual bool GetElementUID(uint32_t flatIndex, Bo_ns::TUID &uid);

    // List queries.
    uint32_t GetObjectCount(const Bo_ns::TListObject *list, bool recursive, bool withoutSpecial) override;
    virtual uint32_t GetElementCount();
    uint32_t GetChildList(const Bo_ns::IQuorEditObject *object, Bo_ns::TObjectsList *&list);
    Bo_ns::TListObject *FindListEntry(const Bo_ns::IQuorEditObject *object, int32_t &flatIndex, uint32_t *count,
                                      bool byIdentity);
    using TForEachEntry = bool (*)(void *userData, TQuorEditControllerBase *controller, void *argument,
                                   Bo_ns::TListObject *parent, uint32_t flatIndex, Bo_ns::TListObject *entry);
    // The callback is a plain function pointer, so a lambda with captures does not convert to it.
    // Whatever the callback needs must travel through userData and argument, and both must stay
    // alive until the walk returns.
    void ForEachListEntry(TForEachEntry callback, void *userData, void *argument);
    Bo_ns::IQuorEditObject *FindObject(const Bo_ns::IBlockObject *object, int32_t &flatIndex, uint32_t *count);

    // Cells.
    QString GetCellText(Bo_ns::IQuorEditObject *, int) override { return QStringLiteral("(not implemented)"); }
    // Falls back to the cell's text through the virtual GetCellText, so a family that overrides
    // only the text gets matching hints. The last argument is ignored here and is there for
    // overrides.
    virtual QString GetCellHint(Bo_ns::IQuorEditObject *object, int column, uint32_t) { return GetCellText(object, column); }
    // -1 means no image, since 0 is already a usable index. It goes together with the null image
    // list of the next method: a family that returns indices must supply the list too.
    int GetImageIndex(Bo_ns::IQuorEditObject *, int) override { return -1; }
    void *GetImageList() override { return nullptr; }
    void MeasureRowHeight(Bo_ns::IQuorEditObject *, int &) override {}
    int GetCellColors(Bo_ns::IQuorEditObject *object, int column, TQuorCellColors &colors) override;
    int GetCellStyle(Bo_ns::IQuorEditObject *object, int column, uint32_t flatIndex, int &style) override;
    int GetCellKind(Bo_ns::IQuorEditObject *, int) override { return 0; }
    // The defaults of the three check methods belong together: type 0, state 0, and a set request
    // that does nothing. A family that shows check marks should override all three, or a click
    // would leave the shown state as it was.
    virtual int GetCheckType(Bo_ns::IQuorEditObject *, int) { return 0; }
    virtual int GetCheckState(Bo_ns::IQuorEditObject *, int) { return 0; }
    virtual void SetCheckState(uint32_t) {}
    bool IsObjectEnabled(Bo_ns::IQuorEditObject *) override { return true; }
    bool IsObjectVisible(Bo_ns::IQuorEditObject *) override { return true; }
    // The exact opposite of IsPlaceholder, so the two cannot disagree. Entries that stand for no
    // element, such as the insert placeholder, are to be kept out of element operations with it.
    bool IsRealObject(Bo_ns::IQuorEditObject *object) override { return !IsPlaceholder(object); }
    bool IsEntryVisible(Bo_ns::IQuorEditObject *object, uint32_t flatIndex);
    void MeasureEntry(Bo_ns::IQuorEditObject *object, uint32_t flatIndex, int &height);
    // Paints a cell (column 0 or more) or over a whole entry (column -1: placeholders).
    void DrawEntry(Bo_ns::IQuorEditObject *object, uint32_t flatIndex, QPainter &painter, int column,
                   const QString &text, const QRect &rect, bool &defaultDraw);
    // The empty body leaves defaultDraw as the caller set it. An override that paints the cell
    // itself must write the flag, since there is no return value to tell the caller what happened.
    virtual void DrawCell(Bo_ns::IQuorEditObject *, uint32_t, QPainter &, int, const QString &, const QRect &,
                          bool &)
    {
    }
    virtual void DoUpdateObject(Bo_ns::IQuorEditObject *) {}

    // Properties and filter.
    virtual QString GetPropertyText(uint32_t flatIndex, const QString &name);
    QString GetSelectedPropertyText(const QString &name, bool checkUnique);
    virtual bool SetFilter(uint32_t kind, const QString &text);
    // Virtual, while FFilterKind is the plain stored value. Code that must respect a family's
    // answer has to call this method and not read the field.
    virtual uint32_t GetFilterKind() { return FFilterKind; }
    void SetOnFilterChanged(TFilterEvent event) { FOnFilterChanged = std::move(event); }
    virtual Bo_ns::IBlockObject *GetActionTarget(Bo_ns::TListObject *entry, TQuorEditControllerAction action);

    // Modes, hibernation, GUI lock and messages.
    void SetEditMode(int32_t mode) override;
    int32_t GetEditMode() override { return ControllerMode; }
    // Both modes come as modifiable references, so an override can change them as well as read
    // them. Whoever calls the hook must use the values as they are afterwards.
    virtual void OnEditModeChanged(int32_t &, int32_t &) {}
    void Hibernate();
    void WakeUp(TQuorEditControllerBase *requester);
    virtual bool DoHibernate();
    virtual bool DoWakeUp(TQuorEditControllerBase *requester);
    virtual void OnHibernateRequest(quintptr wParam, uint32_t kind);
    // Asked with an action id, a state and the action's parameters. The base answers false, so by
    // default no action is a reason to hibernate.
    virtual bool NeedsHibernate(TQuorEditControllerAction, int32_t, TQuorEditCtrlDragObject *) { return false; }
    void LockGUI() override;
    void UnlockGUI() override;
    // Any level above 0 counts as locked. The level is a depth and not a flag: with two holders,
    // the first release leaves the GUI locked for the second, so every LockGUI needs its own
    // UnlockGUI. TECGUILockScope takes care of the pair.
    bool IsGUILocked() const { return FGUILockLevel != 0; }
    uint32_t GetGUILockLevel() const { return FGUILockLevel; }
    void UpdateGUI(bool markChanged);
    void RefreshObjects(const TQuorECIndexSet &indices);
    void OnUpdateGUI(const TQuorECIndexSet &indices);
    void OnUpdateGUI();
    intptr_t HandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam);
    virtual intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam);
    void SetOnEditModeChanged(TControllerEvent event) { FOnEditModeChanged = std::move(event); }

    // Actions: registration, enabling, execution with undo steps and the states' distribution.
    using TActionHandler = std::function<void(QObject *sender)>;
    using TBeginElementActionEvent = std::function<bool(TQuorEditControllerBase *controller,
                                                        TQuorEditControllerAction action,
                                                        TQuorEditCtrlDragObject *params)>;
    // Tells only whether the id is in the controller's set. Whether the action can run just now is
    // a separate question for IsActionEnabled, which also looks at parameters.
    bool IsActionSupported(TQuorEditControllerAction action) const { return FSupportedActions.test(action); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject *params) override;
    bool IsActionRunning(TQuorEditControllerAction action) const;
    // The parameters of the innermost running execution of the id, or none.
    TQuorEditCtrlDragObject *GetRunningParams(TQuorEditControllerAction action) const;
    virtual QString GetActionName(TQuorEditControllerAction action);
    virtual int GetActionType(TQuorEditControllerAction action);
    virtual QString GetActionCaption(TQuorEditControllerAction action, TQuorEditCtrlDragObject *params);
    virtual Bo_ns::IBlockObject *GetActionUndoObject(TQuorEditControllerAction action);
    // The container new elements go into: the context.
    virtual Bo_ns::IBlockObject *GetElementContainer() { return FContext; }
    bool ExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject *params) override;
    // The full form: a platform action as sender gives the id (its data()) when the id is 0.
    bool ExecuteAction(TQuorEditControllerBase *master, TQuorEditControllerAction action,
                       TQuorEditCtrlDragObject *params, QObject *sender, TQuorEditControllerBase *&handler);
    virtual TQuorEditCtrlDragObject *CreateActionParams(TQuorEditControllerAction action, QObject *control,
                                                        bool withSelection, bool autoReset);
    virtual bool CreateDragObject(QObject *control, TQuorEditCtrlDragObject *&object);
    void PrepareDragObject(TQuorEditCtrlDragObject *object, QObject *control, TQuorEditControllerAction action,
                           bool reset, bool withSelection);
    bool AcquireParamObject(TQuorEditCtrlDragObject *params);
    bool ReleaseParamObject(TQuorEditCtrlDragObject *params);
    // Two answers beside the return value go back by reference: handled and updateView. An
    // override should set them on purpose and not rely on what the caller put in.
    virtual bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject *params, bool &handled,
                            bool &updateView);
    virtual void DoAfterExecuteAction(TQuorEditControllerAction, TQuorEditCtrlDragObject *, bool &, bool, bool &) {}
    virtual void OnElementActionDone(TQuorEditControllerAction, TQuorEditCtrlDragObject *) {}
    bool BeginElementAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject *params,
                            const QString &elementName);
    void EndElementAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject *params, bool success);
    // Holds a single handler; a second call replaces the first. The handler answers with a bool,
    // so one that is set must return a meaningful value on each of its paths.
    void SetOnBeginElementAction(TBeginElementActionEvent event) { FOnBeginElementAction = std::move(event); }
    // The manager is not owned. It must outlive the controller, or be taken back with a null
    // pointer before it goes away.
    void SetUndoManager(Bo_ns::IUndoManager *manager) { FUndoManager = manager; }
    Bo_ns::IUndoManager *GetUndoManager() const { return FUndoManager; }
    // Element editing: the sequence around each operation is the base's, the element-level steps
    // (DoAddElement, DoRemoveElement) are the controllers' hooks.
    // (first changed object or none, element container or none, undo type).
    using TElementsChangedEvent =
        std::function<void(Bo_ns::IQuorEditObject *object, Bo_ns::IBlockObject *container, int undoType)>;
    using TRemoveObjectsEvent = std::function<void(TQuorEditControllerBase *controller, Bo_ns::TObjectsList *entries)>;
    virtual bool AddElement(const QString &elementName, TQuorEditCtrlDragObject *params, void *source);
    // The new object comes back through the pointer reference, while the return value reports
    // success. The base's AddElement sequence surrounds this step, so an override should deal with
    // the element itself and leave undo steps and view updates to the sequence.
    virtual bool DoAddElement(Bo_ns::IQuorEditObject *&object, TQuorEditCtrlDragObject *params, void *source);
    virtual bool RemoveElement(const QString &elementName, TQuorEditCtrlDragObject *params);
    bool RemoveObjects(Bo_ns::TObjectsList &list, const QString &elementName);
    virtual bool DoRemoveElement(Bo_ns::TListObject *entry);
    virtual bool DoRename(TQuorEditCtrlDragObject *params);
    virtual void InitRenameParams(TQuorEditCtrlDragObject *params);
    // Renames the selection: into the given parameters when there are any, else into new ones.
    virtual bool Rename(const QString &text, TQuorEditCtrlDragObject *params);
    virtual bool SetObjectName(Bo_ns::IQuorEditObject *object, const QString &name, TQuorEditCtrlDragObject *params);
    virtual bool DoChangeProperty(TQuorEditCtrlDragObject *params);
    virtual int32_t SetObjectProperty(Bo_ns::IQuorEditObject *object, Bo_ns::IQuorPropertyManager *manager,
                                      const QString &name, const Bo_ns::TQuorPropertyData &data);
    bool AssignProperty(TQuorEditCtrlDragObject *params, TQuorEditControllerAction action, const QString &name);
    virtual void NotifyElementsChanged(TQuorEditControllerAction action, const TQuorECIndexSet &indices);
    void SetOnElementsChanged(TElementsChangedEvent event) { FOnElementsChanged = std::move(event); }
    void SetOnRemoveObjects(TRemoveObjectsEvent event) { FOnRemoveObjects = std::move(event); }

    // Drag and drop, the controller's side: the drag object, who accepts a drag, and the drop.
    using TGetDragObjectEvent = std::function<void(TQuorEditControllerBase *controller,
                                                   TQuorEditControllerAction action,
                                                   TQuorEditCtrlDragObject *&object)>;
    TQuorEditCtrlDragObject *GetDragObject(QObject *control, TQuorEditControllerAction action, bool reset,
                                           bool withSelection);
    // Gives the controller's own drag object without creating one, so it is null until there is
    // one. The controller keeps ownership.
    TQuorEditCtrlDragObject *GetOwnDragObject() const { return FDragObject.get(); }
    // The pointer reference lets an override start the drag with another object than the one
    // prepared. Callers must use the pointer as it is after the call.
    virtual void OnDragStart(TQuorEditCtrlDragObject *&object);
    virtual void DoDragStart(TQuorEditCtrlDragObject *) {}
    virtual void DoDragOver(TQuorEditCtrlDragObject *object);
    virtual bool OnDragOver(TQuorEditCtrlDragObject *object);
    virtual void DoDragDrop(TQuorEditCtrlDragObject *object, int32_t flatIndex, int32_t siblingIndex);
    virtual void OnDragDrop(TQuorEditCtrlDragObject *object);
    virtual void EndDrag(QObject *target);
    virtual void DoEndDrag(TQuorEditCtrlDragObject *, QObject *) {}
    virtual void AddDragItem(TQuorEditCtrlDragObject *object, const Bo_ns::TListObject &entry);
    void SetDragTarget(TQuorEditCtrlDragObject *object, Bo_ns::IQuorEditObject *target);
    // A double click in the view: the node's flat (or sibling) index, or -1, and the column hit.
    virtual void OnObjectClick(int32_t, int32_t) {}
    void SetOnGetDragObject(TGetDragObjectEvent event) { FOnGetDragObject = std::move(event); }

    // The clipboard, paste, moves and sorts.
    virtual void CopyToClipboard();
    virtual void CutToClipboard();
    virtual bool CanPaste(TQuorEditControllerBase *target);
    virtual bool CanPasteTo(Bo_ns::IBlockObject *target);
    virtual bool CanPasteHere();
    virtual bool Paste(TQuorEditCtrlDragObject *params);
    virtual void OnPasted(Bo_ns::IQuorEditObject *) {}
    virtual bool MoveSelection(int32_t target);
    virtual bool MoveSelectionTo(int32_t target, int32_t anchor);
    virtual void DoMoveObject(uint32_t from, uint32_t to, int16_t level);
    virtual void SortAscending();
    virtual void SortDescending();
    // Null says that a level has no container that can be sorted. A family whose elements have a
    // sortable order returns the container for the given level.
    virtual Bo_ns::ISortableContainer *GetSortableContainerOf(int16_t) { return nullptr; }
    virtual Bo_ns::ISortableContainer *GetSortTarget(int16_t level);
    virtual uint32_t GetSortMode(int16_t level);
    void SetSortMode(uint32_t mode, int16_t level);
    void ClearSortMode(int16_t level);
    virtual void SortObjectList(Bo_ns::TObjectsList *list, int16_t level);
    // The platform actions: a QObject owning one QAction per registered id (data() the id).
    QObject *GetActionList();
    virtual void RegisterActions() {}
    QAction *RegisterAction(TQuorEditControllerAction action, const QString &nameKey, const QString &caption,
                            TActionHandler handler, const QKeySequence &shortcut, const QString &category);
    // Asks whether a platform action was registered for the id, which is not the same as
    // IsActionSupported: an id can be in the supported set without having a QAction.
    bool HasAction(TQuorEditControllerAction action) const { return GetAction(action) != nullptr; }
    QAction *GetAction(TQuorEditControllerAction action) const;
    // Give a control the action of an id; false without such an action or control. Buttons need the
    // binder the program installs (IECActionButtonBinder.h); a menu item is a QAction itself and is
    // replaced by the action wherever it is shown.
    virtual bool AssignActionToButton(TQuorEditControllerAction action, QObject *control);
    virtual bool AssignActionToSpeedButton(TQuorEditControllerAction action, QObject *control);
    virtual bool AssignActionToMenuItem(TQuorEditControllerAction action, QAction *item);
    void OnAction(QObject *sender);
    // The wrappers for add, copy, cut and paste pass on nothing but the sender, so the sender
    // decides which action runs, not the name of the method. OnCopy called with the sender of
    // another action asks for that other action.
    void OnAdd(QObject *sender) { OnAction(sender); }
    void OnCopy(QObject *sender) { OnAction(sender); }
    void OnCut(QObject *sender) { OnAction(sender); }
    void OnPaste(QObject *sender) { OnAction(sender); }
    void OnRemove(QObject *sender);
    // The update pass of one action: enabled state and, for Paste, its caption.
    virtual void OnActionUpdate(QAction *action);
    // The update pass over every registered action (run after changes and before menus show).
    void UpdateActions();
    // The clipboard's description of what it holds, for the Paste caption; none without a clipboard.
    virtual QString GetClipboardDescription();
    IQuorEditClipboard *GetClipboard() const { return FClipboard; }

    // Sets a property of every selected object in one "Change Property" step; true when at least
    // one object took the value.
    template <typename T>
    bool SetProperty(T value, const QString &propertyName, QObject *control, const QString &valueText)
    {
        // In the base this is true while FInGUIUpdate is set. A control that reports a change
        // because a view update has just filled it is therefore turned away, and the shown value
        // is not written back to the elements as an edit.
        if (IsReadOnly())
            return false;
        // Id 58 is Change Property. The selection goes in with the parameters (true), and
        // automatic reset is off (false) because the answer is read from the same object after the
        // action has run; the reset follows by hand below.
        TQuorEditCtrlDragObject *params = CreateActionParams(58, control, true, false);
        // Without a parameter object there is nothing to carry the value, so the call ends here
        // with no action started and nothing to reset.
        if (!params)
            return false;
        // All three values must be in place before ExecuteAction, which receives no other word of
        // the property. The names are the agreement with the handler: a changed spelling here has
        // to be changed where the parameters are read.
        SetActionParam<QString>(params, QStringLiteral("PropertyName"), propertyName);
        // The value is stored as type T, which the compiler takes from the argument:
        // SetProperty(5, ...) stores an int, SetProperty(5.0, ...) a double. Where the handler
        // reads another type, the caller must convert first or name T explicitly.
        SetActionParam<T>(params, QStringLiteral("PropertyValue"), value);
        SetActionParam<QString>(params, QStringLiteral("PropertyValueStr"), valueText);
        // Two conditions, in this order: the action itself must succeed, and only then is the
        // handler's ResProperty looked at. An action that returns true but leaves ResProperty at 0
        // gives false, as no object took the value. Just the value 1 counts as success.
        const bool result =
            ExecuteAction(58, params) && GetActionParam<int>(params, QStringLiteral("ResProperty")) == 1;
        // The lists are refreshed only after a real change, since the new value can alter what the
        // entries show. A refused value leaves them as they are.
        if (result)
            UpdateObjectsList();
        // Reset for success and refusal alike, because automatic reset was turned off above. It
        // has to stay after the reading of ResProperty; that is why the outcome is kept in a local
        // variable.
        params->Reset();
        return result;
    }
    bool SelectedHasProperty(const QString &name);
    Bo_ns::IQuorClass *GetSelectedPropObject(const QString &name);
    QString GetSelectedPropText(const QString &name);
    void NotifyActionState(TQuorEditControllerBase *master, TQuorEditControllerBase *sender,
                           TQuorEditControllerAction action, int32_t state, TQuorEditCtrlDragObject *params);
    bool NotifyActionStateIfActive(TQuorEditControllerBase *master, TQuorEditControllerBase *sender,
                                   TQuorEditControllerAction action, int32_t state, TQuorEditCtrlDragObject *params);
    virtual void DoOnNotifyActionState(TQuorEditControllerBase *master, TQuorEditControllerBase *sender,
                                       TQuorEditControllerAction action, int32_t state,
                                       TQuorEditCtrlDragObject *params);
    void HibernateOnActionState(TQuorEditControllerAction action, int32_t state, TQuorEditCtrlDragObject *params);
    QUuid GetSelectionClassID();
    void SetOnNotifyActionState(TActionStateEvent event) { OnNotifyActionState = std::move(event); }
    // The result is a set, so a slave that can be reached through two masters is entered once and
    // is not notified twice. Slaves already in the set on entry stay there unless the method
    // removes them, so start with an empty one for a fresh answer.
    uint32_t CollectSlaves(std::set<TQuorEditControllerBase *> &slaves, uint32_t mask,
                           TQuorEditControllerBase *except, TQuorEditControllerAction action);
    // The controller that executes an action whose parameters these are.
    virtual TQuorEditControllerBase *GetParamsController(TQuorEditCtrlDragObject *params);

    // Selection.
    bool IsObjectSelected(const Bo_ns::IQuorEditObject *object) override;
    uint32_t GetSelectedCount() override;
    Bo_ns::IQuorEditObject *GetSelectedObject() override;
    Bo_ns::TListObject *GetFirstSelectedEntry();
    int32_t GetSelectedIndex() override;
    uint32_t GetSelectionIndices(TQuorECIndexSet &indices);
    Bo_ns::IBlockObject *GetBlockObject(const Bo_ns::TListObject *entry);
    virtual bool IsObjectSelectable(Bo_ns::IQuorEditObject *object);
    // An override that adds its own reasons for being read-only should keep this one as well (its
    // condition or the base's answer). SetProperty relies on it to ignore changes that come from a
    // view update.
    bool IsReadOnly() override { return FInGUIUpdate; }
    bool Select(Bo_ns::IQuorEditObject *object, bool notify);
    bool Deselect(Bo_ns::IQuorEditObject *object, bool notify);
    bool SelectObjects(const Bo_ns::TObjectsList &list, bool notify);
    bool DeselectObjects(Bo_ns::TObjectsList &list, bool notify);
    bool SelectByIndices(const TQuorECIndexSet &indices, bool notify, bool deselect);
    bool SetSelectionIndices(const TQuorECIndexSet &select, const TQuorECIndexSet &deselect, bool notify);
    bool SetSelectionObjects(const Bo_ns::TObjectsList &select, const Bo_ns::TObjectsList &deselect, bool notify);
    bool SelectByIndex(uint32_t flatIndex) override;
    void SelectAll() override;
    bool ClearSelection(bool notify) override;
    bool SelectNext(Bo_ns::IQuorEditObject *object) override;
    // The base allows every selection, and OnObjectDeselected likewise agrees to every
    // deselection. The object is a pointer reference here, so an override may redirect the
    // selection to another object as well as refuse it.
    bool DoCanSelect(Bo_ns::IQuorEditObject *&) override { return true; }
    bool OnObjectDeselected(Bo_ns::IQuorEditObject *) override { return true; }
    virtual void DoOnSelectChange() {}
    virtual void OnSelectionEvent(Bo_ns::IQuorEditObject *, int) {}
    bool RaiseSelectionEvent(Bo_ns::IQuorEditObject *object, int value);
    void SelectionChanged(bool notify);
    void UpdateObjectGUI(Bo_ns::TObjectsList *objects);
    void SetContextController(TQuorEditControllerBase *controller);
    TQuorEditControllerBase *GetContextController() const { return ECSelect; }
    void SetOnMultiSelect(TMultiSelectEvent event) { FOnMultiSelect = std::move(event); }
    void SetOnContextChanged(TControllerEvent event) { OnContextChanged = std::move(event); }
    // The query event returns a bool and the event set by SetOnContextResolved returns nothing,
    // yet both get the context by reference. Either handler can therefore exchange the context,
    // not just look at it.
    void SetOnQueryContext(TQueryContextEvent event) { FOnQueryContext = std::move(event); }
    void SetOnContextResolved(TContextEvent event) { FOnContextResolved = std::move(event); }
    void SetOnPreferredSelection(TPreferredSelectionEvent event) { FOnPreferredSelection = std::move(event); }
    // The kind query: (controller, place for the kind); a controller that honours it reports the
    // written kind when the event answers true.
    using TGetControllerTypeIDEvent = std::function<bool(IQuorEditController *controller, uint32_t *kind)>;
    void SetOnGetControllerTypeID(TGetControllerTypeIDEvent event) { FOnGetControllerTypeID = std::move(event); }
    // A reference to the stored event, which is empty when nobody has set one. Test it before
    // calling: an empty std::function throws std::bad_function_call.
    const TGetControllerTypeIDEvent &GetOnGetControllerTypeID() const { return FOnGetControllerTypeID; }

    // Masters and slaves.
    bool SetMaster(IQuorEditController *master) override;
    bool ReleaseMaster() override;
    IQuorEditController *GetMaster() const { return FMaster; }
    bool AddSlave(IQuorEditControllerSlave *slave) override;
    bool RemoveSlave(IQuorEditControllerSlave *slave) override;
    // The default for slaves is taken from the type through which the call is made, not from the
    // object. An override with a different default would behave differently through the interface
    // and through its own class, so keep it at nullptr.
    void UpdateSlaves(uint32_t reason, const TQuorECSlaveSet *slaves = nullptr) override;
    const TQuorECSlaveSet &GetSlaves() const { return FData->FSlaves; }
    uint32_t GetMasterLinkFlags(IQuorEditController *master, TQuorEditControllerAction action) override;
    void OnUpdate(IQuorEditController *master, uint32_t reason) override;
    virtual void DoOnUpdate(TQuorEditControllerBase *master, uint32_t reason);
    void UnlinkMaster(IQuorEditController *master) override;
    virtual void OnMasterRemoved(TQuorEditControllerBase *) {}
    // A link carries flags and a set of action ids for one given master, so links to several
    // masters can differ. HasMasterLinkFlags and HasMasterAction ask about the two parts
    // separately.
    void SetMasterLink(TQuorEditControllerBase *master, bool on, uint32_t flags, const TQuorECActionSet &actions);
    bool HasMasterLinkFlags(TQuorEditControllerBase *master, uint32_t flags, bool anyBit);
    bool HasMasterAction(TQuorEditControllerBase *master, TQuorEditControllerAction action);
    const TECUpdateInfo *GetMasterLink(TQuorEditControllerBase *master) const;

protected:
    // The controller of a slave face or a controller face, or none.
    static TQuorEditControllerBase *AsController(IQuorEditControllerSlave *slave);
    // The overload is picked by the static type of the pointer. A full controller pointer converts
    // equally well to both faces and makes the call ambiguous, so pass an interface pointer; with
    // a full controller in hand the call is not needed anyway.
    static TQuorEditControllerBase *AsController(IQuorEditController *controller);
    bool IsHibernating() const;
    void SendToApp(uint32_t msg, quintptr wParam, intptr_t lParam);
    bool SameObject(const Bo_ns::TListObject &entry, const Bo_ns::IQuorEditObject *object) const;
    void SortSelection();
    void DeriveViewState();
    void ResetRoot();
    void CollectGUIUpdateSlaves(TQuorECSlaveSet &slaves);
    void DeleteParamObjects();

    IQuorEC_Container *FContainer = nullptr;
    TQuorECOptions FOptions{3, 10};
    uint32_t FGUILockLevel = 0;
    // A plain pointer, not owned, and null when there is no context. GetElementContainer and
    // GetContext hand it on untested, so their callers must be ready for null.
    Bo_ns::IBlockObject *FContext = nullptr;
    IQuorEditClipboard *FClipboard = nullptr;
    IVisualizer *FVisualizer = nullptr;
    TQuorEditControllerBase *ECSelect = nullptr;
    // This and the other event members are empty until their setters run. Code that raises one
    // must test it first, since calling an empty std::function throws.
    TMultiSelectEvent FOnMultiSelect;
    TControllerEvent OnContextChanged;
    TActionStateEvent OnNotifyActionState;
    TFilterEvent FOnFilterChanged;
    // The mode before anything has switched it on. GetEditMode returns this field directly, so a
    // new controller reports cmOff.
    int32_t ControllerMode = cmOff;
    IQuorEditController *FMaster = nullptr;
    // Declared before the handle, the action list, the drag object and the label edit provider.
    // Members are destroyed in reverse order, so FData is still there while those go down; moving
    // it below them would end that.
    std::unique_ptr<EC_ns::TQuorECBaseData> FData;
    IAutoSelectBase *AutoSelect = nullptr;
    bool FInGUIUpdate = false;
    // The ids that take part in undo until SetUndoActions replaces the set. 58, the id SetProperty
    // runs, is among them. Being listed here does not make an action supported: 1 is in this set
    // but not in the default FSupportedActions.
    TQuorECActionSet FUndoActions{1, 2, 4, 6, 7, 8, 53, 58, 59};
    int16_t FFillLevel = -1;
    int16_t FMaxFillDepth = 0;
    uint32_t FFlatCount = 0;
    TContextEvent FOnContextResolved;
    TQueryContextEvent FOnQueryContext;
    TPreferredSelectionEvent FOnPreferredSelection;
    uint32_t FDefaultLinkFlags = 7;
    std::unique_ptr<platform::MsgTarget> FHandle;
    TControllerEvent FOnEditModeChanged;
    // The actions every controller starts with; a family extends the set through SupportedActions.
    // Compared with FUndoActions, 8, 58 and 59 are in both sets, while 51 is supported without
    // being an undo action.
    TQuorECActionSet FSupportedActions{8, 51, 58, 59};
    bool FInitialized = false;
    int32_t FModeBeforeHibernate = -1;
    uint32_t FState = 0;
    uint32_t FFilterKind = 0;
    QString FFilterText;
    QString FCaption;
    bool FNotifyFocusedObject = false;
    // Borrowed, and null until SetUndoManager is called. Code that opens an undo step must cope
    // with having no manager.
    Bo_ns::IUndoManager *FUndoManager = nullptr;
    TBeginElementActionEvent FOnBeginElementAction;
    std::unique_ptr<QObject> FActionList;
    TElementsChangedEvent FOnElementsChanged;
    TRemoveObjectsEvent FOnRemoveObjects;
    uint32_t FClipboardChangeCount = 0;
    // The controller's own drag object, deleted with it. Others get plain pointers to it through
    // GetOwnDragObject and must not keep them longer than the controller lives.
    std::unique_ptr<TQuorEditCtrlDragObject> FDragObject;
    TGetDragObjectEvent FOnGetDragObject;
    std::unique_ptr<TECLabelEditGUIProvider> FLabelEditProvider;
    TGetControllerTypeIDEvent FOnGetControllerTypeID;

private:
    // Change Property on the label of the first object runs as a rename of every object.
    bool IsLabelChange(TQuorEditCtrlDragObject *params);
    bool ChangeLabel(TQuorEditCtrlDragObject *params);
    // Empties the clipboard and puts the selected objects there in mode 3 (copy) or 5 (cut).
    void PutSelectionToClipboard(int32_t mode);
    void SortContainer(int mode, const char16_t *saveText, const char16_t *direction);
    void MoveBy(int32_t distance, int16_t level);
};

// Restores state bits on every path out of a scope: clears the bits it set on entry.
class TECStateBitScope
{
public:
    // Take the scope only while its bits are clear. It does not remember their earlier values, so
    // an inner scope with the same bit would clear it on leaving while the outer operation is
    // still running.
    TECStateBitScope(TQuorEditControllerBase *controller, uint32_t bits)
        : m_controller(controller), m_bits(bits)
    {
        m_controller->ChangeStateBits(bits, true);
    }
    // A destructor is noexcept by default, so an exception out of ChangeStateBits would end the
    // program here. Anything added to that method must not throw when bits are switched off.
    ~TECStateBitScope() { m_controller->ChangeStateBits(m_bits, false); }
    // A copy would clear the bits a second time, perhaps in the middle of a later operation that
    // has set them again.
    TECStateBitScope(const TECStateBitScope &) = delete;
    TECStateBitScope &operator=(const TECStateBitScope &) = delete;

private:
    // A plain pointer that is used once more on leaving, so the controller must not be destroyed
    // inside the scope.
    TQuorEditControllerBase *m_controller;
    uint32_t m_bits;
};

// Sets a flag for a scope and clears it on every path out.
class TECFlagScope
{
public:
    // The flag is written at once and kept by reference, so it must live longer than the scope. On
    // leaving it becomes false whatever it was before: a flag that was already true on entry does
    // not return to true.
    explicit TECFlagScope(bool &flag) : m_flag(flag) { m_flag = true; }
    ~TECFlagScope() { m_flag = false; }
    TECFlagScope(const TECFlagScope &) = delete;
    TECFlagScope &operator=(const TECFlagScope &) = delete;

private:
    bool &m_flag;
};

// Holds one GUI lock for a scope. The unlock refreshes views and slaves, which may throw: on a
// normal exit that passes on; while another exception unwinds the scope, the second one (already
// reported by the guarded call it came from) is dropped, so the first reaches the caller.
class TECGUILockScope
{
public:
    // The number of exceptions in flight is noted before the lock is taken, as the mark the
    // destructor compares with. If LockGUI throws, the object was never completed and its
    // destructor does not run, so no unlock follows.
    explicit TECGUILockScope(TQuorEditControllerBase *controller)
        : m_controller(controller), m_uncaught(std::uncaught_exceptions())
    {
        m_controller->LockGUI();
    }
    // Destructors are noexcept unless declared otherwise; without noexcept(false), an exception
    // from UnlockGUI would end the program instead of reaching the caller on a normal exit.
    ~TECGUILockScope() noexcept(false)
    {
        // Compares counts and does not just ask whether an exception is in flight. A scope opened
        // in cleanup code during unwinding starts with 1; a normal exit finds 1 <= 1 and lets
        // errors pass on. If a new exception leaves the scope, the count is 2, and 2 > 1 leads to
        // the guarded unlock below.
        if (std::uncaught_exceptions() <= m_uncaught) {
            m_controller->UnlockGUI();
            return;
        }
        // The unlock is still called, so the lock does not outlast the failed operation. Its own
        // exception has to stop here, because one that leaves a destructor during unwinding calls
        // std::terminate.
        try {
            m_controller->UnlockGUI();
        } catch (...) {
        }
    }
    TECGUILockScope(const TECGUILockScope &) = delete;
    TECGUILockScope &operator=(const TECGUILockScope &) = delete;

private:
    TQuorEditControllerBase *m_controller;
    // The count at entry, fixed for the life of the scope. It is an int because
    // std::uncaught_exceptions returns one.
    int m_uncaught;
};

QString GetUpdateReasonName(uint32_t reason);
// The first controller of the container whose kind is the type id, or none.
TQuorEditControllerBase *EC_Util_FindEC(IQuorEC_Container *container, uint32_t typeID);
TQuorEditControllerBase *FindRelatedController(TQuorEditControllerBase *controller, uint32_t typeID);
// Here the slave to leave out is named by its slave face, while CollectSlaves takes a controller.
// The result goes into the caller's set, and mask and action narrow the choice by what the links
// to this master allow.
uint32_t CollectDirectSlaves(TQuorEditControllerBase *master, TQuorECSlaveSet &slaves, uint32_t mask,
                             IQuorEditControllerSlave *except, TQuorEditControllerAction action);
