#pragma once
// Scripts of allocations and changes for the address providers' tests: steps
// separated by spaces, each a letter, an index into the providers made so far
// and, after '=', a hexadecimal value ("a4" makes a range of 4, "x2" drops the
// third, "v0=2000" writes a base as a stream read does).
#include <QString>
#include <QStringList>

#include <vector>

namespace krtest {

struct TRangeStep
{
    char op = 0;
    int index = 0;
    unsigned value = 0;
};

inline std::vector<TRangeStep> ParseRangeScript(const QString& script)
{
    std::vector<TRangeStep> steps;
    for (const QString& word : script.split(u' ', Qt::SkipEmptyParts)) {
        TRangeStep step;
        step.op = char(word.at(0).unicode());
        const QStringList parts = word.mid(1).split(u'=');
        step.index = parts.at(0).toInt();
        if (parts.size() > 1)
            step.value = parts.at(1).toUInt(nullptr, 16);
        steps.push_back(step);
    }
    return steps;
}

} // namespace krtest
