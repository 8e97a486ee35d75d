/*
 * Holds a labelled group whose number comes from an item ID provider tied to the project and to
 * the list that contains it. The provider follows the object's life: a new group draws a number, a
 * loaded one activates its provider, and deletion releases it. The label is the one value this
 * class stores itself.
 */
#include "AuthGroup.h"

#include "IDSchemes.h"
#include "IKRProject.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TObjectIDSchema* TAuthGroup::Schema()
{
    // Looked up at the first call and kept for all groups.
    static const TObjectIDSchema* schema = FindIDSchema(88, QStringLiteral("Auth group"));
    return schema;
}

TAuthGroup::TAuthGroup(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    IKRProject* project = GetProject();
    auto* list = dynamic_cast<IBOBaseVector*>(parent);
    // Without a project, or under a parent that is no list, the provider is still made, with null
    // in that place, so the other methods can use it unchecked.
    m_provider = std::make_unique<TItemIDProvider>(this, nullptr, project ? project->AsIR() : nullptr, Schema(),
                                                   list ? list->GetIDSpace() : nullptr);
    TQuorPropertyInfoTypesEx label(QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
                                   tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault());
    CreateProperties(&label, 1, FIXED_PROP_GROUP);
}

TAuthGroup::~TAuthGroup()
{
    m_provider.reset();
}

IItemIDProvider* TAuthGroup::GetItemIDProvider()
{
    return m_provider.get();
}

qint16 TAuthGroup::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    EndIOBlock(values);
    return state;
}

void TAuthGroup::InitNew()
{
    TKRObject::InitNew();
    m_provider->AssignNewID();
}

void TAuthGroup::AfterLoading(TBlockFilter* filter)
{
    TKRObject::AfterLoading(filter);
    // Runs after the base class has finished loading; no new number is drawn here.
    m_provider->Activate();
}

void TAuthGroup::BeforeDelete()
{
    // The number is given back before the base class starts its own clean-up.
    m_provider->Release();
    TKRObject::BeforeDelete();
}

QString TAuthGroup::GetLabel() const
{
    return const_cast<TAuthGroup*>(this)->GetLabelValue()->GetText();
}

} // namespace Krd_ns
