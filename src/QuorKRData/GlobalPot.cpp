/*
 * Gives a project-wide control value its pot address, computed from its number inside the global
 * data's pot range, and streams its label and source. The address follows number changes and reads
 * through UpdateOffset, and is given up before deletion.
 */
#include "GlobalPot.h"

#include "GlobalData.h"
#include "IKRProject.h"

#include "BlockFilter.h"

namespace Krd_ns {

using namespace Bo_ns;

TGlobalPot::TGlobalPot(IBlockObject* parent) : TGlobalPotBase(parent)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    IGlobalData* global = nullptr;
    // The walk stops at the first ancestor that is global data; the project's is only the
    // fallback.
    for (IBlockObject* p = parent; p && !global; p = p->GetParent())
        global = dynamic_cast<IGlobalData*>(p);
    if (!global && GetProject())
        global = GetProject()->GetGlobalData();
    TPotProviderID* range = global ? global->GetGlobalPotProvider() : nullptr;
    m_provider = std::make_unique<TPotProviderID>(this, PotType, range ? range->GetBasePtr() : nullptr,
                                                  TPotProviderID::NoOffset);
}

TGlobalPot::~TGlobalPot() = default;

qint16 TGlobalPot::DoIOObject(TBlockFilter* filter)
{
    const quint32 mode = filter->GetMode();
    // On writing, the source is assigned anew first, so that the property streamed below is up to
    // date; flag 0x400 turns this off.
    if (mode == bfmWrite && !(filter->GetFlags() & 0x400))
        RefreshSourcePot();
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    // Kept for older readers: always 0, ignored when read.
    quint32 dummy = 0;
    values->DoIOUInt32(u"Dummy", dummy);
    EndIOBlock(values);
    // The source is streamed as a property after the values block is closed, so readers and
    // writers must keep this order.
    if (IQuorProperty* source = FindProperty(QStringLiteral("SourcePot"), false))
        filter->DoIOProperty(source);
    if (mode == bfmRead) {
        // Only now have both the label block and the source been read, so the reference can
        // resolve.
        RefreshSourcePot();
        UpdateOffset();
    }
    return state;
}

void TGlobalPot::RefreshSourcePot()
{
    SetPropUInt32(QStringLiteral("SourcePot"), m_sourcePot);
}

void TGlobalPot::BeforeDelete()
{
    // Gives the address up: the references to it are cleared.
    m_provider->SetOffset(TPotProviderID::NoOffset);
    TGlobalPotBase::BeforeDelete();
}

void TGlobalPot::OnIDChanged(quint32 oldID, quint32 newID)
{
    TGlobalPotBase::OnIDChanged(oldID, newID);
    UpdateOffset();
}

void TGlobalPot::UpdateOffset()
{
    const quint32 id = GetID();
    // Number 1 is offset 0 and number 8 is offset 7; 0 and values from 0xFFFF up have no address.
    m_provider->SetOffset(id == 0 || id >= 0xFFFF ? TPotProviderID::NoOffset : quint16(id - 1));
}

} // namespace Krd_ns
