#pragma once
// Finds the project object of a vector by its label: the stored label text,
// compared whole and case-sensitively. Elements that are no project objects
// never match.
#include "BOVSearch.h"

#include <QString>

namespace Krd_ns {

class TFindTBOByLabel : public Bo_ns::TBOVSearch
{
public:
    explicit TFindTBOByLabel(const QString& label) : m_label(label) {}

    bool Match(Bo_ns::IBlockObject* element) const override;
    const QString& GetSearchLabel() const { return m_label; }

private:
    QString m_label;
};

} // namespace Krd_ns
