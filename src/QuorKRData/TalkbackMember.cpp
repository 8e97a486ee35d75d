/*
 * Gives a talkback member its life cycle and its tie to the matrix device. The constructor makes
 * two logic address providers and an ID provider. InitNew settles the ID, reports the member to
 * the matrix and binds it, and BeforeDelete gives all of this up again. Bind sets or clears the
 * device of the audio signal and of both addresses together. Reading restores stored values
 * without binding; that follows when the talkback system runs Reinit after loading.
 */
#include "TalkbackMember.h"

#include "IAllocProvider.h"
#include "IAudioIDProvider.h"
#include "IBaseDevice.h"
#include "IDSchemes.h"
#include "GlobalData.h"
#include "IKRProject.h"
#include "LogicProviderID.h"
#include "TalkbackMatrix.h"
#include "TalkbackSystem.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

namespace {

// Runs in the constructor's initialiser list, so it works from the parent alone. A null parent, or
// a root that is no project, gives a null registry.
TRegisteredValues* Registry(IBlockObject* parent, int kind)
{
    auto* project = parent ? dynamic_cast<IKRProject*>(parent->GetRoot()) : nullptr;
    return project ? project->GetRegisteredValues(kind) : nullptr;
}

// A device whose object is no IAllocProvider gives null too, and its members' addresses then have
// no allocator.
IAllocProvider* DomainOf(IBaseDevice* device)
{
    return device ? dynamic_cast<IAllocProvider*>(device->AsKRO()) : nullptr;
}

} // namespace

const TObjectIDSchema* TTalkbackMember::Schema()
{
    // The schema is looked up on the first call and the pointer is kept for later ones.
    static const TObjectIDSchema* schema = FindIDSchema(22, QStringLiteral("Talk Member"));
    return schema;
}

const TAudioIDCreationInfo& TTalkbackMember::AudioRecord()
{
    static const TAudioIDCreationInfo record(AudioKind, 0, 1, false);
    return record;
}

TTalkbackMember::TTalkbackMember(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0), TSignalProvidingObject(AsBO(), nullptr, 0),
      m_source(AsBO(), Registry(parent, 2), QStringLiteral("Source"), 255),
      m_redLight(AsBO(), Registry(parent, 1), QStringLiteral("Red Light Logic"), 2),
      m_label(AsBO(), LabelLength, QString(), LabelOptions | vsoFixedSize),
      m_lcd(AsBO(), LabelLCDLength, QString(), vsoFixedSize)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"TBMEMBER");
    // The addresses come from the matrix device's allocator: the member answers that device.
    m_dest = std::make_unique<TLogicProviderID>(this, DestLogicType, 1, true, nullptr);
    m_src = std::make_unique<TLogicProviderID>(this, SourceLogicType, 1, true, nullptr);
    IKRProject* project = GetProject();
    // The member ID is the sibling ID: a value of its own, so that no release renumbers the others.
    m_provider = std::make_unique<TItemIDProvider>(0, project ? project->AsIR() : nullptr, Schema());
    // Comes after the providers are made: the address properties capture the raw pointers of
    // m_dest and m_src, so neither may be replaced while the properties exist.
    DeclareProperties();
}

TTalkbackMember::~TTalkbackMember()
{
    // The logic providers were made with this member as their owner, so they go here, while its
    // fields and bases still exist.
    m_provider.reset();
    m_src.reset();
    m_dest.reset();
}

void TTalkbackMember::DeclareProperties()
{
    const ttyp text(&TBVarString2::ClassID, TQuorVarParam());
    // Builds a getter that asks the provider at every read, so the property follows the address
    // when Bind moves it. The setter is left empty.
    auto address = [](TLogicProviderID* provider) {
        taccfct get;
        get.Call = [provider](PD& out, const TQuorVarParam&) {
            out = PD(static_cast<unsigned short>(provider->GetAddress()));
            return true;
        };
        return tacc(std::move(get), taccfct());
    };
    // A new label is the display's label too.
    tacc labelAccess(TPropEventFn(), [this](IQuorProperty*, const PD&, const PD&, int phase) {
        // The copy goes one way: setting LabelLCD leaves Label alone, and a display text of its
        // own lasts until the next change of Label. The display's width of 18 holds a full label
        // of 16.
        if (phase == 2)
            m_lcd.SetText(GetLabelValue()->GetText());
    });
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), text, tstor(static_cast<IQuorClass*>(GetLabelValue())), labelAccess,
         tpresDefault()},
        {QStringLiteral("LabelLCD"), text, tstor(static_cast<IQuorClass*>(&m_lcd)), taccDirect(), tpresDefault()},
        {QStringLiteral("Source"), ttyp(&TAudioID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(&m_source)), taccDirect(), tpresDefault()},
        {QStringLiteral("RedLightLogic"), ttyp(&TLogicID::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(&m_redLight)), taccDirect(), tpresDefault()},
        {QStringLiteral("DestLogicProviderID"), *ttypUInt16(), *tstorLocal(), address(m_dest.get()), tpresDefault()},
        {QStringLiteral("SrcLogicProviderID"), *ttypUInt16(), *tstorLocal(), address(m_src.get()), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

qint16 TTalkbackMember::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    // The same calls serve reading and writing, so a name changed here changes the stored form for
    // both.
    values->DoIOValue(u"Source", &m_source);
    values->DoIOValue(u"Label", GetLabelValue());
    values->DoIOValue(u"LabelLCD", &m_lcd);
    m_dest->DoIOBase(values, u"DestLogicProviderID");
    m_src->DoIOBase(values, u"SrcLogicProviderID");
    values->DoIOValue(u"RedLightLogic", &m_redLight);
    EndIOBlock(values);
    // A filter for values only leaves the audio providers untouched.
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* providers = GetProviders();
        filter->DoIONamedBO(u"&APIDs", providers, TAudioIDProviders::ContainerID);
    }
    // The ID is not among the values above. The ID provider learns it from the object here, as it
    // does in InitNew for a new member.
    if (filter->GetMode() == bfmRead)
        m_provider->SetID(GetID());
    return state;
}

