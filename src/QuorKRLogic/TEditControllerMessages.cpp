/*
 * Lists a project's stored results and its devices' fitting messages, and turns checked stored
 * results into history lines. OnFillObjectsList gives each stored result a mark property; check
 * boxes, IsActionEnabled and the archive action work from that property, so rows without it can't
 * be checked. When the action begins, DoOnNotifyActionState swaps the carried objects for the
 * marked ones, DoOnAction hands them to MoveToArchive, and that writes the text from
 * FormatResultText, the same text the Info column shows. Application messages arrive in
 * DoHandleECMsg, which changes the context or refills the list; InitContext listens to two of them
 * only while a context is set.
 */
#include "TEditControllerMessages.h"

#include "IQuorKR5App.h"
#include "TVSTVisualizer.h"
#include "TVTFilterableStringTree.h"

#include "IHWFitConnect.h"
#include "IHWFitPart.h"
#include "IHWInfo.h"

#include "ExtraData.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IQuorKRAppBase.h"
#include "KRObjectVec.h"

#include "BOBaseVector.h"
#include "IBlockObject.h"
#include "IQuorEditorContainerProvider.h"
#include "IQuorLanguageProvider.h"
#include "IQuorPropertyManager.h"
#include "IQuorXMLDefined.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorDataObjectsProvider.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorResultInfo.h"
#include "UIDAuto.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

#include "IQuorApp.h"
#include "MsgTarget.h"
#include "TQuorInfoFormatter.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeySequence>
#include <QPainter>
#include <QStyle>

#include <ctime>
#include <memory>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

const QString kMarkName = QStringLiteral("MSGS_MV2ACRHIV");
const QString kValueName = QStringLiteral("MSGS_HWFIT_RESULT_VALUE");
const QString kCodeName = QStringLiteral("MSGS_HWFIT_RESULT_CODE");

const TQuorECActionSet& MessageActions()
{
    static const TQuorECActionSet actions{TEditControllerMessages::kActionMoveToArchive};
    return actions;
}

// The descriptions the listed results carry; made on the first fill, kept for the program's life
// because the results' properties borrow them.
struct TMessageDescriptions
{
    TQuorPropertyInfoTypesEx Mark{kMarkName, ttypBool(), tstorLocal(), taccDirect(), tpresDefault()};
    TQuorPropertyInfoTypesEx Value{kValueName, ttypInt32(), tstorLocal(), taccDirect(), tpresDefault()};
    TQuorPropertyInfoTypesEx Code{kCodeName, ttypInt32(), tstorLocal(), taccDirect(), tpresDefault()};
};
TMessageDescriptions& Descriptions()
{
    // Held through a pointer that is not deleted, so no destructor runs at program exit while a
    // result still borrows a description.
    static TMessageDescriptions* descriptions = new TMessageDescriptions;
    return *descriptions;
}

// The related object of a result as a project object; none when it is no project object.
IKRObject* RelatedObject(IQuorResultInfo* record)
{
    // A missing record, reference or object ends as null here, because dynamic_cast of a null
    // pointer gives null.
    IUIDAuto* reference = record ? record->GetUIDAuto() : nullptr;
    return dynamic_cast<IKRObject*>(reference ? reference->GetObject() : nullptr);
}

} // namespace

TEditControllerMessages::TEditControllerMessages(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TEditControllerKRBOBase(container, init)
{
    // The action is added to the sets the base constructor filled, so the base's own actions stay
    // supported.
    FSupportedActions |= MessageActions();
    FUndoActions |= MessageActions();
    // Cells drawn and rows measured here.
    FOptions.insert(6);
    // The base bound the view before this class was made: the view is set up now.
    if (FVisualizer)
        OnVisualizerChanged(FVisualizer, 0);
    SetDispatching(kMsgProjectChangeCtrl, true, false);
}

TEditControllerMessages::~TEditControllerMessages()
{
    SetDispatching(kMsgProjectChangeCtrl, false, false);
    SetDispatching(kMsgDataFixed, false, true);
}

void TEditControllerMessages::SetDispatching(uint32_t msg, bool on, bool enable)
{
    // Without an application object the call does nothing, which lets the constructor and
    // destructor run when there is none.
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp())
        app->SetMessageDispatching(msg, GetHandle(), on, enable);
}

