#pragma once
// Reading a page of the recording printer: its texts by content and its lines in order.
#include "TQuorRecordingPrintTarget.h"

#include <vector>

namespace printtest {

inline const TQuorRecordingPrintTarget::TCommand* FindText(const TQuorRecordingPrintTarget::TPage& page,
                                                           const QString& text)
{
    for (const auto& c : page.Commands)
        if (c.Kind == TQuorRecordingPrintTarget::TCommand::ckText && c.Text == text)
            return &c;
    return nullptr;
}

inline std::vector<QLineF> Lines(const TQuorRecordingPrintTarget::TPage& page)
{
    std::vector<QLineF> lines;
    for (const auto& c : page.Commands)
        if (c.Kind == TQuorRecordingPrintTarget::TCommand::ckLine)
            lines.push_back(c.Line);
    return lines;
}

} // namespace printtest
