/*
 * Lists a project's history entries as multi-line text cells and manages the user note that can
 * become such an entry. The context is the history of the project that the base class obtains from
 * a remote controller; filling, measuring and drawing work from the entries' properties. Note
 * edits run action 58 on the project. Saving the note runs kActionSaveNote, whose handler
 * AddNoteEntry runs action 1, and DoAddElement then fills the new entry. FNoteCopy keeps the text
 * a revert brings back and is refreshed after an entry is added.
 */
#include "TEditControllerHistoryEdit.h"

#include "HistoryItem.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "KRHistory.h"
#include "KRProjectFile.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "IQuorPropertyManager.h"
#include "ListObject.h"

#include <QClipboard>
#include <QFont>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPainter>
#include <QVariant>

#include <algorithm>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const TQuorECActionSet& HistoryActions()
{
    static const TQuorECActionSet actions{1, 7, 52, 58, TEditControllerHistoryEdit::kActionSaveNote};
    return actions;
}

// The platform's trim: blanks and control characters at both ends.
QString TrimmedText(const QString& text)
{
    // Every code unit up to 0x20 counts as blank, so tabs and line feeds go too, while a no-break
    // space (0xA0) stays. In a text of blanks only, begin runs up to end and the result is empty.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 0x20)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.mid(begin, end - begin);
}

QString PropText(IQuorPropertyManager* entry, const QString& name)
{
    return entry->GetPropertyText(name, nullptr, QString());
}

const QString kTimeStamp = QStringLiteral("TimeStamp");

} // namespace

TEditControllerHistoryEdit::TEditControllerHistoryEdit(IQuorEC_Container* container,
                                                       TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    FSupportedActions |= HistoryActions();
    // Cells drawn and rows measured here.
    FOptions.insert(6);
}

QString TEditControllerHistoryEdit::HeadLine(IQuorPropertyManager* entry)
{
    // The suffix appears for any nonzero Hidden value; with 0 the line ends after the user name.
    return PropText(entry, kTimeStamp) + u' ' + PropText(entry, QStringLiteral("UserName")) +
           (HiddenValue(entry) != 0 ? QStringLiteral(" (hidden entry)") : QString());
}

QString TEditControllerHistoryEdit::TrimmedMessage(IQuorPropertyManager* entry)
{
    return TrimmedText(PropText(entry, QStringLiteral("Message")));
}

uint8_t TEditControllerHistoryEdit::HiddenValue(IQuorPropertyManager* entry)
{
    return entry->GetPropUInt8(QStringLiteral("Hidden"));
}

IQuorPropertyManager* TEditControllerHistoryEdit::EntryOf(IQuorEditObject* object)
{
    // An object that is no history item gives null, and so does a null object, because
    // dynamic_cast passes null through. Callers have to test the result.
    auto* item = dynamic_cast<IHistoryItem*>(object);
    return item ? item->AsKRO()->AsPropertyManager() : nullptr;
}

int TEditControllerHistoryEdit::TextHeight() const
{
    QObject* control = FVisualizer ? FVisualizer->GetControl() : nullptr;
    // Without a control, or with one that has no font property, the variant is invalid and the
    // application font is used. DrawCell measures with the painter's font instead, so row height
    // and drawn lines agree only while both fonts have the same height.
    const QVariant font = control ? control->property("font") : QVariant();
    return QFontMetrics(font.isValid() ? font.value<QFont>() : QGuiApplication::font()).height();
}

bool TEditControllerHistoryEdit::IsActionEnabled(TQuorEditControllerAction action,
                                                 TQuorEditCtrlDragObject* params)
{
    if (action == 1)
        return ControllerMode == cmEdit;
    return TEditControllerKRBOBase::IsActionEnabled(action, params);
}

QString TEditControllerHistoryEdit::GetCellText(IQuorEditObject* object, int)
{
    IQuorPropertyManager* entry = EntryOf(object);
    return entry ? HeadLine(entry) + u'\n' + TrimmedMessage(entry) : QString();
}

void TEditControllerHistoryEdit::MeasureRowHeight(IQuorEditObject* object, int& height)
{
    IQuorPropertyManager* entry = EntryOf(object);
    if (!entry)
        return;
    // Counts the head line, the first message line and one spare line, plus one for each line
    // feed. A message with two feeds gives 5 lines, or 80 pixels at a text height of 16. The
    // untrimmed message is counted, so blank lines at its ends take up height although GetCellText
    // drops them.
    const int lines = 3 + int(PropText(entry, QStringLiteral("Message")).count(u'\n'));
    height = lines * TextHeight();
}

