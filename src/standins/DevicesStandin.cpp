#include "DevicesStandin.h"
#include "Audio.h"
#include "ConsoleStandin.h"
#include "DSPFrame.h"
#include "IKRChannel.h"
#include "IOUnit.h"
#include "KRObjectVec.h"
#include "ProjectClassesStandin.h"

#include "AudioID.h"
#include "AudioIDProvider.h"
#include "IKRProject.h"

#include "HWConfigConnect.h"
#include "IHWFitter.h"
#include "IHWInfoDB.h"
#include "IHWInterface.h"
#include "ListObject.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

#include "IItemIDProvider.h"
#include "IItemRegister.h"
#include "ListObject.h"
#include "OPMHub.h"
#include "TQuorInfoFormatter.h"
#include "TBAutoLock.h"

#include <algorithm>
#include <deque>
#include <map>
#include <set>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

template <class T> IQuorClass* CreateDevice(IBlockObject* parent, const TQuorClassID* id)
{
    auto* device = new T(parent);
    device->GetClassInfo()->SetClassID(id);
    return device;
}

} // namespace

const TQuorClassID* TBaseDevice::ClassID()
{
    // {BE6FD6C4-3EB1-4EEE-829F-16B93654DBAB}
    static const TQuorClassID id{0xBE6FD6C4, 0x3EB1, 0x4EEE, 0x82, 0x9F, 0x16, 0xB9, 0x36, 0x54, 0xDB, 0xAB};
    return &id;
}

IQuorClass* TBaseDevice::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return CreateDevice<TBaseDevice>(parent, ClassID());
}

