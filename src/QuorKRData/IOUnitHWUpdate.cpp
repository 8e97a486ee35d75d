// TIOUnit: the unit's answer to a new hardware-database data set, the work
// after loading, the device-link mode switch, the level constants and the
// actions of its XML definition.
#include "IOUnit.h"
#include "IBaseDevice.h"

#include "DeviceLink.h"
#include <vector>
#include "IDeviceLinks.h"
#include "ExtraData.h"
#include "IKRProject.h"

#include "HWInfoDefs.h"
#include "HWInfoRoot.h"
#include "HWPartInfo.h"
#include "IHWFctBlock.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWLogic.h"
#include "KRObjectVec.h"

#include "IQuorProperty.h"
#include "QuorPropertyInfoTypesEx.h"
#include "IQuorPropertyManager.h"
#include "IUIDAuto.h"

#include "ListObject.h"
#include "OPMHub.h"
#include "QuorResultInfo.h"
#include "tstor.h"
#include <algorithm>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// Key of m_savedExchangeData shared by SaveUserLogicLabels, which fills the section, and
// GetSavedLogicLabels, which looks it up.
const QString LogicSection = QStringLiteral("IOLOGICS");

// The part of the type in the data set with the ID; null when the set or the part is missing.
Hwinfo_ns::THWPartInfo* PartInDataSet(quint32 partType, quint32 dataSet)
{
    // Type 0 stands for no part and gives null even when the data set exists.
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    auto* root = db ? dynamic_cast<Hwinfo_ns::THWInfoRoot*>(db->GetDataSet(dataSet)) : nullptr;
    return root && partType ? dynamic_cast<Hwinfo_ns::THWPartInfo*>(root->Parts().GetByID(partType))
                            : nullptr;
}

// The busy flag for the whole of an update, restored on every way out.
class TBusyScope
{
public:
    explicit TBusyScope(bool& busy) : m_busy(busy), m_was(busy) { m_busy = true; }
    ~TBusyScope() { m_busy = m_was; }
    TBusyScope(const TBusyScope&) = delete;
    TBusyScope& operator=(const TBusyScope&) = delete;

private:
    bool& m_busy;
    // The flag's former value is put back rather than false, so an update running inside another
    // busy step leaves the outer one marked busy.
    const bool m_was;
};

} // namespace

// Compares the label on each logic port with the label the old data set gives that element and
// keeps those that differ. UpdateHWData calls it ahead of InitLogic, while the ports still stand
// as they were before the update.
void TIOUnit::SaveUserLogicLabels(quint32 oldDataSet, quint32)
{
    if (IsMetaUnit())
        return;
    // Cleared before the lookups below can fail, so labels from an earlier update never pass for
    // those of this one.
    m_savedExchangeData.clear();
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::THWPartInfo* oldPart = PartInDataSet(m_typeID, oldDataSet);
    if (!db || !oldPart || !GetPartInfo())
        return;
    // The subscript creates the section at once; it is erased again below when no label differs.
    std::vector<TSavedLogicLabel>& section = m_savedExchangeData[LogicSection];
    TObjectsList logics;
    db->ListLogics(oldPart, GetModeBits(), &logics);
    // Inputs and outputs are counted apart, in the order of the database list, because each
    // direction numbers its ports from zero.
    quint32 inputs = 0;
    quint32 outputs = 0;
    for (const TListObject& entry : logics) {
        Hwinfo_ns::IHWLogic* logic = db->FindLogic(oldPart, quint32(entry.GetValue()), quint32(-1));
        Hwinfo_ns::IHWInfo* info = logic ? logic->GetHWInfo() : nullptr;
        if (!info)
            continue;
        IQuorPropertyManager* element = info->GetPropertyManager();
        const bool output = element->GetPropUInt32(QStringLiteral("Direction")) != 0;
        // Outputs carry 0x8000 in their ID. Elements listed as input, output, input get the IDs 0,
        // 0x8000 and 1. The counter advances even when no port with that ID exists, which keeps
        // the later ports in step.
        const quint32 id = output ? (outputs++ | 0x8000u) : inputs++;
        auto* port = dynamic_cast<TKRObject*>((output ? m_gpos : m_gpis)->GetKRObjectByID(id));
        if (!port)
            continue;
        // Only a text that differs from the old default counts as the user's own; an unchanged
        // default is left out, so it does not hold back a new default.
        const QString label = port->GetLabelValue()->GetText();
        if (label != element->GetPropertyText(QStringLiteral("Label"), nullptr, QString()))
            section.push_back({id, element->GetPropUInt32(QStringLiteral("Type")),
                               element->GetPropUInt32(QStringLiteral("Assoc")), label});
    }
    // Erasing the empty section makes GetSavedLogicLabels answer null instead of an empty list.
    // Otherwise the labels are sorted by port ID, which puts the inputs before the outputs because
    // of the 0x8000 bit.
    if (section.empty())
        m_savedExchangeData.erase(LogicSection);
    else
        std::stable_sort(
            section.begin(), section.end(),
            [](const TSavedLogicLabel& a, const TSavedLogicLabel& b) { return a.PortID < b.PortID; });
}

