#pragma once
// One captioned step of the undo history with the objects it saved, oldest
// first. Owned by the undo manager's history.
#include "IUndoManager.h"
#include "UndoObject.h"

#include <deque>
#include <memory>

namespace Bo_ns {

class TUndoStep : public IUndoStep
{
public:
    explicit TUndoStep(time_t created);
    ~TUndoStep() override;

    int CountSaved(IBlockObject* object) override;
    int CountSavedBelow(IBlockObject* object) override;

    // Adds the record and its bytes.
    void AddRecord(std::unique_ptr<TUndoObject> record);
    // Takes the newest record out, its bytes with it (a discarded save).
    std::unique_ptr<TUndoObject> DiscardNewest();
    // Takes the newest record out after it was written back; the step keeps
    // its byte count, which the history subtracts when the step goes.
    std::unique_ptr<TUndoObject> TakeNewest();
    TUndoObject* Newest() const;
    // Whether an older record of the step holds the newest one's object or an object it lies
    // below: restoring that older one writes the newest one's state back as well.
    bool IsNewestCoveredByOlder() const;
    int RecordCount() const { return int(m_records.size()); }

    const QString& GetCaption() const { return m_caption; }
    void SetCaption(const QString& caption) { m_caption = caption; }
    int GetByteCount() const { return m_bytes; }
    time_t GetCreated() const { return m_created; }
    int GetDepth() const { return m_depth; }
    void SetDepth(int depth) { m_depth = depth; }
    // Whether the step's bytes were added to the history's total.
    bool IsCounted() const { return m_counted; }
    void SetCounted(bool counted) { m_counted = counted; }

private:
    std::deque<std::unique_ptr<TUndoObject>> m_records;
    QString m_caption;
    int m_bytes = 0;
    time_t m_created;
    int m_depth = 0;
    bool m_counted = false;
};

} // namespace Bo_ns
