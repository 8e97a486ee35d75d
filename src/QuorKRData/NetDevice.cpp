/*
 * Builds a device's sub-objects, hands them out and moves them through the block stream. The lists
 * exist on every device, while the audio system, logic, IO configuration, fitting processor, TFT
 * scheme and web configuration exist only on one of kind KindNetwork, so code using those tests
 * for null. AddUnit is the common way in for the units made here; they leave by being removed from
 * the list, cleaned up and then destroyed. Snapshot positions feed m_setupTypes, a table that
 * stays as it was for a set-up until InitSnapshotChannel runs for it again.
 */
#include "NetDevice.h"
#include "CachedCast.h"

#include "ITFTView.h"
#include "TFTScheme.h"
#include "Audio.h"
#include "DeviceLinks.h"
#include "GlobalData.h"
#include "IKRProject.h"
#include "Logic.h"
#include "DSPFrame.h"
#include "FittingProcessor.h"
#include "IOConfig.h"
#include "IOUnit.h"
#include "KRObjectVec.h"
#include "KeyCarrierCollector.h"
#include "FaderEncoder.h"
#include "VirtualMixer.h"
#include "WebConfig.h"
#include "MixerSnapshot.h"
#include "MixerSnapshotChannel.h"
#include "SnapshotPosition.h"
#include "VirtualKeysCarrier.h"

#include "IUndoManager.h"

#include "BlockFilter.h"
#include "InitFilter.h"
#include "ListObject.h"
#include "TQuorInfoFormatter.h"

#include <algorithm>

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID* TNetDevice::ClassID()
{
    // {AFD1B87D-31A0-4E6D-86D3-60AF5B749D39}
    static const TQuorClassID id{0xAFD1B87D, 0x31A0, 0x4E6D, 0x86, 0xD3, 0x60, 0xAF, 0x5B, 0x74, 0x9D, 0x39};
    // The address of a function-local static, so it stays valid after the call and callers need no
    // copy.
    return &id;
}

IQuorClass* TNetDevice::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TNetDevice(parent);
}

TNetDevice::TNetDevice(IBlockObject* parent) : TBaseDevice(parent)
{
    // The base constructor has already run, so the class info is there and only its ID is changed.
    GetClassInfo()->SetClassID(ClassID());
    SetElemName(u"NetDevice");
    // These lists are made whatever the device kind is. Methods such as GetTreeChildCount and
    // UpdateMixerSnapshotChannels use them without a null test, so they must not move into the
    // branch below.
    m_units = std::make_unique<TKRObjectVec>(&TIOUnit::ClassID, this, IOUnitsID, u"IOUnit", 0);
    m_faderEncoders = std::make_unique<TKRObjectVec>(&TFaderEncoder::ClassID, this,
                                                     FaderEncodersID, u"FaderEncoder", 0);
    m_mixers = std::make_unique<TKRObjectVec>(&TVirtualMixer::ClassID, this, MixersID, u"VMixer", 0);
    m_mixerSnapshots = std::make_unique<TKRObjectVec>(&TMixerSnapshot::ClassID, this,
                                                      MixerSnapshotsID, u"MXSnap", 0x80);
    m_mixerSnapshotChannels = std::make_unique<TKRObjectVec>(&TMixerSnapshotChannel::ClassID,
                                                             this, MixerSnapshotChannelsID, u"SnapshotChannel", 0x80);
    m_snapshotPositions = std::make_unique<TKRObjectVec>(&TSnapshotPosition::ClassID, this, SnapshotPositionsID,
                                                         u"SnapshotChannelPos", 0);
    m_virtualKeys = std::make_unique<TKRObjectVec>(&TVirtualKeysCarrier::ClassID, this, VirtualKeyCarriersID,
                                                   u"VIRTUALKEY", 0);
    // Takes the raw pointer of the list made just above, so the list has to be created first.
    m_virtualKeyCollector = std::make_unique<TKeyCarrierCollector>(this, m_virtualKeys.get(), 0);
    m_treeFlag = 1;
    // Only a device in the project's list of network devices owns the sub-objects.
    if (GetDeviceKind() == KindNetwork) {
        m_ioConfig = std::make_unique<TIOConfig>(this);
        m_ioConfig->SetID(IOConfigID, sidQuiet);
        m_logic = std::make_unique<TLogic>(this);
        m_audio = std::make_unique<TAudio>(this);
        m_audio->SetID(AudioID, sidQuiet);
        m_fittingProcessor = std::make_unique<TFittingProcessor>(this);
        m_tftScheme = std::make_unique<TTFTScheme>(this, TFTSchemeID);
        m_webConfig = std::make_unique<TWebConfig>(this, 0);
        m_webConfig->SetID(WebConfigID, sidQuiet);
    }
}

