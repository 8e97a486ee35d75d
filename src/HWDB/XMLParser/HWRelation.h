#pragma once
// One keyword with its ordered list of terms; its sibling ID in its list is
// the key hash of the keyword.
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"

#include "BVVector.h"
#include "BVarString2.h"

namespace Bo_ns {
class TObjectsList;
}

namespace Hwinfo_ns {

class THWRelation : public THWInfo
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWRelation;
    // Longest term text a relation keeps.
    static constexpr quint16 TermMaxLength = 255;

    explicit THWRelation(Bo_ns::IBlockObject* parent);
    ~THWRelation() override;

    QString GetLabel() override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    bool GetKeyword(QString& keyword);
    // False, leaving the value untouched, when the keyword is no whole number.
    bool GetKeywordAsInt(qint32& value);
    // Appends one entry per term: {term value, first number, term text,
    // second number}; a term that does not resolve gives "not set" and 0.
    // Returns the list's size afterwards; the list is not cleared.
    int FillTermList(Bo_ns::TObjectsList* list);

    void AddTerm(const QString& term);
    quint32 TermCount();
    QString Term(quint32 index);

private:
    Bo_ns::TBVVector<Bo_ns::TBVarString2> m_terms;
};

} // namespace Hwinfo_ns
