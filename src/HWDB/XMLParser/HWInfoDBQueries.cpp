// The database's queries of parts and their elements: every one answers from
// the active data set through the part's own element lists.
#include "HWInfoDB.h"

#include "HWDisplay.h"
#include "HWConfigControlAction.h"
#include "HWFctBlock.h"
#include "HWInfoRoot.h"
#include "HWInterface.h"
#include "HWPaintCmd.h"
#include "HWPartInfo.h"
#include "HWPartMode.h"
#include "HWPartView.h"
#include "HWQChannels.h"
#include "HWRelation.h"
#include "HWRelations.h"
#include "HWSignal.h"
#include "IHWChannel.h"
#include "IHWDisplayLine.h"
#include "IHWEncoder.h"
#include "IHWInterfaceFilter.h"
#include "IHWKey.h"
#include "IHWLogic.h"
#include "IHWPartCombi.h"
#include "IHWPatch.h"
#include "IHWProperty.h"
#include "IHWRouting.h"
#include "IHWValueFilter.h"

#include "IQuorConfigurableControl.h"
#include "ListObject.h"
#include "QuorDataTrace.h"
#include "TQuorInfoFormatter.h"

#include <algorithm>
#include <optional>
#include <set>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

constexpr quint32 kDebug = 0x2005;

THWPartInfo* AsPart(IHWPartInfo* part)
{
    return part ? dynamic_cast<THWPartInfo*>(part->GetHWInfo()) : nullptr;
}

quint32 Prop(IHWInfo* element, const char* name)
{
    return element->GetPropertyManager()->GetPropUInt32(QString::fromLatin1(name));
}

bool LevelAbove(quint32 level)
{
    return Quorinfo_ns::QuorInfo().MessageLevel() > level;
}

// The list's captions joined by ", ", for the traces of the option queries.
QString Captions(const TObjectsList& list, int from)
{
    QStringList texts;
    for (int i = from; i < list.Size(); ++i)
        texts << list[i].Caption();
    return texts.join(QStringLiteral(", "));
}

template <class T>
bool Contains(const std::vector<T>* values, T value)
{
    return values && std::find(values->begin(), values->end(), value) != values->end();
}

// Appends every element of a container as {element, ID, label}.
int AppendAll(THWDBObjectVector& container, TObjectsList* list)
{
    if (!list)
        return 0;
    for (quint32 i = 0; i < container.Size(); ++i)
        if (auto* element = dynamic_cast<THWInfo*>(container.At(i)))
            list->Add(TListObject(static_cast<IHWInfo*>(element), qint32(element->GetID()), element->GetLabel()));
    return list->Size();
}

template <class I>
I* ElementByID(THWDBObjectVector& container, quint32 id)
{
    return dynamic_cast<I*>(container.GetByID(id));
}

// The Assoc and IO-type tests of a channel query, with the values already
// seen when each may appear only once.
class TChannelSieve
{
public:
    explicit TChannelSieve(const THWQChannels& query) : m_query(query) {}

    bool Accepts(IHWInfo* channel)
    {
        if (m_query.HasAssocCriteria()) {
            const quint32 assoc = Prop(channel, "Assoc") & 0xFFFF;
            if (Contains(m_query.ExcludedAssoc.get(), assoc) ||
                (m_query.IncludedAssoc && !Contains(m_query.IncludedAssoc.get(), assoc)))
                return false;
            if ((m_query.Flags & THWQChannels::qfUniqueAssoc) && !m_assocSeen.insert(assoc).second)
                return false;
        }
        if (m_query.HasIOTypeCriteria()) {
            const auto type = TIOType(Prop(channel, "IOType") & 0xFF);
            if (Contains(m_query.ExcludedIOTypes.get(), type) ||
                (m_query.IncludedIOTypes && !Contains(m_query.IncludedIOTypes.get(), type)))
                return false;
            if ((m_query.Flags & THWQChannels::qfUniqueIOType) && !m_typeSeen.insert(quint8(type)).second)
                return false;
        }
        return true;
    }

private:
    const THWQChannels& m_query;
    std::set<quint32> m_assocSeen;
    std::set<quint8> m_typeSeen;
};

