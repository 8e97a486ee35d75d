/*
 * Gives a subscriber its two identities, an item number from m_provider and a logic address from
 * m_logic, and ties both to its life cycle. The constructor only builds the two helpers. InitNew
 * then draws a number and connects the address to the master device, while AfterLoading activates
 * the number instead. BeforeDelete gives both up before the base class cleans up.
 */
#include "Subscriber.h"

#include "GlobalResource.h"
#include "IDSchemes.h"
#include "IBaseDevice.h"
#include "IKRProject.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"

namespace Krd_ns {

using namespace Bo_ns;

const TObjectIDSchema* TSubscriber::Schema()
{
    // The static is initialised on the first call, so the lookup runs once and later calls share
    // its result.
    static const TObjectIDSchema* schema = FindIDSchema(75, QStringLiteral("Subscriber"));
    return schema;
}

TSubscriber::TSubscriber(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    IKRProject* project = GetProject();
    auto* list = dynamic_cast<IBOBaseVector*>(parent);
    // The parent is the list and the list's parent is the resource; outside a resource the
    // provider is built with null here.
    auto* resource = parent ? dynamic_cast<TGlobalResource*>(parent->GetParent()) : nullptr;
    m_provider = std::make_unique<TItemIDProvider>(this, resource ? resource->GetItemIDProvider() : nullptr,
                                                   project ? project->AsIR() : nullptr, Schema(),
                                                   list ? list->GetIDSpace() : nullptr);
    // Its own address comes from the master device once the subscriber is placed.
    m_logic = std::make_unique<TLogicProviderID>(this, LogicType, 1, true, nullptr);
}

TSubscriber::~TSubscriber()
{
    m_logic.reset();
    m_provider.reset();
}

IItemIDProvider* TSubscriber::GetItemIDProvider()
{
    return m_provider.get();
}

IGlobalResource* TSubscriber::GetResource()
{
    IBlockObject* list = GetParent();
    return list ? dynamic_cast<IGlobalResource*>(list->GetParent()) : nullptr;
}

qint16 TSubscriber::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    // The strings name the stored values, so "->AsBV()" is part of the name and must stay for
    // existing data to be found.
    m_logic->DoIOBase(values, u"SubscriberProviderID->AsBV()");
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    EndIOBlock(values);
    return state;
}

void TSubscriber::InitNew()
{
    TKRObject::InitNew();
    m_provider->AssignNewID();
    IGlobalResource* resource = GetResource();
    IBaseDevice* master = resource ? resource->GetMasterDevice() : nullptr;
    MoveToAllocProvider(master ? dynamic_cast<IAllocProvider*>(master) : nullptr);
}

void TSubscriber::AfterLoading(TBlockFilter* filter)
{
    TKRObject::AfterLoading(filter);
    m_provider->Activate();
}

void TSubscriber::BeforeDelete()
{
    m_logic->UnregisterAll();
    m_provider->Release();
    TKRObject::BeforeDelete();
}

void TSubscriber::MoveToAllocProvider(IAllocProvider* alloc)
{
    m_logic->SetAllocProvider(alloc);
}

void TSubscriber::AssignFrom(IQuorEditObject* source)
{
    // Only the label is taken over; number and logic address stay this subscriber's own.
    auto* other = dynamic_cast<TSubscriber*>(source);
    if (other && other != this)
        GetLabelValue()->SetText(other->GetLabelValue()->GetText());
}

QString TSubscriber::GetFullLabel() const
{
    // GetResource is not const, hence the cast. Resource "Mic" and subscriber "Desk" give
    // "Mic.Desk", or just "Desk" without a resource.
    auto* self = const_cast<TSubscriber*>(this);
    auto* resource = dynamic_cast<TGlobalResource*>(self->GetResource());
    const QString own = GetLabel();
    return resource ? resource->GetFullLabel() + QStringLiteral(".") + own : own;
}

} // namespace Krd_ns
