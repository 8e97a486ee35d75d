/*
 * Keeps a project's numbered place as a label property plus an ID provider, which is built in the
 * constructor and released in the destructor. The requests for a new number and for reference
 * validation are handed straight to that provider. Loading and saving run the label through a
 * block of its own.
 */
#include "LocationName.h"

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

// {303D4C23-8F5D-44B3-86D6-4FBFE377BF1D}
const TQuorClassID TLocationName::ClassID{0x303D4C23, 0x8F5D, 0x44B3, 0x86, 0xD6, 0x4F, 0xBF, 0xE3, 0x77, 0xBF, 0x1D};

const TObjectIDSchema& TLocationName::Schema()
{
    // The schema is looked up on the first call and kept, so later calls do no search.
    static const TObjectIDSchema* schema = FindIDSchema(95, QStringLiteral("Location"));
    return *schema;
}

TLocationName::TLocationName(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    IKRProject* project = GetProject();
    // Stays null without a project or its location names, and the provider is then built without
    // an ID space.
    IIDSpace* space = nullptr;
    if (project && project->GetLocationNames())
        space = project->GetLocationNames()->GetIDSpace();
    m_provider = std::make_unique<TItemIDProvider>(this, nullptr, project ? project->AsIR() : nullptr, &Schema(),
                                                   space);
    TQuorPropertyInfoTypesEx label(QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
                                   tstor(static_cast<IQuorClass*>(GetLabelValue())), taccDirect(), tpresDefault());
    CreateProperties(&label, 1, FIXED_PROP_GROUP);
}

TLocationName::~TLocationName()
{
    m_provider.reset();
}

qint16 TLocationName::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    // An absent label is skipped, but the block opened above is still closed.
    if (IQuorProperty* label = FindProperty(QStringLiteral("Label"), false))
        values->DoIOProperty(label);
    EndIOBlock(values);
    return state;
}

void TLocationName::AssignNewID()
{
    m_provider->AssignNewID();
}

void TLocationName::UpdateReferences()
{
    m_provider->ValidateReferences();
}

IItemIDProvider* TLocationName::GetItemIDProvider()
{
    return m_provider.get();
}

} // namespace Krd_ns