void TEditControllerHistoryEdit::DrawCell(IQuorEditObject*, uint32_t, QPainter& painter, int,
                                          const QString& text, const QRect& rect, bool& defaultDraw)
{
    const int h = QFontMetrics(painter.font()).height();
    QRect line(rect.left(), rect.top(), rect.width(), h);
    painter.save();
    QFont font = painter.font();
    qsizetype start = 0;
    bool first = true;
    // The loop leaves through the break once no feed is left. For "A\nB" the first pass draws "A"
    // and moves start to 2; the second finds no feed, draws "B" and ends. The <= lets an empty
    // text, or one ending in a feed, still run a last pass with an empty piece.
    while (start <= text.size()) {
        const qsizetype feed = text.indexOf(u'\n', start);
        const qsizetype end = feed < 0 ? text.size() : feed + 1;
        // The line feed ends the line; it is not drawn.
        const QString piece = text.mid(start, (feed < 0 ? end : feed) - start);
        // Set on each pass because font lives across passes: only the first line, the entry's head
        // line, is bold.
        font.setBold(first);
        painter.setFont(font);
        painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, piece);
        line.translate(0, h);
        first = false;
        if (feed < 0)
            break;
        start = end;
    }
    // Hands the painter back with the font it came with; the loop has changed it.
    painter.restore();
    defaultDraw = false;
}

bool TEditControllerHistoryEdit::IsObjectVisible(IQuorEditObject* object)
{
    IQuorPropertyManager* entry = EntryOf(object);
    // Hidden acts as a level, not as a flag: at FHiddenLevel 1, entries with 0 and 1 are visible
    // and one with 2 is not. Objects that are no history entries are not visible.
    return entry && HiddenValue(entry) <= FHiddenLevel;
}

void TEditControllerHistoryEdit::RegisterActions()
{
    RegisterAction(
        1, QStringLiteral("ECA_ADD"), QStringLiteral("Add"), [this](QObject* sender) { OnAdd(sender); },
        QKeySequence(), QString());
}

IBlockObject* TEditControllerHistoryEdit::GetActionTarget(TListObject* entry,
                                                          TQuorEditControllerAction action)
{
    if (IBlockObject* target = TEditControllerKRBOBase::GetActionTarget(entry, action))
        return target;
    // The note is the project's property: its changes act on the project.
    return FHistory && FContext ? FContext->GetParent() : nullptr;
}

IBlockObject* TEditControllerHistoryEdit::GetActionUndoObject(TQuorEditControllerAction action)
{
    // ChangeNote puts the project into the parameters of action 58, so the undo object has to be
    // the project as well and not the history in FContext.
    if (action == 58 && FHistory && FContext)
        return FContext->GetParent();
    return TEditControllerKRBOBase::GetActionUndoObject(action);
}

bool TEditControllerHistoryEdit::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                            bool& handled, bool& updateView)
{
    if (action != kActionSaveNote)
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    // Set even without a history, so the action counts as handled here and simply returns false.
    handled = true;
    return FHistory ? AddNoteEntry() : false;
}

void TEditControllerHistoryEdit::InitOptions()
{
    FOptions.insert(2);
}

bool TEditControllerHistoryEdit::InitContext(TQuorEditControllerBase*)
{
    auto* vector = dynamic_cast<IBOBaseVector*>(FContext);
    // FHistoryVector and FHistory are two interfaces of the same context object, and each is null
    // if the object lacks it. Only the vector is compared to detect a change.
    const bool changed = vector != FHistoryVector;
    FHistoryVector = vector;
    FHistory = dynamic_cast<IKRHistory*>(FContext);
    return changed;
}

bool TEditControllerHistoryEdit::GetContextFromController(TQuorEditControllerBase* remote,
                                                          IBlockObject*& context)
{
    // The base's answer is ignored; what counts is whether it left a project in context. That
    // project is then replaced by its history. On a false return, context keeps whatever the base
    // put there.
    TEditControllerKRBOBase::GetContextFromController(remote, context);
    auto* project = dynamic_cast<IKRProject*>(context);
    auto* history = dynamic_cast<IBlockObject*>(project ? project->GetHistory() : nullptr);
    if (!history)
        return false;
    context = history;
    return true;
}

