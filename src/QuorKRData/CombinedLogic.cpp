/*
 * Ties a combined logic to an item ID for as long as it exists in the project. The constructor
 * builds the ID provider from the parent vector and its mixer, InitNew takes an ID and
 * BeforeDelete releases it. Construction alone assigns no ID.
 */
#include "CombinedLogic.h"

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

const TQuorClassID TCombinedLogic::ClassID{0xF81437FA, 0x7FB0, 0x480B, 0x9E, 0x93, 0x98, 0x37, 0x84, 0x18, 0xB9, 0x80};

const TObjectIDSchema& TCombinedLogic::Schema()
{
    // Looked up on the first call only and then kept; the schema must be registered by that time,
    // since the result is dereferenced.
    static const TObjectIDSchema* schema = FindIDSchema(32, QStringLiteral("Combined Logic"));
    return *schema;
}

TCombinedLogic::TCombinedLogic(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"COMBINEDLOGIC");
    IKRProject* project = GetProject();
    auto* vector = dynamic_cast<IBOBaseVector*>(parent);
    // A parent without such a mixer gives null here, and the provider is then built without a
    // parent provider.
    auto* mixer = dynamic_cast<IItemIDProviding*>(MixerOfVector(parent));
    m_provider = std::make_unique<TItemIDProvider>(this, mixer ? mixer->GetItemIDProvider() : nullptr,
                                                   project ? project->AsIR() : nullptr, &Schema(),
                                                   vector ? vector->GetIDSpace() : nullptr);
    TQuorPropertyInfoTypesEx label(QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
                                   tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault());
    CreateProperties(&label, 1, FIXED_PROP_GROUP);
}

TCombinedLogic::~TCombinedLogic()
{
    // The provider was given this object, so it goes first, while the object is still whole.
    m_provider.reset();
}

qint16 TCombinedLogic::DoIOObject(TBlockFilter* filter)
{
    return DoIOValuesBlock(filter, true);
}

void TCombinedLogic::InitNew()
{
    TKRObject::InitNew();
    m_provider->AssignNewID();
}

void TCombinedLogic::BeforeDelete()
{
    m_provider->Release();
    TKRObject::BeforeDelete();
}

IItemIDProvider* TCombinedLogic::GetItemIDProvider()
{
    return m_provider.get();
}

} // namespace Krd_ns