bool TEditControllerMessages::GetDefaultContext(IBlockObject*& context, TQuorEditControllerBase*)
{
    // The context falls back to the active project; with no project open, context is left
    // untouched and false is returned.
    IKRProject* project = GetActiveProject();
    if (!project)
        return false;
    context = project->AsKRO()->AsBO();
    return true;
}

IQuorResultInfo* TEditControllerMessages::AsResult(IQuorEditObject* object)
{
    return dynamic_cast<IQuorResultInfo*>(object);
}

bool TEditControllerMessages::IsMarked(IQuorResultInfo* record)
{
    // The property is looked up before it is read, so a fitting message, which has no mark, counts
    // as unchecked.
    IQuorPropertyManager* manager = record ? record->GetPropertyManager() : nullptr;
    return manager && manager->HasProperty(kMarkName, false) && manager->GetPropBool(kMarkName);
}

bool TEditControllerMessages::IsActionEnabled(TQuorEditControllerAction action,
                                              TQuorEditCtrlDragObject* params)
{
    if (action != kActionMoveToArchive)
        return TEditControllerKRBOBase::IsActionEnabled(action, params);
    // With params the carried objects decide, without them the whole root list. One marked result
    // is enough; the selection plays no part.
    TObjectsList* objects = params ? &params->Objects() : GetRootObjectList();
    if (!objects)
        return false;
    for (const TListObject& entry : *objects)
        if (IsMarked(AsResult(entry.GetEditObject())))
            return true;
    return false;
}

void TEditControllerMessages::OnVisualizerChanged(IVisualizer* visualizer, int)
{
    auto* tree = visualizer ? dynamic_cast<TVTFilterableStringTree*>(visualizer->GetControl()) : nullptr;
    if (!tree)
        return;
    // Both flags are added to the present view state. They belong to DrawCell and
    // MeasureRowHeight: without variable heights a message of several lines would not get its
    // room.
    visualizer->SetViewState(visualizer->GetViewState() | IVisualizer::vsOwnerDraw |
                             IVisualizer::vsVariableHeight);
    tree->setUpdatesEnabled(false);
    tree->setRootIsDecorated(false);
    tree->setItemsExpandable(false);
    tree->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With uniform heights Qt would take one row's height for all rows, while the rows here grow
    // with their line count.
    tree->setUniformRowHeights(false);
    const TVSTHeaderInfo columns[] = {{QStringLiteral("To Archive"), kColumnWidths[0], 0x1},
                                      {QStringLiteral("Info"), kColumnWidths[1], 0x1}};
    TVSTVisualizer::SetupColumns(tree, columns, 2);
    tree->header()->setFixedHeight(17);
    tree->header()->setStretchLastSection(false);
    tree->setUpdatesEnabled(true);
}

void TEditControllerMessages::DoOnNotifyActionState(TQuorEditControllerBase* master,
                                                    TQuorEditControllerBase* sender,
                                                    TQuorEditControllerAction action, int32_t state,
                                                    TQuorEditCtrlDragObject* params)
{
    if (action != kActionMoveToArchive) {
        TEditControllerKRBOBase::DoOnNotifyActionState(master, sender, action, state, params);
        return;
    }
    if (!params)
        return;
    // On entry the carried list is rebuilt from the marks, so DoOnAction sees just those rows. If
    // nothing is marked it stays empty and MoveToArchive returns false. When the action is done
    // the list is emptied again, so no entry lingers in params after its message was deleted.
    if (state == eatActionEnter) {
        // The action works on the checked messages, not on the selection.
        params->ClearObjects();
        if (TObjectsList* root = GetRootObjectList()) {
            for (const TListObject& entry : *root)
                if (IsMarked(AsResult(entry.GetEditObject())))
                    params->AddObject(entry.GetEditObject(), nullptr);
        }
    } else if (state == eatActionDone) {
        params->ClearObjects();
    }
}

