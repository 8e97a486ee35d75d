#pragma once
// A version-stamped note of the database: from the version in its sibling
// ID on, this changed; with an action code and a severity.
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"

#include <QDomElement>

namespace Hwinfo_ns {

class THWChangeMessage : public THWValuesEntry
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWChangeMessage;
    // Severity when the sources give none.
    static constexpr quint32 DefaultSeverity = 4;

    explicit THWChangeMessage(Bo_ns::IBlockObject* parent);
    ~THWChangeMessage() override;

    // Stored as the "Values" block of its base; the version travels as the
    // block's ID.

    // Fills the message from a MESSAGE element: "Version" as sibling ID, the
    // text as Message, "Action" and "Severity".
    bool ReadXML(const QDomElement& element);

    QString GetMessage() { return GetPropertyText(QStringLiteral("Message"), nullptr, QString()); }
    quint32 GetAction() { return GetPropUInt32(QStringLiteral("Action")); }
    quint32 GetSeverity() { return GetPropUInt32(QStringLiteral("Severity")); }

private:
    bool GetChangeID(Bo_ns::TQuorPropertyData& value, const Bo_ns::TQuorVarParam& params);
};

} // namespace Hwinfo_ns
