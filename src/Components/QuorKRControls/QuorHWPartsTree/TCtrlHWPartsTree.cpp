/*
 * Shows a tree of hardware parts read from the hardware database, with optional filtering to
 * compatible parts, two-line descriptions and thumbnails drawn in the background. Filling a list
 * turns database defines into part records and gathers candidates; visibility, text, row height
 * and drawing then read those records. A thumbnail is queued when a cell first asks for it,
 * rendered one per timer tick, and followed by a refresh so that rows pick it up. The filter
 * setters store their value and refresh, which updates the list only while editing is on. Dragging
 * a part hands its info and mode to the drag object.
 */
#include "TCtrlHWPartsTree.h"

#include "TCtrlHWPartData.h"
#include "TQuorUnitDragCtrlObj.h"
#include "TQuorUnitPainter.h"

#include "EditControllerTrace.h"
#include "IVisualizer.h"

#include "BUnitItemIdent.h"
#include "IKRObject.h"

#include "HWDefine.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWPartInfo.h"
#include "ResourceValue.h"

#include "IBlockObject.h"
#include "ListObject.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFontMetrics>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include <algorithm>

using namespace Bo_ns;
using Krd_ns::TPartIDModeID;
using Krd_ns::TQuorUnitDragCtrlObj;

namespace {

const TQuorECActionSet& BrowserActions()
{
    static const TQuorECActionSet actions{TCtrlHWPartsTree::kActionDragOut, TCtrlHWPartsTree::kActionShowAll,
                                          TCtrlHWPartsTree::kActionShowCompatible,
                                          TCtrlHWPartsTree::kActionShowDescriptions};
    return actions;
}

// fromRgba keeps the alpha byte, which the QColor constructor taking a QRgb would ignore.
QColor ColorOf(quint32 argb)
{
    return QColor::fromRgba(argb);
}

} // namespace

TCtrlHWPartsTree::TCtrlHWPartsTree(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init)
    : TQuorEditControllerBlockObject(container, init),
      FRenderBitmap(kThumbnailWidth, kThumbnailHeight, QImage::Format_ARGB32_Premultiplied),
      FRenderTimer(std::make_unique<QTimer>()), FPainter(std::make_unique<Krd_ns::TQuorUnitPainter>())
{
    FSupportedActions |= BrowserActions();
    // With any other init type the filter text stays as it is; while that text is empty, the root
    // list is filled with nothing.
    if (auto* own = dynamic_cast<TCtrlHWPartsTreeInit*>(init))
        FFilterText = own->FilterText;
    FPainter->SetBackgroundColor(kBackgroundColor);
    FPainter->setGeometry(0, 0, kThumbnailWidth, kThumbnailHeight);
    FPainter->SetCenterViewOn(true);
    FPainter->SetFitToView(true);
    FPainter->SetScreenScale(1.0f);
    FRenderTimer->setInterval(kRenderInterval);
    // The timer is also the connection's context object, so the lambda holding this is
    // disconnected when the timer is destroyed.
    QObject::connect(FRenderTimer.get(), &QTimer::timeout, FRenderTimer.get(), [this] { RenderNextThumbnail(); });
    // A view bound while the base was made is not announced to this class.
    OnVisualizerChanged(GetVisualizer(), 0);
}

TCtrlHWPartsTree::~TCtrlHWPartsTree()
{
    // The timer goes first: its tick uses the painter, the thumbnails and the lists that are torn
    // down next.
    FRenderTimer.reset();
    FThumbnails.clear();
    FPainter.reset();
    // The entries are this tree's own records: the base's clearing would no longer reach this class.
    ClearObjectLists();
}

TCtrlHWPartData* TCtrlHWPartsTree::PartDataOf(IQuorEditObject* object)
{
    return dynamic_cast<TCtrlHWPartData*>(object);
}

// With the edit mode off nothing is rebuilt; a changed flag or filter is only stored and takes
// effect at a later update.
void TCtrlHWPartsTree::Refresh()
{
    if (GetEditMode() != cmOff)
        UpdateObjectsList();
}

// ---- cells ---------------------------------------------------------------------------------------

void TCtrlHWPartsTree::OnVisualizerChanged(IVisualizer* visualizer, int flag)
{
    TQuorEditControllerBlockObject::OnVisualizerChanged(visualizer, flag);
    if (auto* view = qobject_cast<QAbstractItemView*>(visualizer ? visualizer->GetControl() : nullptr))
        view->setIconSize(QSize(kThumbnailWidth, kThumbnailHeight));
}