// Whether a signal takes part in a part-wide channel query.
bool SignalPasses(IHWInfo* signal, const THWQChannels& query)
{
    if (!query.HasSignalCriteria())
        return true;
    const bool output = Prop(signal, "IOFlag") != 0;
    const quint32 direction = output ? THWQChannels::DirectionSet : THWQChannels::DirectionClear;
    if (query.ExcludedDirections & direction)
        return false;
    if (query.IncludedDirections && !(query.IncludedDirections & direction))
        return false;
    const auto type = TAudioType(Prop(signal, "Type") & 0xFF);
    if (Contains(query.ExcludedSignalTypes.get(), type))
        return false;
    return !query.IncludedSignalTypes || Contains(query.IncludedSignalTypes.get(), type);
}

// Appends the accepted channels of a signal as {channel, ID, label}.
void AppendChannels(THWSignal& signal, TObjectsList& list, TChannelSieve* sieve)
{
    THWDBObjectVector& channels = signal.Channels();
    for (quint32 i = 0; i < channels.Size(); ++i) {
        auto* channel = dynamic_cast<THWInfo*>(channels.At(i));
        if (channel && (!sieve || sieve->Accepts(channel)))
            list.Add(TListObject(static_cast<IHWInfo*>(channel), qint32(channel->GetID()), channel->GetLabel()));
    }
}

} // namespace

THWInfoRoot* THWInfoDBImpl::ActiveRoot()
{
    return dynamic_cast<THWInfoRoot*>(GetActiveDataSet());
}

int THWInfoDBImpl::AppendElems(IHWPartInfo* part, quint32 kind, quint32 mode, TObjectsList* list)
{
    THWPartInfo* owner = AsPart(part);
    if (!list)
        return 0;
    if (!owner)
        return list->Size();
    TObjectsList found(nullptr, QStringLiteral("HWPI_GTUEMS"));
    owner->GetUniqueElems(kind, mode, &found);
    for (const TListObject& entry : found)
        if (IHWInfo* element = entry.GetObject<IHWInfo>())
            list->Add(TListObject(element, entry.GetValue(), element->GetLabel()));
    return list->Size();
}

IHWInfo* THWInfoDBImpl::FindElem(IHWPartInfo* part, quint32 kind, quint32 id, quint32 mode)
{
    THWPartInfo* owner = AsPart(part);
    TListObject entry;
    if (!owner || !owner->GetUniqueElement(kind, mode, id, entry))
        return nullptr;
    return entry.GetObject<IHWInfo>();
}

IHWInfo* THWInfoDBImpl::CombinedElem(IHWPartInfo* part, quint32 kind, quint32 index, quint32 mode)
{
    THWPartInfo* owner = AsPart(part);
    if (!owner)
        return nullptr;
    TObjectsList combis;
    AppendElems(part, THWFctBlock::cidSubParts, mode, &combis);
    if (combis.Size() == 0) {
        TObjectsList own;
        AppendElems(part, kind, mode, &own);
        return index < quint32(own.Size()) ? own[int(index)].GetObject<IHWInfo>() : nullptr;
    }
    quint32 sum = 0;
    for (const TListObject& combi : combis) {
        IHWPartInfo* combined = GetPartInfo(Prop(combi.GetObject<IHWInfo>(), "TypeID"));
        TObjectsList elements;
        const quint32 count = quint32(AppendElems(combined, kind, mode, &elements));
        if (index < sum + count)
            return elements[int(index - sum)].GetObject<IHWInfo>();
        sum += count;
    }
    return nullptr;
}

// ---- parts ----------------------------------------------------------------------------

int THWInfoDBImpl::ListParts(TObjectsList* list)
{
    THWInfoRoot* root = ActiveRoot();
    if (!root)
        return CountOf(list);
    return AppendAll(root->Parts(), list);
}

IHWPartInfo* THWInfoDBImpl::GetPartInfo(quint32 partType)
{
    THWInfoRoot* root = ActiveRoot();
    return root ? ElementByID<THWPartInfo>(root->Parts(), partType) : nullptr;
}

