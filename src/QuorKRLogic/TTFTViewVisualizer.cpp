/*
 * Links a controller with the TFT view designer in both directions. Towards the designer, an
 * update freezes painting, sets the view from the controller's context, selects the controller's
 * selected controls and thaws again. Back from it, the handlers installed in the constructor pass
 * selection, keys and drags to the controller. Arrow keys, drag-over and drop need the TFT element
 * controller and are passed over when the controller is of another type. The designer may go away
 * first, so its interface is fetched through Designer() and tested before use.
 */
#include "TTFTViewVisualizer.h"

#include "ITFTControl.h"
#include "ITFTView.h"

#include "TEditControllerTFTViewElems.h"
#include "ITFTConfigCtrl.h"

#include "TQuorEditControllerBase.h"
#include "TQuorEditCtrlDragObject.h"

#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"

#include "IBlockObject.h"
#include "ListObject.h"

#include <QWidget>

using Bo_ns::IQuorEditObject;
using Bo_ns::TListObject;
using Bo_ns::TObjectsList;

namespace {
// A cast across to a sibling interface: null for a null control and for one that is no edit
// object, so callers test the result.
IQuorEditObject* EditObjectOf(Krd_ns::ITFTControl* control)
{
    return dynamic_cast<IQuorEditObject*>(control);
}
} // namespace

TTFTViewVisualizer::TTFTViewVisualizer(TQuorEditControllerBase* controller, ITFTConfigCtrl* designer)
    : TVisualizerBase(controller), FDesigner(designer),
      FDesignerObject(designer ? static_cast<QObject*>(designer->GetWidget()) : nullptr)
{
    if (!designer)
        return;
    // The handlers capture this as a plain pointer, so they must not outlive the visualizer; the
    // destructor takes them out again.
    TTFTConfigCtrlEvents& events = designer->Events();
    events.OnSelectionChanged = [this] { OnSelectionChanged(); };
    events.OnKeyDown = [this](int& key, Qt::KeyboardModifiers modifiers) { OnKeyDown(key, modifiers); };
    events.OnStartDragQuery = [this](bool& allow) { allow = OnStartDragQuery(); };
    events.OnDragOver = [this](TQuorEditCtrlDragObject* source, int x, int y, bool& accept) { accept = OnDragOver(source, x, y); };
    events.OnDragDrop = [this](TQuorEditCtrlDragObject* source, int x, int y) { OnDragDrop(source, x, y); };
    events.OnEndDrag = [this](QObject* target, int, int) { OnEndDrag(target); };
    events.OnClick = [this] { NotifyFocusedObject(FDesignerObject.data()); };
}

TTFTViewVisualizer::~TTFTViewVisualizer()
{
    // Assigning an empty event set drops every handler at once. A designer that is already gone
    // has nothing to detach.
    if (ITFTConfigCtrl* designer = Designer())
        designer->Events() = TTFTConfigCtrlEvents();
}

ITFTConfigCtrl* TTFTViewVisualizer::Designer() const
{
    // The designer belongs to its form: once its widget is gone, so is the interface.
    return FDesignerObject ? FDesigner : nullptr;
}

TEditControllerTFTViewElems* TTFTViewVisualizer::ElementController() const
{
    return dynamic_cast<TEditControllerTFTViewElems*>(FController);
}

QObject* TTFTViewVisualizer::GetControl()
{
    return FDesignerObject.data();
}

void TTFTViewVisualizer::BeginUpdateView(TQuorEditControllerBase* controller)
{
    // Opens the freeze that the end of DoUpdateView closes: painting of the parent widget goes off
    // first, then the designer's own update begins. The two methods have to be kept in step.
    if (ITFTConfigCtrl* designer = Designer()) {
        if (QWidget* parent = designer->GetWidget()->parentWidget())
            parent->setUpdatesEnabled(false);
        designer->BeginUpdate();
    }
    TVisualizerBase::BeginUpdateView(controller);
}

void TTFTViewVisualizer::DoClearView(TQuorEditControllerBase*)
{
    // This update bracket is closed within the method, so it leaves the one opened by
    // BeginUpdateView as it was.
    if (ITFTConfigCtrl* designer = Designer()) {
        designer->BeginUpdate();
        designer->SetView(nullptr);
        designer->EndUpdate();
    }
}

void TTFTViewVisualizer::DoUpdateView(TQuorEditControllerBase*)
{
    ITFTConfigCtrl* designer = Designer();
    if (!designer || !FController)
        return;
    Bo_ns::IBlockObject* context = FController->GetContext();
    // No context, or one that is no TFT view, gives null, and the designer is then emptied just as
    // DoClearView does it.
    auto* view = context ? dynamic_cast<Krd_ns::ITFTView*>(context) : nullptr;
    designer->SetView(view);
    // Selecting comes after SetView because the controls walked here are those the designer holds
    // for the new view.
    for (Krd_ns::ITFTControl* control : designer->GetControls())
        if (IQuorEditObject* object = EditObjectOf(control); object && FController->IsObjectSelected(object))
            designer->SelectControl(control, true);
    // Closed in the reverse order of BeginUpdateView: the designer finishes before its parent may
    // paint again.
    designer->EndUpdate();
    if (QWidget* parent = designer->GetWidget()->parentWidget())
        parent->setUpdatesEnabled(true);
}