const std::vector<TIOUnit::TSavedLogicLabel>* TIOUnit::GetSavedLogicLabels() const
{
    // The pointer leads into the map and holds only until the next SaveUserLogicLabels, which
    // clears it.
    const auto found = m_savedExchangeData.find(LogicSection);
    return found != m_savedExchangeData.end() ? &found->second : nullptr;
}

// Adapts the unit to the new data set while its type stays the same: first the mode, then
// properties and labels, then the parts built from them, and the notes last. A false result means
// that the unit itself was not touched.
bool TIOUnit::UpdateHWData(quint32 oldDataSet, quint32 newDataSet)
{
    const TBusyScope busy(m_busy);
    // Taken before the mode is corrected, so the Init steps can compare. Its type equals the
    // current one, so KeepPropertiesOnExchange skips the settings meant for a real exchange of
    // types.
    const TOldType previous{m_typeID, m_modeBits, 0xFFFFFFFF};
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    if (m_childId != 0 || !part)
        return false;
    // Blocks that the part no longer has are dropped from the mode. With part blocks 0x3, a mode
    // of 0x6 becomes 0x2, while 0x4 has nothing left and falls back to the default.
    if (const quint32 valid = m_modeBits & part->GetFctBlockBits())
        m_modeBits = valid;
    else
        m_modeBits = part->GetDefaultFctBlockBits();
    SetDefaultLabel();
    if (GetXMLClassDef())
        TKeyCarrier::CanUpdateHWData(oldDataSet, newDataSet);
    KeepPropertiesOnExchange(previous);
    Quorinfo_ns::OPMStepDetail(GetLabelValue()->GetText(), 1);
    // Has to come before InitLogic, since it reads the labels from the present ports.
    SaveUserLogicLabels(oldDataSet, newDataSet);
    UpdateFaderEncoders(part, false);
    // Twice: a child built in the first round can bring interfaces the second one connects.
    for (int round = 0; round < 2; ++round) {
        InitInterfaces();
        InitSubUnits(part);
        InitComponents(part);
        InitRelatedParts(part, previous);
    }
    // The audio part is built anew only when the signals differ from the signature noted earlier,
    // for instance by OnAfterIO.
    if (AudioSignalSignature() != m_signalSignature)
        InitAudio(part, previous);
    InitLogic(part, previous);
    RenewAutoConnects();
    // A mode below 2 selects no block above bit 0. When the part has no such signal for it, the
    // default mode takes over.
    if (m_typeID == MadiSubModuleType && m_modeBits < 2)
        if (Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB(); db && !db->FindSignal(part, 1, 0))
            m_modeBits = part->GetDefaultFctBlockBits();
    // Sets the levels whatever the keep list said in KeepPropertiesOnExchange, so for this type
    // the part's constants win.
    if (m_typeID == AnalogGpioModuleType)
        ApplyLevelConstants();
    UpdateHWDataTree(oldDataSet, newDataSet);
    // Comes last because the notes are chosen by m_modeBits, which the steps above may still
    // change.
    ReportPartNotes(newDataSet, oldDataSet, 1);
    return true;
}

// Copies the database's change notes for the active function blocks into the project's result
// list. UpdateHWData passes two data sets with kind 1, SetType passes kind 2 for a unit that had
// no type before.
void TIOUnit::ReportPartNotes(quint32 first, quint32 second, quint32 kind)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = GetPartInfo();
    IKRProject* project = GetProject();
    IExtraData* extra = project ? project->GetExtraData() : nullptr;
    IQuorResultInfos* results = extra ? extra->GetResultInfos() : nullptr;
    if (IsMetaUnit() || !db || !part || !results)
        return;
    // Each set mode bit is the number of a function block: mode 0x5 asks blocks 0 and 2.
    for (quint32 bit = 0; bit < 32; ++bit) {
        if (!(m_modeBits & (1u << bit)))
            continue;
        Hwinfo_ns::IHWFctBlock* block = db->GetFctBlock(part, bit);
        Hwinfo_ns::IHWDBMessageProvider* notes = block ? block->GetMessageProvider() : nullptr;
        if (!notes)
            continue;
        TObjectsList list;
        notes->ListChangeMessages(first, second, kind, &list);
        for (const TListObject& note : list) {
            auto* record = dynamic_cast<IQuorResultInfo*>(results->GetObjectVector()->InsertNew(BO_END_POS));
            if (!record)
                continue;
            // Ties the record to this unit, so the entry can be traced back to it.
            record->GetUIDAuto()->SetObject(static_cast<TKRObject*>(this));
            record->SetDataOpType(1);
            record->SetMessage(quint8(note.GetData()), note.Caption());
        }
    }
}

