#include "PGMRoutingRule.h"

#include "IDSchemes.h"
#include "IKRProject.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "IUndoManager.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

constexpr quint32 MaskWords = 2;

} // namespace

const TObjectIDSchema& TPGMRoutingRule::Schema()
{
    static const TObjectIDSchema* schema = FindIDSchema(79, QStringLiteral("PGMRouting"));
    return *schema;
}

TPGMRoutingRule::TPGMRoutingRule(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    m_mask = std::make_unique<TBVVector<quint32>>(this, MaskID, u"PGMRule", 0);
    m_mask->Resize(MaskWords, 0u);
    IKRProject* project = GetProject();
    auto* vector = dynamic_cast<IBOBaseVector*>(parent);
    auto* mixer = dynamic_cast<IItemIDProviding*>(MixerOfVector(parent));
    m_provider = std::make_unique<TItemIDProvider>(this, mixer ? mixer->GetItemIDProvider() : nullptr,
                                                   project ? project->AsIR() : nullptr, &Schema(),
                                                   vector ? vector->GetIDSpace() : nullptr);
}

TPGMRoutingRule::~TPGMRoutingRule()
{
    m_provider.reset();
    m_mask.reset();
}

qint16 TPGMRoutingRule::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"ObjectLabel", GetLabelValue());
    EndIOBlock(values);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* mask = m_mask.get();
    filter->DoIONamedBO(u"&PGMDeny", mask, MaskID);
    // A short stored mask still has both halves.
    if (filter->GetMode() == bfmRead && m_mask->Size() < MaskWords)
        m_mask->Resize(MaskWords, 0u);
    return state;
}

void TPGMRoutingRule::InitNew()
{
    TKRObject::InitNew();
    m_provider->AssignNewID();
}

void TPGMRoutingRule::BeforeDelete()
{
    m_provider->Release();
    TKRObject::BeforeDelete();
}

void TPGMRoutingRule::AssignFrom(IQuorEditObject* other)
{
    auto* source = dynamic_cast<TPGMRoutingRule*>(other);
    if (!source || source == this)
        return;
    GetLabelValue()->SetText(source->GetLabelValue()->GetText());
    m_mask->CopyFrom(source->m_mask.get());
}

quint64 TPGMRoutingRule::GetPGMDeny()
{
    const quint64 low = m_mask->Size() > 0 ? (*m_mask)[0] : 0u;
    const quint64 high = m_mask->Size() > 1 ? (*m_mask)[1] : 0u;
    return high << 32 | low;
}

bool TPGMRoutingRule::SetPGMDeny(quint64 mask)
{
    if (mask == GetPGMDeny())
        return false;
    if (IUndoManager* undo = GetProject() ? GetUndoManager() : nullptr)
        undo->SaveObject(this, QStringLiteral("Set"), QStringLiteral("Talk attenuation"),
                         QString::number(quint32(mask)));
    if (m_mask->Size() < MaskWords)
        m_mask->Resize(MaskWords, 0u);
    (*m_mask)[0] = quint32(mask);
    (*m_mask)[1] = quint32(mask >> 32);
    return true;
}

IItemIDProvider* TPGMRoutingRule::GetItemIDProvider()
{
    return m_provider.get();
}

} // namespace Krd_ns
