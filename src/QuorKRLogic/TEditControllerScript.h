#pragma once
// The list of the short scripts of a device's logic: the family's list actions
// and three of its own: aiming the logic-source frame at a script's source,
// verifying the selected scripts through a checker that the hosting frame lends,
// and marking them verified by hand. A script is verified by wrapping it into a
// function, handing that text to the checker and grading the checker's output
// by key words; the grade lands in the script's "Tested" and "Status". Main
// thread only.
#include "TEditControllerKRBOBase.h"

#include <QByteArray>

#include <functional>

class TQuorLogicFrame;
namespace Krd_ns {
class ILogic;
}
namespace Bo_ns {
class IBOBaseVector;
}

// What a host lends a script list: the logic-source frame with its callback, and the checker's
// three steps (prepare with an error text, run on the 8-bit text giving the checker's output,
// finish). An empty step is not available.
struct TQuorEditCtrlInitScript : TQuorEditCtrlBaseInit
{
    TQuorLogicFrame* SourceFrame = nullptr;
    QObject* FrameCallback = nullptr;
    std::function<bool(QString& error)> PrepareChecker;
    std::function<void()> FinishChecker;
    std::function<void(const QByteArray& text, QString& result)> RunChecker;
};

// One row of the grading table: a key word of the checker's output and the level it gives.
struct TScriptResult
{
    const char16_t* Key;
    int32_t Level;
};

class TEditControllerScript : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindScript;
    static constexpr TQuorEditControllerAction kActionSourceSel = 100;
    static constexpr TQuorEditControllerAction kActionVerify = 101;
    static constexpr TQuorEditControllerAction kActionVerifyOverride = 102;
    // Shown when the list is full.
    static constexpr uint32_t kMsgMaxScripts = 0xA0020022;
    // Shown with the checker's own error text.
    static constexpr uint32_t kMsgText = 0xA0020032;
    // Levels beyond the table: no text or no checker, and a script over the length limit.
    static constexpr int32_t kLevelNotChecked = 3;
    static constexpr int32_t kLevelTooLong = 4;

    TEditControllerScript(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerScript"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Script"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    QString GetContextCaption() override;
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void RegisterActions() override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    int GetImageIndex(Bo_ns::IQuorEditObject* object, int column) override;

    // The Add handler: adds below the script limit, else says the list is full.
    void AddScript(QObject* sender);
    // Aims the logic-source frame at the selected script's "Source".
    void SelectSource(QObject* sender);
    // Grades the selected scripts through the host's checker.
    void Verify(QObject* sender);
    // Marks the selected scripts verified without a check.
    void VerifyOverride(QObject* sender);

    // The text the checker is given: the script wrapped into a function, 8-bit, no carriage return.
    static QByteArray CheckerText(const QString& script);
    // The highest level of the table's key words found in the output, in any letter case; 0 for none.
    static int32_t GradeResult(const QString& output);
    static const TScriptResult* ResultTable(int& count);

    bool IsVerifyAvailable() const { return FVerifyAvailable; }
    uint32_t GetScriptLimit() const { return FScriptLimit; }
    int32_t GetLengthLimit() const { return FLengthLimit; }

private:
    Krd_ns::IKRObject* SelectedScript(int index);
    // Marks each selected script in one undo step "Verify Script"; true when a mark changed.
    bool MarkScripts(const std::function<bool(Bo_ns::IUndoManager* undo, Krd_ns::IKRObject* script)>& mark);
    void RebuildAfterMarks(bool changed);

    // Only with a checker to run can a script be verified.
    bool FVerifyAvailable = false;
    Krd_ns::ILogic* FLogic = nullptr;
    Bo_ns::IBOBaseVector* FScripts = nullptr;
    uint32_t FScriptLimit = 0;
    int32_t FLengthLimit = 0;
    TQuorLogicFrame* FSourceFrame = nullptr;
    QObject* FFrameCallback = nullptr;
    std::function<bool(QString& error)> FPrepareChecker;
    std::function<void()> FFinishChecker;
    std::function<void(const QByteArray& text, QString& result)> FRunChecker;
};