int THWInfoDBImpl::ListWizardParts(quint32 wizardMode, TObjectsList* list)
{
    if (!list)
        return 0;
    THWInfoRoot* root = ActiveRoot();
    if (!root)
        return list->Size();
    for (const char* group : {"DSPCtrl", "Frame", "ModCentral", "ModIO", "ModFader"}) {
        TObjectsList terms;
        ListKeyTerms(QStringLiteral("WizMode%1_%2").arg(wizardMode).arg(QLatin1String(group)), &terms, nullptr);
        for (const TListObject& term : terms) {
            QString name = term.Caption();
            while (name.startsWith(u'$'))
                name.remove(0, 1);
            const TResourceValue type = GetConstByName(QStringLiteral("$Parttype.") + name);
            if (type.Kind != TResourceValue::rvkDefine)
                continue;
            if (auto* part = ElementByID<THWPartInfo>(root->Parts(), quint32(type.Value)))
                list->Add(TListObject(static_cast<IHWInfo*>(part), qint32(part->GetID()), part->GetLabel()));
        }
    }
    return list->Size();
}

int THWInfoDBImpl::ListWizardAudioTypes(quint32 wizardMode, std::vector<TAudioType>* types)
{
    if (!types)
        return 0;
    TObjectsList terms;
    ListKeyTerms(QStringLiteral("WizMode%1_BL_AudioTypes").arg(wizardMode), &terms, nullptr);
    for (const TListObject& term : terms) {
        QString name = term.Caption();
        while (name.startsWith(u'$'))
            name.remove(0, 1);
        const TResourceValue type = GetConstByName(QStringLiteral("$AudioType.") + name);
        if (type.Kind == TResourceValue::rvkDefine)
            types->push_back(TAudioType(quint8(type.Value)));
    }
    return int(types->size());
}

int THWInfoDBImpl::ListPartOptions(IHWPartInfo* part, quint32 mode, const QString& key, TObjectsList* list)
{
    THWPartInfo* owner = AsPart(part);
    if (!list)
        return 0;
    if (!owner)
        return list->Size();
    const int before = list->Size();
    owner->GetUniqueElems(THWFctBlock::cidKeyValues, key, mode, *list);
    if (LevelAbove(4))
        internal::Trace(kDebug, QStringLiteral("PartOptions:<%1>.<%2> = [%3 Elems]<%4>")
                                    .arg(owner->GetLabel(), key)
                                    .arg(list->Size() - before)
                                    .arg(Captions(*list, before)));
    return list->Size();
}

int THWInfoDBImpl::ListInterfaceOptions(IHWInterface* hwInterface, const QString& key, TObjectsList* list)
{
    auto* owner = hwInterface ? dynamic_cast<THWInterface*>(hwInterface->AsHWInfo()) : nullptr;
    if (!list)
        return 0;
    if (!owner)
        return list->Size();
    const int before = list->Size();
    owner->KeyValues().GetTerms(key, list);
    if (LevelAbove(4))
        internal::Trace(kDebug, QStringLiteral("InterfaceOptions:<%1>.<%2> = [%3 Elems]<%4>")
                                    .arg(owner->GetLabel(), key)
                                    .arg(list->Size() - before)
                                    .arg(Captions(*list, before)));
    return list->Size();
}

int THWInfoDBImpl::ListPatches(IHWPartInfo* part, TObjectsList* list)
{
    THWPartInfo* owner = AsPart(part);
    return owner ? AppendAll(owner->Patches(), list) : CountOf(list);
}

int THWInfoDBImpl::ListProperties(IHWPartInfo* part, quint32, TObjectsList* list)
{
    THWPartInfo* owner = AsPart(part);
    return owner ? AppendAll(owner->Properties(), list) : CountOf(list);
}

IHWProperty* THWInfoDBImpl::GetProperty(IHWPartInfo* part, quint32 id)
{
    THWPartInfo* owner = AsPart(part);
    return owner ? ElementByID<IHWProperty>(owner->Properties(), id) : nullptr;
}

int THWInfoDBImpl::ListPartModes(IHWPartInfo* part, TObjectsList* list)
{
    THWPartInfo* owner = AsPart(part);
    return owner ? AppendAll(owner->PartModes(), list) : CountOf(list);
}

IHWPartMode* THWInfoDBImpl::GetPartMode(IHWPartInfo* part, quint32 id)
{
    THWPartInfo* owner = AsPart(part);
    return owner ? ElementByID<IHWPartMode>(owner->PartModes(), id) : nullptr;
}

