/*
 * Lists the scripts of a logic and grades the selected ones by running their text through
 * functions lent by the host. InitContext caches the scripts vector, its parent logic and two
 * limits, which the action checks and handlers then read. Verify and VerifyOverride share one
 * path: MarkScripts opens an undo operation and walks the selection, SetGrade writes "Tested" and
 * "Status" where they differ, and RebuildAfterMarks refreshes the list once the walk is over.
 * GetImageIndex later shows the stored "Tested" mark as an icon.
 */
#include "TEditControllerScript.h"

#include "TQuorLogicFrame.h"
#include "TKRListShape.h"

#include "IQuorEditClipboard.h"
#include "IVisualizer.h"

#include "IBaseDevice.h"
#include "IKRObject.h"
#include "ILogic.h"
#include "LogicID.h"
#include "Script.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"
#include "TQuorInfoFormatter.h"
#include "Windows1252.h"
#include "WideFormat.h"

#include <QAction>
#include <QKeySequence>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// Each number here has its own case in IsActionEnabled, so an action added to the set needs a rule
// there too, or the base class decides.
const TQuorECActionSet& ScriptActions()
{
    static const TQuorECActionSet actions{1, 3, 4, 5, 7, 50, 52, 53, 54, 100, 101, 102};
    return actions;
}

// Row order carries no meaning, because GradeResult takes the highest level found. Levels 0 and 1
// pass in Verify, 2 fails.
const TScriptResult kResults[] = {
    {u"PARSE ERROR", 2}, {u"FATAL ERROR", 2}, {u"WARNING", 1}, {u"Content-type: text/html", 0}, {u"OK", 0},
};

const QUuid kScriptClassID{"{950543EF-839C-4341-8FEA-C76E6AB0200C}"};

TQuorPropertyManager* Properties(IKRObject* object)
{
    return object ? object->AsPropertyManager() : nullptr;
}

} // namespace

// If init is of another type, the frame and checker steps stay empty: SelectSource then returns at
// once and Verify is disabled. Availability is worked out here once, from the run step alone.
TEditControllerScript::TEditControllerScript(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions |= ScriptActions();
    if (auto* script = dynamic_cast<TQuorEditCtrlInitScript*>(init)) {
        FSourceFrame = script->SourceFrame;
        FFrameCallback = script->FrameCallback;
        FPrepareChecker = script->PrepareChecker;
        FFinishChecker = script->FinishChecker;
        FRunChecker = script->RunChecker;
    }
    FVerifyAvailable = bool(FRunChecker);
}

const TScriptResult* TEditControllerScript::ResultTable(int& count)
{
    count = int(std::size(kResults));
    return kResults;
}

bool TEditControllerScript::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase* remote)
{
    const bool found = TEditControllerKRBOBase::GetDefaultContext(context, remote);
    // The context must be the vector holding the scripts, since InitContext casts it to one and
    // looks for the logic above it. A single script is therefore replaced by its parent.
    if (auto* script = context ? dynamic_cast<IScript*>(context) : nullptr)
        context = script->AsKRObject()->AsBO()->GetParent();
    return found;
}

QString TEditControllerScript::GetContextCaption()
{
    return FLogic ? TKRListShape::OwnerCaption(FLogic->AsKRObject(), QStringLiteral(", Scripts")) : QString();
}

void TEditControllerScript::InitOptions()
{
    FOptions.set(2);
}