bool TCtrlHWPartsTree::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    case kActionDragOut: {
        // The dragged objects take precedence over the selection, which counts only when there are
        // no params or they carry no object.
        IQuorEditObject* first =
            params && params->Objects().Size() != 0 ? params->Objects()[0].GetEditObject() : GetSelectedObject();
        TCtrlHWPartData* part = PartDataOf(first);
        return part && part->IsPart();
    }
    case kActionShowAll:
    case kActionShowCompatible:
    case kActionShowDescriptions: return true;
    default: return TQuorEditControllerBlockObject::IsActionEnabled(action, params);
    }
}

QString TCtrlHWPartsTree::GetCellText(IQuorEditObject* object, int column)
{
    if (TCtrlHWPartData* part = PartDataOf(object))
        return part->Caption;
    return TQuorEditControllerBlockObject::GetCellText(object, column);
}

int TCtrlHWPartsTree::GetImageIndex(IQuorEditObject* object, int column)
{
    TCtrlHWPartData* part = PartDataOf(object);
    // Only parts have a picture, and only in column 0 or for column -1. Asking for it here is what
    // queues a missing thumbnail.
    if (!part || !part->IsPart() || (column != 0 && column != -1))
        return -1;
    return GetPartImageIndex(part->TypeID);
}

// A part gets thumbnail height as soon as its picture is waiting, so the row does not jump when
// the picture arrives. A part whose rendering failed (index -1) falls back to the text height,
// with or without the description line. An object that is not a part record leaves the caller's
// height untouched.
void TCtrlHWPartsTree::MeasureRowHeight(IQuorEditObject* object, int& height)
{
    TCtrlHWPartData* part = PartDataOf(object);
    if (!part)
        return;
    height = part->IsPart() && FShowDescriptions ? kRowHeightWithDescription : kRowHeight;
    const auto found = FThumbnailData.Index.find(part->TypeID);
    const bool hasPicture = found != FThumbnailData.Index.end() && found->second >= 0;
    if (part->IsPart() && (hasPicture || FThumbnailData.IsWaiting(part->TypeID)))
        height = kThumbnailHeight;
}

void TCtrlHWPartsTree::DrawCell(IQuorEditObject* object, uint32_t, QPainter& canvas, int, const QString&,
                                const QRect& rect, bool& defaultDraw)
{
    TCtrlHWPartData* part = PartDataOf(object);
    // Returning with defaultDraw untouched leaves the cell to the standard drawing; this method
    // only takes over parts while descriptions are shown.
    if (!FShowDescriptions || !part || !part->IsPart())
        return;
    const bool selected = IsObjectSelected(object);
    canvas.save();
    QFont font = canvas.font();
    font.setItalic(false);
    canvas.setFont(font);
    const int lineHeight = QFontMetrics(font).height();
    // Both texts sit at the bottom of a box half the row high, the second box moved down by one
    // line. In a row 40 high with a line height of 16, the caption ends at 20, the description at
    // 36, and the status image starts at 32.
    QRect line(rect.left(), rect.top(), rect.width(), rect.height() / 2);
    canvas.setPen(ColorOf(selected ? 0xFFFFFFFF : 0xFF000000));
    canvas.drawText(line, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, part->Caption);
    line.translate(0, lineHeight);
    font.setItalic(true);
    canvas.setFont(font);
    canvas.setPen(ColorOf(selected ? 0xFFC0C0C0 : 0xFF808080));
    const quint32 mode = part->ModeID;
    canvas.drawText(line, Qt::AlignLeft | Qt::AlignBottom | Qt::TextSingleLine, part->PartInfo->GetDescription(&mode));
    // Status 0 draws no image, and a status beyond the image list is skipped, so the index below
    // stays in range.
    if (FStatusImages && part->ItemStatus > 0 && part->ItemStatus < FStatusImages->size()) {
        const QPixmap image = (*FStatusImages)[part->ItemStatus].pixmap(16, 16);
        canvas.drawPixmap(rect.left(), rect.top() + 2 * lineHeight, image);
    }
    canvas.restore();
    defaultDraw = false;
}

// With the compatible filter on and no compatible pairs, everything is hidden, groups included.
// With at least one pair, groups stay visible and a part needs its type and mode to match: a part
// of type 5 in mode 1 is not shown by a pair of type 5 and mode 2.
bool TCtrlHWPartsTree::IsObjectVisible(IQuorEditObject* object)
{
    if (FCompatibleOnly && FCompatible.empty()) {
        EditControllerTrace::Print(kMsgNoCompatParts, u"TCtrlHWPartsTree -> NO Compat parts.");
        return false;
    }
    TCtrlHWPartData* part = PartDataOf(object);
    if (!FCompatibleOnly || !part || !part->IsPart())
        return true;
    // A pair listed twice is ambiguous and stays hidden.
    const auto count = std::count_if(FCompatible.begin(), FCompatible.end(), [part](const TPartIDModeID& c) {
        return c.TypeID == part->TypeID && c.ModeID == part->ModeID;
    });
    return count == 1;
}

