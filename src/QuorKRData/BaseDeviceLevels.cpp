// The device's reference levels and what they set on the IO channels and level detectors, the
// names of the encoder buses, and the test for a widescreen unit.
#include "BaseDevice.h"
#include "IIOUnit.h"
#include "IKRChannel.h"
#include "ILogic.h"
#include "IOUnit.h"
#include "KRObjectVec.h"
#include "LevelDetect.h"

#include "BUnitItemIdent.h"
#include "HWInfoDefs.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"

#include <algorithm>
#include <bitset>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// Upper bound of the IO type numbers the sets can hold. A listed type of 100 or more would make
// the bitset throw when the set is built, so raise this before adding one.
constexpr quint32 IOTypeCount = 100;

std::bitset<IOTypeCount> IOTypeSet(std::initializer_list<quint32> types)
{
    std::bitset<IOTypeCount> set;
    for (quint32 type : types)
        set.set(type);
    return set;
}

// The range is tested first because bitset::test throws for a position outside the set; an unknown
// large type is simply not a member.
bool InSet(const std::bitset<IOTypeCount>& set, quint32 ioType)
{
    return ioType < IOTypeCount && set.test(ioType);
}

const std::bitset<IOTypeCount>& DigitalIOTypes()
{
    // Built once on the first call. The three type sets share no number, so a type has at most one
    // headroom rule; one that is in none of them, such as 8, is refused by SetChannelHeadroom.
    static const std::bitset<IOTypeCount> set =
        IOTypeSet({1, 2, 12, 13, 14, 15, 16, 18, 19, 20, 21, 22, 23, 26, 36, 37, 38, 39});
    return set;
}

const std::bitset<IOTypeCount>& AnalogIOTypes()
{
    static const std::bitset<IOTypeCount> set = IOTypeSet({3, 4, 5, 6, 7, 24, 25, 27, 28});
    return set;
}

const std::bitset<IOTypeCount>& LimitedAnalogIOTypes()
{
    static const std::bitset<IOTypeCount> set = IOTypeSet({17});
    return set;
}

// A free function, so that its address can be handed to ApplyLevelToChannels as the test for both
// analog kinds.
bool TakesAnalogLevel(quint32 ioType)
{
    return TBaseDevice::IsAnalogIOType(ioType) || TBaseDevice::IsLimitedAnalogIOType(ioType);
}

// Null when the channel is null or has no object, so callers need only one check.
TQuorPropertyManager* PropertiesOf(IKRChannel* channel)
{
    IKRObject* object = channel ? channel->AsKRO() : nullptr;
    return object ? object->AsPropertyManager() : nullptr;
}

// The name of an entry without the number its text form puts first.
QString NameOf(TBaseDevice::TEncoderBusName& entry)
{
    // The qualified call picks the base string's text and not the entry's own GetText, which would
    // add the number.
    return entry.TBBaseString<16, 0>::GetText();
}

} // namespace

bool TBaseDevice::IsDigitalIOType(quint32 ioType)
{
    return InSet(DigitalIOTypes(), ioType);
}

bool TBaseDevice::IsAnalogIOType(quint32 ioType)
{
    return InSet(AnalogIOTypes(), ioType);
}

bool TBaseDevice::IsLimitedAnalogIOType(quint32 ioType)
{
    return InSet(LimitedAnalogIOTypes(), ioType);
}

// ---- channel headroom ------------------------------------------------------------------------