IIOConfig* TNetDevice::GetIOConfig()
{
    return m_ioConfig.get();
}

IFittingProcessor* TNetDevice::GetFittingProcessor()
{
    return m_fittingProcessor.get();
}

void TNetDevice::CollectDSPModules(std::vector<TDSPModule*>& list)
{
    // Appends to the caller's list without emptying it, so modules of several devices can be
    // gathered in one list.
    for (IIOUnit* entry : GetIOUnits())
        if (auto* unit = dynamic_cast<TIOUnit*>(entry); unit && unit->GetDSPCount() != 0)
            list.push_back(unit);
}

int TNetDevice::GetTreeChildCount()
{
    // Five fixed children stand beside the mixers, so a device with two mixers reports 7. The
    // fixed ones are counted even where the device lacks them; GetTreeChild then returns null for
    // that index.
    return GetWizType() != 0 ? 0 : int(m_mixers->Size()) + 5;
}

IBlockObject* TNetDevice::GetTreeChild(int index)
{
    const int mixers = int(m_mixers->Size());
    if (GetWizType() != 0 || index < 0 || index >= mixers + 5)
        return nullptr;
    if (index == 0)
        return m_units.get();
    if (index == 1)
        return m_ioConfig.get();
    // With two mixers the indices are 0 units, 1 IO configuration, 2 and 3 mixers, 4 audio, 5
    // logic and 6 TFT scheme. Index 3 passes the test 3 <= 2 + 1 and gives the mixer at list
    // position 1. A change to this order has to keep the count in GetTreeChildCount in step.
    if (index <= mixers + 1)
        return m_mixers->GetByIndex(quint32(index - 2));
    if (index == mixers + 2)
        return m_audio.get();
    if (index == mixers + 3)
        return m_logic.get();
    // The range test at the top leaves only index mixers + 4 for this line.
    return m_tftScheme.get();
}

int TNetDevice::FindObjects(quint32 unitID, quint32 flags, TObjectsList& list)
{
    // All bits of ObjectSearchChannels have to be set; when it has several, one of them is not
    // enough.
    if ((flags & ObjectSearchChannels) != ObjectSearchChannels)
        return list.Size();
    for (IIOUnit* entry : GetIOUnits()) {
        auto* unit = dynamic_cast<TIOUnit*>(entry);
        // A unitID of 0 searches every unit, any other value just the unit of that number.
        if (!unit || (unitID != 0 && unit->GetID() != unitID))
            continue;
        TKRObjectVec* channels = unit->GetChannels();
        for (quint32 i = 0; i < channels->Size(); ++i) {
            IKRObject* channel = channels->GetKRObject(i);
            if (channel)
                list.Add(TListObject(channel, qint32(channel->AsBO()->GetID()),
                                     channel->GetLabelValue()->GetText()));
        }
    }
    // Counts the entries the list held before the call as well as the ones added here.
    return list.Size();
}

IDeviceLinks* TNetDevice::GetDeviceLinks()
{
    // Links set on the device itself win; the project's are looked up on each call and not kept,
    // so a later change of project data is seen.
    if (m_deviceLinks)
        return m_deviceLinks;
    IKRProject* project = GetProject();
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    return global ? dynamic_cast<IDeviceLinks*>(global->GetDeviceLinks()) : nullptr;
}

IKRObject* TNetDevice::GetFaderEncoder(quint32 number)
{
    // Number 0 is refused before the lookup, so no encoder is ever made for it here.
    if (number == 0)
        return nullptr;
    if (IKRObject* found = m_faderEncoders->GetKRObjectByID(number))
        return found;
    // A number that is not found makes the encoder, so this getter can change the device. It hands
    // back null only for number 0 or when the insertion fails.
    IKRObject* made = m_faderEncoders->InsertNewKRObject(quint32(-1));
    if (made)
        made->AsBO()->SetID(number, sidNormal);
    return made;
}