TBaseDevice::TBaseDevice(IBlockObject* parent)
    : TAllocProvider(parent, 0, false, 2), m_projectID(static_cast<IBlockObject*>(this), 4, QString(), 8)
{
    SetClassInfo(ClassID(), TQuorVarParam());
    SetElemName(u"BaseDev");
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("ProjectID"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(&m_projectID)), taccDirect(), tpresDefault()},
        {QStringLiteral("LastChange"), ttypUInt32(), tstor(&m_lastChange, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("SendLogicControl"), ttypBool(), tstor(&m_sendLogicControl, 0, 1), taccDirect(),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    // The whole 15-bit address space, one root per direction, as ranges of their own kind 0.
    const TAudioIDCreationInfo inputs(0, AF_7_1, 0x7FFF, false), outputs(0, AF_7_1, 0x7FFF, true);
    m_rootInputs = std::make_unique<TAudioIDProvider>(this, &inputs, 64);
    m_rootOutputs = std::make_unique<TAudioIDProvider>(this, &outputs, 65);
    // The units are children of this device themselves, numbered up to 0xFFFF: the frame's
    // own sibling ID would name one of them, so here it stands above their range.
    m_frame = std::make_unique<TDSPFrame>(this, FrameID);
    m_consoles = std::make_unique<TConsoleNets>(this, ConsolesID);
}

IDSPFrame* TBaseDevice::GetDSPFrame()
{
    return m_frame.get();
}

namespace {

// The project's registered audio references that pass the test, gathered before any changes.
template <class Test> std::vector<TAudioID*> AudioReferences(IKRProject* project, Test test)
{
    std::vector<TAudioID*> references;
    TRegisteredValues* registry = project ? project->GetRegisteredValues(2) : nullptr;
    if (!registry)
        return references;
    for (IRegisteredValue* value : *registry)
        if (auto* reference = dynamic_cast<TAudioID*>(value); reference && test(*reference))
            references.push_back(reference);
    return references;
}

} // namespace

void TBaseDevice::UpdateAudioIDReferences(const TAudioID& from, const TAudioID& to)
{
    if (from.GetValue() == to.GetValue())
        return;
    const std::vector<TAudioID*> references = AudioReferences(GetProject(), [&](const TAudioID& reference) {
        return &reference != &from && &reference != &to && TAudioID::IsSameSignal(reference, from);
    });
    for (TAudioID* reference : references) {
        const bool secondChannel = reference->GetChannelOffset() == 1;
        reference->RecordUndo(QStringLiteral("Update AudioID"));
        reference->SetFromAudioID(to);
        if (reference->GetProviderFormat() != AF_MONO && secondChannel)
            reference->SetSubChannel(1);
    }
}

void TBaseDevice::RenumberAudioIDs(IAudioIDProvider* provider, quint32 count)
{
    IKRProject* project = GetProject();
    const TAudioID* zero = provider ? provider->GetAudioID(0) : nullptr;
    if (!project || !zero || count == 0)
        return;
    constexpr quint32 identity = TAudioID::AddressMask | TAudioID::OutputBit;
    const quint32 base = provider->GetFirstAddress();
    const quint32 last = base + count - 1;
    // Gathered first: a cleared or moved reference must not be met again.
    const std::vector<TAudioID*> references = AudioReferences(project, [&](const TAudioID& reference) {
        return &reference != zero && reference.GetDeviceID() == GetID() &&
               (reference.GetProviderFirst() & identity) == (zero->GetProviderFirst() & identity);
    });
    for (TAudioID* reference : references) {
        const quint32 address = reference->GetAddress();
        if (address < base)
            continue;
        if (address <= last) {
            reference->Remove(QStringLiteral("Renumber AudioID"));
        } else {
            reference->RecordUndo(QStringLiteral("Renumber AudioID"));
            reference->SetAddress(address - count);
        }
    }
}

TBaseDevice::~TBaseDevice()
{
    DelFitter();
    // Providers that outlive the device (in objects not yet torn down) must not reach back.
    const std::vector<IAudioIDProvider*> providers = m_audioProviders;
    for (IAudioIDProvider* provider : providers)
        provider->ForgetDevice();
    m_audioProviders.clear();
}

IAudioIDProvider* TBaseDevice::GetRootAudioProvider(bool output)
{
    return output ? m_rootOutputs.get() : m_rootInputs.get();
}

void TBaseDevice::AddToAudioProviderList(IAudioIDProvider* provider)
{
    if (!provider || std::find(m_audioProviders.begin(), m_audioProviders.end(), provider) != m_audioProviders.end())
        return;
    // Ordered by first address; equal ones keep the order they joined in.
    const auto at = std::upper_bound(m_audioProviders.begin(), m_audioProviders.end(), provider,
                                     [](const IAudioIDProvider* a, const IAudioIDProvider* b) {
                                         return a->GetFirstAddress() < b->GetFirstAddress();
                                     });
    m_audioProviders.insert(at, provider);
}

void TBaseDevice::RemoveFromAudioProviderList(IAudioIDProvider* provider)
{
    if (provider == m_rootInputs.get() || provider == m_rootOutputs.get())
        return;
    std::erase(m_audioProviders, provider);
}

qint16 TBaseDevice::DoIOObject(TBlockFilter* filter)
{
    return DoIOValuesBlock(filter, true);
}

bool TBaseDevice::SetFittingProgressCallback(TFittingProgressCode code, void* data)
{
    if (code == m_fittingCode && data == m_fittingData)
        return false;
    m_fittingCode = code;
    m_fittingData = data;
    return true;
}

// ---- hardware fitting -----------------------------------------------------------

namespace {

// Units 0xFF00 to 0xFFFF only hold places; they take no part in a fitting.
bool IsPlaceholder(IIOUnit* unit)
{
    Hwinfo_ns::IHWConfigPart* part = unit ? unit->GetConfigPart() : nullptr;
    return !part || part->GetObjectID() >= 0xFF00;
}

constexpr quint32 MaxCoreHops = 10;

} // namespace

quint32 TBaseDevice::ResumeHWFitting()
{
    if (m_fittingSuspended == 0)
        return 0;
    if (--m_fittingSuspended == 0 && m_pendingFittings > 0)
        UpdateHWFitting(false);
    return m_fittingSuspended;
}

void TBaseDevice::InvalidateHWFitting()
{
    if (m_fittingState == 3 || m_fittingState == 4)
        m_fittingState = 0;
}

void TBaseDevice::NotifyHWFitting(Hwinfo_ns::IHWFitter* fitter, int stage, int state)
{
    if (m_fittingCode)
        m_fittingCode(m_fittingData, fitter, stage, state);
}

Hwinfo_ns::IHWFitter* TBaseDevice::ResolveFitter()
{
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    IItemRegister* reg = db ? db->GetItemRegister() : nullptr;
    IItemIDProvider* provider =
        reg && m_fitterID ? reg->FindProviderByType(QStringLiteral("HWI_HWFITTER"), m_fitterID) : nullptr;
    return provider ? dynamic_cast<Hwinfo_ns::IHWFitter*>(provider->GetOwner()) : nullptr;
}

Hwinfo_ns::IHWFitter* TBaseDevice::GetCurrentFitter()
{
    Quorutil_ns::TBAutoLock guard(this, false, "TBaseDevice::GetCurrentFitter");
    if (Hwinfo_ns::IHWFitter* fitter = ResolveFitter())
        return fitter;
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    Hwinfo_ns::IHWFitter* fitter = db ? db->CreateFitter(QStringLiteral("HWFtr_") + GetLabel()) : nullptr;
    if (fitter && fitter->GetItemIDProvider())
        m_fitterID = fitter->GetItemIDProvider()->GetID();
    return fitter;
}

void TBaseDevice::DelFitter()
{
    Quorutil_ns::TBAutoLock guard(this, true, "TBaseDevice::DelFitter");
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    if (db && ResolveFitter())
        db->DeleteFitter(m_fitterID);
}

void TBaseDevice::ReportHWFittingMessages(TObjectsList* list)
{
    TObjectsList own(nullptr, QStringLiteral("BDGetHWFtMsgTxt"));
    TObjectsList* messages = list ? list : &own;
    messages->Clear();
    Hwinfo_ns::IHWFitter* fitter = ResolveFitter();
    if (!fitter)
        return;
    fitter->FillResultList(messages);
    for (const TListObject& entry : *messages)
        Quorinfo_ns::OPMAddInfo(entry.Caption());
}

void TBaseDevice::SetCoreDistances(const std::vector<IIOUnit*>& units)
{
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    const QString resource = QStringLiteral("RESOURCE.CONTROLLER_CONNECT");
    // The ports of each unit whose interface carries the controller connection.
    std::map<quint32, std::set<qint32>> carrying;
    for (IIOUnit* unit : units) {
        auto* ports = dynamic_cast<Hwinfo_ns::IUnitPortManager*>(unit);
        Hwinfo_ns::IHWPartInfo* part = db && ports ? db->GetPartInfo(quint32(ports->GetTypeID())) : nullptr;
        if (!part)
            continue;
        TObjectsList list(nullptr, QString());
        db->ListInterfaces(part, ports->GetModeBits(), resource, &list, nullptr);
        for (const TListObject& entry : list)
            carrying[unit->GetConfigPart()->GetObjectID()].insert(entry.GetValue());
    }
    auto carries = [&carrying](quint32 unit, qint32 port) {
        const auto found = carrying.find(unit);
        return found != carrying.end() && found->second.count(port) != 0;
    };
    // Breadth first from unit 1; paths longer than MaxCoreHops are not followed.
    std::map<quint32, quint32> hops;
    std::deque<quint32> queue;
    if (IIOUnit* core = GetUnit(1); core && !IsPlaceholder(core)) {
        hops[1] = 0;
        queue.push_back(1);
    }
    while (!queue.empty()) {
        const quint32 id = queue.front();
        queue.pop_front();
        IIOUnit* unit = GetUnit(id);
        if (!unit || hops[id] >= MaxCoreHops)
            continue;
        for (const IIOUnit::TPortLink& link : unit->GetPortLinks()) {
            if (hops.count(link.RemoteUnit) || !GetUnit(link.RemoteUnit) || !carries(id, link.Port) ||
                !carries(link.RemoteUnit, link.RemotePort))
                continue;
            hops[link.RemoteUnit] = hops[id] + 1;
            queue.push_back(link.RemoteUnit);
        }
    }
    for (IIOUnit* unit : units) {
        const auto found = hops.find(unit->GetConfigPart()->GetObjectID());
        unit->SetCoreDistance(found == hops.end() ? TIOUnit::Unreachable : quint8(found->second));
    }
}

qint32 TBaseDevice::DoUpdateHWFitting(bool fullCheck)
{
    if (m_fittingSuspended > 0) {
        ++m_pendingFittings;
        return 5;
    }
    if (m_fittingState != 0)
        return m_fittingState;
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    // Without a database nothing can be fitted: the fitting stays needed.
    if (!db)
        return m_fittingState;
    m_fittingState = 2;
    // Whatever ends the run early (a listener or part that throws) leaves a failed fitting,
    // never one that stays running and refuses every later request.
    struct TRunningFitGuard
    {
        qint32& State;
        qint32& Pending;
        ~TRunningFitGuard()
        {
            if (State == 2)
                State = 3;
            Pending = 0;
        }
    } guard{m_fittingState, m_pendingFittings};
    try {
        RunHWFitting(db, fullCheck);
    } catch (const std::exception& error) {
        Quorinfo_ns::QuorInfo().Print(0x2002, u"TBaseDevice::DoUpdateHWFitting HW fitting aborted: %s",
                                      QString::fromLocal8Bit(error.what()));
        m_fittingState = 3;
    } catch (...) {
        Quorinfo_ns::QuorInfo().Print(0x2002, u"TBaseDevice::DoUpdateHWFitting HW fitting aborted");
        m_fittingState = 3;
    }
    return m_fittingState;
}

void TBaseDevice::RunHWFitting(Hwinfo_ns::IHWInfoDB* db, bool fullCheck)
{
    Hwinfo_ns::IHWFitter* fitter = db->CreateFitter(QStringLiteral("HWFtr_") + GetLabel());
    if (!fitter) {
        m_fittingState = 3;
        return;
    }
    const quint32 fitterID = fitter->GetItemIDProvider() ? fitter->GetItemIDProvider()->GetID() : 0;
    // A run cut short keeps the previous fitter and leaves no second one behind.
    struct TUnkeptFitter
    {
        Hwinfo_ns::IHWInfoDB* Database;
        quint32 ID;
        bool Kept = false;
        ~TUnkeptFitter()
        {
            if (!Kept && ID)
                Database->DeleteFitter(ID);
        }
    } unkept{db, fitterID};
    NotifyHWFitting(fitter, 3, m_fittingState);
    const quint32 previous = ResolveFitter() ? m_fitterID : 0;

    TObjectsList ignored(nullptr, QStringLiteral("BDDoUpdtHWFtIgnRes"));
    db->ListKeyTerms(QStringLiteral("IGNORE_RESOURCES"), &ignored, nullptr);
    fitter->SetIgnoredResources(&ignored);

    std::vector<IIOUnit*> units = GetIOUnits();
    std::erase_if(units, IsPlaceholder);
    SetCoreDistances(units);
    for (IIOUnit* unit : units)
        fitter->AddPart(unit->GetConfigPart());
    for (IIOUnit* unit : units) {
        for (const IIOUnit::TPortLink& link : unit->GetPortLinks()) {
            IIOUnit* remote = GetUnit(link.RemoteUnit);
            if (!remote || IsPlaceholder(remote))
                continue;
            const Hwinfo_ns::THWConfigConnect record(unit->GetConfigPart(), link.Port, remote->GetConfigPart(),
                                                     link.RemotePort);
            fitter->AddConnection(&record);
        }
    }
    m_fittingState = fitter->DoFit(fullCheck);
    {
        Quorutil_ns::TBAutoLock guard(this, true, "TBaseDevice::DoUpdateHWFitting");
        m_fitterID = fitterID;
    }
    unkept.Kept = true;
    if (previous && previous != fitterID)
        db->DeleteFitter(previous);
    NotifyHWFitting(fitter, 4, m_fittingState);
}

int TBaseDevice::CollectResourceCloud(quint32 unitID, TObjectsList* list, const QString& resource,
                                      bool alreadyFitted)
{
    if (!list)
        return 0;
    const QString name = resource.toUpper();
    if (!alreadyFitted && UpdateHWFitting(false) != 4)
        return 0;
    if (list->FindByValue(qint32(unitID)))
        return 0;
    IIOUnit* unit = GetUnit(unitID);
    Hwinfo_ns::IHWFitter* fitter = unit ? GetCurrentFitter() : nullptr;
    if (!fitter)
        return 0;
    const Hwinfo_ns::TResourceValue own = fitter->GetPartResource(unitID, name, 0);
    if (own.Kind != Hwinfo_ns::TResourceValue::rvkDefine && own.Kind != Hwinfo_ns::TResourceValue::rvkAdditive)
        return 0;
    TListObject entry(qint32(unitID), unit->GetUnitName(), 0);
    entry.SetObject(dynamic_cast<IBlockObject*>(unit), false);
    list->Add(entry);
    // A link joins when neither end is undefined or carries nothing of the resource.
    auto carries = [](const Hwinfo_ns::TResourceValue& value) {
        return !value.IsUndefined() && !value.IsNoConnection();
    };
    for (const IIOUnit::TPortLink& link : unit->GetPortLinks())
        if (carries(fitter->GetConnectionResource(unitID, link.Port, name)) &&
            carries(fitter->GetConnectionResource(link.RemoteUnit, link.RemotePort, name)))
            CollectResourceCloud(link.RemoteUnit, list, name, alreadyFitted);
    if (list->Size() > 0 && quint32((*list)[0].GetValue()) == unitID) {
        QStringList ids;
        for (const TListObject& member : *list)
            ids << QString::number(member.GetValue());
        Quorinfo_ns::QuorInfo().Print(0x2005, u"Resource Cloud: Center= %d, Cloud =%s", qint32(unitID),
                                      ids.join(QStringLiteral(", ")));
    }
    return list->Size();
}

bool IBaseDevice::ConnectUnits(IIOUnit* unit, IIOUnit* peer, quint32 peerPort, bool autoConnected)
{
    auto* own = dynamic_cast<TIOUnit*>(unit);
    auto* other = dynamic_cast<TIOUnit*>(peer);
    if (!own || !other || own == other)
        return false;
    const quint32 port =
        own->GetCompatibleInterface(TUnitItemIdent(quint16(other->GetID()), quint16(peerPort)).GetUnitItem());
    return port != 0 && own->ConnectPart(port, other, peerPort, autoConnected);
}

std::vector<IIOUnit*> IBaseDevice::ListCompatibleUnits(quint32 port, IIOUnit* unit)
{
    std::vector<IIOUnit*> found;
    auto* own = dynamic_cast<TIOUnit*>(unit);
    Hwinfo_ns::IHWInterface* wanted = own ? own->GetHWInterface(port) : nullptr;
    if (!wanted)
        return found;
    for (IIOUnit* entry : GetIOUnits()) {
        auto* candidate = dynamic_cast<TIOUnit*>(entry);
        if (candidate && candidate != own && candidate->CountCompatibleInterfaces(wanted) > 0)
            found.push_back(candidate);
    }
    return found;
}

#define QUOR_DEVICE_STANDIN(Class, elemName, d1, d2, d3, b0, b1, b2, b3, b4, b5, b6, b7)                                 \
    const TQuorClassID* Class::ClassID()                                                                        \
    {                                                                                                           \
        static const TQuorClassID id{d1, d2, d3, b0, b1, b2, b3, b4, b5, b6, b7};                               \
        return &id;                                                                                             \
    }                                                                                                           \
    IQuorClass* Class::Create(IBlockObject* parent, TQuorClassInfo*&)                                           \
    {                                                                                                           \
        return CreateDevice<Class>(parent, ClassID());                                                          \
    }                                                                                                           \
    Class::Class(IBlockObject* parent) : TBaseDevice(parent)                                                    \
    {                                                                                                           \
        GetClassInfo()->SetClassID(ClassID());                                                                  \
        SetElemName(elemName);                                                                                  \
    }

// {02A3B7EE-17CC-4667-9C2A-112B1C4FE293}
QUOR_DEVICE_STANDIN(TUnsupportedDevice, u"DummyDev", 0x02A3B7EE, 0x17CC, 0x4667, 0x9C, 0x2A, 0x11, 0x2B, 0x1C, 0x4F, 0xE2,
                    0x93)
// {B7975316-CB69-48EF-9242-7C4DFA6119EC}
QUOR_DEVICE_STANDIN(TCloneDevice, u"CloneDev", 0xB7975316, 0xCB69, 0x48EF, 0x92, 0x42, 0x7C, 0x4D, 0xFA, 0x61, 0x19,
                    0xEC)
QUOR_DEVICE_STANDIN(TThirdPartyDevice, u"BaseDev", 0x2B7C6E14, 0x58D4, 0x4F0A, 0x8C, 0x61, 0x1E, 0x93, 0x7A, 0x20,
                    0xC4, 0x05)

#undef QUOR_DEVICE_STANDIN

const TQuorClassID* TNetDevice::ClassID()
{
    // {AFD1B87D-31A0-4E6D-86D3-60AF5B749D39}
    static const TQuorClassID id{0xAFD1B87D, 0x31A0, 0x4E6D, 0x86, 0xD3, 0x60, 0xAF, 0x5B, 0x74, 0x9D, 0x39};
    return &id;
}

IQuorClass* TNetDevice::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return CreateDevice<TNetDevice>(parent, ClassID());
}