int THWInfoDBImpl::ListFctBlocks(IHWPartInfo* part, TObjectsList* list)
{
    THWPartInfo* owner = AsPart(part);
    return owner ? AppendAll(owner->FctBlocks(), list) : CountOf(list);
}

IHWFctBlock* THWInfoDBImpl::GetFctBlock(IHWPartInfo* part, quint32 id)
{
    THWPartInfo* owner = AsPart(part);
    return owner ? ElementByID<IHWFctBlock>(owner->FctBlocks(), id) : nullptr;
}

// ---- interfaces ---------------------------------------------------------------------

int THWInfoDBImpl::ListInterfaces(IHWPartInfo* part, quint32 mode, TObjectsList* list, IHWValueFilter* filter)
{
    if (!list)
        return 0;
    TObjectsList found;
    AppendElems(part, THWFctBlock::cidInterfaces, mode, &found);
    internal::Trace(kDebug, QStringLiteral("THWInfoDBImpl::ListInterfaces(LI-1 size(%1))").arg(found.Size()));
    for (const TListObject& entry : found)
        if (!filter || filter->GetFilterText(quint32(entry.GetValue())).isEmpty())
            list->Add(entry);
    return list->Size();
}

int THWInfoDBImpl::ListInterfaces(IHWPartInfo* part, quint32 mode, const QString& resourceName, TObjectsList* list,
                                  IHWInterfaceFilter* filter)
{
    if (!list)
        return 0;
    TObjectsList found;
    AppendElems(part, THWFctBlock::cidInterfaces, mode, &found);
    const QString resource = resourceName.toUpper();
    const quint32 hash = resource.isEmpty() ? 0 : HWUtf16Crc32(resource);
    THWPartInfo* owner = AsPart(part);
    internal::Trace(kDebug, QStringLiteral("THWInfoDBImpl::ListInterfaces(LI-2 size(%1) fltrRes(%2/%3) part(%4) "
                                           "context-type/mode(%5/%6))")
                                .arg(found.Size())
                                .arg(resource.isEmpty() ? QStringLiteral("NO") : QStringLiteral("YES"), resource)
                                .arg(owner ? quint32(owner->GetTypeID()) : 0u)
                                .arg(filter ? filter->GetContextType() : 0u)
                                .arg(filter ? filter->GetContextMode() : 0u));
    // The filtered form lists nothing unless it is asked to filter.
    if (resource.isEmpty() && !filter)
        return list->Size();
    for (const TListObject& entry : found) {
        if (!resource.isEmpty()) {
            auto* hwInterface = dynamic_cast<IHWInterface*>(entry.GetObject<IHWInfo>());
            IHWInterface* mapped = hwInterface ? hwInterface->GetMappedInterface() : nullptr;
            if (!mapped || !mapped->HasResourceID(hash))
                continue;
        }
        if (filter && !filter->GetFilterText(quint32(entry.GetValue())).isEmpty())
            continue;
        list->Add(entry);
    }
    return list->Size();
}

int THWInfoDBImpl::ListInterfacesOfType(IHWPartInfo* part, quint32 mode, const QString& pattern, TObjectsList* list)
{
    if (!list)
        return 0;
    TObjectsList found;
    AppendElems(part, THWFctBlock::cidInterfaces, mode, &found);
    internal::Trace(kDebug,
                    QStringLiteral("THWInfoDBImpl::ListInterfacesOfType(LI-1 size(%1))").arg(found.Size()));
    QString wanted = pattern.toUpper();
    const qsizetype star = wanted.indexOf(u'*');
    if (star >= 0)
        wanted.truncate(star);
    for (const TListObject& entry : found) {
        auto* hwInterface = dynamic_cast<IHWInterface*>(entry.GetObject<IHWInfo>());
        if (!hwInterface)
            continue;
        QString type = hwInterface->GetResolvedType(nullptr, nullptr);
        if (star >= 0)
            type.truncate(star);
        if (QString::localeAwareCompare(type, wanted) == 0)
            list->Add(entry);
    }
    return list->Size();
}

IHWInterface* THWInfoDBImpl::FindInterface(IHWPartInfo* part, quint32 id, quint32 mode)
{
    return dynamic_cast<IHWInterface*>(FindElem(part, THWFctBlock::cidInterfaces, id, mode));
}

// ---- signals, logics and channels ---------------------------------------------------

