/*
 * Shows the description of a bound logic reference and turns drops and frame assignments into a
 * pending source for the owner. A drop runs through DragDrop into AssignLogicID, which stores the
 * source, may raise OnIDChange and makes the field its frame's target again. The bound reference
 * changes only in SetLogicID.
 */
#include "TQuorLogicLink.h"

#include "ILogicID.h"
#include "KRClasses.h"

#include "QuorEditObject.h"

using Krd_ns::ILogicID;

TQuorLogicLink::TQuorLogicLink(QWidget* parent)
    : TQuorLinkEdit(parent), m_logicID(Krd_ns::EmptyLogicID()), m_pendingID(m_logicID)
{
    OnDragOver = [this](TQuorEditCtrlDragObject* source, const QPoint& pos, bool& accept) {
        DragOver(source, pos, accept);
    };
    OnDragDrop = [this](TQuorEditCtrlDragObject* source, const QPoint& pos) { DragDrop(source, pos); };
}

void TQuorLogicLink::SetLogicID(ILogicID* id)
{
    m_logicID = id ? id : Krd_ns::EmptyLogicID();
    UpdateDisplay();
}

void TQuorLogicLink::AssignLogicID(ILogicID* id, bool force)
{
    if (!id)
        id = Krd_ns::EmptyLogicID();
    if (force || m_logicID->GetValue() != id->GetValue()) {
        m_pendingID = id;
        // The pending ID is stored before this call so that the handler can read it, and the text
        // is refreshed afterwards so that it shows whatever the handler has bound.
        if (force && m_logicID != Krd_ns::EmptyLogicID() && OnIDChange)
            OnIDChange(this);
        UpdateDisplay();
    }
    TargetFrame();
}

void TQuorLogicLink::UpdateDisplay()
{
    const bool otherDevice = m_logicID->GetOwnerDevice() != m_logicID->GetDevice();
    ShowText(m_logicID->GetDescription(otherDevice, false));
}

void TQuorLogicLink::DragOver(TQuorEditCtrlDragObject* source, const QPoint&, bool& accept)
{
    auto* candidate = dynamic_cast<ILogicID*>(CarriedObject(source));
    accept = candidate && m_logicID->IsAccepted(candidate, false);
}

void TQuorLogicLink::DragDrop(TQuorEditCtrlDragObject* source, const QPoint&)
{
    if (auto* candidate = dynamic_cast<ILogicID*>(CarriedObject(source)))
        AssignLogicID(candidate, true);
}
