/*
 * Presents an IO unit as a console by forwarding names and renaming to the bound unit. Access to
 * the unit goes through GetConsoleUnit, which forgets a unit whose handle is no longer alive, so
 * methods must cope with null at any time. The mixer is held as a key and resolved through the
 * device on demand. GetSubMountedUnits follows the device's mount ports recursively.
 */
#include "ConsoleNet.h"
#include "IBaseDevice.h"

#include <memory>
#include "IIOUnit.h"
#include "UnitItemIdent.h"

#include "IHWInfoDB.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

const QString MixerIDName = QStringLiteral("MixerID");

} // namespace

// Pointer, handle and check flag are set together. Null unbinds; a unit without a block object is
// kept but never tested for being alive.
void TConsoleNet::BindUnit(IIOUnit* unit)
{
    m_unit = unit;
    IKRObject* object = unit ? unit->AsKRO() : nullptr;
    Bo_ns::TBlockObject* block = object ? object->AsBO()->AsTBlockObject() : nullptr;
    m_unitHandle = Bo_ns::TBlockObjectHandle(block);
    m_unitChecked = block != nullptr;
}

IIOUnit* TConsoleNet::GetConsoleUnit()
{
    // By its serial, not its address: the units an undo builds anew may take the addresses of
    // those it dropped.
    if (m_unitChecked && !m_unitHandle.IsAlive()) {
        // Clearing all three makes later calls return null without asking the handle again.
        m_unit = nullptr;
        m_unitHandle = Bo_ns::TBlockObjectHandle();
        m_unitChecked = false;
    }
    return m_unit;
}

quint32 TConsoleNet::UnitNumber(IIOUnit* unit)
{
    IKRObject* object = unit ? unit->AsKRO() : nullptr;
    return object ? object->AsBO()->GetID() : 0;
}

const TQuorClassID TConsoleNet::ClassID{0x60C53CE4, 0xC880, 0x47C6, 0xAB, 0xC8, 0x79, 0x5F, 0xF5, 0xF4, 0xCC, 0x48};

TConsoleNet::TConsoleNet(IBlockObject* parent) : TKRObject(parent, 0, false, 2)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    TQuorPropertyInfoTypesEx mixer(MixerIDName, ttyp(QStringLiteral("KR5_MIXER"), AsBO(), nullptr),
                                   tstor(&m_mixerKey, 0, 8), taccDirect(), tpresDefault());
    CreateProperties(&mixer, 1, FIXED_PROP_GROUP);
    RefreshSubParts();
}

TConsoleNet::~TConsoleNet()
{
    m_subParts.reset();
}

void TConsoleNet::RefreshSubParts()
{
    // The list object is created once and refilled afterwards, so the pointer from GetSubParts
    // survives a refresh. Without a hardware database the list is left empty.
    if (!m_subParts)
        m_subParts = std::make_unique<TObjectsList>(nullptr, QStringLiteral("ConNetSubParts"));
    m_subParts->Clear();
    if (Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB())
        db->ListKeyTerms(QStringLiteral("CONSOLESUBPART_CONFIGURABLE"), m_subParts.get(), nullptr);
}

bool TConsoleNet::UpdateHWData(quint32, quint32)
{
    RefreshSubParts();
    return true;
}

QString TConsoleNet::GetName() const
{
    // The cast is needed because looking up the unit may clear a dead binding, even from a const
    // method.
    IIOUnit* bound = const_cast<TConsoleNet*>(this)->GetConsoleUnit();
    IKRObject* unit = bound ? bound->AsKRO() : nullptr;
    return unit ? unit->AsEditObject()->GetName() : TKRObject::GetName();
}

QString TConsoleNet::GetDisplayName() const
{
    IIOUnit* bound = const_cast<TConsoleNet*>(this)->GetConsoleUnit();
    IKRObject* unit = bound ? bound->AsKRO() : nullptr;
    return unit ? unit->AsEditObject()->GetDisplayName() : TKRObject::GetDisplayName();
}

QString TConsoleNet::GetDisplayText()
{
    if (auto* part = dynamic_cast<Hwinfo_ns::IHWConfigPart*>(GetConsoleUnit())) {
        const QString text = part->GetDisplayText();
        if (!text.isEmpty())
            return text;
    }
    return QStringLiteral("Console %1").arg(GetID());
}

QString TConsoleNet::GetLabel() const
{
    return const_cast<TConsoleNet*>(this)->GetDisplayText();
}

bool TConsoleNet::SetLabel(const QString& text)
{
    IIOUnit* bound = const_cast<TConsoleNet*>(this)->GetConsoleUnit();
    IKRObject* unit = bound ? bound->AsKRO() : nullptr;
    return unit && unit->AsEditObject()->SetName(text);
}

bool TConsoleNet::SetMixerID(quint8 key)
{
    return SetPropUInt8(MixerIDName, key) == 1;
}

IVirtualMixer* TConsoleNet::GetVirtualMixer()
{
    IBaseDevice* device = GetDevice();
    // Null without a device or while the key is NoMixer, so the device is never asked for that
    // key.
    return device && m_mixerKey != NoMixer ? device->GetVirtualMixerByKey(m_mixerKey) : nullptr;
}

// Appends to the caller's list and returns how many entries this call and its recursive calls
// added. If unit A carries B and B carries C, asking for A returns 2: one for B and one from the
// call for B.
quint32 TConsoleNet::GetSubMountedUnits(IIOUnit* unit, TObjectsList* list, bool withSubParts)
{
    IBaseDevice* device = GetDevice();
    if (!device || !unit || !list)
        return 0;
    TObjectsList ports(nullptr, QStringLiteral("CNSubMntPorts"));
    const int found = device->GetUnitPorts(unit, QString(), QStringLiteral("RESOURCE.MOUNT"), &ports);
    if (found <= 0)
        return 0;
    list->Reserve(list->Size() + found);
    IIOUnit* bound = GetConsoleUnit();
    // The console's own unit stays the same at every depth, whereas the asked unit changes with
    // each recursive call.
    const quint32 own = UnitNumber(bound);
    const quint32 asked = UnitNumber(unit);
    quint32 count = 0;
    for (const TListObject& port : ports) {
        const TUnitItemIdent remote(port.GetData());
        const quint32 number = remote.Unit;
        // The list doubles as the record of visited units: one already in it is neither counted
        // nor followed again, which ends the recursion when ports lead back. For the same reason,
        // entries the caller put in beforehand are skipped.
        if ((bound && number == own) || list->FindByValue(qint32(number)))
            continue;
        IIOUnit* mounted = device->GetUnit(number);
        if (!mounted)
            continue;
        // A unit whose parent is the asked unit is left out, unless sub-parts are wanted and its
        // part type is among the configurable ones.
        if (mounted->GetParentUnitId() == asked &&
            !(withSubParts && m_subParts->FindByValue(qint32(mounted->GetPartType()))))
            continue;
        // Fader modules and modules without faders pass in either case, class 7 only with
        // withSubParts. A rejected unit is not searched for further mounts.
        const qint32 partClass = mounted->GetPartClassCode();
        if (partClass != FaderModuleClass && partClass != ModuleWithoutFaderClass &&
            !(partClass == SubPartClass && withSubParts))
            continue;
        // Added before the recursive call so that the deeper search already finds it. The value
        // must be the unit number: FindByValue above and TConsoleNets::RemoveConsoleOfUnit both
        // rely on it.
        list->Add(TListObject(mounted->AsKRO(), qint32(number), QString(), remote.Item));
        ++count;
        count += GetSubMountedUnits(mounted, list, withSubParts);
    }
    return count;
}

} // namespace Krd_ns