// ---- actions -------------------------------------------------------------------------------------

void TCtrlHWPartsTree::RegisterActions()
{
    const auto handler = [this](QObject* sender) { OnAction(sender); };
    RegisterAction(kActionShowAll, QStringLiteral("ECA_GRP_FLTR_SHOWALL"), QStringLiteral("Show all"), handler,
                   QKeySequence(), QString());
    RegisterAction(kActionShowCompatible, QStringLiteral("ECA_GRP_FLTR_COMPAT"),
                   QStringLiteral("Show only connectable to context"), handler, QKeySequence(), QString());
    RegisterAction(kActionShowDescriptions, QStringLiteral("ECA_INCLD_DESCR_ONOFF"), QStringLiteral("Show descriptions"),
                   handler, QKeySequence(), QString());
    // The menu items check themselves on every click; they start as the flags are.
    const std::pair<TQuorEditControllerAction, bool> checks[] = {{kActionShowAll, !FCompatibleOnly},
                                                                 {kActionShowCompatible, FCompatibleOnly},
                                                                 {kActionShowDescriptions, FShowDescriptions}};
    for (const auto& [id, checked] : checks)
        if (QAction* action = GetAction(id)) {
            // DoOnAction reads the new state from isChecked, which follows the clicks only on a
            // checkable action.
            action->setCheckable(true);
            action->setChecked(checked);
        }
}

bool TCtrlHWPartsTree::DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                                  bool& updateView)
{
    auto* platformAction = qobject_cast<QAction*>(params ? params->GetSender() : nullptr);
    // The drag code runs these same ids with a drag object as params, so the id alone does not
    // prove a menu click; without a QAction as sender the base decides. The range test needs the
    // three ids to be adjacent, since the switch below treats whatever is left as the descriptions
    // action.
    if (action < kActionShowAll || action > kActionShowDescriptions || !platformAction)
        return TQuorEditControllerBlockObject::DoOnAction(action, params, handled, updateView);
    const bool checked = platformAction->isChecked();
    switch (action) {
    // Show all and Show compatible drive one flag from opposite sides: unchecking the first has
    // the same effect as checking the second.
    case kActionShowAll: SetCompatibleOnly(!checked); break;
    case kActionShowCompatible: SetCompatibleOnly(checked); break;
    default: SetShowDescriptions(checked); break;
    }
    handled = true;
    return true;
}

// ---- drags ---------------------------------------------------------------------------------------

bool TCtrlHWPartsTree::CreateDragObject(QObject* control, TQuorEditCtrlDragObject*& object)
{
    // An object the caller already has is kept; otherwise the new one is handed back through the
    // reference.
    if (!object)
        object = new TQuorUnitDragCtrlObj(control, this);
    return true;
}

void TCtrlHWPartsTree::DoDragStart(TQuorEditCtrlDragObject* object)
{
    auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(object);
    TCtrlHWPartData* part = PartDataOf(GetSelectedObject());
    if (!drag || !part || !part->IsPart())
        return;
    drag->FPartInfo = part->PartInfo;
    drag->FModeID = part->ModeID;
    // Where the part goes is found over the painter; the devices stay.
    for (Krd_ns::TUnitItemIdent* ident : {&drag->GetPeerIdent(), &drag->GetTargetIdent()}) {
        ident->Item = 0;
        ident->Unit = 0;
    }
    // Type, result and item index are reset so that nothing from an earlier target is taken for
    // this drag's outcome.
    drag->FEditType = Krd_ns::uet_Unkown;
    drag->FEditResult = Krd_ns::uer_UnknownResult;
    drag->FItemIndex = -1;
    const auto found = FThumbnailData.Index.find(part->TypeID);
    if (found != FThumbnailData.Index.end() && found->second >= 0) {
        // The drag object is given a pointer to this list, so the list is a member and not a local
        // that would end with this call.
        FDragImage = {FThumbnails[size_t(found->second)]};
        drag->SetDragImages(&FDragImage);
    } else {
        drag->SetDragImages(nullptr);
    }
}

