#pragma once
// An automatic exerciser of the editor frame shown in the main window: it walks the frame's
// edit controllers (and those of its current page), tries every data-changing action a
// controller allows now with generated parameters, runs each distinct combination once as RUN
// (undone at once) and once as REDO (kept until the tester ends), and writes a line per attempt
// to the debugger output. It lives for one menu command. Main thread only.
#include "QuorEditControllerTypes.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <set>

class IQuorEditController;
class TBaseFrame;
class TQuorEditCtrlDragObject;

namespace Bo_ns {
class IUndoManager;
class IBlockObject;
class IItemIDRefBase;
}

// One attempt: the controller, its action and the parameter object the attempt holds.
struct TActiveAction
{
    IQuorEditController* Controller = nullptr;
    TQuorEditControllerAction Action = 0;
    TQuorEditCtrlDragObject* Parameter = nullptr;
    int State = 0;
    QString Text;
    uint32_t Key = 0;
};

class TFrameTester
{
public:
    static constexpr int kStateRun = 0;
    static constexpr int kStateRedo = 1;
    static constexpr TQuorEditControllerAction kActionRename = 8;
    static constexpr TQuorEditControllerAction kActionChangeProperty = 58;
    static constexpr int kLastTriedAction = 254;
    static constexpr int kSettleMs = 300;
    static constexpr quint16 kTextValueType = 29;

    // The undo list is the application's; the tester undoes back to the count it finds here.
    TFrameTester(TBaseFrame* frame, Bo_ns::IUndoManager* undo);
    ~TFrameTester();
    TFrameTester(const TFrameTester&) = delete;
    TFrameTester& operator=(const TFrameTester&) = delete;

    void Run();

    static QString StateName(int state);
    static QString AttemptText(int state, IQuorEditController* controller, TQuorEditControllerAction action,
                               TQuorEditCtrlDragObject* parameter);
    // CRC-32 over the text's UTF-16 code units, low byte first.
    static uint32_t AttemptKey(const QString& text);
    // Ids the tester never tries.
    static bool IsSkipped(TQuorEditControllerAction action);

    // The wait after each successful attempt (300 ms on the clock unless tests replace it).
    std::function<void(int ms)> Wait;
    // Where the attempt lines go (the debugger output unless tests replace it).
    std::function<void(const QString& line)> Log;

    const std::set<uint32_t>& DoneKeys() const { return m_doneKeys; }

private:
    bool FindNextAttempt();
    // True when an attempt was chosen.
    bool Offer(IQuorEditController* controller, TQuorEditControllerAction action);
    bool OfferRename(IQuorEditController* controller);
    bool OfferPropertyChanges(IQuorEditController* controller);
    // The first and the last of the providers the reference may name for the object.
    bool OfferItemIDs(IQuorEditController* controller, const QString& name, Bo_ns::IItemIDRefBase* reference,
                      Bo_ns::IBlockObject* context);
    bool OfferText(IQuorEditController* controller, const QString& name, const QString& value);
    TQuorEditCtrlDragObject* MakeParameter(IQuorEditController* controller, TQuorEditControllerAction action);
    static void ReleaseParameter(IQuorEditController* controller, TQuorEditCtrlDragObject* parameter);
    bool Try(IQuorEditController* controller, TQuorEditControllerAction action, TQuorEditCtrlDragObject* parameter);
    void DropActive();
    void Settle();
    int UndoSteps() const;

    TBaseFrame* m_frame;
    Bo_ns::IUndoManager* m_undo;
    int m_startSteps = 0;
    bool m_hasActive = false;
    TActiveAction m_active;
    std::set<uint32_t> m_doneKeys;
    int m_state = kStateRun;
};
