/*
 * Declares a purely abstract interface, so code that uses a controller needs neither its
 * implementation nor its base class. Elements are addressed in two ways, by object pointer or by
 * index, and IndexOfObject, GetObjectPosition and GetObject translate between them. Most types are
 * only forward-declared, which is enough for passing pointers and references; a caller that uses
 * such an object includes its header itself.
 */
#pragma once
// The public face of an edit controller for frames, visualizers, editors and other controllers.
#include "IVisualizer.h"
#include "QuorEditControllerTypes.h"

#include <QUuid>

#include <set>

namespace Bo_ns {
class IBlockObject;
class IQuorEditObject;
class TListObject;
class TObjectsList;
} // namespace Bo_ns
class IQuorEC_Container;
class IQuorEditControllerSlave;
class TQuorEditControllerBase;
class TQuorEditCtrlDragObject;
struct TQuorCellColors;

using TQuorECSlaveSet = std::set<IQuorEditControllerSlave *>;

class IQuorEditController
{
public:
    // The result is untyped, so it must be cast to exactly the interface the id belongs to, such
    // as IQuorEC_Text for IQuorEC_Text::InterfaceID(). A cast from void* adjusts no base-class
    // offset, so an implementation has to convert to that interface before returning.
    virtual void *GetInterface(const QUuid &id) = 0;
    // TAutoSelectFirst tests a bit of the result without a null check, so an implementation must
    // return an object.
    virtual TQuorECOptions *GetOptions() = 0;
    virtual void Initialize() = 0;
    virtual uint32_t GetControllerTypeID() = 0;
    virtual void SetEditMode(int32_t mode) = 0;
    // The automatic selection acts only in the modes cmEdit, cmRestore and cmWakeUp.
    virtual int32_t GetEditMode() = 0;
    virtual bool SetMaster(IQuorEditController *master) = 0;
    virtual bool ReleaseMaster() = 0;
    virtual bool AddSlave(IQuorEditControllerSlave *slave) = 0;
    virtual bool RemoveSlave(IQuorEditControllerSlave *slave) = 0;
    // Null: every slave.
    virtual void UpdateSlaves(uint32_t reason, const TQuorECSlaveSet *slaves = nullptr) = 0;
    // Can be null; TAutoSelectFirst then neither saves nor finds a selection.
    virtual Bo_ns::IBlockObject *GetContext() = 0;
    virtual QString GetCaption() = 0;
    virtual QString GetContextCaption() = 0;
    virtual bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject *params) = 0;
    virtual TQuorECActionSet *GetUndoActions() = 0;
    // The list given by its parent entry (null or the root entry: the top level).
    virtual uint32_t GetObjectCount(const Bo_ns::TListObject *list, bool recursive, bool withoutSpecial) = 0;
    virtual int16_t GetMaxFillDepth() = 0;
    virtual void OnFillObjectsList(Bo_ns::TObjectsList *list, Bo_ns::TListObject *parent, int16_t level) = 0;
    virtual void DoClearObjectList(Bo_ns::TObjectsList *list, Bo_ns::TListObject *owner) = 0;
    virtual void SetContainer(IQuorEC_Container *container) = 0;
    virtual IQuorEC_Container *GetContainer() = 0;
    virtual TQuorEditControllerBase *GetSelf() = 0;
    // TAutoSelectFirst passes a null parent together with a flat index, and copes with a null
    // result while searching.
    virtual Bo_ns::IQuorEditObject *GetObject(Bo_ns::IQuorEditObject *parent, uint32_t index) = 0;
    // Signed, whereas SelectByIndex takes an unsigned index: check for a negative result before
    // passing it on, since -1 would turn into 4294967295.
    virtual int32_t IndexOfObject(const Bo_ns::IQuorEditObject *object) = 0;
    // The position comes back through the three references, apart from the bool result, so test
    // that before using them.
    virtual bool GetObjectPosition(const Bo_ns::IQuorEditObject *object, uint32_t &flatIndex, uint32_t &index,
                                   int16_t &level) = 0;
    virtual QString GetCellText(Bo_ns::IQuorEditObject *object, int column) = 0;
    virtual int GetImageIndex(Bo_ns::IQuorEditObject *object, int column) = 0;
    virtual void MeasureRowHeight(Bo_ns::IQuorEditObject *object, int &height) = 0;
    // Untyped, so caller and implementation must agree on the actual type; the compiler cannot
    // check it.
    virtual void *GetImageList() = 0;
    virtual int GetCellColors(Bo_ns::IQuorEditObject *object, int column, TQuorCellColors &colors) = 0;
    virtual int GetCellStyle(Bo_ns::IQuorEditObject *object, int column, uint32_t flatIndex, int &style) = 0;
    virtual int GetCellKind(Bo_ns::IQuorEditObject *object, int column) = 0;
    virtual bool IsObjectEnabled(Bo_ns::IQuorEditObject *object) = 0;
    virtual bool IsObjectVisible(Bo_ns::IQuorEditObject *object) = 0;
    // TAutoSelectFirst passes over rows that answer false here, such as the Add row.
    virtual bool IsRealObject(Bo_ns::IQuorEditObject *object) = 0;
    // Asked before an object is selected; it may put another object (or one for none) in its place.
    virtual bool DoCanSelect(Bo_ns::IQuorEditObject *&object) = 0;
    virtual bool OnObjectDeselected(Bo_ns::IQuorEditObject *object) = 0;
    virtual bool IsReadOnly() = 0;
    virtual bool SelectNext(Bo_ns::IQuorEditObject *object) = 0;
    virtual void SelectAll() = 0;
    virtual bool SelectByIndex(uint32_t flatIndex) = 0;
    virtual int32_t GetSelectedIndex() = 0;
    virtual bool IsObjectSelected(const Bo_ns::IQuorEditObject *object) = 0;
    virtual uint32_t GetSelectedCount() = 0;
    virtual Bo_ns::IQuorEditObject *GetSelectedObject() = 0;
    virtual bool ClearSelection(bool notify) = 0;
    // Without parameters the controller lends itself a parameter object with the selection.
    virtual bool ExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject *params) = 0;
    virtual void LockGUI() = 0;
    virtual void UnlockGUI() = 0;

protected:
    // Protected and not virtual: deleting a controller through this interface does not compile, so
    // its owner must hold it by another type.
    ~IQuorEditController() = default;
};