TNetDevice::TNetDevice(IBlockObject* parent) : TBaseDevice(parent)
{
    GetClassInfo()->SetClassID(ClassID());
    SetElemName(u"NetDevice");
    m_units.push_back(std::make_unique<TIOUnit>(this, 1));
    m_faderEncoders = std::make_unique<TKRObjectVec>(&StandinClassID(EKRStandinClass::TFaderEncoder), this, 0,
                                                     u"FaderEncoder", 0);
    m_audio = std::make_unique<TAudio>(this);
    m_audio->SetID(AudioID, sidQuiet);
}

int IBaseDevice::CountOf(const TObjectsList& list)
{
    return list.Size();
}

int TNetDevice::FindObjects(quint32 unitID, quint32 flags, TObjectsList& list)
{
    if ((flags & ObjectSearchChannels) != ObjectSearchChannels)
        return list.Size();
    for (const auto& unit : m_units) {
        if (unitID != 0 && unit->GetID() != unitID)
            continue;
        TKRObjectVec* channels = unit->GetChannels();
        for (quint32 i = 0; i < channels->Size(); ++i) {
            IKRObject* channel = channels->GetKRObject(i);
            if (channel)
                list.Add(TListObject(channel, qint32(channel->AsBO()->GetID()),
                                     channel->GetLabelValue()->GetText()));
        }
    }
    return list.Size();
}

