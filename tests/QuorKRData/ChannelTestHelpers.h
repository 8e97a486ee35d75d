#pragma once
// Watching what the IO channels ask of the project while a test runs: the undo captions they
// record (one open edit step) and the messages they show, answered from a script.
#include "TraceRecorder.h"

#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"
#include "UndoManager.h"

#include <QStringList>

#include <deque>
#include <vector>

namespace krtest {

// An open edit step of the project's undo manager and the captions saved into it.
class TUndoWatch
{
public:
    explicit TUndoWatch(Bo_ns::IUndoManager* undo) : m_undo(undo) { m_undo->BeginEditOperation(); }
    ~TUndoWatch() { m_undo->EndEditOperation(QStringLiteral("Test")); }
    TUndoWatch(const TUndoWatch&) = delete;
    TUndoWatch& operator=(const TUndoWatch&) = delete;

    // The texts of the records saved so far ("caption 'object name'...").
    QStringList Saved() const
    {
        QStringList texts;
        const QString prefix = QStringLiteral("Saving object ");
        for (const auto& line : m_trace.lines) {
            if (line.first != Bo_ns::TUndoManager::TraceRecord || !line.second.startsWith(prefix))
                continue;
            const qsizetype open = line.second.indexOf(u'(');
            texts << line.second.mid(open + 1, line.second.size() - open - 2);
        }
        return texts;
    }
    // Every trace line of the data core meanwhile (a second recorder would take them away).
    const TraceRecorder& Trace() const { return m_trace; }
    // Whether a record with the caption was saved.
    bool Recorded(const QString& caption) const
    {
        for (const QString& text : Saved())
            if (text == caption || text.startsWith(caption + u' '))
                return true;
        return false;
    }

private:
    Bo_ns::IUndoManager* m_undo;
    TraceRecorder m_trace;
};

// The messages shown while it lives, each answered with the next scripted answer (0 when none).
class TShownMessages
{
public:
    struct TShown
    {
        quint32 Id;
        QString Letters;
    };
    // The messages are switched on meanwhile and put back as found: a test before may have
    // switched them off.
    explicit TShownMessages(std::deque<int> answers = {})
        : m_answers(std::move(answers)), m_dialogsWereOff(Quorinfo_ns::QuorInfo().NoDialog())
    {
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
        Quorinfo_ns::TQuorMessagePresenter presenter;
        presenter.ShowForm = [this](int, const QString&, uint32_t id, const QString& letters) {
            shown.push_back({id, letters});
            if (m_answers.empty())
                return 0;
            const int answer = m_answers.front();
            m_answers.pop_front();
            return answer;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
    }
    ~TShownMessages()
    {
        Quorinfo_ns::SetMessagePresenter({});
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(!m_dialogsWereOff);
    }
    TShownMessages(const TShownMessages&) = delete;
    TShownMessages& operator=(const TShownMessages&) = delete;

    std::vector<TShown> shown;

private:
    std::deque<int> m_answers;
    bool m_dialogsWereOff;
};

} // namespace krtest