uint32_t TTFTViewVisualizer::DoGetItemCount()
{
    ITFTConfigCtrl* designer = Designer();
    return designer ? uint32_t(designer->GetControls().size()) : 0;
}

void TTFTViewVisualizer::OnSelectionChanged()
{
    ITFTConfigCtrl* designer = Designer();
    if (!designer || !FController)
        return;
    // Each control with an edit object lands in exactly one list. With five such controls, two of
    // them selected, the controller gets two in the first list and three in the second, and so the
    // whole state rather than a difference.
    TObjectsList selected(this, QString::fromLatin1(kSelectedListName));
    TObjectsList deselected(this, QString::fromLatin1(kDeselectedListName));
    for (Krd_ns::ITFTControl* control : designer->GetControls())
        if (IQuorEditObject* object = EditObjectOf(control))
            (designer->IsControlSelected(control) ? selected : deselected).Add(TListObject(object));
    // The focused object is sent on only when the controller reports success.
    if (FController->SetSelectionObjects(selected, deselected, true))
        SendFocusedObject();
}

void TTFTViewVisualizer::OnKeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    if (!FController)
        return;
    // The general key handling goes first; the element rules below see just the keys it left
    // unhandled.
    bool handled = HandleKeyDown(key, modifiers);
    TEditControllerTFTViewElems* elements = handled ? nullptr : ElementController();
    if (elements) {
        // Stays 0 for any key but the four arrows, which leads to the Ctrl+A test below.
        int arrow = 0;
        switch (key) {
        case Qt::Key_Left: arrow = TEditControllerTFTViewElems::kKeyLeft; break;
        case Qt::Key_Right: arrow = TEditControllerTFTViewElems::kKeyRight; break;
        case Qt::Key_Up: arrow = TEditControllerTFTViewElems::kKeyUp; break;
        case Qt::Key_Down: arrow = TEditControllerTFTViewElems::kKeyDown; break;
        default: break;
        }
        if (arrow) {
            // Ctrl is tested before Shift, so Ctrl+Shift+Left moves the selection and does not
            // resize it.
            if (modifiers & Qt::ControlModifier) {
                handled = elements->MoveSelectionByKey(arrow);
            } else if (modifiers & Qt::ShiftModifier) {
                handled = elements->ResizeSelectionByKey(arrow);
            } else {
                // A plain arrow counts as handled whether or not a neighbour was found, so the
                // designer does not act on it as well.
                elements->SelectNeighbourByKey(arrow);
                handled = true;
            }
            // Only a move or resize that took effect refreshes the view; stepping to a neighbour
            // does not.
            if (handled && (modifiers & (Qt::ControlModifier | Qt::ShiftModifier)))
                UpdateView(FController);
        } else if (key == Qt::Key_A && (modifiers & Qt::ControlModifier)) {
            FController->SelectAll();
            UpdateView(FController);
            handled = true;
        }
    }
    if (handled) {
        SendFocusedObject();
        // The key is passed by reference, and 0 tells the caller that it was consumed.
        key = 0;
    }
}

bool TTFTViewVisualizer::OnStartDragQuery()
{
    ITFTConfigCtrl* designer = Designer();
    if (!designer || !FController)
        return false;
    // A temporary parameter object that serves just this question. It is created for the same
    // action number that is asked about below, and is released before returning.
    TQuorEditCtrlDragObject* drag = FController->CreateActionParams(54, FDesignerObject.data(), false, true);
    if (!drag)
        return false;
    // Without a current control nothing is added, and the controller decides on an empty drag.
    if (IQuorEditObject* current = EditObjectOf(designer->GetCurrentControl()))
        drag->AddObject(current, nullptr);
    // The answer is stored first because the parameter object it depends on is released next.
    const bool allowed = FController->IsActionEnabled(54, drag);
    FController->ReleaseParamObject(drag);
    return allowed;
}

bool TTFTViewVisualizer::OnDragOver(TQuorEditCtrlDragObject* drag, int x, int y)
{
    TEditControllerTFTViewElems* elements = ElementController();
    if (!drag || !elements)
        return false;
    // The set-up runs once per drag, recognised by its address. OnDragDrop and OnEndDrag clear the
    // mark, so a later drag object at the same address is set up afresh.
    if (FDragSeen != drag) {
        FDragSeen = drag;
        drag->ClearTargets();
        drag->SetFlags(TQuorEditCtrlDragObject::dofTargetsOwned, elements->GetOptions()->test(5));
    }
    // The position travels in the hit fields, x as index and y as column. They must be set before
    // OnDragOverTFT, and the acceptance is read only after it.
    drag->SetHitIndex(x);
    drag->SetHitColumn(y);
    elements->OnDragOverTFT(drag);
    return drag->GetAccepted();
}

void TTFTViewVisualizer::OnDragDrop(TQuorEditCtrlDragObject* drag, int x, int y)
{
    TEditControllerTFTViewElems* elements = ElementController();
    // Cleared ahead of the early return, so the mark goes even when the drop itself is not carried
    // out.
    FDragSeen = nullptr;
    if (!drag || !elements)
        return;
    drag->SetHitIndex(x);
    drag->SetHitColumn(y);
    elements->OnDragDropTFT(drag);
    if (ITFTConfigCtrl* designer = Designer())
        designer->Repaint();
}

void TTFTViewVisualizer::OnEndDrag(QObject* target)
{
    FDragSeen = nullptr;
    if (FController)
        FController->EndDrag(target);
}