QString TEditControllerMessages::GetCellText(IQuorEditObject* object, int column)
{
    // Column 0 shows just the check box and has no text.
    if (column != 1)
        return QString();
    IQuorResultInfo* record = AsResult(object);
    return record ? FormatResultText(record) : QStringLiteral("<NO message data>");
}

int TEditControllerMessages::BandHeight() const
{
    // The view's own font is used where it has one, otherwise the application's. A text height of
    // 16 and an indicator of 13 give a band of 20.
    QObject* control = FVisualizer ? FVisualizer->GetControl() : nullptr;
    const QVariant font = control ? control->property("font") : QVariant();
    const int text = QFontMetrics(font.isValid() ? font.value<QFont>() : QGuiApplication::font()).height();
    const int check =
        QApplication::style() ? QApplication::style()->pixelMetric(QStyle::PM_IndicatorHeight) : 0;
    return std::max(text, check) + 4;
}

void TEditControllerMessages::MeasureRowHeight(IQuorEditObject* object, int& height)
{
    // Counts the line feeds of the Info text, as DrawCell splits at the same character. With a
    // band of 20, one line gives 20 and three lines give 20 * 3 + 5 = 65. Change both methods
    // together, or text and row height drift apart.
    const int lines = 1 + int(GetCellText(object, 1).count(u'\n'));
    height = BandHeight() * lines + (lines > 1 ? 5 : 0);
}

void TEditControllerMessages::DrawCell(IQuorEditObject*, uint32_t, QPainter& painter, int,
                                       const QString& text, const QRect& rect, bool& defaultDraw)
{
    const int h = BandHeight();
    painter.save();
    painter.setBrush(Qt::NoBrush);
    int top = rect.top();
    for (const QString& piece : text.split(u'\n')) {
        // Each piece is drawn as a single line in its own band, 2 pixels below the band's top.
        // With a band of 20 and a row starting at 100, the pieces start at 102, 122 and 142. Long
        // lines are not wrapped, since the measured height counts line feeds only.
        painter.drawText(QRect(rect.left(), top + 2, rect.width(), h),
                         Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, piece);
        top += h;
    }
    painter.restore();
    // Tells the caller the text is already drawn; left true, it could be painted a second time.
    defaultDraw = false;
}

bool TEditControllerMessages::IsObjectVisible(IQuorEditObject* object)
{
    // A result without a project object, or whose object has no device, stays visible. Only a
    // device whose WizType is 1 hides its messages.
    IKRObject* related = RelatedObject(AsResult(object));
    IBaseDevice* device = related ? related->GetDevice() : nullptr;
    // The messages of a device of the guided set-up are its own business.
    return !(device && device->AsKRO()->AsPropertyManager()->GetPropUInt8(QStringLiteral("WizType")) == 1);
}

int TEditControllerMessages::GetCheckType(IQuorEditObject* object, int)
{
    IQuorResultInfo* record = AsResult(object);
    // 2 gives the row a check box, 0 gives none. The mark property decides, so only the stored
    // results get one.
    return record && record->GetPropertyManager()->HasProperty(kMarkName, false) ? 2 : 0;
}

int TEditControllerMessages::GetCheckState(IQuorEditObject* object, int)
{
    return IsMarked(AsResult(object)) ? 2 : 0;
}

void TEditControllerMessages::SetCheckState(uint32_t state)
{
    // Applies to every selected row; those without a mark are passed over. Only state 2 sets the
    // mark, any other value clears it.
    for (const TListObject& entry : *GetSelectedList()) {
        IQuorResultInfo* record = AsResult(entry.GetEditObject());
        if (record && record->GetPropertyManager()->HasProperty(kMarkName, false))
            record->GetPropertyManager()->SetPropBool(kMarkName, state == 2);
    }
    if (FOnMultiSelect)
        FOnMultiSelect(this, GetSelectedList());
    UpdateGUI(false);
    // IsActionEnabled depends on the marks, so the actions are brought up to date after they
    // change.
    UpdateActions();
}

void TEditControllerMessages::RegisterActions()
{
    RegisterAction(
        kActionMoveToArchive, QStringLiteral("ECA_MSGS_MOVE2ARCHIVE"), QStringLiteral("Move to Archive"),
        [this](QObject* sender) { OnAction(sender); }, QKeySequence(), QString());
}