IVirtualMixer* TNetDevice::GetVirtualMixerByKey(quint8 key)
{
    // Key 255 is refused before the lookup and gives no mixer; 0 is a valid key, as
    // AddVirtualMixer numbers from 0.
    IKRObject* mixer = key != 255 ? m_mixers->GetKRObjectByID(key) : nullptr;
    return mixer ? dynamic_cast<IVirtualMixer*>(mixer) : nullptr;
}

std::vector<IVirtualMixer*> TNetDevice::GetVirtualMixers()
{
    std::vector<IVirtualMixer*> mixers;
    for (quint32 i = 0; i < m_mixers->Size(); ++i)
        if (auto* mixer = dynamic_cast<IVirtualMixer*>(m_mixers->GetByIndex(i)))
            mixers.push_back(mixer);
    return mixers;
}

IVirtualMixer* TNetDevice::AddVirtualMixer()
{
    // Saved before the list changes, so that the step holds the list without the new mixer.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_mixers.get(), QStringLiteral("Add VMixer"), QString(), QString());
    IBlockObject* made = m_mixers->NewElement();
    if (!made)
        return nullptr;
    // The size is read before the insertion, so IDs count from 0: with two mixers in the list the
    // new one gets ID 2. GetVirtualMixerByKey finds the mixer by this number.
    made->SetID(m_mixers->Size(), sidQuiet);
    m_mixers->InsertElem(BO_END_POS, made, false);
    made->InitNew();
    // The list has grown, so the snapshot channels have to be told the new mixer count.
    UpdateMixerSnapshotChannels();
    return dynamic_cast<IVirtualMixer*>(made);
}

quint32 TNetDevice::GetMaxMixers()
{
    return GetConst(QStringLiteral("RESOURCE.MAX_MIXERS"), nullptr, 0);
}

IBOBaseVector* TNetDevice::GetMixerSnapshotList()
{
    return m_mixerSnapshots.get();
}

IBOBaseVector* TNetDevice::GetMixerSnapshotChannelList()
{
    return m_mixerSnapshotChannels.get();
}

IBOBaseVector* TNetDevice::GetVirtualKeyCarriers()
{
    return m_virtualKeys.get();
}

IKeyCarrierCollector* TNetDevice::GetVirtualKeyCollector()
{
    return m_virtualKeyCollector.get();
}

IBOBaseVector* TNetDevice::GetSnapshotPositionList()
{
    return m_snapshotPositions.get();
}

IKRObject* TNetDevice::GetOrCreateSnapshotPosition(quint32 id)
{
    // A position that exists is returned untouched and without an undo step.
    if (IKRObject* existing = m_snapshotPositions->GetKRObjectByID(id))
        return existing;
    // Recorded, so that undoing the edit that made it takes it away again.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_snapshotPositions.get(), QStringLiteral("Add SnapshotChannelPos"), QString(), QString());
    IBlockObject* made = m_snapshotPositions->NewElement();
    if (!made)
        return nullptr;
    // The ID is set before the insertion, so the position is already keyed when it joins the list.
    made->SetID(id, sidQuiet);
    m_snapshotPositions->InsertElem(BO_END_POS, made, false);
    return dynamic_cast<IKRObject*>(made);
}

void TNetDevice::RemoveSnapshotPositionIfUnused(quint32 id)
{
    IKRObject* entry = m_snapshotPositions->GetKRObjectByID(id);
    IBlockObject* position = entry ? entry->AsBO() : nullptr;
    auto* permissions = dynamic_cast<ISnapshotPosition*>(entry);
    // A missing entry also casts to null, so one test covers an unknown ID and an object of
    // another type. A position that still allows some set-up stays.
    if (!permissions || permissions->AnyAllowed())
        return;
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_snapshotPositions.get(), QStringLiteral("Delete SnapshotChannelPos"), QString(),
                         QString());
    m_snapshotPositions->Delete(position);
}

QString TNetDevice::GetSnapshotListText(quint32 setup)
{
    const auto entry = m_setupTypes.find(setup);
    // Set-ups without snapshot types have no entry in the table, so their text is empty.
    if (entry == m_setupTypes.end())
        return QString();
    IKRProject* project = GetProject();
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    TKRObjectVec* types = global ? global->GetSnapshotTypes() : nullptr;
    QStringList labels;
    // An ID the project does not know, or a project without a type list, adds no label instead of
    // an empty one. IDs 1 and 3 with the names A and B give "A, B".
    for (quint32 id : entry->second)
        if (IKRObject* type = types ? types->GetKRObjectByID(id) : nullptr)
            labels << type->AsEditObject()->GetName();
    return labels.join(QStringLiteral(", "));
}

