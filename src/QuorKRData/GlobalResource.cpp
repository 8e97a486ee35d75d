/*
 * Holds a resource that devices share, together with its subscribers, its settings and the texts
 * of its six states. The item ID provider supplies the number: a new object is assigned one in
 * InitNew, a loaded one is activated in AfterLoading, and BeforeDelete releases it. The master
 * device decides where the subscribers' logic addresses live, so a change of the property "Master"
 * moves all of them.
 */
#include "GlobalResource.h"

#include "IBaseDevice.h"
#include "IDSchemes.h"
#include "IKRProject.h"
#include "Subscriber.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "IUndoManager.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

// The position in this table is the state index of SetStateText and GetStateText, and the names
// are the keys in the stream. Changing a name would make existing data unreadable under it.
constexpr const char16_t* StateTextNames[TGlobalResource::StateTextCount] = {
    u"StateTextAvailable", u"StateTextOwned", u"StateTextBusy",
    u"StateTextRequested", u"StateTextOffered", u"StateTextRequestOff",
};

} // namespace

const TObjectIDSchema* TGlobalResource::Schema()
{
    // Looked up once, on the first call, and kept for all resources.
    static const TObjectIDSchema* schema = FindIDSchema(74, QStringLiteral("Resource"));
    return schema;
}

TGlobalResource::TGlobalResource(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    m_subscribers = std::make_unique<TKRObjectVec>(&TSubscriber::ClassID, this, 2, u"Subscriber", 0x80);
    IKRProject* project = GetProject();
    // The number space comes from the vector that holds the resource. With any other parent the
    // provider is built without one, as it is without a project.
    auto* list = dynamic_cast<IBOBaseVector*>(parent);
    m_provider = std::make_unique<TItemIDProvider>(this, nullptr, project ? project->AsIR() : nullptr, Schema(),
                                                   list ? list->GetIDSpace() : nullptr);
    for (auto& text : m_stateTexts)
        text = std::make_unique<TBVarString2>(static_cast<IBlockObject*>(this), StateTextMaxLength, QString(), 0);
    DeclareProperties();
}

TGlobalResource::~TGlobalResource()
{
    // The provider goes first, then the subscribers, both ahead of the state texts and the base
    // class, which the default order of destruction would not give.
    m_provider.reset();
    m_subscribers.reset();
}

void TGlobalResource::DeclareProperties()
{
    // The move runs in phase 2 of the change only. It takes no value from the callback but reads
    // "Master" again through GetMasterDevice.
    tacc masterAccess(TPropEventFn(), [this](IQuorProperty*, const TQuorPropertyData&, const TQuorPropertyData&, int phase) {
        if (phase == 2)
            MoveSubscriberProviders();
    });
    // Four of the properties share the byte m_options by bit position and width: "TakeOver" 3 with
    // "UseOffer" set is stored as 3 + 8 = 11. A new flag needs a free bit, and the count passed
    // below must grow with the table.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
         tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault()},
        {QStringLiteral("DefaultOwner"), ttyp(QStringLiteral("KR5_GLOBALRESSUB"), this, TQuorVarParam()),
         tstor(&m_defaultOwner, 0, 8), taccDirect(), tpresDefault()},
        {QStringLiteral("Master"), ttyp(QStringLiteral("KR5_DEVICES_GLOBALRES_CAPABLE"), this, TQuorVarParam()),
         *tstorLocalStored(), masterAccess, tpresDefault()},
        {QStringLiteral("TakeOver"), ttyp(TQuorPropertyData::VT_UI1, quint8(0), quint8(0), quint8(3)),
         tstor(&m_options, 0, 2), taccDirect(), tpresDefault()},
        {QStringLiteral("NoDefault"), *ttypBool(), tstor(&m_options, 2, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("UseOffer"), *ttypBool(), tstor(&m_options, 3, 1), taccDirect(), tpresDefault()},
        {QStringLiteral("DirectAccess"), *ttypBool(), tstor(&m_options, 4, 1), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, 7, FIXED_PROP_GROUP);
}