void TCtrlHWPartsTree::DoEndDrag(TQuorEditCtrlDragObject* object, QObject*)
{
    if (!object || object->GetActionID() == 0)
        return;
    // The outcome is passed on as an action id, replacing the one the drag carried, and is run by
    // the action's target, if there is one. An id of 0 means there is nothing to finish.
    object->SetActionID(object->GetAccepted() ? kActionShowCompatible : kActionShowDescriptions);
    if (TQuorEditControllerBase* target = object->ActionInfo().Target)
        target->ExecuteAction(object->GetActionID(), object);
}

void TCtrlHWPartsTree::OnDragDrop(TQuorEditCtrlDragObject* object)
{
    if (object && object->Objects().Size() == 1)
        ExecuteAction(object->GetActionID(), object);
}

bool TCtrlHWPartsTree::OnDragOver(TQuorEditCtrlDragObject* object)
{
    if (!object)
        return false;
    if (object == GetOwnDragObject()) {
        // Changing the id before executing makes this run once: later moves of the same drag no
        // longer find the drag-out id.
        if (object->GetActionID() == kActionDragOut) {
            object->SetActionID(kActionShowAll);
            ExecuteAction(object->GetActionID(), object);
        }
        return true;
    }
    auto* drag = dynamic_cast<TQuorUnitDragCtrlObj*>(object);
    auto* ident = drag && drag->Objects().Size() != 0
                      ? dynamic_cast<Krd_ns::TBUnitItemIdent*>(drag->Objects()[0].GetEditObject())
                      : nullptr;
    // Only an ident that names a unit or port with a nonzero unit number becomes the drop target;
    // otherwise the drag keeps its action and target, and the base decides alone.
    if (ident && ident->GetType() == Krd_ns::TBUnitItemIdent::itUnitOrPort && ident->GetUnit() != 0) {
        drag->SetActionID(kActionDropOnUnit);
        drag->SetTargetIdent(Krd_ns::TUnitItemIdent(*ident));
    }
    return TQuorEditControllerBlockObject::OnDragOver(object);
}

// ---- context and lists ---------------------------------------------------------------------------

void TCtrlHWPartsTree::InitOptions()
{
    TQuorEditControllerBlockObject::InitOptions();
    FOptions.set(4);
    FOptions.set(5);
    FOptions.set(6);
}

bool TCtrlHWPartsTree::InitContext(TQuorEditControllerBase* remote)
{
    const bool done = TQuorEditControllerBlockObject::InitContext(remote);
    IBlockObject* context = GetContext();
    auto* link = context ? dynamic_cast<Krd_ns::IKRObject*>(context) : nullptr;
    // A context that is a KR object supplies its own database; otherwise the global one is used.
    // If the result is null, filling and thumbnail rendering do nothing.
    Hwinfo_ns::IHWInfoDB* db = link ? link->GetHWInfoDB() : Hwinfo_ns::GetHWInfoDB();
    if (db != FHWDB) {
        FHWDB = db;
        FPainter->SetDataBase(db);
    }
    return done;
}

void TCtrlHWPartsTree::DoClearObjectList(TObjectsList* list, TListObject* owner)
{
    if (list)
        list->Clear();
    // A refill offers its parts anew.
    if (!owner || owner == GetRootEntry())
        FCandidates.clear();
}

// Fills one level: the root takes the define list named by the filter text, a group the list named
// by its own caption, and a part has no children. Each element whose name is a known constant with
// part info becomes a part in its default mode and a candidate for the compatibility check; a name
// that is no constant becomes a group with a translated caption.
void TCtrlHWPartsTree::OnFillObjectsList(TObjectsList* list, TListObject* parent, int16_t)
{
    if (!FHWDB || !list)
        return;
    TCtrlHWPartData* parentData = parent ? PartDataOf(parent->GetEditObject()) : nullptr;
    if (parentData && parentData->IsPart())
        return;
    const QString listName = parentData ? parent->Caption() : FFilterText;
    if (listName.isEmpty())
        return;
    TObjectsList elements(nullptr, QStringLiteral("ECHWPTSTREE_TMP_L"));
    FHWDB->ListDefines(listName, &elements);
    const quint32 pathKey = parentData ? GetObjectPathHash(parent) : 0;
    // The database names an element with its list's name in front.
    const QString prefix = listName.toUpper() + QLatin1Char('.');
    for (const TListObject& element : elements) {
        auto* define = dynamic_cast<Hwinfo_ns::THWDefine*>(element.GetObject<Hwinfo_ns::IHWInfo>());
        QString name = define ? define->GetName() : element.Caption();
        // For a list named "Rack" the prefix is "RACK.", so "RACK.FAN" becomes "FAN". The
        // comparison is case-sensitive, and a name without the prefix stays whole.
        if (name.startsWith(prefix))
            name.remove(0, prefix.size());
        TCtrlHWPartData data;
        data.PathKey = pathKey;
        data.Name = name;
        const Hwinfo_ns::TResourceValue value = FHWDB->GetConstByName(name);
        if (value.IsValid()) {
            data.TypeID = quint32(value.Value);
            data.PartInfo = FHWDB->GetPartInfo(data.TypeID);
            if (data.PartInfo) {
                data.ModeID = quint32(data.PartInfo->GetDefaultMode());
                const Hwinfo_ns::TResourceValue status =
                    FHWDB->GetPartDefine(data.TypeID, data.ModeID, QStringLiteral("RESOURCE.ITEMSTATUS"));
                data.ItemStatus = status.IsValid() ? quint32(status.Value) : 0;
                data.Caption = data.PartInfo->GetName();
                FCandidates.push_back({data.TypeID, data.ModeID, data.PartInfo});
            }
        } else {
            data.Caption = FHWDB->Translate(name);
        }
        // The entry holds its own clone of the record.
        TListObject entry(qint32(data.TypeID), name);
        entry.SetObject<IQuorEditObject>(&data, true);
        list->Add(entry);
    }
}