IKRObject* TNetDevice::GetFaderEncoder(quint32 number)
{
    if (number == 0)
        return nullptr;
    if (IKRObject* found = m_faderEncoders->GetKRObjectByID(number))
        return found;
    IKRObject* made = m_faderEncoders->InsertNewKRObject(quint32(-1));
    if (made)
        made->AsBO()->SetID(number, sidNormal);
    return made;
}

IVirtualMixer* TNetDevice::GetVirtualMixerByKey(quint8 key)
{
    for (IVirtualMixer* mixer : m_mixers)
        if (mixer->GetMixerNumber() == key)
            return mixer;
    return nullptr;
}

TNetDevice::~TNetDevice()
{
    // Before the units and the root providers its ranges live in.
    m_audio.reset();
}

void TNetDevice::OnAfterIO(TBlockFilter* filter)
{
    TBaseDevice::OnAfterIO(filter);
    GetConsoles()->CreateDeviceConsoles(nullptr);
}

qint16 TNetDevice::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = TBaseDevice::DoIOObject(filter);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* audio = m_audio.get();
    filter->DoIONamedBO(u"AUDIO", audio, AudioID);
    return state;
}

IAudio* TNetDevice::GetAudio()
{
    return m_audio.get();
}

IBOBaseVector* TNetDevice::GetFaderList()
{
    return m_audio->GetVector(TAudio::Faders);
}

