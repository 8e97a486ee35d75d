#pragma once
// A patch of a device buffer between two firmware revisions; its sibling ID
// is the patch's ID. The entry only stores the values.
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"
#include "IHWPatch.h"

#include <QDomElement>

namespace Hwinfo_ns {

class THWPatch : public THWValuesEntry, public IHWPatch
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWPatch;

    explicit THWPatch(Bo_ns::IBlockObject* parent);
    ~THWPatch() override;

    // "Patch from %08X - %08X" with the first and last revision.
    QString GetLabel() override;
    IHWInfo* GetHWInfo() override { return this; }

    // Fills the patch from the attributes of a PATCH element.
    void ReadXML(const QDomElement& element);
};

} // namespace Hwinfo_ns