int THWInfoDBImpl::ListSignals(IHWPartInfo* part, quint32 mode, TObjectsList* list, quint32 directions)
{
    if (!list)
        return 0;
    TObjectsList found;
    AppendElems(part, THWFctBlock::cidSignals, mode, &found);
    const quint32 both = THWQChannels::DirectionSet | THWQChannels::DirectionClear;
    for (const TListObject& entry : found) {
        const bool output = Prop(entry.GetObject<IHWInfo>(), "IOFlag") != 0;
        const quint32 direction = output ? THWQChannels::DirectionSet : THWQChannels::DirectionClear;
        if ((directions & both) == both || (directions & direction))
            list->Add(entry);
    }
    return list->Size();
}

IHWSignal* THWInfoDBImpl::FindSignal(IHWPartInfo* part, quint32 id, quint32 mode)
{
    return dynamic_cast<IHWSignal*>(FindElem(part, THWFctBlock::cidSignals, id, mode));
}

int THWInfoDBImpl::ListLogics(IHWPartInfo* part, quint32 mode, TObjectsList* list)
{
    return AppendElems(part, THWFctBlock::cidLogics, mode, list);
}

IHWLogic* THWInfoDBImpl::FindLogic(IHWPartInfo* part, quint32 id, quint32 mode)
{
    return dynamic_cast<IHWLogic*>(FindElem(part, THWFctBlock::cidLogics, id, mode));
}

IHWChannel* THWInfoDBImpl::GetChannel(IHWSignal* signal, quint32 id)
{
    auto* owner = signal ? dynamic_cast<THWSignal*>(signal->GetHWInfo()) : nullptr;
    return owner ? ElementByID<IHWChannel>(owner->Channels(), id) : nullptr;
}

int THWInfoDBImpl::ListChannels(IHWSignal* signal, TObjectsList* list, THWQChannels* query)
{
    auto* owner = signal ? dynamic_cast<THWSignal*>(signal->GetHWInfo()) : nullptr;
    if (!list)
        return 0;
    if (!owner)
        return list->Size();
    std::optional<TChannelSieve> sieve;
    if (query)
        sieve.emplace(*query);
    AppendChannels(*owner, *list, sieve ? &*sieve : nullptr);
    return list->Size();
}

int THWInfoDBImpl::GetSignalChannels(IHWSignal* signal, IBaseObjectVector** channels)
{
    auto* owner = signal ? dynamic_cast<THWSignal*>(signal->GetHWInfo()) : nullptr;
    if (owner && channels)
        *channels = &owner->Channels();
    return 0;
}

int THWInfoDBImpl::ListChannelsOfPart(IHWPartInfo* part, quint32 mode, TObjectsList* list, THWQChannels* query)
{
    if (!list)
        return 0;
    TObjectsList found;
    AppendElems(part, THWFctBlock::cidSignals, mode, &found);
    std::optional<TChannelSieve> sieve;
    if (query)
        sieve.emplace(*query);
    for (const TListObject& entry : found) {
        auto* signal = dynamic_cast<THWSignal*>(entry.GetObject<IHWInfo>());
        if (signal && (!query || SignalPasses(signal, *query)))
            AppendChannels(*signal, *list, sieve ? &*sieve : nullptr);
    }
    return list->Size();
}

// ---- views --------------------------------------------------------------------------

IHWPartView* THWInfoDBImpl::GetPartView(IHWPartInfo* part, quint32 id)
{
    THWPartInfo* owner = AsPart(part);
    return owner ? owner->GetView(id) : nullptr;
}

int THWInfoDBImpl::ListPartViews(IHWPartInfo* part, TObjectsList* list)
{
    THWPartInfo* owner = AsPart(part);
    return owner ? AppendAll(owner->Views(), list) : CountOf(list);
}