// Without a logic above the vector both limits stay 0, and since no size is below 0, Add and Paste
// are then disabled. Returns true when any of the four cached values differs from before.
bool TEditControllerScript::InitContext(TQuorEditControllerBase*)
{
    auto* scripts = FContext ? dynamic_cast<IBOBaseVector*>(FContext) : nullptr;
    IBlockObject* parent = scripts ? FContext->GetParent() : nullptr;
    auto* logic = parent ? dynamic_cast<ILogic*>(parent) : nullptr;
    uint32_t scriptLimit = 0;
    int32_t lengthLimit = 0;
    if (logic) {
        scriptLimit = logic->AsKRObject()->GetConst(QStringLiteral("RESOURCE.MAX_SCRIPTS"), nullptr, 0);
        // A length limit that is not set limits nothing.
        lengthLimit = int32_t(logic->AsKRObject()->GetConst(QStringLiteral("RESOURCE.MAX_SCRIPT_LENGTH"), nullptr,
                                                            0x7FFFFFFF));
    }
    const bool changed = scripts != FScripts || logic != FLogic || scriptLimit != FScriptLimit ||
                         lengthLimit != FLengthLimit;
    FScripts = scripts;
    FLogic = logic;
    FScriptLimit = scriptLimit;
    FLengthLimit = lengthLimit;
    return changed;
}

// Looks at the clipboard alone; room in the list and the origin of a cut are checked in
// IsActionEnabled.
bool TEditControllerScript::CanPaste(TQuorEditControllerBase*)
{
    return FClipboard && FClipboard->GetCount() != 0 && FClipboard->GetContentClassID() == kScriptClassID;
}