QString TEditControllerMessages::GetActionName(TQuorEditControllerAction action)
{
    if (action == kActionMoveToArchive)
        return QStringLiteral("Move message to archive");
    return TEditControllerKRBOBase::GetActionName(action);
}

void TEditControllerMessages::OnObjectClick(int32_t, int32_t)
{
    IQuorEditObject* selected = GetSelectedObject();
    IQuorResultInfo* record = AsResult(selected);
    // A result without a related object has nowhere to lead, so the click ends here.
    IBlockObject* object = record ? record->GetUIDAuto()->GetObject() : nullptr;
    if (!object || !IsObjectEnabled(selected))
        return;
    IQuorPropertyManager* manager = record->GetPropertyManager();
    // The kind is tested first because the value and code properties are created here only for
    // fitting results. Of the code just the low byte counts: 0x201 passes, 0x102 does not.
    if (record->GetDataOpType() == kKindFitting && manager->GetPropInt32(kValueName) == 13 &&
        (manager->GetPropInt32(kCodeName) & 0xFF) == 1) {
        // A rule's message leads to the project-object vector it is about.
        IBlockObject* found = nullptr;
        // If the search finds nothing, object keeps the related object and the click still leads
        // there.
        if (TQuorDataObjectsProvider::Instance()->FindObject(TKRObjectVec::ClassID, object, found, 23) &&
            found)
            object = found;
    }
    if (IQuorKR5App* app = GetKR5App())
        app->RunProjectTreeAction(object);
}

bool TEditControllerMessages::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params,
                                         bool& handled, bool& updateView)
{
    if (action != kActionMoveToArchive)
        return TEditControllerKRBOBase::DoOnAction(action, params, handled, updateView);
    // Set even when nothing gets moved: the action belongs to this class, and the return value
    // alone tells whether a message went to the history.
    handled = true;
    return MoveToArchive(params);
}

bool TEditControllerMessages::InitContext(TQuorEditControllerBase*)
{
    // Runs on a context change: with a context both messages are switched on, with none they are
    // switched off, so an empty list is not refilled by them.
    SetDispatching(kMsgProjectIdle, FContext != nullptr, false);
    SetDispatching(kMsgDataFixed, FContext != nullptr, true);
    return true;
}

intptr_t TEditControllerMessages::DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam)
{
    switch (msg) {
    case kMsgDataFixed:
        UpdateObjectsList();
        return 0;
    case kMsgProjectChangeCtrl:
        switch (wParam) {
        // The wParam tells the stage of the project change. 1 drops the context, so the list no
        // longer refers to the project; 3 takes the active project, but only in edit mode; 4
        // switches an idle controller to edit mode or refills one that is already on. Only 4
        // answers with kProjectChangeDone, the others with 0.
        case 1:
            SetContext(nullptr, true, nullptr);
            break;
        case 3:
            if (ControllerMode == cmEdit) {
                IKRProject* project = GetActiveProject();
                SetContext(project ? project->AsKRO()->AsBO() : nullptr, true, nullptr);
            }
            break;
        case 4:
            if (ControllerMode == cmOff)
                SetEditMode(cmEdit);
            else
                UpdateObjectsList();
            return kProjectChangeDone;
        default:
            break;
        }
        return 0;
    case kMsgProjectIdle: {
        // Here wParam carries the address of an array of 32-bit values, of which the second must
        // be 4.
        const auto* record = reinterpret_cast<const uint32_t*>(wParam);
        // A refill while the view is being updated, the context set or the list already filled
        // would re-enter that work, so the message is passed over if one of these states is on.
        const uint32_t busy = esViewUpdateBegun | esInVisualizer | esInSetContext | esInUpdateObjectsList;
        if (record && record[1] == 4 && (GetState() & busy) == 0)
            UpdateObjectsList();
        return 0;
    }
    default:
        return TEditControllerKRBOBase::DoHandleECMsg(msg, wParam, lParam);
    }
}