int THWInfoDBImpl::ListViewPorts(IHWPartView* view, TObjectsList* list, IHWValueFilter* filter)
{
    auto* owner = view ? dynamic_cast<THWPartView*>(view->AsHWInfo()) : nullptr;
    THWInfoRoot* root = ActiveRoot();
    if (!list)
        return 0;
    if (!owner || !root)
        return list->Size();
    std::set<quint32> bound;
    const int before = list->Size();
    TBVVector<quint32>& ids = owner->CmdList();
    for (quint32 i = 0; i < ids.Size(); ++i) {
        auto* command = dynamic_cast<THWPaintCmd*>(root->PaintCommands().GetByID(ids[i]));
        if (!command)
            continue;
        const QString portType = command->GetPropertyText(QStringLiteral("PortType"), nullptr, QString());
        const quint32 portInfo = command->GetPropUInt32(QStringLiteral("PortInfo"));
        if (portInfo != 0) {
            if (filter) {
                const QString text = filter->GetFilterText(portInfo);
                if (!portType.isEmpty()) {
                    if (text != portType)
                        continue;
                    bound.insert(portInfo);
                } else if (text == QLatin1String("$NONE")) {
                    continue;
                }
            } else if (!portType.isEmpty()) {
                continue;
            }
        }
        list->Add(TListObject(static_cast<IHWInfo*>(command), qint32(command->GetID()), command->GetLabel(),
                              portType.isEmpty() ? 1u : 0u));
    }
    // A command drawn for the port type the filter chose replaces the plain one of its port.
    for (auto it = list->begin() + before; it != list->end();) {
        IHWInfo* command = it->GetObject<IHWInfo>();
        if (it->GetData() == 1 && bound.count(Prop(command, "PortInfo")))
            it = list->Erase(it);
        else
            ++it;
    }
    return list->Size();
}

// ---- part combinations, keys, displays and encoders ---------------------------------

int THWInfoDBImpl::ListPartCombis(IHWPartInfo* part, quint32 mode, TObjectsList* list)
{
    return AppendElems(part, THWFctBlock::cidSubParts, mode, list);
}

int THWInfoDBImpl::ListComponents(IHWPartInfo* part, quint32 mode, TObjectsList* list)
{
    return AppendElems(part, THWFctBlock::cidComponents, mode, list);
}

int THWInfoDBImpl::ListRelatedParts(IHWPartInfo* part, quint32 mode, TObjectsList* list)
{
    return AppendElems(part, THWFctBlock::cidRelatedParts, mode, list);
}

IHWPartCombi* THWInfoDBImpl::GetPartCombi(IHWPartInfo* part, quint32 id, quint32 mode)
{
    return dynamic_cast<IHWPartCombi*>(FindElem(part, THWFctBlock::cidSubParts, id, mode));
}

IHWPartCombi* THWInfoDBImpl::FindPartCombiByPort2(IHWPartInfo* part, quint32 port, quint32 mode)
{
    TObjectsList combis;
    AppendElems(part, THWFctBlock::cidSubParts, mode, &combis);
    for (const TListObject& entry : combis)
        if (Prop(entry.GetObject<IHWInfo>(), "Port2ID") == port)
            return dynamic_cast<IHWPartCombi*>(entry.GetObject<IHWInfo>());
    return nullptr;
}

IHWKey* THWInfoDBImpl::GetKey(IHWPartInfo* part, quint32 number, quint32 mode)
{
    THWPartInfo* owner = AsPart(part);
    if (!owner || owner->GetStripCount() == 0)
        return nullptr;
    const quint32 perUnit = owner->GetKeyCount() / owner->GetStripCount();
    if (perUnit == 0)
        return nullptr;
    return dynamic_cast<IHWKey*>(CombinedElem(part, THWFctBlock::cidKeyInfos, (number - 1) % perUnit, mode));
}

int THWInfoDBImpl::ListKeys(IHWPartInfo* part, quint32 mode, TObjectsList* list)
{
    return AppendElems(part, THWFctBlock::cidKeyInfos, mode, list);
}

IHWDisplay* THWInfoDBImpl::GetDisplay(IHWPartInfo* part, quint32 index, quint32 mode)
{
    return dynamic_cast<IHWDisplay*>(CombinedElem(part, THWFctBlock::cidDisplayInfos, index, mode));
}

int THWInfoDBImpl::ListDisplays(IHWPartInfo* part, quint32 mode, TObjectsList* list)
{
    return AppendElems(part, THWFctBlock::cidDisplayInfos, mode, list);
}

IHWEncoder* THWInfoDBImpl::GetEncoder(IHWPartInfo* part, quint32 index, quint32 mode)
{
    return dynamic_cast<IHWEncoder*>(CombinedElem(part, THWFctBlock::cidEncoderInfos, index, mode));
}

