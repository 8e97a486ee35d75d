#pragma once
// A panel display of a part: type, position, size in columns and rows, the
// mode and options a project's display starts with, and its lines. Its
// sibling ID is the display ID.
#include "HWDBObjectVector.h"
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"
#include "IHWDisplay.h"

class QDomElement;

namespace Hwinfo_ns {

class THWDisplayLine;

class THWDisplay : public THWValuesEntry, public IHWDisplay
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWDisplay;

    explicit THWDisplay(Bo_ns::IBlockObject* parent);
    ~THWDisplay() override;

    // "Display %d (Type=%d, Lines= %d)" with the display ID, type and line count.
    QString GetLabel() override;
    IHWInfo* AsHWInfo() override { return this; }
    // "Values", then, unless only values are asked for, the lines ("&LineInfos", ID 2).
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // Appends a line read from a LINE element ("ID", "mode", "params", "options").
    THWDisplayLine* AddLine(const QDomElement& element);
    THWDBObjectVector& Lines() { return m_lines; }

private:
    THWDBObjectVector m_lines;
};

} // namespace Hwinfo_ns
