#include "TUPVisualizer.h"

#include "TQuorUnitPainter.h"

#include "TCtrlHWPartData.h"
#include "TQuorUnitDragCtrlObj.h"
#include "TEditControllerKRIOUnit.h"

#include "TQuorDragMimeData.h"
#include "TQuorEditControllerBase.h"
#include "ThreadTrace.h"

#include "BUnitItemIdent.h"
#include "IBlockObject.h"
#include "TQuorFI.h"

#include <vector>

namespace Krd_ns {

namespace {

Bo_ns::TUID ContextUID(TQuorEditControllerBase* controller, bool& found)
{
    Bo_ns::TUID uid;
    Bo_ns::IBlockObject* context = controller ? controller->GetContext() : nullptr;
    found = context && context->GetUID(uid);
    return uid;
}

// The list object a node stands for: its port ident with its type.
TBUnitItemIdent NodeIdent(const TPaintCmd& node)
{
    return TBUnitItemIdent(node.PortIdent.Unit, node.PortIdent.Item, quint16(node.TypeMask), nullptr,
                           node.PortIdent.Device);
}

// A part out of the parts browser: it goes onto a place, and a place stands for no list object.
bool CarriesPart(TQuorEditCtrlDragObject* drag)
{
    auto* unitDrag = dynamic_cast<TQuorUnitDragCtrlObj*>(drag);
    return unitDrag && unitDrag->Objects().Size() == 1 &&
           dynamic_cast<TCtrlHWPartData*>(unitDrag->Objects()[0].GetEditObject()) != nullptr;
}

} // namespace

TUPVisualizer::TUPVisualizer(TQuorEditControllerBase* controller, TQuorUnitPainter* painter)
    : TVisualizerBase(controller), m_painter(painter)
{
    BindPainter();
}

TUPVisualizer::~TUPVisualizer()
{
    UnregisterControllerCallbacks();
    // Gone without a release: no node of the painter keeps a binding of this visualizer.
    if (m_painter)
        m_painter->SetPartView(nullptr, nullptr, m_painter->GetFitToView(), m_painter->GetOrigin(),
                               m_painter->GetZoom(), 0);
    UnbindPainter();
}

void TUPVisualizer::BindPainter()
{
    if (!m_painter)
        return;
    m_painter->OnLinkedNodeInit = [this](TQuorUnitPainter* painter, TQuorUPDataNode* node) {
        return Handle_OnLinkedNodeInit(painter, node);
    };
    m_painter->OnLinkedNodeFree = [this](TQuorUnitPainter* painter, TQuorUPDataNode* node) {
        return Handle_OnLinkedNodeFree(painter, node);
    };
    m_painter->OnSelect = [this](TQuorUnitPainter* sender) { Handle_OnLinkedNodeSelect(sender); };
    m_painter->OnDragOver = [this](TQuorUnitPainter* painter, const QMimeData* source,
                                   Basecontrol::TDragState state, Basecontrol::TShiftState shift,
                                   bool& accept) {
        Handle_OnDragOver(painter, source, int(state), shift, accept);
    };
    m_painter->OnStartDrag = [this](TQuorUnitPainter* sender, TQuorEditCtrlDragObject*& object) {
        Handle_OnStartDrag(sender, object);
    };
    m_painter->OnEndDrag = [this](TQuorUnitPainter*, QObject* target) { Handle_OnEndDrag(target); };
    m_painter->OnDragDrop = [this](Basecontrol::TQuorBaseControl*, const QMimeData* source, int, int) {
        Handle_OnDragDrop(source);
    };
    m_painter->OnKeyDown = [this](Basecontrol::TQuorBaseControl*, int& key, Basecontrol::TShiftState shift) {
        HandleKeyDown(key, shift.Keys);
    };
    WatchFocus(m_painter);
}

void TUPVisualizer::UnbindPainter()
{
    if (!m_painter)
        return;
    m_painter->OnLinkedNodeInit = nullptr;
    m_painter->OnLinkedNodeFree = nullptr;
    m_painter->OnSelect = nullptr;
    m_painter->OnDragOver = nullptr;
    m_painter->OnStartDrag = nullptr;
    m_painter->OnEndDrag = nullptr;
    m_painter->OnDragDrop = nullptr;
    m_painter->OnKeyDown = nullptr;
}

QObject* TUPVisualizer::GetControl()
{
    return m_painter;
}

TEditControllerKRIOUnit* TUPVisualizer::GetIOUnitController()
{
    if (!m_ioUnitControllerLooked && FController) {
        m_ioUnitControllerLooked = true;
        m_ioUnitController = dynamic_cast<TEditControllerKRIOUnit*>(FController);
        if (m_ioUnitController)
            RegisterControllerCallbacks(m_ioUnitController);
    }
    return FController ? m_ioUnitController : nullptr;
}

void TUPVisualizer::RegisterControllerCallbacks(TEditControllerKRIOUnit* controller)
{
    m_previousMarksChanged = controller->OnMarksChanged;
    m_previousKindsChanged = controller->OnIdentKindsChanged;
    controller->OnMarksChanged = [this](TEditControllerKRIOUnit* sender) {
        if (m_painter && sender)
            m_painter->SetCompatibleIdents(sender->GetMarks());
        if (m_previousMarksChanged)
            m_previousMarksChanged(sender);
    };
    controller->OnIdentKindsChanged = [this](TEditControllerKRIOUnit* sender, TEditControllerKRIOUnit* ctrl) {
        if (m_painter && ctrl)
            m_painter->SetSelectableTypes(ctrl->GetIdentKinds());
        return m_previousKindsChanged ? m_previousKindsChanged(sender, ctrl) : true;
    };
    m_callbacksRegistered = true;
}

void TUPVisualizer::UnregisterControllerCallbacks()
{
    if (!m_callbacksRegistered)
        return;
    m_callbacksRegistered = false;
    // A controller that is being destroyed releases its visualizer from its base's destructor,
    // when its IO unit part with the two slots is gone already: then nothing of it is touched.
    if (m_ioUnitController && dynamic_cast<TEditControllerKRIOUnit*>(FController) == m_ioUnitController) {
        m_ioUnitController->OnMarksChanged = std::move(m_previousMarksChanged);
        m_ioUnitController->OnIdentKindsChanged = std::move(m_previousKindsChanged);
    }
    m_previousMarksChanged = nullptr;
    m_previousKindsChanged = nullptr;
}

quint32 TUPVisualizer::GetActivePainterModes() const
{
    return m_painter ? m_painter->GetActivePainterModes() : 0;
}

void TUPVisualizer::SetActivePainterModes(quint32 modes)
{
    if (m_painter)
        m_painter->SetActivePainterModes(modes);
}

bool TUPVisualizer::FitAndCenterView()
{
    return m_painter && m_painter->FitAndCenterView();
}

// ---- update cycle ----

TQuorUnitsEditViewInterf* TUPVisualizer::GetUnitsEditView()
{
    return m_painter;
}

void TUPVisualizer::SaveViewSetup()
{
    bool found = false;
    const Bo_ns::TUID uid = ContextUID(FController, found);
    if (!found || !m_painter)
        return;
    const QPoint origin = m_painter->GetOrigin();
    m_viewSetups[uid] = {m_painter->GetZoom(), origin.y(), origin.x(), m_painter->GetFitToView()};
}

void TUPVisualizer::DoClearView(TQuorEditControllerBase*)
{
    if (!m_painter)
        return;
    SaveViewSetup();
    m_painter->SetPartView(nullptr, nullptr, m_painter->GetFitToView(), m_painter->GetOrigin(),
                           m_painter->GetZoom(), 0);
}

void TUPVisualizer::DoUpdateView(TQuorEditControllerBase*)
{
    TEditControllerKRIOUnit* controller = GetIOUnitController();
    if (!m_painter || !controller)
        return;
    const QString name =
        QStringLiteral("%1(%2)").arg(QStringLiteral("TUPVisualizer::DoUpdateView"), controller->GetName());
    Quorinfo_ns::TQuorFI trace(reinterpret_cast<const char16_t*>(name.utf16()));
    const QPoint origin = m_painter->GetOrigin();
    TUPVViewSetupData setup{m_painter->GetZoom(), origin.y(), origin.x()};
    bool hasContext = false;
    const Bo_ns::TUID uid = ContextUID(controller, hasContext);
    bool remembered = false;
    if (hasContext)
        if (auto entry = m_viewSetups.find(uid); entry != m_viewSetups.end()) {
            setup = entry->second;
            remembered = !setup.Fitted;
        }
    // Only a view the user positioned himself comes back as he left it; restoring the zoom of a
    // fitted one would switch the fitting off for every unit shown after it.
    const bool fit = remembered ? false : m_painter->GetFitToView();
    m_painter->SetPartView(controller->GetElementContainer(), nullptr, fit,
                           QPoint(setup.OriginX, setup.OriginY), setup.Zoom,
                           quint32(controller->GetPaintMode()));
    m_painter->update();
}

bool TUPVisualizer::HasViewSetup()
{
    bool found = false;
    const Bo_ns::TUID uid = ContextUID(FController, found);
    return found && m_viewSetups.count(uid) != 0;
}

void TUPVisualizer::ReleaseController()
{
    // The painter empties its view while the controller is still known, so that the bindings of
    // its nodes are freed.
    if (m_painter) {
        m_painter->SetPartView(nullptr, nullptr, true, QPoint(0, 0), 1.0f, 0);
        UnbindPainter();
    }
    UnregisterControllerCallbacks();
    TVisualizerBase::ReleaseController();
    m_painter = nullptr;
    m_ioUnitController = nullptr;
}

// ---- nodes ----

bool TUPVisualizer::Handle_OnLinkedNodeInit(TQuorUnitPainter*, TQuorUPDataNode* node)
{
    TEditControllerKRIOUnit* controller = GetIOUnitController();
    if (!controller || !node || node->Data)
        return false;
    const TBUnitItemIdent ident = NodeIdent(*node);
    int32_t index = -1;
    Bo_ns::IQuorEditObject* object = controller->FindListObject(&ident, index, nullptr);
    if (!object)
        return false;
    node->Data = new TNodeBinding{node->Index, index, object};
    // By flat index: the selection may hold its own copies of rebuilt list objects.
    TQuorECIndexSet selected;
    controller->GetSelectionIndices(selected);
    if (index >= 0 && selected.count(uint32_t(index)))
        node->Flags |= TQuorUPDataNode::nfSelected;
    else
        node->Flags &= ~quint32(TQuorUPDataNode::nfSelected);
    return true;
}

bool TUPVisualizer::Handle_OnLinkedNodeFree(TQuorUnitPainter*, TQuorUPDataNode* node)
{
    if (!GetIOUnitController() || !node)
        return false;
    if (node->Data) {
        delete static_cast<TNodeBinding*>(node->Data);
        node->Data = nullptr;
        return true;
    }
    ControlsTrace::Print(0x402,
                         u"TUPVisualizer::Handle_OnLinkedNodeFree - Got data node without data, linked to "
                         u"UPPaintCmd(%s/0x%08x) Ident(%s)",
                         TPaintCmd::KindName(qint64(node->Type)), node->Type, NodeIdent(*node).GetName());
    return false;
}

void TUPVisualizer::Handle_OnLinkedNodeSelect(TQuorUnitPainter* sender)
{
    if (!sender || sender != m_painter)
        return;
    Quorinfo_ns::TQuorFI trace(u"TUPVisualizer::Handle_OnLinkedNodeSelect");
    std::vector<TQuorUPDataNode*> nodes;
    m_painter->GetSelectedNodes(&nodes);
    if (FController) {
        if (!nodes.empty()) {
            TQuorECIndexSet selected, old;
            for (TQuorUPDataNode* node : nodes)
                if (auto* binding = static_cast<TNodeBinding*>(node->Data);
                    binding && binding->ListIndex >= 0)
                    selected.insert(uint32_t(binding->ListIndex));
            FController->GetSelectionIndices(old);
            FController->SetSelectionIndices(selected, old, true);
        } else {
            FController->ClearSelection(true);
        }
    }
    NotifyFocusedObject(sender);
}

// ---- drag and drop ----

void TUPVisualizer::Handle_OnStartDrag(TQuorUnitPainter* sender, TQuorEditCtrlDragObject*& object)
{
    TEditControllerKRIOUnit* controller = GetIOUnitController();
    if (!controller)
        return;
    Quorinfo_ns::TQuorFI trace(u"TUPVisualizer::Handle_OnStartDrag");
    // The element under the mouse, taken before the selection reaches the controller: the unit
    // edit controller's answer to a selection without list objects moves the painter's selection.
    const TPaintCmd selected = sender ? sender->GetSelectedCmd() : *TPaintCmd::NullCmd();
    Handle_OnLinkedNodeSelect(sender);
    TQuorEditCtrlDragObject* made = nullptr;
    controller->OnDragStart(made);
    // The painter's drags are unit drags; anything else is not handed on.
    auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(made);
    object = drag;
    if (!drag || !sender || drag->Objects().Size() != 0)
        return;
    // An element that stands for no list object of the controller (a port, a key of a module
    // embedded in a console) gave the drag nothing through the selection: the element under the
    // mouse is what it carries.
    if (selected.PortIdent.GetUnitItem() != 0) {
        TBUnitItemIdent source = NodeIdent(selected);
        drag->AddObject(&source, true, nullptr);
    }
}

void TUPVisualizer::Handle_OnDragOver(TQuorUnitPainter* painter, const QMimeData* source, int state,
                                      const Basecontrol::TShiftState& shift, bool& accept)
{
    TQuorEditCtrlDragObject* drag = source ? TQuorDragMimeData::DragObject(source) : nullptr;
    TEditControllerKRIOUnit* controller = GetIOUnitController();
    if (!drag || !controller || !painter)
        return;
    const bool destinationChanged = painter->GetDragDestCmdChanged();
    if (state == dsDragEnter || destinationChanged) {
        drag->MouseMoved(shift.Keys);
        drag->SetDragState(state);
        if (destinationChanged) {
            drag->ClearTargets();
            TQuorUPDataNode* node = painter->GetDragOverHitNode();
            const TUnitItemIdent place = painter->GetDestDraggedID();
            if (node) {
                TBUnitItemIdent target = NodeIdent(*node);
                controller->SetDragTarget(drag, &target);
            } else if (place.Unit != 0 && place.Item != 0 && CarriesPart(drag)) {
                // A place of a unit stands for no list object, yet a part dropped on it is
                // mounted there: the place itself is the destination.
                TBUnitItemIdent target(place.Unit, place.Item, quint16(painter->GetDestDraggedType()), nullptr,
                                       place.Device);
                drag->AddTarget(&target, true, -1, nullptr);
            }
            // The destination lies in the view the painter shows now.
            if (node || drag->Targets().Size() != 0)
                if (auto* unitDrag = dynamic_cast<TQuorUnitDragCtrlObj*>(drag))
                    unitDrag->FItemIndex = qint32(painter->GetViewTypeID());
            drag->SetSender(painter);
        }
        controller->DoDragOver(drag);
    }
    accept = drag->GetAccepted();
}

bool TUPVisualizer::Handle_OnEndDrag(QObject* target)
{
    TEditControllerKRIOUnit* controller = GetIOUnitController();
    if (!controller)
        return false;
    controller->EndDrag(target);
    return true;
}

void TUPVisualizer::Handle_OnDragDrop(const QMimeData* source)
{
    TEditControllerKRIOUnit* controller = GetIOUnitController();
    TQuorEditCtrlDragObject* drag = source ? TQuorDragMimeData::DragObject(source) : nullptr;
    if (!controller || !drag)
        return;
    drag->SetSender(m_painter);
    TECGUILockScope lock(controller);
    controller->DoDragDrop(drag, drag->GetHitIndex(), 0);
}

} // namespace Krd_ns
