/*
 * Ties an item ID to the life of each mute logic: the constructor makes the provider, InitNew
 * assigns a new ID, AfterLoading activates the provider of a loaded object, and BeforeDelete
 * releases it ahead of the base clean-up.
 */
#include "MuteLogic.h"

#include "IDSchemes.h"
#include "IKRProject.h"

#include "BOBaseVector.h"
#include "BlockFilter.h"
#include "ItemIDProvider.h"
#include "ObjectIDSchema.h"

namespace Krd_ns {

using namespace Bo_ns;

const TObjectIDSchema* TMuteLogic::Schema()
{
    // Looked up on the first call only; later calls return the same pointer.
    static const TObjectIDSchema* schema = FindIDSchema(31, QStringLiteral("Mute Logic"));
    return schema;
}

TMuteLogic::TMuteLogic(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"MUTELOGIC");
    IKRProject* project = GetProject();
    // A parent that is not a vector supplies no ID space, and without a project the provider gets
    // a null there.
    auto* vector = dynamic_cast<IBOBaseVector*>(parent);
    m_itemID = std::make_unique<TItemIDProvider>(AsBO(), nullptr, project ? project->AsIR() : nullptr, Schema(),
                                                 vector ? vector->GetIDSpace() : nullptr);
}

TMuteLogic::~TMuteLogic()
{
    m_itemID.reset();
}

IItemIDProvider* TMuteLogic::GetItemIDProvider()
{
    return m_itemID.get();
}

qint16 TMuteLogic::DoIOObject(TBlockFilter* filter)
{
    filter->DoIOValue(u"ObjectLabel", GetLabelValue());
    return filter->GetIOState();
}

void TMuteLogic::InitNew()
{
    TKRObject::InitNew();
    m_itemID->AssignNewID();
}

void TMuteLogic::BeforeDelete()
{
    m_itemID->Release();
    TKRObject::BeforeDelete();
}

void TMuteLogic::AfterLoading(TBlockFilter* filter)
{
    TKRObject::AfterLoading(filter);
    m_itemID->Activate();
}

} // namespace Krd_ns
