/*
 * Turns progress callbacks into text lines that a test can compare. Each recording override
 * appends one line to a shared list in call order, and the other overrides do nothing. The
 * constructor installs the object as the monitor and then activates monitoring; the destructor
 * sets the monitor to null. A test therefore creates the object before the work it watches and
 * reads the list afterwards, whole or filtered by prefix.
 */
#pragma once
// A progress monitor that keeps every task, info and error line it is shown,
// installed and active while it lives.
#include "IOPMProgressMonitor.h"
#include "OPMHub.h"

#include <QStringList>

#include <ostream>

// Texts in test failures as text.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace krtest {

class TProgressLines : public Quorinfo_ns::IOPMProgressMonitor
{
public:
    TProgressLines()
    {
        Quorinfo_ns::OPMSetMonitor(this);
        Quorinfo_ns::OPMActivate();
    }
    // Null is set, not an earlier monitor, so instances are not meant to be nested.
    ~TProgressLines() override { Quorinfo_ns::OPMSetMonitor(nullptr); }
    TProgressLines(const TProgressLines&) = delete;
    TProgressLines& operator=(const TProgressLines&) = delete;

    // The lines that begin with the prefix ("Error ", "Begin "...).
    QStringList Of(const QString& prefix) const
    {
        QStringList found;
        // The prefix is cut off: "Step Save 3" asked for with "Step " gives "Save 3". No match
        // gives an empty list.
        for (const QString& line : lines)
            if (line.startsWith(prefix))
                found << line.mid(prefix.size());
        return found;
    }

    void BeginTask(const QString& t, uint32_t c) override { lines << QStringLiteral("Begin %1 %2").arg(t).arg(c); }
    void SetTaskCount(uint32_t) override {}
    void SetPosition(uint32_t p) override { lines << QStringLiteral("Position %1").arg(p); }
    void SetTaskDetail(const QString&) override {}
    void SetTaskHint(const QString&) override {}
    // The flag is written as a number, "End 1" or "End 0".
    void EndTask(bool s) override { lines << QStringLiteral("End %1").arg(s); }
    void Deactivate() override {}
    void Activate() override {}
    bool SetAbortHandler(Quorinfo_ns::TOPMStateHandler) override { return true; }
    void StepDetail(const QString& t, uint32_t n) override { lines << QStringLiteral("Step %1 %2").arg(t).arg(n); }
    void AddInfo(const QString& t) override { lines << QStringLiteral("Info ") + t; }
    void AddWarning(const QString& t) override { lines << QStringLiteral("Warning ") + t; }
    void AddError(const QString& t) override { lines << QStringLiteral("Error ") + t; }
    void Suspend() override {}
    void Resume() override {}

    QStringList lines;
};

} // namespace krtest
