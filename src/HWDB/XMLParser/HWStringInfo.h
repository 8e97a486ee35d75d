#pragma once
// One text of a language string list; its sibling ID is the ID of the name
// it translates.
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"

#include "BVarString2.h"

namespace Hwinfo_ns {

class THWStringInfo : public THWInfo
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWStringInfo;

    explicit THWStringInfo(Bo_ns::IBlockObject* parent);
    ~THWStringInfo() override;

    // The text.
    QString GetLabel() override { return GetText(); }
    // The value "String" directly in the entry's block, without "Values".
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    QString GetText() { return m_text.GetText(); }
    // At most 255 characters are kept.
    void SetText(const QString& text) { m_text.SetText(text); }

private:
    Bo_ns::TBVarString2 m_text;
};

} // namespace Hwinfo_ns