IBOBaseVector* TNetDevice::GetFaderChList()
{
    return m_audio->GetVector(TAudio::FaderChs);
}

IBOBaseVector* TNetDevice::GetCleanFeedBusList()
{
    return m_audio->GetVector(TAudio::CleanFeeds);
}

IIOUnit* TNetDevice::GetUnit(quint32 number)
{
    for (const auto& unit : m_units)
        if (unit->GetID() == number)
            return unit.get();
    return nullptr;
}

std::vector<IIOUnit*> TNetDevice::GetIOUnits()
{
    std::vector<IIOUnit*> units;
    for (const auto& unit : m_units)
        units.push_back(unit.get());
    return units;
}

TIOUnit* TNetDevice::AddUnit(quint32 number)
{
    if (GetUnit(number))
        return nullptr;
    m_units.push_back(std::make_unique<TIOUnit>(this, number));
    return m_units.back().get();
}

IIOUnit* TNetDevice::InsertIOUnit(bool metaRange)
{
    quint32 number = 0;
    if (metaRange) {
        for (quint32 n = TIOUnit::FirstMetaUnit; n <= TIOUnit::LastMetaUnit && !number; ++n)
            if (!GetUnit(n))
                number = n;
    } else {
        quint32 highest = 0;
        for (const auto& unit : m_units)
            if (unit->GetID() < TIOUnit::FirstMetaUnit)
                highest = std::max(highest, quint32(unit->GetID()));
        if (highest + 1 < TIOUnit::FirstMetaUnit)
            number = highest + 1;
        for (quint32 n = TIOUnit::FirstNonMetaUnit; n < TIOUnit::FirstMetaUnit && !number; ++n)
            if (!GetUnit(n))
                number = n;
    }
    TIOUnit* unit = number ? AddUnit(number) : nullptr;
    if (unit)
        unit->InitNew();
    return unit;
}

