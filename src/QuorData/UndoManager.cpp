/*
 * Keeps a project's undo history as a list of steps, oldest first, each holding object states
 * saved before an edit. Nested edit operations share one open step; when the outermost one ends,
 * the step closes and its bytes join the memory total. A rollback writes a step's records back
 * from newest to oldest and then destroys the step. Undo runs it on the newest step, the explicit
 * rollback on the open one. Progress and failures go to the event callback, and the last error
 * text stays readable afterwards.
 */
#include "UndoManager.h"

#include "InstanceRegistry.h"

#include "BlockObject.h"
#include "QuorDataTrace.h"
#include "QuorEditObject.h"
#include "UndoStep.h"
#include "WideFormat.h"

#include <chrono>
#include <exception>

namespace Bo_ns {

namespace {
template <class... Args> void QuorTrace(quint32 id, const char* format, const Args&... args)
{
    internal::Trace(id, platform::WideFormat::sprintf(format, args...));
}

const QString StepCompleted = QStringLiteral("Undo Step completed");
const QString NoStepFound = QStringLiteral("No UndoStep found");
const QString NoUndoError = QStringLiteral("no undo error");
const QString InvalidStep = QStringLiteral("Invalid UndoStep");
const QString UnknownException = QStringLiteral("Unknown Undo Exception");
const QString DeleteHistoryText = QStringLiteral("Delete Undo History");

// ctime_r writes into the caller's buffer and needs at least 26 bytes there.
QString ctimeText(time_t t)
{
    char buffer[64] = {};
    ctime_r(&t, buffer);
    return QString::fromLocal8Bit(buffer);
}
} // namespace

// Durations come from the steady clock, so setting the system time during an edit does not distort
// them; the calendar clock only stamps new steps.
TUndoManager::TUndoManager(IBlockObject* owner)
    : m_owner(owner), m_calendar([] { return time(nullptr); }), m_milliseconds([] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
              .count();
      })
{
}

TUndoManager::~TUndoManager()
{
    DeleteHistory();
}

// Both functions must be callable, as they are called without a test. Exchanging the millisecond
// source while a step is open would subtract a start time taken from the old one.
void TUndoManager::SetClocks(std::function<time_t()> calendar, std::function<int64_t()> milliseconds)
{
    m_calendar = std::move(calendar);
    m_milliseconds = std::move(milliseconds);
}

void TUndoManager::SendEvent(const QString& text, uint16_t code)
{
    if (m_onEvent)
        m_onEvent(this, text, code);
}

// Frees the step, so callers must copy what they still need from it first. Its bytes leave the
// total only if EndEditOperation had added them; a step rolled back while open was never counted.
void TUndoManager::DestroyStep(TUndoStep* step)
{
    if (step == m_openStep)
        m_openStep = nullptr;
    if (step->IsCounted())
        m_totalBytes -= step->GetByteCount();
    for (auto it = m_steps.begin(); it != m_steps.end(); ++it) {
        if (it->get() == step) {
            m_steps.erase(it);
            return;
        }
    }
}

// Only the outermost call creates a step; inner calls just raise its depth. Begin, Begin, End, End
// gives depths 1, 2, 1, 0, and the step closes at 0.
void TUndoManager::BeginEditOperation()
{
    if (!m_openStep) {
        // Holds the start time while the step is open; EndEditOperation turns it into the
        // duration.
        m_time = m_milliseconds();
        m_steps.push_back(std::make_unique<TUndoStep>(m_calendar()));
        m_openStep = m_steps.back().get();
    }
    m_openStep->SetDepth(m_openStep->GetDepth() + 1);
    QuorTrace(TraceStep, "Starting new edit operation (Recursion: %d)", m_openStep->GetDepth());
}

void TUndoManager::SaveObject(IBlockObject* object, const QString& caption, const QString& property,
                              const QString& value)
{
    if (!object || !m_openStep)
        return;
    QString text = caption;
    if (auto* edit = dynamic_cast<IQuorEditObject*>(object))
        text += QStringLiteral(" '") + edit->GetName() + QStringLiteral("'");
    // Both values go in with one arg call, so a percent sign inside the property is not taken for
    // a place marker. Caption "Edit", object "Pump", property "Speed" and value "5" give "Edit
    // 'Pump'.'Speed'='5'".
    if (!property.isEmpty() && !value.isEmpty())
        text += QStringLiteral(".'%1'='%2'").arg(property, value);
    auto record = std::make_unique<TUndoObject>(object, text, m_openStep->GetDepth());
    QuorTrace(TraceRecord, "Saving object %s (%s)", record->GetNamePath(), text);
    m_openStep->AddRecord(std::move(record));
}

