#pragma once
// The undo history of one project: edits are grouped into captioned steps,
// each holding the objects it saved before they changed. Main thread only.
#include <QList>
#include <QPair>
#include <QString>
#include <cstdint>
#include <ctime>
#include <functional>

namespace Bo_ns {

class IBlockObject;
class IUndoManager;

// One step of the history.
class IUndoStep
{
public:
    virtual ~IUndoStep() = default;
    // Records whose path equals the object's UID.
    virtual int CountSaved(IBlockObject* object) = 0;
    // Records of the object and of every object below it.
    virtual int CountSavedBelow(IBlockObject* object) = 0;
};

// Event codes handed to the event callback.
enum TUndoEventCode : uint16_t
{
    uecStepKept = 1,
    uecStepDiscarded = 2,
    uecUndoStarts = 3,
    uecRollbackStarts = 4,
    uecRanThrough = 5,
    uecFailed = 6,
    uecDeleteStarts = 7,
    uecDeleteEnded = 8,
};

using TUndoEvent = std::function<void(IUndoManager* sender, const QString& text, uint16_t code)>;
// Lines of the history list with the step each line stands for.
using TUndoStepLines = QList<QPair<QString, IUndoStep*>>;

class IUndoManager
{
public:
    virtual void DeleteHistory() = 0;
    virtual void BeginEditOperation() = 0;
    virtual void SaveObject(IBlockObject* object, const QString& caption, const QString& property,
                            const QString& value) = 0;
    virtual void DiscardLastSaved() = 0;
    virtual bool RollbackEditOperation(const QString& caption) = 0;
    virtual void EndEditOperation(const QString& caption) = 0;
    virtual void Undo() = 0;
    virtual void ListSteps(TUndoStepLines& lines, time_t since) = 0;
    virtual void DumpSteps(QString& text, time_t since) = 0;
    virtual IUndoStep* GetLastStep() = 0;
    virtual QString GetSummary() = 0;
    virtual void SetOnUndoEvent(TUndoEvent callback) = 0;
    virtual void SetOnUndoDone(TUndoEvent callback) = 0;
    virtual int GetSavedCount(IBlockObject* object) = 0;
    virtual int GetObjectCount(bool all) = 0;
    virtual bool IsIdle() = 0;
    virtual QString GetLastError() = 0;
    virtual ~IUndoManager() = default;
};

} // namespace Bo_ns