bool TBaseDevice::SetChannelHeadroom(IKRChannel* channel, qint8 level, IIOUnit* unit)
{
    TQuorPropertyManager* properties = PropertiesOf(channel);
    if (!properties)
        return false;
    // Callers that walk the units pass the one they are at; otherwise the channel's own unit is
    // used, and without any unit nothing is set.
    if (!unit)
        unit = channel->AsKRO()->GetIOUnit();
    if (!unit)
        return false;
    const quint32 ioType = properties->GetPropUInt32(QStringLiteral("IOType"));
    // Computed in 32 bits and kept in the byte's range: a difference of two levels can leave it.
    qint32 headroom = 0;
    if (IsDigitalIOType(ioType)) {
        headroom = level;
    } else if (IsAnalogIOType(ioType)) {
        // Read as a signed byte, so a negative maximum stays negative. With level 6 and MaxLevel
        // 15 the headroom is -9; a level at or above the maximum gives 0. Level -100 with MaxLevel
        // 100 would be -200 and is held at -128, which still fits the byte.
        const qint32 maxLevel = qint8(properties->GetPropInt8(QStringLiteral("MaxLevel")));
        headroom = level < maxLevel ? std::max<qint32>(level - maxLevel, -128) : 0;
    } else if (IsLimitedAnalogIOType(ioType)) {
        IKRObject* object = unit->AsKRO();
        TQuorPropertyManager* unitProperties = object ? object->AsPropertyManager() : nullptr;
        // Without the part's limit (the database's undefined value) the level is not limited.
        const qint32 limit = object ? qint32(object->GetConst(QStringLiteral("RESOURCE.MAX_DBU"), nullptr,
                                                              quint32(Hwinfo_ns::HWUndefined)))
                                    : Hwinfo_ns::HWUndefined;
        // Without unit properties the input maximum counts as 0, and the limit is compared with
        // the level alone.
        const qint32 maxLevelIn =
            unitProperties ? qint8(unitProperties->GetPropInt8(QStringLiteral("MaxLevelIn"))) : 0;
        // Level and input maximum together may not exceed the limit: level 20 with MaxLevelIn 6
        // and a limit of 24 makes 26, so the level drops to 18. The sum is taken in 64 bits so
        // that an extreme limit cannot overflow it.
        qint32 limited = level;
        if (qint64(limited) + maxLevelIn > limit)
            limited = qint32(qint64(limit) - maxLevelIn);
        headroom = std::max(limited, LimitedHeadroomFloor);
    } else {
        return false;
    }
    return properties->SetPropInt8(QStringLiteral("Headroom"), char(headroom)) == 1;
}

// Chooses which device level applies to the channel's IO type; SetChannelHeadroom then reads the
// type again to choose the formula. False means the type takes neither level or the headroom could
// not be set.
bool TBaseDevice::ApplyChannelLevel(IKRChannel* channel, IIOUnit* unit)
{
    TQuorPropertyManager* properties = PropertiesOf(channel);
    if (!properties)
        return false;
    const quint32 ioType = properties->GetPropUInt32(QStringLiteral("IOType"));
    if (TakesAnalogLevel(ioType))
        return SetChannelHeadroom(channel, m_levelAnlg, unit);
    if (IsDigitalIOType(ioType))
        return SetChannelHeadroom(channel, m_levelDigt, unit);
    return false;
}

void TBaseDevice::ApplyLevelToChannels(qint8 level, bool (*takesLevel)(quint32), const QString& listName)
{
    for (IIOUnit* unit : GetIOUnits()) {
        if (!unit)
            continue;
        TObjectsList channels(nullptr, listName);
        // Inputs and outputs are listed together, so both directions get the new level.
        unit->ListPortSignals(TUnitItemIdent(), TIOUnit::sfInputs | TIOUnit::sfOutputs | TIOUnit::sfAudio,
                              &channels);
        for (const TListObject& entry : channels) {
            // An entry that is no channel gives null here, and PropertiesOf passes that on, so it
            // is skipped below.
            auto* channel = entry.GetObject<IKRChannel>();
            TQuorPropertyManager* properties = PropertiesOf(channel);
            // The result is not looked at: a channel that cannot take the headroom does not stop
            // the others.
            if (properties && takesLevel(properties->GetPropUInt32(QStringLiteral("IOType"))))
                SetChannelHeadroom(channel, level, unit);
        }
    }
}