int THWInfoDBImpl::ListEncoders(IHWPartInfo* part, quint32 mode, TObjectsList* list)
{
    return AppendElems(part, THWFctBlock::cidEncoderInfos, mode, list);
}

int THWInfoDBImpl::ListDisplayLines(IHWDisplay* display, TObjectsList* list)
{
    auto* owner = display ? dynamic_cast<THWDisplay*>(display->AsHWInfo()) : nullptr;
    return owner ? AppendAll(owner->Lines(), list) : CountOf(list);
}

IHWDisplayLine* THWInfoDBImpl::GetDisplayLine(IHWPartInfo* part, quint32 displayIndex, quint32 lineID)
{
    if (!part)
        return nullptr;
    IHWDisplay* display = GetDisplay(part, displayIndex, 0xFFFFFFFF);
    auto* owner = display ? dynamic_cast<THWDisplay*>(display->AsHWInfo()) : nullptr;
    return owner ? ElementByID<IHWDisplayLine>(owner->Lines(), lineID) : nullptr;
}

IHWRouting* THWInfoDBImpl::FindRouting(IHWPartInfo* part, quint32 id, quint32 mode)
{
    return dynamic_cast<IHWRouting*>(FindElem(part, THWFctBlock::cidRoutings, id, mode));
}

int THWInfoDBImpl::ListAutoConnects(IHWPartInfo* part, quint32 mode, quint32 interfaceNumber, TObjectsList* list)
{
    THWPartInfo* owner = AsPart(part);
    if (!list)
        return 0;
    if (!owner)
        return list->Size();
    const int before = list->Size();
    owner->GetUniqueElems(THWFctBlock::cidAutoConnects, QString::number(interfaceNumber), mode, *list);
    if (LevelAbove(5))
        internal::Trace(kDebug, QStringLiteral("AutoConnects Intf<%1>: [%2 Elems]<%3>")
                                    .arg(interfaceNumber)
                                    .arg(list->Size() - before)
                                    .arg(Captions(*list, before)));
    return list->Size();
}

// ---- resources ----------------------------------------------------------------------

TResourceValue THWInfoDBImpl::GetPartResource(quint32 partType, quint32 fctBlockBits, const QString& key)
{
    IHWPartInfo* part = GetPartInfo(partType);
    if (!part)
        return {HWNotSet, TResourceValue::rvkNone};
    return part->GetBlockConst(key, fctBlockBits);
}

quint32 THWInfoDBImpl::GetPartElementTotal(IHWPartInfo* part)
{
    if (!part)
        return 0;
    return part->GetMetaKeyCount() + part->GetMetaDisplayCount() + part->GetMetaEncCount();
}

TResourceValue THWInfoDBImpl::GetPartDefine(quint32 partType, quint32 mode, const QString& key)
{
    THWPartInfo* part = AsPart(GetPartInfo(partType));
    if (!part)
        return {HWNotSet, TResourceValue::rvkNone};
    THWPartMode* partMode = part->FindPartMode(mode);
    const quint32 bits = partMode ? partMode->GetPropUInt32(QStringLiteral("ActiveFctBlockBits"))
                                  : part->GetDefaultFctBlockBits();
    return part->GetBlockConst(key, bits);
}

void THWInfoDBImpl::FilterPartsByItemStatus(TObjectsList* list, quint32 allowedStatus)
{
    if (!list)
        return;
    for (auto it = list->begin(); it != list->end();) {
        const quint32 partType = quint32(it->GetValue());
        if (!GetPartInfo(partType)) {
            ++it;
            continue;
        }
        const TResourceValue status = GetPartDefine(partType, it->GetData(), QStringLiteral("RESOURCE.ITEMSTATUS"));
        if (status.Value == HWUndefined || (allowedStatus & (1u << (quint32(status.Value) % 32))))
            ++it;
        else
            it = list->Erase(it);
    }
}

QString THWInfoDBImpl::GetTextSetting(const QString& name)
{
    return HasStringID(HWStrToID(name)) ? Translate(name) : QString();
}

// ---- relations and the constants they name ------------------------------------------

quint32 THWInfoDBImpl::GetRelation(const QString& key, const QString& term)
{
    THWInfoRoot* root = ActiveRoot();
    return root && root->Relations().HasTerm(key, term) ? 1u : 0u;
}