bool TEditControllerHistoryEdit::DoAddElement(IQuorEditObject*& object, TQuorEditCtrlDragObject* params,
                                              void* source)
{
    // The base has to create the element first; the properties below are set on the item it
    // returns through object. If it fails, the note and its copy stay untouched.
    const bool added = TEditControllerKRBOBase::DoAddElement(object, params, source);
    auto* item = dynamic_cast<IHistoryItem*>(object);
    if (!added || !item)
        return added;
    TQuorPropertyManager* entry = item->AsKRO()->AsPropertyManager();
    entry->SetPropUInt32(QStringLiteral("KRVersion"), ProjectFileVersion().FileVersion);
    entry->SetPropBool(QStringLiteral("Open"), false);
    entry->SetPropText(QStringLiteral("Message"), QString());
    TQuorPropertyManager* given = params && params->HasParams() ? params->GetParams() : nullptr;
    // Only the presence of the key counts, its value is not read, and the spelling must match the
    // one in AddNoteEntry. The note is cleared before RefreshNoteCopy, so the copy is empty too
    // and a saved note can no longer be reverted. The message is not lost, because AddNoteEntry
    // has already put the text into the parameters.
    if (given && given->HasProperty(QStringLiteral("ClearUserNode"), false) && FHistory)
        FHistory->SetUserNote(QString());
    RefreshNoteCopy();
    if (given && given->HasProperty(QStringLiteral("MessageTxt"), false))
        entry->SetPropText(QStringLiteral("Message"),
                           TrimmedText(GetActionParamStr(params, QStringLiteral("MessageTxt"))));
    return added;
}

void TEditControllerHistoryEdit::OnFillObjectsList(TObjectsList* list, TListObject* parent, int16_t level)
{
    if (!list)
        return;
    if (FOptions.test(kOptionNewestOnly)) {
        const uint32_t count = FHistoryVector ? FHistoryVector->Size() : 0;
        int added = 0;
        // Runs from the end of the vector, which is taken as the newest part. The index is
        // unsigned, so it counts from count down to 1 and reads index - 1: three elements are read
        // as 2, 1, 0. Elements skipped for their type or hidden level do not use up kNewestCount.
        for (uint32_t index = count; index > 0 && added < kNewestCount; --index) {
            auto* item = dynamic_cast<IHistoryItem*>(FHistoryVector->GetByIndex(index - 1));
            if (!item)
                continue;
            IKRObject* object = item->AsKRO();
            if (HiddenValue(object->AsPropertyManager()) > FHiddenLevel)
                continue;
            list->Add(TListObject(object->AsEditObject(), qint32(object->AsBO()->GetID()),
                                  PropText(object->AsPropertyManager(), kTimeStamp)));
            ++added;
        }
    } else {
        TEditControllerKRBOBase::OnFillObjectsList(list, parent, level);
    }
    // Both ways of filling end in this sort. It is stable, so entries with equal time stamps keep
    // the order in which they were added.
    std::stable_sort(list->begin(), list->end(), ListObject_ByPropertyText{kTimeStamp, true});
}

void TEditControllerHistoryEdit::SetHiddenLevel(uint8_t level)
{
    if (level == FHiddenLevel)
        return;
    FHiddenLevel = level;
    // Outside edit mode only the level is stored, and later filling and visibility tests use it.
    if (ControllerMode == cmEdit)
        UpdateGUI(true);
}

QString TEditControllerHistoryEdit::GetUserNote()
{
    return FHistory ? FHistory->GetUserNote() : QString();
}

QString TEditControllerHistoryEdit::GetActionCaption(TQuorEditControllerAction action,
                                                     TQuorEditCtrlDragObject* params)
{
    // The note's value text is the step's whole caption: the generic "Set <object> <property>
    // '<value>'" would bury it behind the project's name.
    if (params && action == 58 && GetActionParamStr(params, QStringLiteral("PropertyName")) == u"UserNote") {
        // ChangeNote supplies this text, for example "Set User Note Text". If it is empty, the
        // base class builds the caption.
        const QString valueText = GetActionParamStr(params, QStringLiteral("PropertyValueStr"));
        if (!valueText.isEmpty())
            return valueText;
    }
    return TEditControllerKRBOBase::GetActionCaption(action, params);
}