std::vector<quint32> TNetDevice::GetSnapshotTypesOfSetup(quint32 setup) const
{
    const auto entry = m_setupTypes.find(setup);
    // Returned by value, so the caller's list does not change when InitSnapshotChannel rebuilds
    // the entry.
    return entry != m_setupTypes.end() ? entry->second : std::vector<quint32>();
}

void TNetDevice::InitSnapshotChannel(quint32 setup)
{
    // The subscript makes the entry when there is none, and the end of the method erases it again
    // if no type was found. The reference points into the map, so it must not be used after that
    // erase.
    std::vector<quint32>& list = m_setupTypes[setup];
    list.clear();
    IKRProject* project = GetProject();
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    TKRObjectVec* types = global ? global->GetSnapshotTypes() : nullptr;
    // IsAllowed takes an 8-bit number, so set-up 256 would wrap to 0 and pick up the types of
    // set-up 0. The bound leaves such numbers without types. Walking the project's types, not the
    // positions, gives the IDs the project's order.
    for (quint32 i = 0; types && setup < 256 && i < types->Size(); ++i) {
        IKRObject* type = types->GetKRObject(i);
        const quint32 id = type ? type->AsBO()->GetID() : 0;
        // A type that has no position on this device counts as not holding the set-up.
        auto* position = type ? CachedCast<ISnapshotPosition>(m_snapshotPositions->GetByID(id)) : nullptr;
        if (position && position->IsAllowed(quint8(setup)))
            list.push_back(id);
    }
    if (list.empty())
        m_setupTypes.erase(setup);
}

bool TNetDevice::RemoveChannelSetupType(quint32 typeID)
{
    IKRObject* entry = m_snapshotPositions->GetKRObjectByID(typeID);
    IBlockObject* position = entry ? entry->AsBO() : nullptr;
    // Without a position for the type there is nothing to undo, so the method returns before a
    // step is saved. Deleting a position does not touch m_setupTypes; UpdateChannelSetup refreshes
    // it for one set-up.
    if (!position)
        return false;
    // Undoing the type's deletion brings its set-ups on the device back with it.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_snapshotPositions.get(), QStringLiteral("Delete SnapshotChannelPos"), QString(), QString());
    m_snapshotPositions->Delete(position);
    return true;
}

void TNetDevice::UpdateChannelSetup(quint32 number)
{
    InitSnapshotChannel(number);
}

void TNetDevice::InitSnapshotChannelPositions()
{
    IKRProject* project = GetProject();
    if (IGlobalData* global = project ? project->GetGlobalData() : nullptr)
        global->InitSnapshotTypes();
    // A position 1 that exists is kept with whatever set-ups it allows; only a newly made one is
    // opened to all.
    if (!m_snapshotPositions->GetByID(1)) {
        if (IUndoManager* undo = project ? GetUndoManager() : nullptr)
            undo->SaveObject(m_snapshotPositions.get(), QStringLiteral("Init SnapshotChannelPos"), QString(), QString());
        if (IBlockObject* made = m_snapshotPositions->NewElement()) {
            made->SetID(1, sidQuiet);
            m_snapshotPositions->InsertElem(BO_END_POS, made, false);
            if (auto* position = dynamic_cast<ISnapshotPosition*>(made))
                position->AllowAll();
        }
    }
    // Comes after position 1 is in place because InitSnapshotChannel reads the positions; run
    // earlier, the table would miss type 1 on a device that has just been given it. The cap
    // matches the 8-bit range there: a constant of 300 still gives only set-ups 0 to 255.
    const quint32 setups = GetConst(QStringLiteral("RESOURCE.MAX_CHANNEL_SETUPS"), nullptr, 0);
    for (quint32 i = 0; i < setups && i < 256; ++i)
        InitSnapshotChannel(i);
    m_mixerSnapshots->Resize(GetConst(QStringLiteral("RESOURCE.MAX_MIXER_SNAPSHOTS"), nullptr, 0));
    // Done after the resize, so that the snapshots it added are numbered along with the others.
    m_mixerSnapshots->RecalcIDs(1);
    UpdateMixerSnapshotChannels();
}