void TIOUnit::OnAfterIO(TBlockFilter* filter)
{
    TKeyCarrier::OnAfterIO(filter);
    if (GetXMLClassDef())
        ReloadXMLClass();
    // Listed after the XML class is reloaded, and used for both calls below so that mapping and
    // states cover the same ports.
    const std::vector<quint32> ports = ListInterfaceNumbers();
    BuildInterfaceMapping(ports);
    RegisterInterfaceStates(ports);
    if (IBaseDevice* device = GetDevice()) {
        if (IConsoleNets* consoles = device->GetConsoleNets())
            consoles->CreateDeviceConsoles(this);
        device->InvalidateHWFitting();
    }
    // Notes the signals as loaded; UpdateHWData compares against this value to decide whether
    // audio must be rebuilt.
    m_signalSignature = AudioSignalSignature();
}

// Carries this unit's mode over to the far end of its device link. ApplyTypeChange calls it once
// the new mode is in place.
void TIOUnit::SyncDeviceLinkMode(const TOldType&)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    TObjectsList types;
    // Only part types named in this database list take part; without the list nothing is
    // synchronised.
    if (!db || !db->ListNamedIDs(QStringLiteral("DEVICELINK_PARTTYPES_MODESWITCH"), &types, nullptr) ||
        !types.FindByValue(qint32(m_typeID)))
        return;
    IBaseDevice* device = GetDevice();
    IDeviceLinks* links = device ? device->GetDeviceLinks() : nullptr;
    IDeviceLink* asSource = nullptr;
    IDeviceLink* asTarget = nullptr;
    if (links)
        links->GetUnitLinks(this, asSource, asTarget);
    // When the unit is an end of two links, the one it is the source of is used.
    IDeviceLink* link = asSource ? asSource : asTarget;
    IKRObject* linkObject = link ? link->AsKRO() : nullptr;
    if (!linkObject)
        return;
    switch (linkObject->AsPropertyManager()->GetPropUInt32(QStringLiteral("LinkType"))) {
    case 3:
        // The full mask replaces the other unit's whole mode. That SetMode leads back here from
        // the other side; once both hold the same bits, SetMode finds no change and the exchange
        // stops.
        if (TIOUnit* other = AsIOUnit(links->GetOtherUnit(link, this)); other && other != this)
            other->SetMode(m_modeBits, 0xFFFFFFFF);
        return;
    case 2: {
        // The ends are numbered 0 and 1, so 1 - own is the opposite one. Any other answer means
        // the unit's end is unknown, and nothing is switched.
        const int own = links->GetEndOfUnit(link, this);
        if (own != 0 && own != 1)
            return;
        const int state = links->GetSwitchState(link, own);
        // Written only on a difference, so a link already in step is left alone.
        if (links->GetSwitchState(link, 1 - own) != state)
            links->SetSwitchState(link, 1 - own, state);
        return;
    }
    default:
        return;
    }
}

void TIOUnit::ApplyLevelConstants()
{
    qint32 value = 0;
    // A constant the part does not define leaves the property as it is. The value is cut to a
    // signed byte, so 244 is stored as -12.
    if (PartConstant(QStringLiteral("RESOURCE.MaxLevelIn"), value))
        SetPropInt32(QStringLiteral("MaxLevelIn"), qint8(value));
    if (PartConstant(QStringLiteral("RESOURCE.MaxLevelOut"), value))
        SetPropInt32(QStringLiteral("MaxLevelOut"), qint8(value));
}

// Returns true when the text names the mode switch, even if nothing changes, and false to leave
// the text to others.
bool TIOUnit::ExecuteXMLHandler(IQuorProperty* property, int event, const QString& text, const TQuorPropertyData&,
                                const TQuorPropertyData& newValue)
{
    static const QString modeBitsChange = QStringLiteral("MODEBITSCHANGE");
    if (!property || !text.contains(modeBitsChange, Qt::CaseInsensitive))
        return false;
    // Nothing switches while the property is made; the word is no expression for the parser.
    if (event != xheBeforeChange && event != xheAfterChange)
        return true;
    // By default the new value stands for the whole mode word; a property stored in bits narrows
    // it to its own position and mask.
    TXMLActionValue value;
    value.Value = static_cast<unsigned int>(newValue);
    value.BitMask = 0xFFFFFFFFu;
    if (const tstor* storage = property->GetDescription().Storage; storage && storage->IsBits()) {
        value.BitPosition = storage->Position;
        value.BitMask = storage->Mask;
    }
    // Passes the constant and not the property's text, because DoXMLControlAction compares the
    // name exactly while the test above ignores case.
    DoXMLControlAction(nullptr, XMLActionChange, modeBitsChange, value);
    return true;
}

bool TIOUnit::DoXMLControlAction(IQuorClass*, quint32 kind, const QString& name, const TXMLActionValue& value)
{
    if (kind != XMLActionChange || name != QLatin1String("MODEBITSCHANGE"))
        return false;
    // A shift by 32 or more is undefined for a 32-bit value, so such a position counts as 0. Value
    // 2 at position 4 gives the mode bits 0x20.
    const quint32 shift = value.BitPosition < 32 ? value.BitPosition : 0;
    SetMode(value.Value << shift, value.BitMask);
    return true;
}

} // namespace Krd_ns