bool TEditControllerHistoryEdit::ChangeNote(const QString& text, const QString& valueText)
{
    // The note is written through the project, the history's parent; without one, nothing is
    // created or executed.
    IKRProject* project = dynamic_cast<IKRProject*>(FContext ? FContext->GetParent() : nullptr);
    if (!project)
        return false;
    TQuorEditCtrlDragObject* params = CreateActionParams(58, nullptr, false, false);
    if (!params)
        return false;
    // Released on every path, an exception's too.
    struct TRelease
    {
        TQuorEditCtrlDragObject* params;
        ~TRelease() { params->Reset(); }
    } release{params};
    // All values and the target object must be in the parameters before ExecuteAction runs.
    // PropertyValueStr carries the step's caption, not the note text, and GetActionCaption picks
    // it up.
    SetActionParam<QString>(params, QStringLiteral("PropertyValue"), text);
    SetActionParam<QString>(params, QStringLiteral("PropertyName"), QStringLiteral("UserNote"));
    SetActionParam<QString>(params, QStringLiteral("PropertyValueStr"), valueText);
    params->AddObject(project->AsKRO()->AsEditObject(), nullptr);
    return ExecuteAction(58, params);
}

bool TEditControllerHistoryEdit::SetUserNote(const QString& text)
{
    if (!FHistory)
        return false;
    const QString before = GetUserNote();
    if (text == before)
        return false;
    ChangeNote(text, QStringLiteral("Set User Note Text"));
    // The result of ChangeNote is not used. The note is read again, so true means that its text
    // now really differs from before.
    return GetUserNote() != before;
}

void TEditControllerHistoryEdit::RefreshNoteCopy()
{
    FNoteCopy = GetUserNote();
}

bool TEditControllerHistoryEdit::CanRevertUserNote()
{
    // Compares texts, not edits: typing the copied text back by hand makes this false again.
    return FHistory && FNoteCopy != GetUserNote();
}

void TEditControllerHistoryEdit::RevertUserNote()
{
    // FNoteCopy itself stays unchanged, so the same text can be restored again after further
    // edits.
    if (FHistory)
        ChangeNote(FNoteCopy, QStringLiteral("Revert History Text"));
}

bool TEditControllerHistoryEdit::HasUserNote()
{
    return FHistory && !GetUserNote().isEmpty();
}

int TEditControllerHistoryEdit::SaveNoteToHistory()
{
    if (!FHistory)
        return 0;
    TQuorEditCtrlDragObject* params = CreateActionParams(kActionSaveNote, nullptr, false, false);
    if (!params)
        return 0;
    // The entry itself is made in DoOnAction through AddNoteEntry. The outcome is not passed on:
    // this method returns 0 on every path.
    ExecuteAction(kActionSaveNote, params);
    params->Reset();
    return 0;
}

bool TEditControllerHistoryEdit::AddNoteEntry()
{
    if (!FHistory)
        return false;
    // Declared before the release guard, so it is destroyed after it: the parameters are reset
    // while the lock still holds.
    TECGUILockScope lock(this);
    TQuorEditCtrlDragObject* params = CreateActionParams(1, nullptr, false, false);
    if (!params)
        return false;
    struct TRelease
    {
        TQuorEditCtrlDragObject* params;
        ~TRelease() { params->Reset(); }
    } release{params};
    SetActionParam<QString>(params, QStringLiteral("MessageTxt"), GetUserNote());
    SetActionParam<bool>(params, QStringLiteral("ClearUserNode"), true);
    return ExecuteAction(1, params);
}

QString TEditControllerHistoryEdit::SelectedText()
{
    QString text;
    const QString stars(43, u'*');
    for (const TListObject& selected : *GetSelectedList()) {
        IQuorPropertyManager* entry = EntryOf(selected.GetEditObject());
        // Applies the same level test as the list, so a selected entry above FHiddenLevel does not
        // get into the text. If no entry qualifies, the result is empty.
        if (!entry || HiddenValue(entry) > FHiddenLevel)
            continue;
        text += HeadLine(entry) + u'\n' + TrimmedMessage(entry) + QStringLiteral("\r\n") + stars +
                QStringLiteral("\r\n");
    }
    return text;
}

void TEditControllerHistoryEdit::CopySelectedToClipboard()
{
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(SelectedText());
}
