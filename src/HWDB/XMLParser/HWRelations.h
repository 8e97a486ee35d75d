#pragma once
// The relations of one owner, each found by the key hash of its keyword.
#include "HWDBObjectVector.h"

#include <QDomElement>

namespace Bo_ns {
class TObjectsList;
}

namespace Hwinfo_ns {

class THWRelation;

class THWRelations : public THWDBObjectVector
{
public:
    THWRelations(Bo_ns::IBlockObject* owner, quint32 id, const char16_t* elemName);
    ~THWRelations() override;

    // Adds the term to the key's relation, making the relation when the key
    // has none; the key is kept upper-cased. A key whose hash is held by a relation of another keyword is
    // refused and reported: null, nothing added.
    THWRelation* AddKeyValue(const QString& key, const QString& term);
    THWRelation* GetRelation(quint32 keyHash);
    // Reads a RELATION element ("namespace", "key", "terms") against the
    // list's owner: each comma-separated term, trimmed and without leading
    // "$", is added upper-cased, prefixed by namespace "." when one is given.
    void ReadRelation(const QDomElement& element);
    // Whether the key's relation holds the upper-cased term.
    bool HasTerm(const QString& key, const QString& term);
    QString GetFirstTerm(const QString& key);
    // Without a list the number of terms; with one, the list's size after
    // the terms were appended. 0 when the key has no relation.
    int GetTerms(const QString& key, Bo_ns::TObjectsList* list);
    int GetTerms(quint32 keyHash, Bo_ns::TObjectsList* list);
};

} // namespace Hwinfo_ns