// ---- the parts browser's interface ---------------------------------------------------------------

void TCtrlHWPartsTree::SetCompatibleParts(const Krd_ns::TPartIDModeIDList& parts)
{
    // Refreshes even when the list is the same as before, unlike the setters below, which stop
    // when nothing changes.
    FCompatible = parts;
    Refresh();
}

// Answers true only when the text changed.
bool TCtrlHWPartsTree::SetFilterText(const QString& text)
{
    if (text == FFilterText)
        return false;
    FFilterText = text;
    Refresh();
    return true;
}

void TCtrlHWPartsTree::SetCompatibleOnly(bool on)
{
    if (on == FCompatibleOnly)
        return;
    FCompatibleOnly = on;
    Refresh();
}

void TCtrlHWPartsTree::SetShowDescriptions(bool on)
{
    if (on == FShowDescriptions)
        return;
    FShowDescriptions = on;
    Refresh();
}

// ---- thumbnails ----------------------------------------------------------------------------------

int TCtrlHWPartsTree::GetPartImageIndex(quint32 partType)
{
    const auto found = FThumbnailData.Index.find(partType);
    if (found != FThumbnailData.Index.end())
        return found->second;
    RequestThumbnail(partType);
    return -1;
}

void TCtrlHWPartsTree::RequestThumbnail(quint32 partType)
{
    if (FThumbnailData.Index.count(partType) != 0 || FThumbnailData.IsWaiting(partType))
        return;
    FThumbnailData.Waiting.push_back(partType);
    // Starting a running timer restarts its interval, so in a burst of requests the first
    // rendering waits until one interval after the last.
    FRenderTimer->start();
}

bool TCtrlHWPartsTree::IsRenderTimerActive() const
{
    return FRenderTimer && FRenderTimer->isActive();
}

void TCtrlHWPartsTree::RenderNextThumbnail()
{
    // Without a database the queue is kept; the next request for a new type starts the timer
    // again.
    if (!FHWDB || FThumbnailData.Waiting.empty()) {
        FRenderTimer->stop();
        return;
    }
    const quint32 type = FThumbnailData.Waiting.front();
    FThumbnailData.Waiting.pop_front();
    Hwinfo_ns::IHWPartInfo* part = FHWDB->GetPartInfo(type);
    if (part && FPainter->SetPartView(nullptr, part, true, QPoint(0, 0), 0.1f, 1)) {
        FRenderBitmap.fill(ColorOf(kBackgroundColor));
        {
            // The painter must be finished before the image is converted, hence the inner scope.
            // The bitmap is reused for each part, which is why it is filled with the background
            // first.
            QPainter canvas(&FRenderBitmap);
            FPainter->PaintTo(canvas, 3, 3);
        }
        FThumbnails.push_back(QIcon(QPixmap::fromImage(FRenderBitmap)));
        // Pictures are only appended while the tree lives, so a stored index stays valid; the
        // first picture gets index 0.
        FThumbnailData.Index[type] = int(FThumbnails.size()) - 1;
    }
    // A part without a picture is not asked for again while the map stands.
    else {
        FThumbnailData.Index[type] = -1;
    }
    if (FThumbnailData.Waiting.empty())
        FRenderTimer->stop();
    // Needed after a failure too, because the row then shrinks from thumbnail height to text
    // height.
    Refresh();
}