void TEditControllerMessages::OnFillObjectsList(TObjectsList* list, TListObject*, int16_t)
{
    TMessageDescriptions& descriptions = Descriptions();
    // A context that is no project, or none at all, leaves the list empty.
    auto* project = dynamic_cast<IKRProject*>(FContext);
    if (!list || !project)
        return;
    IExtraData* extra = project->GetExtraData();
    IQuorResultInfos* results = extra ? extra->GetResultInfos() : nullptr;
    if (IBOBaseVector* stored = results ? results->GetObjectVector() : nullptr) {
        for (quint32 index = 0; index < stored->Size(); ++index) {
            auto* record = dynamic_cast<TQuorResultInfo*>(stored->GetByIndex(index));
            if (!record)
                continue;
            // The mark is created on the stored record itself, not on a row, so IsMarked and
            // SetCheckState reach it through the record's property manager.
            record->CreateProperty(descriptions.Mark, FIXED_PROP_GROUP);
            record->GetUIDAuto()->Update();
            list->Add(TListObject(record->GetEditObject(), qint32(record->GetID()), QString()));
        }
    }
    IBOBaseVector* devices = project->GetAllDevices();
    TObjectsList messages(nullptr, QStringLiteral("HWFIT_MSGS"));
    for (quint32 index = 0; devices && index < devices->Size(); ++index) {
        auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(index));
        if (!device)
            continue;
        // Each device writes its messages into the one shared list, which is read at once and
        // emptied before the next device's turn.
        device->ReportHWFittingMessages(&messages);
        for (const TListObject& message : messages) {
            // A fitting row carries the index of its device as its number, where a stored row
            // carries the result's ID.
            TListObject entry{qint32(index), QString()};
            TQuorResultInfo record(nullptr);
            record.SetDataOpType(kKindFitting);
            record.SetMessage(2, message.Caption());
            record.CreateProperty(descriptions.Value, FIXED_PROP_GROUP);
            record.CreateProperty(descriptions.Code, FIXED_PROP_GROUP);
            // Keeps the message's value and code as properties, since OnObjectClick later has only
            // the result to decide from.
            record.SetPropInt32(kValueName, message.GetValue());
            record.SetPropInt32(kCodeName, qint32(message.GetData()));
            // The message is about a fitted part or link; without a project object behind it,
            // about the device.
            IBlockObject* related = nullptr;
            // The entry hands out an untyped pointer, and static_cast can't check it. The type
            // test must therefore come first; entries of another type give null, and the casts
            // below pass that on.
            auto* info = message.IsType(typeid(Hwinfo_ns::IHWInfo))
                             ? const_cast<Hwinfo_ns::IHWInfo*>(
                                   static_cast<const Hwinfo_ns::IHWInfo*>(message.GetObjectPointer()))
                             : nullptr;
            Hwinfo_ns::IHWFitPart* part = dynamic_cast<Hwinfo_ns::IHWFitPart*>(info);
            // An object that is both part and link counts as the part. A pure link is represented
            // by its nearer end.
            if (auto* connection = dynamic_cast<Hwinfo_ns::IHWFitConnect*>(info); connection && !part)
                part = connection->GetNearerEnd();
            if (auto* object = dynamic_cast<IKRObject*>(part ? part->GetConfigPart() : nullptr))
                related = object->AsBO();
            if (!related)
                related = device->AsKRO()->AsBO();
            record.GetUIDAuto()->SetObject(related);
            entry.SetObject(record.GetEditObject(), true);
            list->Add(entry);
        }
        // Without this the next device's pass could list these messages again under its own index.
        messages.Clear();
    }
    if (FOnMultiSelect)
        FOnMultiSelect(this, GetSelectedList());
}

QString TEditControllerMessages::ClassicTimeText(quint32 stamp)
{
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const time_t time = time_t(stamp);
    std::tm local{};
    // A time that can't be converted gives an empty text, without the line feed.
    if (!localtime_r(&time, &local))
        return QString();
    // The names are always English: the text is the same on every locale.
    return QString::asprintf("%s %s %2d %02d:%02d:%02d %d\n", days[local.tm_wday % 7],
                             months[local.tm_mon % 12], local.tm_mday, local.tm_hour, local.tm_min,
                             local.tm_sec, local.tm_year + 1900);
}

