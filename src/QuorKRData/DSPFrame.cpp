/*
 * Exposes a device's clock-sync settings as properties laid directly over the member fields, and
 * writes the same fields as one values block. Eight one-bit options share a single byte, so they
 * are separate as properties but travel together in the block. The choices for a sync property are
 * not fixed here: they are gathered from the device's units through the hardware database and
 * turned into numbers by the constant lookup.
 */
#include "DSPFrame.h"

#include "IBaseDevice.h"
#include "IOUnit.h"
#include "ValuePresentation.h"

#include "IHWInfoDB.h"

#include "BlockFilter.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TDSPFrame::ClassID{0xF5754B59, 0x661A, 0x4F9B, 0xAB, 0xB7, 0x00, 0xDD, 0xDE, 0xE1, 0x96, 0xD3};

namespace {

// The constant lookup's answers that name no choice.
constexpr quint32 ConstNotFound = 0x7FFFFFFA;
// Refused separately, since ConstNotFound is merely the default this class passes to the lookup,
// while this value can come only from the lookup itself.
constexpr quint32 ConstUndefined = 0x7FFFFFFF;

// The storage descriptor is given an unsigned cell. Viewing a signed integer through its unsigned
// counterpart is allowed by the aliasing rules, and the property type ttypInt32 keeps the value
// signed for users.
quint32* Cell(qint32* member)
{
    return reinterpret_cast<quint32*>(member);
}

} // namespace

TDSPFrame::TDSPFrame(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0)
{
    Construct();
}

TDSPFrame::~TDSPFrame() = default;

void TDSPFrame::Construct()
{
    SetClassInfo(&ClassID, TQuorVarParam());
    auto pres = [](TPresentation which) { return const_cast<tpres*>(GetPresentation(which)); };
    // The two numbers in each storage entry are the first bit and the width. The options fill
    // m_syncOptions from bit 0 to bit 7, so BNC2_WC_Termination is 0x08 and Sync44kHz is 0x80. Two
    // entries with the same bit would change each other's value.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("SyncSlot1"), ttypUInt8(), tstor(&m_syncSlot1, 0, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("SyncSource1"), ttypInt32(), tstor(Cell(&m_syncSource1), 0, 32), taccDirect(),
         pres(TPresentation::PresSyncSource0)},
        {QStringLiteral("SyncSlot2"), ttypUInt8(), tstor(&m_syncSlot2, 0, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("SyncSource2"), ttypInt32(), tstor(Cell(&m_syncSource2), 0, 32), taccDirect(),
         pres(TPresentation::PresSyncSource1)},
        {QStringLiteral("BNC1_WC_Phase0"), ttypUInt8(), tstor(&m_syncOptions, 0, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("BNC2_WC_Phase0"), ttypUInt8(), tstor(&m_syncOptions, 1, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("BNC1_WC_Termination"), ttypUInt8(), tstor(&m_syncOptions, 2, 1), taccDirect(),
         tpresDefault()},
        {QStringLiteral("BNC2_WC_Termination"), ttypUInt8(), tstor(&m_syncOptions, 3, 1), taccDirect(),
         tpresDefault()},
        {QStringLiteral("VariSpeed"), ttypUInt8(), tstor(&m_syncOptions, 4, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("DisableVCXO"), ttypUInt8(), tstor(&m_syncOptions, 5, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("Slot10Out"), ttypUInt8(), tstor(&m_syncOptions, 6, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("Sync44kHz"), ttypUInt8(), tstor(&m_syncOptions, 7, 1), taccDirect(),
         pres(TPresentation::PresSyncFreq)},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    // Runs before the assignments below, so that the slot and power-supply defaults stand whatever
    // it leaves in the fields.
    InitValues();
    // A standard device takes both sources from its slot 9.
    if (IBaseDevice* device = GetDevice(); device && device->GetDeviceKind() == 2) {
        m_syncSlot1 = StandardDeviceSyncSlot;
        m_syncSlot2 = StandardDeviceSyncSlot;
    }
    // Replaces the high four bits and keeps the low four: 0x03 would become 0x13, and a zero byte
    // becomes 0x10.
    m_powerSupply = quint8((m_powerSupply & 0x0F) | DefaultPowerSupply);
}

// Also undoes the slot 9 that construction gives a standard device. The sync options and
// power-supply bytes stay as they are.
void TDSPFrame::ClearSyncSources()
{
    m_syncSource1 = 0;
    m_syncSource2 = 0;
    m_syncSlot1 = 0;
    m_syncSlot2 = 0;
}

qint16 TDSPFrame::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOUInt32(u"DSPFrameType", m_frameType);
    // The whole option byte goes in one value, so moving a bit in the property set changes the
    // meaning of stored data.
    values->DoIOUInt8(u"SyncOptions.Value", m_syncOptions);
    values->DoIOUInt8(u"SyncSlot1", m_syncSlot1);
    values->DoIOInt32(u"SyncSource1", m_syncSource1);
    values->DoIOUInt8(u"SyncSlot2", m_syncSlot2);
    values->DoIOInt32(u"SyncSource2", m_syncSource2);
    values->DoIOUInt8(u"PowerSupply.Value", m_powerSupply);
    values->DoIOUInt8(u"PowerSupplyExtra.Value", m_powerSupplyExtra);
    values->DoIOUInt8(u"SyncOptions2.Value", m_syncOptions2);
    EndIOBlock(values);
    return state;
}

bool TDSPFrame::GetSearchProperties(TObjectsList& list)
{
    // These names must match the property names given in Construct.
    for (const QString& name : QStringLiteral("SyncSource1, SyncSource2, Sync44kHz").split(QStringLiteral(", ")))
        list.Add(TListObject(name));
    return true;
}

bool TDSPFrame::GetPropertyValueList(const QString& listName, TObjectsList* list)
{
    // Fails without a device, without a target list or when the device reports no units. After
    // that the result is true even if no option was found and the list gained nothing.
    IBaseDevice* device = GetDevice();
    TObjectsList cloud(nullptr, QStringLiteral("DSPFrmCloud"));
    if (!device || !list ||
        device->CollectResourceCloud(1, &cloud, QStringLiteral("RESOURCE.CONTROLLER_DOMAIN"), false) == 0)
        return false;
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    // One entry per unit that offers an option, so a shared option stands once for each.
    TObjectsList names(nullptr, QStringLiteral("DSPFrmOptions"));
    for (const TListObject& entry : cloud) {
        // Entries that are not I/O units, or whose part is unknown, contribute no options.
        auto* unit = dynamic_cast<TIOUnit*>(entry.GetObject<IBlockObject>());
        Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
        if (db && part)
            db->ListPartOptions(part, unit->GetModeBits(), listName, &names);
    }
    for (const TListObject& name : names) {
        const QString option = name.Caption();
        // The untranslated option name is the lookup key. Translation applies only to the shown
        // caption, so the language does not affect the value.
        const quint32 value = GetConst(option, this, ConstNotFound);
        if (value == ConstNotFound || value == ConstUndefined)
            continue;
        list->Add(TListObject(qint32(value), db ? db->Translate(option) : option));
    }
    return true;
}

} // namespace Krd_ns