bool TNetDevice::DeleteIOUnit(quint32 number)
{
    for (auto it = m_units.begin(); it != m_units.end(); ++it) {
        if ((*it)->GetID() != number)
            continue;
        // Taken out of the list first, so that its clean-up never meets it again.
        std::unique_ptr<TIOUnit> unit = std::move(*it);
        m_units.erase(it);
        unit->BeforeDelete();
        return true;
    }
    return false;
}

TDeviceLinks::TDeviceLinks(IBlockObject* parent)
    : TKRObjectVec(&StandinClassID(EKRStandinClass::TDeviceLink), parent, BlockID, u"DeviceLink", 0)
{
}

bool TDeviceLinks::RegisterChannel(IKRChannel* channel)
{
    return channel && m_channels.insert(channel).second;
}

bool TDeviceLinks::UnregisterChannel(IKRChannel* channel)
{
    m_changes.erase(channel);
    return m_channels.erase(channel) != 0;
}

void TDeviceLinks::ChannelChanged(IKRChannel* channel)
{
    if (channel)
        ++m_changes[channel];
}

int TDeviceLinks::GetChangeCount(IKRChannel* channel) const
{
    const auto found = m_changes.find(channel);
    return found == m_changes.end() ? 0 : found->second;
}

} // namespace Krd_ns