void TNetDevice::UpdateMixerSnapshotChannels()
{
    for (quint32 i = 0; i < m_mixerSnapshotChannels->Size(); ++i)
        if (auto* channel = dynamic_cast<IMixerSnapshotChannel*>(m_mixerSnapshotChannels->GetByIndex(i)))
            channel->SetMixerCount(m_mixers->Size());
}

TNetDevice::~TNetDevice()
{
    // Before the units and the root providers its ranges live in.
    m_tftScheme.reset();
    m_webConfig.reset();
    // Members left to the automatic order go in reverse of their declaration, which would free
    // m_virtualKeys before m_mixers. The reset here keeps the key list alive until the mixers are
    // gone.
    m_mixers.reset();
    m_logic.reset();
    m_audio.reset();
    m_fittingProcessor.reset();
    m_ioConfig.reset();
}

qint16 TNetDevice::DoIOObject(TBlockFilter* filter)
{
    const bool reading = filter->GetMode() == bfmRead;
    DoIOAllValues(filter);
    const quint32 flags = filter->GetFlags();
    if (flags & ConfigFileNoticeOption) {
        QString text = QStringLiteral("No valid WizardMode!");
        // Only wizard modes 3 and 7 raise the version, and they do so before the text is made:
        // version 4 becomes 5 and is shown as 5. Any other mode shows the first text and leaves
        // the number alone.
        if (GetWizMode() == 7 || GetWizMode() == 3) {
            ++m_wizardsConfigVersion;
            text = QStringLiteral("Save Configfile as the new QZ Plemora (Version: %1)")
                       .arg(m_wizardsConfigVersion);
        }
        Quorinfo_ns::QuorInfo().ShowMsg(0, text, QString());
    }
    // Only queued here, because the logic, audio and unit blocks are not read until further down.
    if (reading)
        QueueLogicRepair();
    // A before-delete pass reaches the units through their owners before the list would.
    if (filter->GetMode() == TInitFilter::ifmBeforeDelete)
        DeleteAllIOUnits();
    // A values-only pass ends here. The values, the notice, the queued repair and the unit
    // deletion above have had their turn, but no sub-object block is touched.
    if (flags & bffValuesOnly)
        return filter->GetIOState();
    auto block = [filter](const char16_t* name, IBlockObject* object, quint32 id) {
        filter->DoIONamedBO(name, object, id);
    };
    block(u"&Frame", GetFrame(), 0);
    if (m_logic)
        block(u"&GetLogic()", m_logic.get(), 0);
    // Its block carries the audio system's own ID (8), which a read takes as it finds it.
    if (m_audio)
        block(u"&GetAudio()", m_audio.get(), 0);
    // The DSP channels go between the audio system (8) and the mixers (12), in the order of their
    // IDs; an empty list writes no block, so only a device that holds channels has one, and a read
    // takes a block 11 where it finds one (the XML form by name). A file that carries them keeps
    // them through a save.
    if (!reading || filter->GetFilterKind() == bfkXML || filter->PeekBlockID() == DSPChannelsID)
        block(u"&DSPChannel", GetDSPChannelList(), DSPChannelsID);
    block(u"&VirtualMixers", m_mixers.get(), MixersID);
    // The stored fitting of the DSPs is computed again after every load.
    if (reading) {
        // Skipped by its ID and only when it is next, so that the blocks behind it are met at the
        // right place. A stream without a stored fitting goes straight on.
        if (filter->PeekBlockID() == DSPFittingBlockID)
            filter->SkipBlock(DSPFittingBlockID, false);
    } else if (m_fittingProcessor) {
        block(u"&GetDSPFitter()", m_fittingProcessor.get(), 0);
    }
    if (m_tftScheme)
        block(u"&GetTFTScheme()", m_tftScheme.get(), 0);
    block(u"&MixerSnapshots", m_mixerSnapshots.get(), MixerSnapshotsID);
    block(u"&MixerSnapshotChannels", m_mixerSnapshotChannels.get(), MixerSnapshotChannelsID);
    block(u"&SnapshotChannelPos", m_snapshotPositions.get(), SnapshotPositionsID);
    // Written under the list's own ID (22) and read with none, which would take the IO units'
    // block of a file stored before the device kept virtual keys: only a block 22 is read. The
    // XML form finds it by name.
    if (!reading || filter->GetFilterKind() == bfkXML || filter->PeekBlockID() == VirtualKeyCarriersID)
        block(u"&VirtualKeyCarriers", m_virtualKeys.get(), 0);
    block(u"&IOUnits", m_units.get(), IOUnitsID);
    block(u"&EncoderBusNames", GetEncoderBusNames(), EncoderBusNamesID);
    block(u"&FaderEncoders", m_faderEncoders.get(), FaderEncodersID);
    // The stored layout has the units of other makers in place of the web configuration, for
    // device 218 only; so that neither is lost, device 218 writes its web configuration after
    // them, and every other device that holds such units writes them after its web configuration.
    // A read takes what the next block's ID shows (the XML form finds the blocks by name).
    TKRObjectVec* units = GetThirdPartyUnitList();
    const bool xml = filter->GetFilterKind() == bfkXML;
    // In the XML form the answer is yes for every ID, so the last test below needs its own
    // condition to keep from reading the units twice.
    const auto next = [&](quint32 id) { return xml || filter->PeekBlockID() == id; };
    const bool unitsFirst = GetID() == ThirdPartyUnitsDeviceNumber;
    // On a read, the units' ID showing up here means that they come ahead of the web
    // configuration. On a write, only device 218 passes its list at this point.
    if (reading ? next(ThirdPartyUnitsID) : unitsFirst)
        block(u"&ThirdPartyUnits", units, ThirdPartyUnitsID);
    // Peeked at again on a read, since the units may just have been taken and the next block is
    // then another one. A stream without a web configuration leaves the present one as it is.
    if (m_webConfig && (!reading || next(WebConfigID)))
        block(u"&GetWebConfig()", m_webConfig.get(), 0);
    // The second place for the units, behind the web configuration. A stream of device 218 has
    // used up its units' block by now, and XML has read them by name, so neither comes in here for
    // them again. On a write, the other devices pass the list only if it holds something.
    if (reading ? (!xml && next(ThirdPartyUnitsID)) : (!unitsFirst && units->Size() != 0))
        block(u"&ThirdPartyUnits", units, ThirdPartyUnitsID);
    return filter->GetIOState();
}