QString TEditControllerMessages::TranslatedPropertyCaption(IKRObject* object, const QString& property)
{
    // The object must not be null. One that is not defined by XML is translated with an empty
    // context, and without a language provider the caption is empty.
    TQuorPropertyManager* manager = object->AsPropertyManager();
    auto* xml = dynamic_cast<IQuorXMLDefined*>(object);
    const QString context = xml ? xml->GetXMLClassName(false) : QString();
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    IQuorEditorContainerProvider* provider = app ? app->GetEditorContainerProvider() : nullptr;
    Hwinfo_ns::IQuorLanguageProvider* language = provider ? provider->GetLanguageProvider() : nullptr;
    return language && manager ? language->TranslateWithWildcard(manager->GetQualifiedName(property), context)
                               : QString();
}

QString TEditControllerMessages::FormatResultText(IQuorResultInfo* record)
{
    if (!record)
        return QString();
    const auto& tags = Quorinfo_ns::TQuorInfoFormatter::LevelTags();
    // The mask keeps the index between 0 and 7; a severity of 10 would read tag 2.
    QString text = tags[record->GetSeverity() & 7] + u' ' + ClassicTimeText(record->GetTimeStamp());
    // The time text's line feed becomes the blank before what follows.
    text[text.size() - 1] = u' ';
    if (IKRObject* object = RelatedObject(record)) {
        if (IBaseDevice* device = object->GetDevice())
            text += device->AsKRO()->GetDisplayName() + u'.';
        const QString message = record->GetMessage(nullptr);
        // Kind 0 concerns one property, so its caption goes between name and message:
        // "Device.Object.Caption - message". Other kinds give "Device.Object - message". The
        // device part is left out when the object has none.
        if (record->GetDataOpType() != 0)
            text += object->GetDisplayName() + QStringLiteral(" - ") + message;
        else
            text += object->GetDisplayName() + u'.' +
                    TranslatedPropertyCaption(object, record->GetPropertyName()) + QStringLiteral(" - ") +
                    message;
    } else if (record->GetDataOpType() == 1) {
        text += record->GetMessage(nullptr);
    } else {
        text += record->GetEditObject()->GetName();
    }
    return text;
}

bool TEditControllerMessages::MoveToArchive(TQuorEditCtrlDragObject* params)
{
    IKRProject* project = GetActiveProject();
    if (!project || !params || params->Objects().Size() == 0)
        return false;
    // Holds the view's updates until the method returns, so the emptied list and the refill below
    // happen under one lock.
    TECGUILockScope lock(this);
    // Rows and selection refer to the records deleted below, so both are emptied before the first
    // deletion.
    ClearObjectLists();
    ClearSelection(false);
    IExtraData* extra = project->GetExtraData();
    IQuorResultInfos* results = extra ? extra->GetResultInfos() : nullptr;
    IBOBaseVector* stored = results ? results->GetObjectVector() : nullptr;
    auto* storedBlock = dynamic_cast<IBlockObject*>(stored);
    bool moved = false;
    for (TListObject& entry : params->Objects()) {
        IQuorResultInfo* record = AsResult(entry.GetEditObject());
        if (!record)
            continue;
        // The line is composed while the record still exists; after the deletion there would be
        // nothing left to format.
        project->AddHistoryMessage(FormatResultText(record), false);
        moved = true;
        IBlockObject* message = record->GetBlockObject();
        // Only a message that sits in the project's own vector is deleted. A result from elsewhere
        // is just written to the history, and still counts as moved.
        if (stored && message->GetParent() == storedBlock) {
            // The vector is saved before the deletion, so that undo has the state that still holds
            // the message.
            if (IUndoManager* undo = project->GetUndoManager())
                undo->SaveObject(storedBlock, QStringLiteral("ResultInfo moved to archive"), QString(),
                                 QString());
            // The entry lets go of the record before the vector deletes it, otherwise it would
            // keep pointing at a deleted object.
            entry.ReleaseObject();
            stored->Delete(message);
        }
    }
    UpdateObjectsList();
    return moved;
}