IItemIDProvider* TGlobalResource::GetItemIDProvider()
{
    return m_provider.get();
}

qint16 TGlobalResource::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    // This covers the declared properties; the state texts are not among them and are streamed one
    // by one under their own names.
    values->DoIOProperties(this);
    for (quint32 i = 0; i < StateTextCount; ++i)
        values->DoIOValue(StateTextNames[i], m_stateTexts[i].get());
    EndIOBlock(values);
    // With bffValuesOnly the subscribers are left out, and only the resource's own values are
    // streamed.
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* subscribers = m_subscribers.get();
        filter->DoIONamedBO(u"&Subscribers", subscribers, 2);
    }
    return state;
}

void TGlobalResource::InitNew()
{
    TKRObject::InitNew();
    // Only a new object asks for a number; a loaded one must not, or references to its stored
    // number would miss it.
    m_provider->AssignNewID();
}

void TGlobalResource::AfterLoading(TBlockFilter* filter)
{
    TKRObject::AfterLoading(filter);
    m_provider->Activate();
}

void TGlobalResource::BeforeDelete()
{
    // Released before the base class's deletion work.
    m_provider->Release();
    TKRObject::BeforeDelete();
}

void TGlobalResource::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TGlobalResource*>(source);
    // Copies the label alone; the number, master, flags, state texts and subscribers of the target
    // stay as they are.
    if (other && other != this)
        GetLabelValue()->SetText(other->GetLabelValue()->GetText());
}

QString TGlobalResource::GetFullLabel() const
{
    const QString label = const_cast<TGlobalResource*>(this)->GetLabelValue()->GetText();
    // Resource 12 without a label is shown as "Global Res. 12".
    return label.isEmpty() ? QStringLiteral("Global Res. %1").arg(GetID()) : label;
}

IBaseDevice* TGlobalResource::GetMasterDevice()
{
    IKRProject* project = GetProject();
    const quint32 master = GetPropUInt32(QStringLiteral("Master"));
    // A "Master" of 0 means no master device, so the project is not asked for it.
    return project && master != 0 ? project->GetDevice(master) : nullptr;
}

TSubscriber* TGlobalResource::GetSubscriber(quint32 number)
{
    return dynamic_cast<TSubscriber*>(m_subscribers->GetByID(number));
}

bool TGlobalResource::SetStateText(quint32 index, const QString& text)
{
    if (index >= StateTextCount)
        return false;
    // The undo manager saves the object before the text changes, so the saved state holds the old
    // text. Without a project or an undo manager the text is still set, just without an undo step.
    if (GetProject())
        if (IUndoManager* undo = GetUndoManager())
            undo->SaveObject(this, QStringLiteral("Set Resource Text"), QString(), QString());
    m_stateTexts[index]->SetText(text);
    return true;
}

QString TGlobalResource::GetStateText(quint32 index)
{
    // An index of 6 or more gives an empty string, the same as a state whose text is empty.
    return index < StateTextCount ? m_stateTexts[index]->GetText() : QString();
}

void TGlobalResource::MoveSubscriberProviders()
{
    IBaseDevice* master = GetMasterDevice();
    // Without a master, or with one that is no IAllocProvider, alloc is null. The subscribers are
    // still called with it, so that they do not keep the previous master's provider unnoticed.
    auto* alloc = master ? dynamic_cast<IAllocProvider*>(master) : nullptr;
    for (quint32 i = 0; i < m_subscribers->Size(); ++i) {
        if (auto* subscriber = dynamic_cast<TSubscriber*>(m_subscribers->GetByIndex(i)))
            subscriber->MoveToAllocProvider(alloc);
    }
}

void TGlobalResource::ReregisterSubscribers()
{
    // Unlike MoveSubscriberProviders, this passes no new provider; each subscriber's existing one
    // registers again.
    for (quint32 i = 0; i < m_subscribers->Size(); ++i) {
        if (auto* subscriber = dynamic_cast<TSubscriber*>(m_subscribers->GetByIndex(i)))
            subscriber->GetLogicProviderID()->RegisterAll();
    }
}

} // namespace Krd_ns
