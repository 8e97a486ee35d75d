#pragma once
// The controller behind the TFT view designer: the elements of one TFT view. It decides every
// geometric edit on them: each proposed rectangle is checked against the element type's size
// limits, the view's bounds and, when asked, the space other elements take. It adds elements
// dropped from the element list or as buttons for dropped key functions, moves and resizes them
// by mouse and keys, reorders them (the list order is the drawing order), zooms the designer
// and keeps the view's occupancy map current. Main thread only.
#include "TEditControllerKRBOBase.h"

#include "TFTRect.h"

namespace Bo_ns {
class IBOBaseVector;
}
namespace Krd_ns {
class IKRObject;
class ITFTControl;
class ITFTView;
} // namespace Krd_ns
class ITFTConfigCtrl;

class TEditControllerTFTViewElems : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindTFTViewElems;
    static constexpr const char16_t* kMoveCaption = u"Move TFT View Element";
    static constexpr const char16_t* kResizeCaption = u"Resize TFT View Element";
    static constexpr TQuorEditControllerAction kActionZoomIn = 100;
    static constexpr TQuorEditControllerAction kActionZoomOut = 101;
    static constexpr TQuorEditControllerAction kActionZoomReset = 102;
    // Reorder: reached through kMsgReorder only.
    static constexpr TQuorEditControllerAction kActionReorder = 103;
    // Tells the application window that the key-function tree follows (1) or leaves (2) this
    // controller; lParam the controller.
    static constexpr uint32_t kMsgKeyEditEvent = 0x400 + 305;
    // wParam the reorder mode (0 only), lParam 0 to the start of the list, else to its end.
    static constexpr uint32_t kMsgReorder = 1335;
    // The element type of the buttons that carry key functions.
    static constexpr quint16 kButtonType = 2;
    // The item-ID schema of the key functions.
    static constexpr uint32_t kKeyFunctionSchema = 72;
    // The arrow keys as the designer reports them.
    static constexpr int kKeyLeft = 37;
    static constexpr int kKeyUp = 38;
    static constexpr int kKeyRight = 39;
    static constexpr int kKeyDown = 40;

    // What a rectangle is tested for.
    enum TTestCode : int
    {
        tcNewElement = 1,
        tcMouseMove = 4,
        tcMouseResize = 5,
        tcKeyFunction = 6,
        tcKeyMove = 7,
        tcKeyResize = 8,
    };

    // The screen's pixels per inch give the original zoom; 0 asks the screen.
    TEditControllerTFTViewElems(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init, int dpi = 0);
    ~TEditControllerTFTViewElems() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerTFTViewElems"); }
    uint32_t GetControllerTypeID() override;
    QString GetElementName() override { return QStringLiteral("TFT View Element"); }
    bool InitContext(TQuorEditControllerBase* remote) override;
    void InitOptions() override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    Bo_ns::IBlockObject* GetElementContainer() override;
    Bo_ns::ISortableContainer* GetSortableContainerOf(int16_t level) override;
    bool IsOwnElement(Bo_ns::IBlockObject*& object) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void OnPasted(Bo_ns::IQuorEditObject* object) override;
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void RegisterActions() override;
    QString GetCellText(Bo_ns::IQuorEditObject*, int) override { return QString(); }

    // Allowed exactly while something is selected.
    virtual void HasSelection(QObject* sender, bool& allowed);
    // A drop on the designer, its cell stored in the drag object (hit index x, hit column y).
    virtual void OnDragDropTFT(TQuorEditCtrlDragObject* drag);
    // A drag over the designer, its cell stored as for a drop: sets the drag's accepted flag.
    virtual void OnDragOverTFT(TQuorEditCtrlDragObject* drag);

    // Whether the rectangle passes the test of the code for the element (or, without one, the
    // element type entry); with clamp the rectangle may be adjusted first.
    bool TestAction(Krd_ns::ITFTControl* element, Krd_ns::IKRObject* elemType, int code, Krd_ns::TTFTRect& rect,
                    bool clamp);
    // The size and bounds test of a rectangle for the type's limits; with clamp also the free
    // space, after the rectangle was clamped into the view and the type's sizes.
    bool CheckElementRect(Krd_ns::ITFTControl* element, Krd_ns::TTFTRect& rect, Krd_ns::IKRObject* elemType,
                          bool clamp);
    // Ctrl and Shift with an arrow key: the selected elements move or grow by one cell; true when
    // anything changed. Virtual, as the visualizer reaches the keys through them.
    virtual bool MoveSelectionByKey(int key);
    virtual bool ResizeSelectionByKey(int key);
    // An arrow key alone: the nearest element in that direction becomes the selection.
    virtual void SelectNeighbourByKey(int key);
    // Moves the selection to the start ("Index" 0) or end of the list; "Mode" must be 0.
    bool DoReorder(TQuorEditCtrlDragObject* params);

    void OnZoomIn(QObject* sender);
    void OnZoomOut(QObject* sender);
    void OnZoomReset(QObject* sender);

    Krd_ns::ITFTView* GetView() const { return FView; }
    uint32_t GetLimit() const { return FLimit; }
    // The entry of an element type value in the project's list; none when there is none.
    Krd_ns::IKRObject* FindElemType(quint32 value) const;

private:
    // The size of an element type's entry attribute; 0 without one.
    static qint32 TypeSize(Krd_ns::IKRObject* type, const QString& name);
    ITFTConfigCtrl* Designer() const;
    // True when no element but the excepted one overlaps the non-empty rectangle.
    bool IsRectFree(const Krd_ns::TTFTRect& rect, Krd_ns::ITFTControl* except) const;
    // Saves the element for undo and gives it the rectangle; true when it changed.
    bool SetElementRect(Krd_ns::ITFTControl* control, const Krd_ns::TTFTRect& rect);
    uint32_t ElementCount() const;
    // Applies the key step to every selected element after all passed the test of the code.
    bool ChangeSelectionByKey(int key, int code);

    Krd_ns::ITFTView* FView = nullptr;
    Bo_ns::IBOBaseVector* FElements = nullptr;
    uint32_t FLimit = 0;
    int FDpi = 0;
};
