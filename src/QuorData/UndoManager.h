#pragma once
// The undo history of one project. The owner is the project's root block
// object: every saved object's path is relative to it. Main thread only.
#include "IUndoManager.h"

#include <deque>
#include <functional>
#include <memory>

namespace Bo_ns {

class TUndoStep;

class TUndoManager : public IUndoManager
{
public:
    // Trace ids of the undo category.
    static constexpr uint32_t TraceStep = 0x10000004;
    static constexpr uint32_t TraceRecord = 0x10000005;
    static constexpr uint32_t TraceFailure = 0x10000001;

    explicit TUndoManager(IBlockObject* owner);
    ~TUndoManager() override;

    void DeleteHistory() override;
    void BeginEditOperation() override;
    void SaveObject(IBlockObject* object, const QString& caption, const QString& property,
                    const QString& value) override;
    void DiscardLastSaved() override;
    bool RollbackEditOperation(const QString& caption) override;
    void EndEditOperation(const QString& caption) override;
    void Undo() override;
    void ListSteps(TUndoStepLines& lines, time_t since) override;
    void DumpSteps(QString& text, time_t since) override;
    IUndoStep* GetLastStep() override;
    QString GetSummary() override;
    void SetOnUndoEvent(TUndoEvent callback) override;
    void SetOnUndoDone(TUndoEvent callback) override;
    int GetSavedCount(IBlockObject* object) override;
    int GetObjectCount(bool all) override;
    bool IsIdle() override;
    QString GetLastError() override;

    int GetTotalBytes() const { return m_totalBytes; }
    int GetStepCount() const { return int(m_steps.size()); }

    // Sources of the calendar time of new steps and of the millisecond clock
    // for durations; tests replace them.
    void SetClocks(std::function<time_t()> calendar, std::function<int64_t()> milliseconds);

private:
    // The text by value: it may be the caption of the step that goes.
    bool RunRollback(TUndoStep* step, QString text, uint16_t code);
    void SendEvent(const QString& text, uint16_t code);
    void DestroyStep(TUndoStep* step);

    IBlockObject* m_owner;
    std::deque<std::unique_ptr<TUndoStep>> m_steps;
    TUndoStep* m_openStep = nullptr;
    int64_t m_time = 0;
    int m_totalBytes = 0;
    QString m_lastError;
    TUndoEvent m_onEvent;
    TUndoEvent m_onDone;
    std::function<time_t()> m_calendar;
    std::function<int64_t()> m_milliseconds;
};

} // namespace Bo_ns
