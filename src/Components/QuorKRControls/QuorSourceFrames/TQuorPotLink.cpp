#include "TQuorPotLink.h"

#include "TQuorEditCtrlDragObject.h"

#include "IPotID.h"
#include "KRClasses.h"
#include "PotID.h"

using Krd_ns::IPotID;
using Krd_ns::TPotID;

TQuorPotLink::TQuorPotLink(QWidget* parent)
    : TQuorLinkEdit(parent), m_potID(Krd_ns::EmptyPotID()), m_pendingID(m_potID)
{
    OnDragOver = [this](TQuorEditCtrlDragObject* source, const QPoint& pos, bool& accept) {
        DragOver(source, pos, accept);
    };
    OnDragDrop = [this](TQuorEditCtrlDragObject* source, const QPoint& pos) { DragDrop(source, pos); };
}

void TQuorPotLink::SetPotID(IPotID* id)
{
    m_potID = id ? id : Krd_ns::EmptyPotID();
    UpdateDisplay();
}

void TQuorPotLink::AssignPotID(IPotID* id, bool force)
{
    if (!id)
        id = Krd_ns::EmptyPotID();
    if (!force && m_potID->GetValue() == id->GetValue())
        return;
    m_pendingID = id;
    if (force && OnIDChange)
        OnIDChange(this);
    UpdateDisplay();
}

void TQuorPotLink::SetShowStereo(bool on)
{
    m_showStereo = on;
    UpdateDisplay();
}

void TQuorPotLink::SetShowDevice(bool on)
{
    m_showDevice = on;
    UpdateDisplay();
}

void TQuorPotLink::UpdateDisplay()
{
    // A pot reference finds its provider anew on every question: there is nothing to refresh.
    ShowText(m_potID->GetDescription(m_showStereo ? 1 : 0, m_showDevice));
}

void TQuorPotLink::DragOver(TQuorEditCtrlDragObject* source, const QPoint&, bool& accept)
{
    auto* candidate = dynamic_cast<IPotID*>(CarriedObject(source));
    accept = candidate && candidate->AsPotID() && m_potID->IsAccepted(*candidate->AsPotID());
}

void TQuorPotLink::DragDrop(TQuorEditCtrlDragObject* source, const QPoint&)
{
    auto* candidate = dynamic_cast<IPotID*>(CarriedObject(source));
    TPotID* carried = candidate ? candidate->AsPotID() : nullptr;
    if (!carried)
        return;
    // The carried objects may be the drag's own copies, freed when it is emptied: copy first.
    TPotID copy(*carried);
    source->ClearObjects();
    source->ClearTargets();
    AssignPotID(&copy, true);
    // The copy goes now: no pointer to it may stay behind.
    if (m_pendingID == &copy)
        m_pendingID = Krd_ns::EmptyPotID();
}
