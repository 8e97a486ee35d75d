#include "HWRelation.h"

#include "HWInfoDefs.h"
#include "StringParser.h"

#include "BlockFilter.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWRelation::THWRelation(IBlockObject* parent) : THWInfo(parent), m_terms(this, 2, u"Term", 0)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Keyword"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWRelation::~THWRelation() = default;

QString THWRelation::GetLabel()
{
    QString keyword;
    GetKeyword(keyword);
    return QStringLiteral("Relations to %1").arg(keyword);
}

qint16 THWRelation::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOProperties(this);
    EndIOBlock(values);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* terms = &m_terms;
    return filter->DoIONamedBO(u"&Terms", terms, 2);
}

bool THWRelation::GetKeyword(QString& keyword)
{
    keyword = GetPropertyText(QStringLiteral("Keyword"), nullptr, QString());
    return true;
}

bool THWRelation::GetKeywordAsInt(qint32& value)
{
    QString keyword;
    GetKeyword(keyword);
    // Decimal, as every other reader of these keywords takes them: a leading zero is no octal
    // prefix ("010" is ten). Only an explicit "0x" selects hexadecimal.
    const QString text = keyword.trimmed();
    const qsizetype digits = text.startsWith(u'-') || text.startsWith(u'+') ? 1 : 0;
    const bool hex = text.mid(digits, 2).compare(QStringLiteral("0x"), Qt::CaseInsensitive) == 0;
    bool ok = false;
    const qint32 number = hex ? text.toInt(&ok, 16) : text.toInt(&ok, 10);
    if (ok)
        value = number;
    return ok;
}

void THWRelation::AddTerm(const QString& term)
{
    m_terms.Insert(BO_END_POS, TBVarString2(term, TermMaxLength));
}

quint32 THWRelation::TermCount()
{
    return m_terms.Size();
}

QString THWRelation::Term(quint32 index)
{
    return index < m_terms.Size() ? m_terms[index].GetText() : QString();
}

int THWRelation::FillTermList(TObjectsList* list)
{
    const quint32 count = m_terms.Size();
    for (quint32 i = 0; i < count; ++i) {
        TBVarString2& term = m_terms[i];
        const QString text = term.GetText();
        qint32 first = 0;
        if (TStringParser::GetValue(text, first, this, 0, 0)) {
            qint32 second = 0;
            if (!TStringParser::GetValue(text, second, this, 1, 0))
                second = 0;
            list->Add(TListObject(static_cast<IQuorClass*>(&term), first, text, quint32(second)));
        } else {
            list->Add(TListObject(HWNotSet, text, 0));
        }
    }
    return int(list->Size());
}

} // namespace Hwinfo_ns