void TTalkbackMember::InitNew()
{
    // With members 1, 2 and 4 in the list, a member that arrives with ID 0 becomes 3, so a freed
    // number is used again.
    TKRObject::InitNew();
    // An imported member comes with its ID; a new one takes the lowest free one.
    if (GetID() == 0)
        if (auto* list = dynamic_cast<IBOBaseVector*>(GetParent()))
            SetID(list->GetIDSpace()->GetLowestUniqueID(Schema()->FirstID), sidQuiet);
    // The ID has to be settled by now: the provider takes it over, then the matrix makes room for
    // the member, and Bind takes a signal and addresses last.
    m_provider->SetID(GetID());
    if (TTalkbackMatrix* matrix = GetMatrix())
        matrix->OnMemberAdded(this);
    Bind(GetMatrixDevice(), true);
}

void TTalkbackMember::BeforeDelete()
{
    // The matrix is told first, while the member still has its ID, signal and addresses. The
    // references to the addresses and the ID itself go next, and the base class ends the work.
    if (TTalkbackMatrix* matrix = GetMatrix())
        matrix->OnMemberDeleting(this);
    GetProviders()->RemoveAllProviders();
    m_dest->RemoveReferences();
    m_src->RemoveReferences();
    m_provider->Release();
    TKRObject::BeforeDelete();
}

// The direct parent is the member list; the matrix is one level above it. Null while the member
// stands outside a matrix.
TTalkbackMatrix* TTalkbackMember::GetMatrix() const
{
    IBlockObject* list = GetParent();
    return list ? dynamic_cast<TTalkbackMatrix*>(list->GetParent()) : nullptr;
}

IBaseDevice* TTalkbackMember::GetMatrixDevice()
{
    // The matrix's own system answers when there is one, even if that answer is null. The
    // project's global data is asked only when the member has no matrix or the matrix no system.
    if (TTalkbackMatrix* matrix = GetMatrix())
        if (TTalkbackSystem* system = matrix->GetSystem())
            return system->GetMatrixDevice();
    IKRProject* project = GetProject();
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    auto* system = global ? dynamic_cast<ITalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
    return system ? system->GetMatrixDevice() : nullptr;
}

IBaseDevice* TTalkbackMember::GetDevice()
{
    return GetMatrixDevice();
}

void TTalkbackMember::Bind(IBaseDevice* device, bool create)
{
    IAllocProvider* domain = DomainOf(device);
    // Without a device the create flag has no effect.
    if (!device) {
        GetProviders()->RemoveAllProviders();
        m_dest->SetAllocProvider(nullptr);
        m_src->SetAllocProvider(nullptr);
        return;
    }
    if (create) {
        // The old signal is removed before the new one is made, so the member ends up with one
        // made from AudioRecord on the new device.
        GetProviders()->RemoveAllProviders();
        GetProviders()->SetProviderCount(&AudioRecord(), 1, device);
        m_dest->SetAllocProvider(domain);
        m_src->SetAllocProvider(domain);
        return;
    }
    // A move takes along an existing signal but makes none.
    if (GetProviderCount() > 0)
        GetProvider(0)->SetDevice(device, false);
    for (TLogicProviderID* provider : {m_dest.get(), m_src.get()}) {
        // The address moves to the device's allocator as it is.
        const quint16 base = provider->GetBase();
        // Changing the allocator may change the base, so it is remembered first. If 120 reads as
        // something else afterwards, 120 is set again; 0 means there is no address to keep.
        provider->SetAllocProvider(domain);
        if (base != 0 && provider->GetBase() != base)
            provider->SetBase(base, false, true);
    }
}

IItemIDProvider* TTalkbackMember::GetItemIDProvider()
{
    return m_provider.get();
}

quint32 TTalkbackMember::GetLogicProviderCount(bool)
{
    // Must agree with GetLogicProvider, which returns null under the same condition. Without a
    // device the providers still exist but are not offered.
    return GetMatrixDevice() ? 2 : 0;
}

ILogicProviderID* TTalkbackMember::GetLogicProvider(quint32 index, bool)
{
    if (!GetMatrixDevice())
        return nullptr;
    switch (index) {
    case 0: return m_dest.get();
    case 1: return m_src.get();
    default: return nullptr;
    }
}

} // namespace Krd_ns
