/*
 * Holds one tag group's label and colour. The label lives in a child string object, the colour in
 * a plain integer, and DoIOObject passes both through a single value block.
 */
#include "ObjectGroup.h"

#include "BVarString2.h"
#include "BlockFilter.h"

namespace Bo_ns {

const TQuorClassID TObjectGroup::ClassID(QStringLiteral("{35570782-17B5-4531-A944-F64903816322}"));

IQuorClass* TObjectGroup::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TObjectGroup(parent, 0);
}

TObjectGroup::TObjectGroup(IBlockObject* parent, quint32 id)
    : IQuorClass(&ClassID), TBlockObject(parent, id),
      m_label(std::make_unique<TBVarString2>(this, MaxLabelLength, QString(), 0))
{
}

TObjectGroup::~TObjectGroup() = default;

qint16 TObjectGroup::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"GroupLabel", m_label.get());
    // The colour is handed over directly, so the comparison in SetColor plays no part here.
    values->DoIOInt32(u"Color", m_color);
    EndIOBlock(values);
    return state;
}

QString TObjectGroup::GetName() const
{
    // The label wins; without one the ID supplies the text, so an unlabelled group with ID 4 is
    // named "(Tag 5)".
    const QString label = m_label->GetTextRef();
    return label.isEmpty() ? GetDisplayName() : label;
}

QString TObjectGroup::GetDisplayName() const
{
    return QStringLiteral("(Tag %1)").arg(qint32(GetID()) + 1);
}

bool TObjectGroup::SetName(const QString& name)
{
    return m_label->SetText(name);
}

void* TObjectGroup::GetEditData() const
{
    return m_label.get();
}

bool TObjectGroup::SetColor(const qint32& color)
{
    // The result says whether the colour changed: setting the present colour again answers false.
    if (color == m_color)
        return false;
    m_color = color;
    return true;
}

} // namespace Bo_ns