int THWInfoDBImpl::ListKeyTerms(const QString& key, TObjectsList* list, IHWInfoRoot* dataSet)
{
    auto* root = dataSet ? dynamic_cast<THWInfoRoot*>(dataSet->AsHWInfo()) : ActiveRoot();
    if (!list)
        return 0;
    if (!root)
        return list->Size();
    const int before = list->Size();
    root->Relations().GetTerms(key, list);
    if (LevelAbove(5))
        internal::Trace(kDebug, QStringLiteral("KeyTerms:<%1> = [%2 Elems]<%3>")
                                    .arg(key)
                                    .arg(list->Size() - before)
                                    .arg(Captions(*list, before)));
    return list->Size();
}

bool THWInfoDBImpl::ListNamedIDs(const QString& name, TObjectsList* list, quint32* number)
{
    THWInfoRoot* root = ActiveRoot();
    if (!root || name.isEmpty())
        return false;
    const quint32 hash = HWUtf16Crc32(name.toUpper());
    if (!root->Relations().GetRelation(hash))
        return false;
    if (number)
        *number = hash;
    if (!list)
        return true;
    TObjectsList terms(nullptr, QStringLiteral("HWDB_NamedIDs_Tmp"));
    root->Relations().GetTerms(hash, &terms);
    // A term that names no defined value has no ID to offer. The entries hold
    // no pointer to the terms: a later import or data-set switch drops them.
    for (const TListObject& term : terms)
        if (term.GetValue() != HWNotSet)
            list->Add(TListObject(term.GetValue(), term.Caption(), term.GetData()));
    return true;
}

QString THWInfoDBImpl::GetKeyTermText(const QString& key)
{
    THWInfoRoot* root = ActiveRoot();
    return root ? root->Relations().GetFirstTerm(key) : QString();
}

qint32 THWInfoDBImpl::GetKeyTermConst(const QString& key)
{
    const TResourceValue value = GetConstByName(GetKeyTermText(key));
    return value.Kind == TResourceValue::rvkDefine ? value.Value : 0;
}

qint32 THWInfoDBImpl::GetIDConst(const QString& name, const QString& prefix)
{
    const TResourceValue value = GetConstByName(prefix + u'.' + name + QStringLiteral("_ID"));
    return value.Kind == TResourceValue::rvkDefine ? value.Value : 0;
}

qint32 THWInfoDBImpl::GetPortConst(const QString& name, const QString& prefix)
{
    const TResourceValue value = GetConstByName(prefix + u'.' + name + QStringLiteral("_Port"));
    return value.Kind == TResourceValue::rvkDefine ? value.Value : 0;
}

qint32 THWInfoDBImpl::GetMaxNumberConst(const QString& name, const QString& prefix)
{
    const TResourceValue value = GetConstByName(prefix + u'.' + name + QStringLiteral("_MAXNUMBER"));
    return value.Kind == TResourceValue::rvkDefine ? value.Value : HWUndefined;
}

// ---- configuration-control actions -----------------------------------------------

bool THWInfoDBImpl::FindConfigControlAction(Quor_ctrls::IQuorConfigurableControl* control)
{
    THWInfoRoot* root = ActiveRoot();
    return root && control && root->ConfigControlActions().HasAction(control->GetActionLinkName());
}

bool THWInfoDBImpl::LinkConfigControl(Quor_ctrls::IQuorConfigurableControl* control, IQuorClass* context)
{
    if (!control)
        return false;
    constexpr quint32 kLinkTrace = 0x20005;
    const QString linkName = control->GetActionLinkName();
    internal::Trace(kLinkTrace,
                    QStringLiteral("Try to link ConfigControl with ConfigControlAction (ActionLinkName: %1)")
                        .arg(linkName));
    THWInfoRoot* root = ActiveRoot();
    THWConfigControlAction* action = root ? root->ConfigControlActions().GetAction(linkName) : nullptr;
    if (!action) {
        internal::Trace(kLinkTrace, QStringLiteral("Can't link, because no config control found!)"));
        return false;
    }
    action->ReleaseControl();
    internal::Trace(kLinkTrace, QStringLiteral("Linked config control with action behavior!"));
    action->SetControl(control);
    action->SetContext(context);
    return true;
}

} // namespace Hwinfo_ns