// Works from the member, so m_levelDigt must already hold the new level when this is called.
void TBaseDevice::OnLevelDigtChanged()
{
    ApplyLevelToChannels(m_levelDigt, &TBaseDevice::IsDigitalIOType, QStringLiteral("BDLvlDigtChngCNs"));
}

void TBaseDevice::OnLevelAnlgChanged()
{
    ApplyLevelToChannels(m_levelAnlg, &TakesAnalogLevel, QStringLiteral("BDLvlAnaChngCNs"));
}

void TBaseDevice::OnLevelR128Changed()
{
    ILogic* logic = GetLogic();
    IKRObjectVec* detectors = logic ? logic->GetLevelDetects() : nullptr;
    // Each missing link on the way to the detectors leaves the list null, and the loop then does
    // not run.
    TBOBaseVector* list = detectors ? detectors->AsBaseObjectVector()->GetTBOBaseVector() : nullptr;
    for (quint32 i = 0; list && i < list->Size(); ++i) {
        auto* detector = dynamic_cast<IKRObject*>(list->GetByIndex(i));
        TQuorPropertyManager* properties = detector ? detector->AsPropertyManager() : nullptr;
        // Detectors in other modes keep their Correlation value; only those in loudness mode take
        // the R128 level there.
        if (properties && properties->GetPropUInt8(QStringLiteral("Mode")) == TLevelDetect::LoudnessMode)
            properties->SetPropInt8(QStringLiteral("Correlation"), char(m_levelR128));
    }
}

// ---- encoder bus names -----------------------------------------------------------------------

QString TBaseDevice::GetEncoderBusText(quint32 bus)
{
    if (bus == 0)
        return QStringLiteral("(not selected)");
    // Entries are found by their bus number and not by position, since the list holds only named
    // buses in the order they were added.
    for (quint32 i = 0; i < m_encoderBusNames->Size(); ++i)
        if ((*m_encoderBusNames)[i].GetIndex() == bus)
            return NameOf((*m_encoderBusNames)[i]);
    return QStringLiteral("Encoder bus %1").arg(bus);
}

bool TBaseDevice::EditEncoderBusName(quint32 bus, const QString& text)
{
    // Saved before the list is touched, so that undo gets the old names. Without an undo manager
    // the edit still takes place.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_encoderBusNames.get(), QString::fromLatin1(EditEncoderBusNameCaption), QString(),
                         QString());
    for (quint32 i = 0; i < m_encoderBusNames->Size(); ++i) {
        if ((*m_encoderBusNames)[i].GetIndex() != bus)
            continue;
        // An empty text removes the entry, and GetEncoderBusText falls back to "Encoder bus 3" for
        // bus 3. The loop is left right after the deletion, so the shifted positions do not
        // matter.
        if (text.isEmpty())
            m_encoderBusNames->Delete(i);
        else
            (*m_encoderBusNames)[i] = TEncoderBusName(bus, text);
        return true;
    }
    // An empty text for a bus without an entry adds nothing and still counts as success.
    if (!text.isEmpty())
        m_encoderBusNames->Insert(m_encoderBusNames->Size(), TEncoderBusName(bus, text));
    return true;
}

// ---- widescreen ------------------------------------------------------------------------------

bool TBaseDevice::HasWidescreenUnit()
{
    // The units are searched only while the answer is unknown. After that the stored 0 or 1 is
    // returned, so a change of units shows only once m_widescreen is set back to
    // WidescreenUnknown.
    if (m_widescreen == WidescreenUnknown) {
        m_widescreen = 0;
        for (IIOUnit* unit : GetIOUnits()) {
            IKRObject* object = unit ? unit->AsKRO() : nullptr;
            // The default of 0 makes a unit without this constant count as not widescreen; the
            // first match ends the search.
            if (object && object->GetConst(QStringLiteral("RESOURCE.WIDESCREEN"), nullptr, 0) == 1) {
                m_widescreen = 1;
                break;
            }
        }
    }
    return m_widescreen == 1;
}

} // namespace Krd_ns