ITFTScheme* TNetDevice::GetTFTScheme()
{
    return m_tftScheme.get();
}

IBlockObject* TNetDevice::GetTFTView(quint32 index)
{
    // A device without a scheme and an index without a view both end in null.
    ITFTView* view = m_tftScheme ? m_tftScheme->GetView(index) : nullptr;
    return view ? view->AsKRO()->AsBO() : nullptr;
}

quint32 TNetDevice::GetTFTViewCount()
{
    return m_tftScheme ? m_tftScheme->GetViews()->Size() : 0;
}

IAudio* TNetDevice::GetAudio()
{
    return m_audio.get();
}

IWebConfig* TNetDevice::GetWebConfig()
{
    return m_webConfig.get();
}

ILogic* TNetDevice::GetLogic()
{
    return m_logic.get();
}

TLogicProviderID* TNetDevice::GetDeviceLogicProvider(quint32 n)
{
    return m_logic ? m_logic->GetLogicProvider(n, false) : nullptr;
}

IBOBaseVector* TNetDevice::GetFaderList()
{
    return m_audio ? m_audio->GetVector(TAudio::Faders) : nullptr;
}

IBOBaseVector* TNetDevice::GetFaderChList()
{
    return m_audio ? m_audio->GetVector(TAudio::FaderChs) : nullptr;
}

IBOBaseVector* TNetDevice::GetCleanFeedBusList()
{
    return m_audio ? m_audio->GetVector(TAudio::CleanFeeds) : nullptr;
}

IIOUnit* TNetDevice::GetUnit(quint32 number)
{
    // Gives null for a number that is not in the list; AddUnit and InsertIOUnit rely on that to
    // tell free numbers from used ones.
    return CachedCast<IIOUnit>(m_units->GetByID(number));
}

std::vector<IIOUnit*> TNetDevice::GetIOUnits()
{
    // A fresh list of pointers to units the device still owns. It is not updated when a unit is
    // destroyed later, so it should not be kept across a deletion.
    std::vector<IIOUnit*> units;
    for (quint32 i = 0; i < m_units->Size(); ++i)
        if (auto* unit = CachedCast<IIOUnit>(m_units->GetByIndex(i)))
            units.push_back(unit);
    return units;
}