void TUndoManager::DiscardLastSaved()
{
    if (!m_openStep)
        return;
    TUndoObject* newest = m_openStep->Newest();
    // Only a record saved at the current nesting depth may go: an inner operation at depth 2
    // cannot discard what the outer one saved at depth 1.
    if (!newest || newest->GetDepth() != m_openStep->GetDepth())
        return;
    QuorTrace(TraceRecord, "Discarded Saved object %s", newest->GetNamePath());
    m_openStep->DiscardNewest();
}

void TUndoManager::EndEditOperation(const QString& caption)
{
    if (!m_openStep)
        return;
    TUndoStep* step = m_openStep;
    step->SetDepth(step->GetDepth() - 1);
    QuorTrace(TraceStep, "Finished edit operation \"%s\" (recursion: %d)", caption, step->GetDepth());
    // An inner end stops here and its caption is only traced; the step gets the caption of the
    // outermost end.
    if (step->GetDepth() > 0)
        return;

    step->SetCaption(caption);
    m_time = m_milliseconds() - m_time;
    m_totalBytes += step->GetByteCount();
    step->SetCounted(true);
    QuorTrace(TraceStep,
              "Finished edit operation \"%s\" (recursion: %d), (saved %d Objects in %d ms, consuming %d "
              "bytes of memory), Undo Total Memory: %d bytes",
              caption, 0, step->RecordCount(), int(m_time), step->GetByteCount(), m_totalBytes);

    uint16_t code = uecStepKept;
    if (step->RecordCount() == 0) {
        QuorTrace(TraceStep, "Undo did nothing record. discarding last step");
        DestroyStep(step);
        code = uecStepDiscarded;
    }
    // Cleared before the event is sent, so a callback that asks IsIdle already gets true. The
    // local step pointer may be dangling by now.
    m_openStep = nullptr;
    SendEvent(StepCompleted, code);
}

bool TUndoManager::RunRollback(TUndoStep* step, QString text, uint16_t code)
{
    m_lastError = NoUndoError;
    SendEvent(text, code);
    bool success = false;
    try {
        if (!step) {
            m_lastError = InvalidStep;
        } else {
            const int64_t start = m_milliseconds();
            QuorTrace(TraceRecord, "Starting rollback of edit operation\"%s\"", step->GetCaption());
            int restored = 0;
            bool failed = false;
            // Objects with a higher serial than this were built by the rollback itself. With 50
            // here, a saved object of serial 20 may be restored into a rebuilt one of serial 57,
            // while one of serial 30 is refused as a stranger.
            const quint64 builtBefore = internal::LastSerial();
            while (step->RecordCount() > 0 && !failed) {
                TUndoObject* record = step->Newest();
                try {
                    record->Restore(m_owner, builtBefore);
                    // Taken out only after Restore returned, so that on an exception the record is
                    // still the newest one, which the handler below checks and names.
                    step->TakeNewest();
                    ++restored;
                } catch (const std::exception& e) {
                    // An object saved while its list was being changed (a deleted unit's own
                    // clean-up, a unit not yet typed) may be gone or not take its state; an older
                    // record of the step holds it or its list as before the step and writes that
                    // back, so this record has nothing left to do.
                    if (step->IsNewestCoveredByOlder()) {
                        QuorTrace(TraceRecord, "Skipped object %s (%s): restored with an older record",
                                  record->GetNamePath(), QString::fromUtf8(e.what()));
                        step->TakeNewest();
                        continue;
                    }
                    QuorTrace(TraceFailure, "UNDO: Restore FAILED!");
                    m_lastError = QStringLiteral("UNDO: Restore FAILED! %1 (%2)")
                                      .arg(record->GetNamePath(), QString::fromUtf8(e.what()));
                    failed = true;
                }
            }
            QuorTrace(TraceRecord, "Finished rollback of edit operation\"%s\"", step->GetCaption());

            // Copied before DestroyStep frees the step. The byte count is still that of all its
            // records, since TakeNewest leaves it unchanged.
            const QString caption = step->GetCaption();
            const int bytes = step->GetByteCount();
            DestroyStep(step);
            QuorTrace(TraceStep,
                      "Finished UNDO operation \"%s\", (restored %d Objects in %d ms, freed %d bytes of "
                      "memory), Undo Total Memory: %d bytes",
                      caption, restored, int(m_milliseconds() - start), bytes, m_totalBytes);
            // Success only when every saved object was written back.
            success = !failed;
            // Runs inside the try block: an exception thrown by this callback makes the whole
            // rollback count as failed.
            if (success && m_onDone)
                m_onDone(this, QString(), 0);
        }
    } catch (const std::exception& e) {
        m_lastError = QString::fromUtf8(e.what());
        success = false;
    } catch (...) {
        m_lastError = UnknownException;
        success = false;
    }
    // Each run thus reports twice, at its start and here. A failure puts the error before the
    // text: Undo with an empty history sends "Invalid UndoStep/No UndoStep found".
    if (success)
        SendEvent(text, uecRanThrough);
    else
        SendEvent(m_lastError + QStringLiteral("/") + text, uecFailed);
    return success;
}

