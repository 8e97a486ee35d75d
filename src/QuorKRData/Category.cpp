/*
 * Gives a category its number through an ID provider and its name through the Label property. The
 * provider is made with the object; then InitNew assigns a new ID or AfterLoading activates the
 * provider for a loaded category, and BeforeDelete releases it.
 */
#include "Category.h"

#include "IDSchemes.h"
#include "IKRProject.h"

#include "BOBaseVector.h"
#include "ItemIDProvider.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"

namespace Krd_ns {

using namespace Bo_ns;

const TObjectIDSchema* TCategory::Schema()
{
    // Looked up once, on the first call; that result, null included, then serves every category.
    static const TObjectIDSchema* schema = FindIDSchema(115, QString());
    return schema;
}

TCategory::TCategory(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("CLASS_KR5_CATEGORY"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    IKRProject* project = GetProject();
    // A parent that is no such vector leaves the provider without an ID space, a missing project
    // without a register.
    auto* list = dynamic_cast<IBOBaseVector*>(parent);
    m_provider = std::make_unique<TItemIDProvider>(this, nullptr, project ? project->AsIR() : nullptr, Schema(),
                                                   list ? list->GetIDSpace() : nullptr);
}

TCategory::~TCategory()
{
    m_provider.reset();
}

IItemIDProvider* TCategory::GetItemIDProvider()
{
    return m_provider.get();
}

void TCategory::InitNew()
{
    TKRXMLObject::InitNew();
    m_provider->AssignNewID();
}

void TCategory::AfterLoading(TBlockFilter* filter)
{
    TKRXMLObject::AfterLoading(filter);
    m_provider->Activate();
}

void TCategory::BeforeDelete()
{
    m_provider->Release();
    TKRXMLObject::BeforeDelete();
}

TBVarString2* TCategory::GetLabelValue()
{
    return LabelPropertyValue(QStringLiteral("Label"));
}

QString TCategory::GetLabel() const
{
    return const_cast<TCategory*>(this)->GetLabelValue()->GetText();
}

bool TCategory::SetLabel(const QString& text)
{
    return SetPropText(QStringLiteral("Label"), text) > 0;
}

// Copies the name only, so the target keeps its own ID; a null, foreign or identical source
// changes nothing.
void TCategory::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TCategory*>(source);
    if (!other || other == this)
        return;
    SetPropText(QStringLiteral("Label"), other->GetLabel());
}

bool TCategory::GetSearchProperties(TObjectsList& list)
{
    list.Add(TListObject(QStringLiteral("Label")));
    return true;
}

} // namespace Krd_ns