TIOUnit* TNetDevice::AddUnit(quint32 number)
{
    // Keeps unit numbers unique: a number in use gives null, not the unit that has it.
    if (GetUnit(number))
        return nullptr;
    auto* unit = new TIOUnit(m_units.get(), number);
    // The unit joins the list before it is initialised. The callers in this class call InitNew
    // afterwards, when the unit already has its number and its place.
    m_units->InsertElem(quint32(-1), unit, false);
    return unit;
}

IIOUnit* TNetDevice::InsertIOUnit(bool metaRange)
{
    quint32 number = 0;
    const std::vector<IIOUnit*> units = GetIOUnits();
    if (metaRange) {
        // Takes the lowest free number of the meta range. The test on number ends the loop at the
        // first hit, and 0 stays as the sign that none was free.
        for (quint32 n = TIOUnit::FirstMetaUnit; n <= TIOUnit::LastMetaUnit && !number; ++n)
            if (!GetUnit(n))
                number = n;
    } else {
        quint32 highest = 0;
        for (IIOUnit* unit : units)
            if (const quint32 id = unit->AsKRO()->AsBO()->GetID(); id < TIOUnit::FirstMetaUnit)
                highest = std::max(highest, id);
        // Units 1, 2 and 5 give 6 although 3 is free, provided 6 is still below FirstMetaUnit.
        // Units in the meta range were left out of the maximum, as they would push the result out
        // of range. An empty list gives 1.
        if (highest + 1 < TIOUnit::FirstMetaUnit)
            number = highest + 1;
        // Does its work only when the number after the highest would reach the meta range; it then
        // takes the first gap from FirstNonMetaUnit on.
        for (quint32 n = TIOUnit::FirstNonMetaUnit; n < TIOUnit::FirstMetaUnit && !number; ++n)
            if (!GetUnit(n))
                number = n;
    }
    // With no free number the method returns before the undo step is saved, so a refused insertion
    // leaves no step behind.
    if (!number)
        return nullptr;
    // The list as it was, so that undoing the edit that made the unit (a new sub-unit of a type
    // change, a new console) removes it again.
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_units.get(), QStringLiteral("Insert IOUnit"), QString(), QString());
    TIOUnit* unit = AddUnit(number);
    if (unit)
        unit->InitNew();
    return unit;
}

// The object address as the unit traces show it.
static QString UnitAddress(const void* unit)
{
    // Base 16 without padding: an address of 4096 becomes "0x1000".
    return QStringLiteral("0x%1").arg(quintptr(unit), 0, 16);
}

IIOUnit* TNetDevice::InsertIOUnit(quint32 partType, quint32 unitID, const quint32* modeBits, const quint32* modeFilter)
{
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_units.get(), QStringLiteral("Insert IOUnit"), QString(), QString());
    // A unitID of 0 asks for the lowest free number from 1 on, unlike the other overload, which
    // goes past the highest first. A number that is given is used as it is, and AddUnit refuses it
    // when taken.
    const quint32 number = unitID ? unitID : m_units->GetLowestUniqueID(1);
    TIOUnit* unit = AddUnit(number);
    if (!unit)
        return nullptr;
    unit->InitNew();
    // The pointers tell a mode that was not given (null) from one given as 0. The empty optional
    // carries that difference on to SetType.
    if (unit->SetType(partType, std::nullopt, modeBits ? std::optional<quint32>(*modeBits) : std::nullopt,
                      modeFilter ? std::optional<quint32>(*modeFilter) : std::nullopt))
        return unit;
    // Traced while the unit still exists, because the text reads its ID and label.
    Quorinfo_ns::QuorInfo().Print(0x2004, u"Deleting Unit (%u) Ptr(%s) Name(%s) due to failed SetTypeID()",
                                  unit->GetID(), UnitAddress(unit), unit->GetLabelValue()->GetText());
    // A unit without a valid type is not kept. The order is that of DestroyUnit: out of the list,
    // clean-up, then destruction, after which the pointer is dead.
    m_units->Remove(unit);
    unit->BeforeDelete();
    DestroyBlockObject(unit);
    return nullptr;
}