// Rolls back the whole open step at whatever depth it is called. The ends of the outer operations
// then find no open step and return without an event.
bool TUndoManager::RollbackEditOperation(const QString& caption)
{
    TUndoStep* step = m_openStep;
    m_openStep = nullptr;
    return RunRollback(step, caption, uecRollbackStarts);
}

void TUndoManager::Undo()
{
    auto* step = static_cast<TUndoStep*>(GetLastStep());
    // Undoing the open step ends the edit operation it belonged to.
    if (step && step == m_openStep)
        m_openStep = nullptr;
    RunRollback(step, step ? step->GetCaption() : NoStepFound, uecUndoStarts);
}

// Also runs from the destructor, so callbacks still set are called then too. An empty history
// sends no events.
void TUndoManager::DeleteHistory()
{
    if (m_steps.empty())
        return;
    SendEvent(DeleteHistoryText, uecDeleteStarts);
    // Lowers the depth by one only. A step at depth 1 closes normally, or vanishes if it holds no
    // records; one at depth 3 stays open at 2.
    EndEditOperation(QString());
    // A step still open at a deeper level goes with the history.
    m_openStep = nullptr;
    while (!m_steps.empty()) {
        TUndoStep* oldest = m_steps.front().get();
        if (oldest->IsCounted())
            m_totalBytes -= oldest->GetByteCount();
        m_steps.pop_front();
    }
    SendEvent(DeleteHistoryText, uecDeleteEnded);
}

// Lists the newest step first, where DumpSteps appends oldest first and keeps the text already
// there. The step pointers handed out belong to the history and dangle once their step is
// destroyed.
void TUndoManager::ListSteps(TUndoStepLines& lines, time_t since)
{
    lines.clear();
    for (const auto& step : m_steps) {
        if (step->GetCreated() < since)
            continue;
        lines.insert(0, qMakePair(QStringLiteral("%1 %2 (%3 Objects, %4 bytes)")
                                      .arg(ctimeText(step->GetCreated()), step->GetCaption())
                                      .arg(step->RecordCount())
                                      .arg(step->GetByteCount()),
                                  static_cast<IUndoStep*>(step.get())));
    }
}

void TUndoManager::DumpSteps(QString& text, time_t since)
{
    for (const auto& step : m_steps) {
        if (step->GetCreated() < since)
            continue;
        text += QStringLiteral("%1 %2: (%3 Objects, %4 bytes)\r\n")
                    .arg(ctimeText(step->GetCreated()), step->GetCaption())
                    .arg(step->RecordCount())
                    .arg(step->GetByteCount());
    }
}

IUndoStep* TUndoManager::GetLastStep()
{
    return m_steps.empty() ? nullptr : m_steps.back().get();
}

// Shifting by 10 rounds down to whole units of 1024 bytes: 5000 bytes show as 4K. An open step is
// among the steps but its bytes are not yet in the total.
QString TUndoManager::GetSummary()
{
    return QStringLiteral("Undo: %1 Steps, %2K memory used").arg(m_steps.size()).arg(m_totalBytes >> 10);
}

void TUndoManager::SetOnUndoEvent(TUndoEvent callback)
{
    m_onEvent = std::move(callback);
}

void TUndoManager::SetOnUndoDone(TUndoEvent callback)
{
    m_onDone = std::move(callback);
}

int TUndoManager::GetSavedCount(IBlockObject* object)
{
    return m_openStep ? m_openStep->CountSaved(object) : 0;
}

// Without the flag only the open step counts, giving 0 when idle; with it, closed steps and the
// open one are summed.
int TUndoManager::GetObjectCount(bool all)
{
    if (!all)
        return m_openStep ? m_openStep->RecordCount() : 0;
    int count = 0;
    for (const auto& step : m_steps)
        count += step->RecordCount();
    return count;
}

bool TUndoManager::IsIdle()
{
    return m_openStep == nullptr;
}

// Empty until the first rollback, and reset to the "no undo error" text whenever one starts.
QString TUndoManager::GetLastError()
{
    return m_lastError;
}

} // namespace Bo_ns
