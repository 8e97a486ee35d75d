/*
 * Keeps a pool's label and item ID. The label is stored in one member, which the property "Label",
 * the block filter and AssignFrom all work on. The ID provider is built with the object, but the
 * ID itself is taken in InitNew and given back in BeforeDelete.
 */
#include "InputPool.h"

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

const TQuorClassID TInputPool::ClassID{0x04632FA0, 0x5580, 0x4C55, 0x80, 0x42, 0x54, 0x27, 0x57, 0x56, 0x20, 0x1E};

const TObjectIDSchema& TInputPool::Schema()
{
    static const TObjectIDSchema* schema = FindIDSchema(78, QStringLiteral("Pool"));
    return *schema;
}

TInputPool::TInputPool(IBlockObject* parent)
    : TKRObject(parent, 0, false, 0), m_poolLabel(AsBO(), LabelLength, QString(), LabelOptions)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"POOL");
    IKRProject* project = GetProject();
    auto* vector = dynamic_cast<IBOBaseVector*>(parent);
    // Without a project, or under a parent that is no IBOBaseVector, the provider gets null for
    // that argument.
    m_itemID = std::make_unique<TItemIDProvider>(AsBO(), nullptr, project ? project->AsIR() : nullptr, &Schema(),
                                                 vector ? vector->GetIDSpace() : nullptr);
    TQuorPropertyInfoTypesEx label(QStringLiteral("Label"), ttyp(&TBVarString2::ClassID, TQuorVarParam()),
                                   tstor(static_cast<IQuorClass*>(&m_poolLabel)), taccDirect(), tpresDefault());
    CreateProperties(&label, 1, FIXED_PROP_GROUP);
}

TInputPool::~TInputPool()
{
    m_itemID.reset();
}

qint16 TInputPool::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"Label", &m_poolLabel);
    EndIOBlock(values);
    return state;
}

QString TInputPool::GetLabel() const
{
    const QString text = const_cast<TBVarString2&>(m_poolLabel).GetText();
    // An empty text counts as no label, so the default is answered but not stored.
    return text.isEmpty() ? GetDefaultLabel() : text;
}

bool TInputPool::SetLabel(const QString& text)
{
    return SetPropText(QStringLiteral("Label"), text) == 1;
}

void TInputPool::AssignFrom(IQuorEditObject* source)
{
    // A source of another class, or the pool itself, changes nothing; the item ID is not copied,
    // so the pool keeps its own.
    if (auto* other = dynamic_cast<TInputPool*>(source); other && other != this)
        m_poolLabel.SetText(other->m_poolLabel.GetText());
}

void TInputPool::InitNew()
{
    TKRObject::InitNew();
    m_itemID->AssignNewID();
}

void TInputPool::BeforeDelete()
{
    // The ID goes back before the base class step, the reverse of the order in InitNew.
    m_itemID->Release();
    TKRObject::BeforeDelete();
}

IItemIDProvider* TInputPool::GetItemIDProvider()
{
    return m_itemID.get();
}

} // namespace Krd_ns