bool TEditControllerScript::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    const bool selection = GetSelectedCount() != 0;
    switch (action) {
    case 1: return FScripts && FScripts->Size() < FScriptLimit;
    case 3:
    case 5:
    case 7: return selection;
    case 4:
        if (!FScripts || FScripts->Size() >= FScriptLimit || !CanPasteHere())
            return false;
        // What was cut here goes back only through Undo.
        return !(FClipboard && FClipboard->GetMode() == 5 && FClipboard->GetSourceContext() == FContext);
    case 50:
    case 52:
    case 53:
    case 54: return true;
    case kActionSourceSel:
    // Marking by hand needs no checker, so unlike Verify it is enabled without one.
    case kActionVerifyOverride: return FScripts && selection;
    case kActionVerify: return FScripts && selection && FVerifyAvailable;
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

void TEditControllerScript::RegisterActions()
{
    const QString category;
    RegisterAction(1, QStringLiteral("ECA_ADD"), QStringLiteral("Add"), [this](QObject* s) { AddScript(s); },
                   QKeySequence(), category);
    RegisterAction(7, QStringLiteral("ECA_DEL"), QStringLiteral("Remove"), [this](QObject* s) { OnRemove(s); },
                   QKeySequence(), category);
    RegisterAction(0, QStringLiteral("ECA_DUMMMY"), QStringLiteral("-"), TActionHandler(), QKeySequence(), category);
    RegisterAction(5, QStringLiteral("ECA_CUT"), QStringLiteral("Cut"), [this](QObject* s) { OnCut(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_X), category);
    RegisterAction(3, QStringLiteral("ECA_COPY"), QStringLiteral("Copy"), [this](QObject* s) { OnCopy(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_C), category);
    RegisterAction(4, QStringLiteral("ECA_PASTE"), QStringLiteral("Paste"), [this](QObject* s) { OnPaste(s); },
                   QKeySequence(Qt::CTRL | Qt::Key_V), category);
    RegisterAction(kActionSourceSel, QStringLiteral("ECA_SOURCE_SEL"), QStringLiteral("Source..."),
                   [this](QObject* s) { SelectSource(s); }, QKeySequence(), category);
    RegisterAction(kActionVerify, QStringLiteral("ECA_VERIFY"), QStringLiteral("Verify"),
                   [this](QObject* s) { Verify(s); }, QKeySequence(), category);
    RegisterAction(kActionVerifyOverride, QStringLiteral("ECA_VERIFY_OVERRIDE"), QStringLiteral("Verify (Quor)"),
                   [this](QObject* s) { VerifyOverride(s); }, QKeySequence(), category);
}

QString TEditControllerScript::GetCellText(IQuorEditObject* object, int column)
{
    if (!object)
        return QString();
    switch (column) {
    case 0: {
        uint32_t flat = 0, index = 0;
        int16_t level = 0;
        // The position counts from 0 and the cell from 1, so the row at index 0 shows "1". An
        // object without a position gets an empty cell.
        return GetObjectPosition(object, flat, index, level) ? QString::number(index + 1) : QString();
    }
    case 1: return object->GetName();
    default: return QString();
    }
}

// Image 0 stands for tested and 1 for not tested; -1 means no image, for the columns other than 2.
int TEditControllerScript::GetImageIndex(IQuorEditObject* object, int column)
{
    if (column != 2)
        return -1;
    TQuorPropertyManager* properties = Properties(AsKRObject(object));
    // A script without the mark counts as tested.
    if (!properties || !properties->HasProperty(QStringLiteral("Tested"), true))
        return 0;
    return properties->GetPropUInt8(QStringLiteral("Tested")) != 0 ? 0 : 1;
}

// Tests the limit again itself, so that a full list leads to a message and not to a silent
// refusal.
void TEditControllerScript::AddScript(QObject*)
{
    if (FScripts && FScripts->Size() < FScriptLimit)
        ExecuteAction(1, nullptr);
    else
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgMaxScripts, QString());
}

// The index counts within the selection, not within the list's rows. Null comes back past the end
// and for a selected object that is no script, so callers must check each result.
IKRObject* TEditControllerScript::SelectedScript(int index)
{
    TObjectsList* selected = GetSelectedList();
    if (!selected || index >= selected->Size())
        return nullptr;
    IKRObject* object = GetKRObject(&(*selected)[index]);
    return object && dynamic_cast<IScript*>(object) ? object : nullptr;
}

void TEditControllerScript::SelectSource(QObject*)
{
    if (!FSourceFrame || !FScripts || GetSelectedCount() == 0)
        return;
    // With several scripts selected, the first one alone is aimed at.
    IKRObject* script = SelectedScript(0);
    if (!script)
        return;
    // Null when the property holds no TLogicID; it is handed to the frame as it is.
    auto* source = dynamic_cast<TLogicID*>(script->AsPropertyManager()->GetPropObject(QStringLiteral("Source")));
    IBaseDevice* device = FLogic ? FLogic->AsKRObject()->GetDevice() : nullptr;
    const int deviceID = device ? int(device->AsKRO()->AsBO()->GetID()) : 0;
    // The target is assigned before the window is shown, so the frame opens on this script's
    // source. Device number 0 is passed when there is no logic or device.
    FSourceFrame->AssignTarget(quint32(deviceID), FFrameCallback, false, source);
    FSourceFrame->ShowHostForm();
}

QByteArray TEditControllerScript::CheckerText(const QString& script)
{
    const QString text = QStringLiteral("<?php\nfunction quor_test_function()\n{\n") + script +
                         QStringLiteral("\n error_log(\"OK\", 0);\n}\n?>");
    QByteArray bytes = platform::Windows1252::fromUnicode(text);
    // Replacing instead of removing keeps the length: "a\r\nb" becomes "a \nb", and the line count
    // stays the same.
    bytes.replace('\r', ' ');
    return bytes;
}

int32_t TEditControllerScript::GradeResult(const QString& output)
{
    const QString upper = output.toUpper();
    int32_t level = 0;
    // All rows are tried, without stopping at the first hit. Output holding both "Warning" and
    // "OK" gives max(1, 0) = 1, and "Parse error" gives 2 whatever else is there.
    for (const TScriptResult& row : kResults)
        if (upper.contains(QString::fromUtf16(row.Key).toUpper()))
            level = std::max(level, row.Level);
    return level;
}

bool TEditControllerScript::MarkScripts(const std::function<bool(IUndoManager* undo, IKRObject* script)>& mark)
{
    // The controller's own undo manager comes first, then one found from the context. With
    // neither, the marks are still made but cannot be undone.
    IUndoManager* undo = GetUndoManager() ? GetUndoManager() : FindUndoManager(FContext);
    if (undo)
        undo->BeginEditOperation();
    bool changed = false;
    const int count = GetSelectedList() ? GetSelectedList()->Size() : 0;
    for (int i = 0; i < count; ++i)
        if (IKRObject* script = SelectedScript(i))
            changed = mark(undo, script) || changed;
    // An operation that changed nothing is dropped by the undo manager.
    if (undo)
        undo->EndEditOperation(QStringLiteral("Verify Script"));
    return changed;
}

void TEditControllerScript::RebuildAfterMarks(bool changed)
{
    if (!changed)
        return;
    // The bit is set ahead of the update so that the update already sees the objects as changed.
    SetStateBit(esObjectsChanged, true);
    UpdateObjectsList();
}

namespace {

// Sets the grade, saving the script for undo first; true when either value really changed.
bool SetGrade(IUndoManager* undo, IKRObject* script, bool tested, const QString& status)
{
    TQuorPropertyManager* properties = script->AsPropertyManager();
    const bool testedBefore = properties->GetPropUInt8(QStringLiteral("Tested")) != 0;
    const QString statusBefore = properties->GetPropertyText(QStringLiteral("Status"), nullptr, QString());
    // An equal grade leaves before the undo save, so verifying again with the same outcome adds
    // nothing to the undo operation.
    if (testedBefore == tested && statusBefore == status)
        return false;
    // Must precede both setters, because undo needs the script as it was before the new values.
    if (undo)
        undo->SaveObject(script->AsBO(), QStringLiteral("Verify Script"), QStringLiteral("Tested"),
                         tested ? QStringLiteral("1") : QStringLiteral("0"));
    properties->SetPropUInt8(QStringLiteral("Tested"), tested ? 1 : 0);
    properties->SetPropText(QStringLiteral("Status"), status);
    return true;
}

} // namespace

void TEditControllerScript::Verify(QObject*)
{
    if (IsReadOnly() || !FPrepareChecker)
        return;
    QString error;
    // When preparing fails, nothing is graded and the finish step is not called; the host's own
    // error text is shown.
    if (!FPrepareChecker(error)) {
        Quorinfo_ns::QuorInfo().ShowMsg(kMsgText, error, QString());
        return;
    }
    const bool changed = MarkScripts([this](IUndoManager* undo, IKRObject* script) {
        TQuorPropertyManager* properties = script->AsPropertyManager();
        // Starts at 3 so that a script without text, or a missing run step, ends as not tested
        // with an empty status.
        int32_t level = kLevelNotChecked;
        QString result;
        if (properties->HasProperty(QStringLiteral("Script"), true)) {
            const QString text = properties->GetPropertyText(QStringLiteral("Script"), nullptr, QString());
            // Measures the bare script in UTF-16 units, before wrapping, so the lines added by
            // CheckerText do not count against the limit. A script that is too long never reaches
            // the checker.
            if (text.size() >= FLengthLimit) {
                result = platform::WideFormat::sprintf(u"Script exeeds maximum size of %d bytes!", FLengthLimit);
                level = kLevelTooLong;
            } else if (FRunChecker) {
                FRunChecker(CheckerText(text), result);
                level = GradeResult(result);
            }
        }
        // Level 1 still passes: a script with a mere warning is stored as tested, with the
        // checker's full output as its status. Levels 2, 3 and 4 store "Tested" as 0.
        const bool changed = SetGrade(undo, script, level <= 1, result);
        // Refreshes the view after each script, so a grade can show before the next check runs.
        if (FVisualizer)
            FVisualizer->UpdateView(this);
        return changed;
    });
    // Runs once after the whole selection, pairing with the single prepare step above.
    if (FFinishChecker)
        FFinishChecker();
    RebuildAfterMarks(changed);
}

void TEditControllerScript::VerifyOverride(QObject*)
{
    if (IsReadOnly())
        return;
    // Takes the same undo and rebuild path as Verify but needs none of the host's steps. Scripts
    // already tested with status "OK" count as unchanged.
    RebuildAfterMarks(MarkScripts([](IUndoManager* undo, IKRObject* script) {
        return SetGrade(undo, script, true, QStringLiteral("OK"));
    }));
}
