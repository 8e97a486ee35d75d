/*
 * Answers questions about the IO units of one device: which units meet a set of criteria, and
 * which signals and ports they have. The constructor fetches the device, and the queries start
 * from that pointer and return 0 without it. Units are chosen here by asking the hardware database
 * about each unit's part, while the port and signal lists are left to the units themselves and
 * only their counts are added up. Results go into the caller's list.
 */
#include "IOConfig.h"

#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "UnitItemIdent.h"

#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWSignal.h"
#include "IUnitPortManager.h"

#include "BlockFilter.h"
#include "IQuorPropertyManager.h"
#include "ListObject.h"
#include "QuorDataTrace.h"
#include "WideFormat.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TIOConfig::ClassID{0xA871E7E5, 0x1F30, 0x45D4, 0x89, 0xD4, 0xB6,
                                      0x51,       0x13,   0x02,   0x3D, 0x8F};

namespace {

// A null element, or one without a property manager, reads as 0, so callers may pass the result of
// a cast unchecked.
quint32 Value(Hwinfo_ns::IHWInfo* element, const char* name)
{
    IQuorPropertyManager* values = element ? element->GetPropertyManager() : nullptr;
    return values ? values->GetPropUInt32(QString::fromLatin1(name)) : 0;
}

// The IO type of a signal is that of its channels: it carries AES67 audio when one of them does.
bool CarriesAES67(Hwinfo_ns::IHWInfoDB* db, Hwinfo_ns::IHWInfo* signal)
{
    // The signal itself is not asked: its channels are listed and the first one with the AES67
    // type in the low byte of "IOType" decides.
    TObjectsList channels;
    db->ListChannels(dynamic_cast<Hwinfo_ns::IHWSignal*>(signal), &channels, nullptr);
    for (const TListObject& entry : channels)
        if ((Value(entry.GetObject<Hwinfo_ns::IHWInfo>(), "IOType") & 0xFF) == TIOConfig::IOTypeAES67)
            return true;
    return false;
}

} // namespace

TIOConfig::TIOConfig(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    m_device = GetDevice();
}

qint16 TIOConfig::DoIOObject(TBlockFilter* filter)
{
    // Nothing of its own is read or written; the state the filter already has is passed on.
    return filter->GetIOState();
}

QString TIOConfig::GetFullLabel(bool)
{
    return QStringLiteral("I/O Overview");
}

// The direction bits only narrow the signal and logic tests: ccInputs without ccSignals or
// ccLogics matches no unit. The tests run in turn until one succeeds, so a unit counts once. With
// ccSignals and ccOutputs, a unit whose signals have IOFlag 0 and 1 fails on the first, matches on
// the second and adds 1.
int TIOConfig::CollectUnits(quint32 criteria, TObjectsList* units, bool countOnly)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!m_device || !db)
        return 0;
    TObjectsList showAlways;
    db->ListKeyTerms(QStringLiteral("IO_UNITS_SHOWALWAYS"), &showAlways, nullptr);
    const bool inputs = criteria & ccInputs;
    const bool outputs = criteria & ccOutputs;
    int count = 0;
    for (IIOUnit* unit : m_device->GetIOUnits()) {
        if (!unit || unit->IsMetaUnit())
            continue;
        // Without a part the signal and logic tests are skipped, but the unit can still match by
        // its part type under ccShowAlways.
        Hwinfo_ns::IHWPartInfo* part = db->GetPartInfo(unit->GetPartType());
        auto* ports = dynamic_cast<Hwinfo_ns::IUnitPortManager*>(unit);
        const quint32 mode = ports ? ports->GetModeBits() : 0;
        bool matches = false;
        if ((criteria & ccSignals) && part) {
            TObjectsList signalList;
            // Both directions are listed whatever the criteria, because an AES67 match does not
            // depend on direction.
            db->ListSignals(part, mode, &signalList, ccInputs | ccOutputs);
            for (const TListObject& entry : signalList) {
                Hwinfo_ns::IHWInfo* signal = entry.GetObject<Hwinfo_ns::IHWInfo>();
                // Only the low byte counts: 0x0101 gives 1, an output.
                const quint32 flag = Value(signal, "IOFlag") & 0xFF;
                if ((inputs && flag == 0) || (outputs && flag == 1) ||
                    ((criteria & ccAES67) && CarriesAES67(db, signal))) {
                    matches = true;
                    break;
                }
            }
        }
        if (!matches && (criteria & ccLogics) && part) {
            TObjectsList logics;
            db->ListLogics(part, mode, &logics);
            for (const TListObject& entry : logics) {
                const quint32 direction = Value(entry.GetObject<Hwinfo_ns::IHWInfo>(), "Direction");
                if ((inputs && direction == 0) || (outputs && direction == 1)) {
                    matches = true;
                    break;
                }
            }
        }
        if (!matches && (criteria & ccShowAlways))
            matches = showAlways.FindByValue(qint32(unit->GetPartType())) != nullptr;
        if (!matches)
            continue;
        // Counted before the list is looked at, so the result also holds with countOnly or a null
        // list.
        ++count;
        if (!countOnly && units && unit->AsKRO())
            units->Add(TListObject(unit, qint32(unit->AsKRO()->AsBO()->GetID()), unit->GetUnitName()));
    }
    return count;
}

int TIOConfig::ListSignalPorts(const TUnitItemIdent& ident, quint32 filter, TObjectsList* list,
                               bool countOnly)
{
    if (!m_device)
        return 0;
    // Unit 0 stands for all units of the device; a number the device does not know gives 0.
    if (ident.Unit != 0) {
        IIOUnit* unit = m_device->GetUnit(ident.Unit);
        return unit ? unit->ListSignalPorts(filter, list, countOnly) : 0;
    }
    int count = 0;
    for (IIOUnit* unit : m_device->GetIOUnits())
        if (unit)
            count += unit->ListSignalPorts(filter, list, countOnly);
    return count;
}

int TIOConfig::ListPortSignals(const TUnitItemIdent& ident, quint32 filter, TObjectsList* list)
{
    // Asked first so that the text is not formatted when nobody traces.
    if (internal::TraceWanted(TraceDebug))
        internal::Trace(TraceDebug, platform::WideFormat::sprintf(
                                        u"IOCOnfig::ListPortSignals of Ident=%d.%d, Filter=%08X",
                                        int(ident.Unit), int(ident.Item), filter));
    if (!m_device)
        return 0;
    if (ident.Unit != 0) {
        IIOUnit* unit = m_device->GetUnit(ident.Unit);
        return unit ? unit->ListPortSignals(ident, filter, list) : 0;
    }
    int count = 0;
    // Each unit gets the ident unchanged, so here it sees Unit 0 together with the caller's Item.
    for (IIOUnit* unit : m_device->GetIOUnits())
        if (unit)
            count += unit->ListPortSignals(ident, filter, list);
    return count;
}

} // namespace Krd_ns
