#include "HWRelations.h"

#include "HWInfoDefs.h"
#include "HWRelation.h"

#include "StringParser.h"
#include "XMLImport.h"

#include "QuorDataTrace.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

quint32 KeyHash(const QString& key)
{
    return HWUtf16Crc32(key.toUpper());
}

} // namespace

THWRelations::THWRelations(IBlockObject* owner, quint32 id, const char16_t* elemName)
    : THWDBObjectVector(&THWRelation::ClassID, owner, id, elemName)
{
}

THWRelations::~THWRelations() = default;

THWRelation* THWRelations::GetRelation(quint32 keyHash)
{
    return dynamic_cast<THWRelation*>(GetByID(keyHash));
}

THWRelation* THWRelations::AddKeyValue(const QString& givenKey, const QString& term)
{
    // Kept as every query looks it up: upper-cased.
    const QString key = givenKey.toUpper();
    const quint32 hash = KeyHash(key);
    THWRelation* relation = GetRelation(hash);
    if (relation) {
        QString keyword;
        relation->GetKeyword(keyword);
        // Two keys with one CRC would otherwise share their terms unnoticed.
        if (keyword != key) {
            internal::Trace(0x1000, QStringLiteral("Relation key %1 collides with %2 (hash %3), term %4 not added\n")
                                        .arg(key, keyword, QStringLiteral("%1").arg(hash, 8, 16, QLatin1Char('0')).toUpper(), term));
            return nullptr;
        }
    } else {
        relation = dynamic_cast<THWRelation*>(InsertNew(BO_END_POS));
        if (!relation)
            return nullptr;
        relation->SetID(hash, sidNormal);
        relation->SetPropText(QStringLiteral("Keyword"), key);
    }
    internal::Trace(0x2006, QStringLiteral("Added KeyValue %1 term=%2").arg(key, term));
    relation->AddTerm(term);
    return relation;
}

bool THWRelations::HasTerm(const QString& key, const QString& term)
{
    THWRelation* relation = GetRelation(KeyHash(key));
    if (!relation)
        return false;
    const QString wanted = term.toUpper();
    for (quint32 i = 0; i < relation->TermCount(); ++i)
        if (relation->Term(i) == wanted)
            return true;
    return false;
}

QString THWRelations::GetFirstTerm(const QString& key)
{
    THWRelation* relation = GetRelation(KeyHash(key));
    return relation ? relation->Term(0) : QString();
}

int THWRelations::GetTerms(const QString& key, TObjectsList* list)
{
    return GetTerms(KeyHash(key), list);
}

int THWRelations::GetTerms(quint32 keyHash, TObjectsList* list)
{
    THWRelation* relation = GetRelation(keyHash);
    if (!relation)
        return 0;
    if (!list)
        return int(relation->TermCount());
    return relation->FillTermList(list);
}

void THWRelations::ReadRelation(const QDomElement& element)
{
    auto* owner = dynamic_cast<IQuorClass*>(GetParent());
    const QString nameSpace =
        TXMLImport::GetAttrString(element, QStringLiteral("namespace"), owner).toUpper();
    const QString key = TXMLImport::GetAttrString(element, QStringLiteral("key"), owner).toUpper();
    QString terms = TXMLImport::GetAttrString(element, QStringLiteral("terms"), owner, QString(),
                                              TStringParser::pfNoFunctions)
                        .toUpper();
    const auto blank = [](QChar c) { return c.unicode() <= 0x20 || c.isSpace(); };
    while (!terms.isEmpty()) {
        const qsizetype comma = terms.indexOf(u',');
        QString piece = comma < 0 ? terms : terms.left(comma);
        terms.remove(0, comma < 0 ? terms.size() : comma + 1);
        qsizetype begin = 0;
        qsizetype end = piece.size();
        while (begin < end && blank(piece.at(begin)))
            ++begin;
        while (end > begin && blank(piece.at(end - 1)))
            --end;
        piece = piece.mid(begin, end - begin);
        while (piece.startsWith(u'$'))
            piece.remove(0, 1);
        AddKeyValue(key, nameSpace.isEmpty() ? piece : nameSpace + u'.' + piece);
    }
}

} // namespace Hwinfo_ns
