#include "SourceFramesStandin.h"

void TSourceFrameTarget::AssignTarget(int deviceNumber, QObject* linkControl, int flags,
                                      Bo_ns::IQuorEditObject* target)
{
    if (deviceNumber != 0)
        m_deviceNumber = deviceNumber;
    m_linkControl = linkControl;
    m_flags = flags;
    m_editTarget = target;
}

// ---- audio link field ---------------------------------------------------------------------------

void TQuorAudioLink::EnterAudioID(const Krd_ns::TAudioID& id)
{
    m_id = id;
    if (m_onIDChange)
        m_onIDChange(this);
}

// ---- pot link field ---------------------------------------------------------------------------
#include "TQuorEditCtrlDragObject.h"

#include "PotID.h"

namespace {

// The one pot reference a drag carries; none for anything else.
Krd_ns::TPotID* CarriedPotID(TQuorEditCtrlDragObject* source)
{
    if (!source || source->Objects().Size() != 1)
        return nullptr;
    Bo_ns::IQuorEditObject* object = source->Objects()[0].GetEditObject();
    return object ? dynamic_cast<Krd_ns::TPotID*>(object) : nullptr;
}

} // namespace

TQuorPotLink::TQuorPotLink(QObject* parent) : QObject(parent)
{
    OnDragOver = [this](TQuorEditCtrlDragObject* source, const QPoint& pos, bool& accept) {
        DragOver(source, pos, accept);
    };
    OnDragDrop = [this](TQuorEditCtrlDragObject* source, const QPoint& pos) { DragDrop(source, pos); };
}

TQuorPotLink::~TQuorPotLink() = default;

void TQuorPotLink::SetTarget(Krd_ns::TPotID* target)
{
    m_target = target;
    m_pot = target ? std::make_unique<Krd_ns::TPotID>(*target) : nullptr;
}

void TQuorPotLink::SetPotID(const Krd_ns::TPotID& pot)
{
    m_pot = std::make_unique<Krd_ns::TPotID>(pot);
    if (m_target)
        m_target->Assign(m_pot.get());
}

QString TQuorPotLink::GetText() const
{
    if (!m_pot || !m_pot->IsAssigned())
        return QStringLiteral("(not assigned)");
    return m_pot->GetDescription(0, false);
}

void TQuorPotLink::DragOver(TQuorEditCtrlDragObject* source, const QPoint&, bool& accept)
{
    Krd_ns::TPotID* carried = CarriedPotID(source);
    accept = carried && m_target && m_target->IsAccepted(*carried);
}

void TQuorPotLink::DragDrop(TQuorEditCtrlDragObject* source, const QPoint&)
{
    Krd_ns::TPotID* carried = CarriedPotID(source);
    if (!carried)
        return;
    // The carried objects may be the drag's own copies: copy before they go.
    const Krd_ns::TPotID copy(*carried);
    source->ClearObjects();
    source->ClearTargets();
    SetPotID(copy);
}