bool TNetDevice::DeleteIOUnit(quint32 number)
{
    if (IUndoManager* undo = GetUndoManager())
        undo->SaveObject(m_units.get(), QStringLiteral("Delete IOUnit"), QString(), QString());
    auto* unit = dynamic_cast<TIOUnit*>(m_units->GetByID(number));
    // Traced ahead of the null test, so a request for a missing unit is recorded too, with "(nil)"
    // and an empty name. It also has to come before the destruction, which ends the label it
    // reads.
    Quorinfo_ns::QuorInfo().Print(0x2004, u"Delete Unit (%u) Ptr(%s) Name(%s)", number,
                                  unit ? UnitAddress(unit) : QStringLiteral("(nil)"),
                                  unit ? unit->GetLabelValue()->GetText() : QString());
    if (!unit)
        return false;
    DestroyUnit(unit);
    return true;
}

void TNetDevice::DestroyUnit(IIOUnit* entry)
{
    auto* unit = dynamic_cast<TIOUnit*>(entry);
    // Null and entries of another class are ignored, so callers need no test of their own.
    if (!unit)
        return;
    // Taken out of the list first, so that its clean-up never meets it again.
    m_units->Remove(unit);
    unit->BeforeDelete();
    DestroyBlockObject(unit);
}

IBlockObject* TNetDevice::GetUnitListObject()
{
    return m_units.get();
}

void TNetDevice::InitNewDevice()
{
    InitNewDeviceNamed(QStringLiteral("Device_%1"));
    m_levelDigt = -9;
    m_levelR128 = -9;
    m_levelAnlg = 6;
    RebuildWizardLists();
}

void TNetDevice::InsertMasterUnit()
{
    const quint32 type = GetConst(QStringLiteral("NH_CONTROLLER_TYPE"), nullptr, 0);
    // A constant of 0 is replaced by 1 in the next step, so the controller is never given number
    // 0.
    const quint32 number = GetConst(QStringLiteral("MASTERUNITID"), nullptr, 1);
    // Without a type there is no unit to make; one whose type cannot be set is not kept.
    TIOUnit* unit = type ? AddUnit(number ? number : 1) : nullptr;
    // Also taken when the number is already in use, since AddUnit then gives null; the existing
    // unit stays as it is.
    if (!unit)
        return;
    unit->InitNew();
    // SetPartType takes the mode by address, so the value needs a variable that outlives the call.
    // The two null pointers leave the other settings out.
    const quint32 mode = 1;
    if (!unit->SetPartType(type, &mode, nullptr, nullptr))
        DeleteIOUnit(unit->GetID());
}

void TNetDevice::SetNewDeviceDefaults()
{
    TDSPFrame* frame = GetFrame();
    for (const char* name : {"SyncSource1", "SyncSource2"})
        frame->SetPropInt32(QString::fromLatin1(name), 0);
    for (const char* name : {"SyncSlot1", "SyncSlot2"})
        frame->SetPropUInt8(QString::fromLatin1(name), 0);
    SetPropUInt8(QStringLiteral("ConsoleType"), 1);
    // The frame type, controller unit, input pool, mute logics, snapshot positions and first mixer
    // are set up only for wizard type 0. Other types get just the values before and after this
    // branch.
    if (GetWizType() == 0) {
        frame->SetDSPFrameType(4);
        InsertMasterUnit();
        if (m_audio) {
            if (TKRObjectVec* pools = m_audio->GetVector(TAudio::InputPools)) {
                if (IKRObject* pool = pools->InsertNewKRObject(quint32(-1))) {
                    // Read after the insertion, so the first pool of an empty list gets number 1
                    // and the label "Pool 1".
                    const quint32 number = pools->Size();
                    pool->AsPropertyManager()->SetPropUInt32(QStringLiteral("Number"), number);
                    pool->GetLabelValue()->SetText(QStringLiteral("Pool %1").arg(number));
                }
            }
            if (TKRObjectVec* mutes = m_audio->GetVector(TAudio::MuteLogics))
                mutes->Resize(5);
        }
        // Goes before the mixer is added. AddVirtualMixer passes the mixer count to the snapshot
        // channels again, so they end with a count that includes the first mixer, whose ID in an
        // empty list is 0.
        InitSnapshotChannelPositions();
        AddVirtualMixer();
    }
    // Outside the branch, so these two values are set for every wizard type.
    SetPropUInt8(QStringLiteral("InputMeterTimeAttack"), 0);
    SetPropUInt8(QStringLiteral("InputMeterTimeRelease"), 70);
}

} // namespace Krd_ns
