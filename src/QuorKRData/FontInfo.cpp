/*
 * Ties a font, whose values are XML-defined properties, to an item ID. The ID provider follows the
 * object's life: InitNew assigns an ID, AfterLoading activates the one a loaded font has, and
 * BeforeDelete releases it. Label access goes to the Label property, with the base class's label
 * value as the fallback.
 */
#include "FontInfo.h"

#include "IDSchemes.h"
#include "IKRProject.h"

#include "BOBaseVector.h"
#include "ItemIDProvider.h"
#include "ListObject.h"
#include "ObjectIDSchema.h"

namespace Krd_ns {

using namespace Bo_ns;

namespace {

constexpr quint32 FontTypeSchema = 36;

} // namespace

const TObjectIDSchema* TFontInfo::Schema()
{
    static const TObjectIDSchema* schema = FindIDSchema(FontTypeSchema, QStringLiteral("Font Type"));
    return schema;
}

TFontInfo::TFontInfo(IBlockObject* parent) : TKRXMLObject(parent, 0, QStringLiteral("CLASS_KR5_FONT"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    IKRProject* project = GetProject();
    auto* list = dynamic_cast<IBOBaseVector*>(parent);
    m_provider = std::make_unique<TItemIDProvider>(this, nullptr, project ? project->AsIR() : nullptr, Schema(),
                                                   list ? list->GetIDSpace() : nullptr);
}

TFontInfo::~TFontInfo()
{
    m_provider.reset();
}

IItemIDProvider* TFontInfo::GetItemIDProvider()
{
    return m_provider.get();
}

void TFontInfo::InitNew()
{
    TKRXMLObject::InitNew();
    m_provider->AssignNewID();
}

// A loaded font must keep its ID, because references find it by that; hence Activate and not
// AssignNewID.
void TFontInfo::AfterLoading(TBlockFilter* filter)
{
    TKRXMLObject::AfterLoading(filter);
    m_provider->Activate();
}

void TFontInfo::BeforeDelete()
{
    m_provider->Release();
    TKRXMLObject::BeforeDelete();
}

TBVarString2* TFontInfo::GetLabelValue()
{
    // The font's name is its XML-defined "Label", not the object label.
    auto* label = dynamic_cast<TBVarString2*>(GetPropObject(QStringLiteral("Label")));
    return label ? label : TKRXMLObject::GetLabelValue();
}

QString TFontInfo::GetLabel() const
{
    const QString text = const_cast<TFontInfo*>(this)->GetLabelValue()->GetTextRef();
    // An empty name shows as the default label, so code that tests for a missing name must read
    // the label value itself.
    return text.isEmpty() ? GetDefaultLabel() : text;
}

bool TFontInfo::SetLabel(const QString& text)
{
    return SetPropText(QStringLiteral("Label"), text) > 0;
}

void TFontInfo::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TFontInfo*>(source);
    if (!other || other == this)
        return;
    TObjectsList names;
    // Splits the comma-separated list into its five names; the item ID is not among them, so the
    // target keeps its own.
    for (const QString& name : QString::fromLatin1(CopiedProperties).split(u','))
        names.Add(TListObject(name.trimmed()));
    CopyValuesFrom(other, names, true);
}

bool TFontInfo::GetSearchProperties(TObjectsList& list)
{
    list.Add(TListObject(QStringLiteral("Label")));
    return true;
}

} // namespace Krd_ns
