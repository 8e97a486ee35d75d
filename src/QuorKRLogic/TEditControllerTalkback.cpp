/*
 * Shows a talkback matrix as a grid and edits its connections, priorities and list marks. The same
 * members form the rows as sources and the columns as destinations; position 0 holds the header,
 * so row or column n belongs to member n - 1. InitContext resolves the matrix, the system and the
 * member limit from the context. DrawCell paints a cell from its matrix entry and registers click
 * areas, whose handler calls ClickCell to toggle the entry and refresh the grid. The row commands
 * and the source selection work on a single selected member. Clicks and row commands run inside an
 * undo scope.
 */
#include "TEditControllerTalkback.h"
#include "TUndoEditScope.h"
#include "TQuorEditCtrlInitTypeSingleLogicSingleAudio.h"

#include "TQuorAudioFrm.h"
#include "TQuorLogicFrame.h"

#include "TGridVisualizer.h"
#include "TQuorGrid.h"

#include "AudioID.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "ITalkbackMatrix.h"
#include "ITalkbackMember.h"
#include "ITalkbackSystem.h"
#include "LogicID.h"
#include "TalkbackMatrix.h"
#include "TalkbackMember.h"
#include "KRObjectVec.h"
#include "TalkbackSystem.h"

#include "BOBaseVector.h"
#include "IQuorPropertyManager.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "QuorEditObjectDummy.h"

#include <QAction>
#include <QGuiApplication>
#include <QKeySequence>
#include <QPainter>
#include <QScreen>

#include <cmath>

using namespace Bo_ns;
using namespace Krd_ns;

namespace {

// Action 1 adds and 7 removes a member, while the others are the selection and list commands bound
// in RegisterActions. The constructor merges them into the base's set.
const TQuorECActionSet& UnitActions()
{
    static const TQuorECActionSet actions{1, 7, 102, 103, 104, 105, 106};
    return actions;
}

// Falls back to 96 when there is no primary screen. The constructor divides by the same 96, so
// column widths then stay unscaled.
int ScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? int(std::lround(screen->logicalDotsPerInch())) : 96;
}


// A flat 13 x 13 check box at the right edge of the part, its caption at the part's top left.
void DrawFlatCheck(QPainter& painter, const QRect& part, const QString& caption, bool ticked)
{
    // The clip and the pen set below are undone by restore, so they do not carry over into cells
    // painted later with the same painter.
    painter.save();
    painter.setClipRect(part);
    painter.setPen(Qt::black);
    painter.drawText(part.adjusted(1, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, caption);
    // The box is centred vertically: in a part 33 high it starts (33 - 13) / 2 = 10 below the top.
    // As right() is the last pixel inside the part, one pixel column stays free beside the box.
    const QRect box(part.right() - 13, part.top() + (part.height() - 13) / 2, 13, 13);
    painter.fillRect(box, Qt::white);
    // A one-pixel pen draws a rectangle one pixel wider and higher than its size, so the shrunk
    // copy keeps the outline inside the 13 x 13 area.
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    if (ticked) {
        painter.drawLine(box.left() + 3, box.top() + 6, box.left() + 5, box.top() + 9);
        painter.drawLine(box.left() + 5, box.top() + 9, box.left() + 9, box.top() + 3);
    }
    painter.restore();
}

} // namespace

// The frames and links are taken from an init object of the matching type, and the grid from its
// control. Without them the controller still works: the code tests for the grid and for the frame
// it needs before using it.
TEditControllerTalkback::TEditControllerTalkback(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init, int dpi)
    : TEditControllerKRBOBase(container, init),
      FHeader(std::make_unique<TQuorEditObjectDummy>(QStringLiteral("Source\\Dest"), 0, 0))
{
    if (auto* frames = dynamic_cast<TQuorEditCtrlInitTypeSingleLogicSingleAudio*>(init)) {
        FLogicFrame = frames->LogicFrame;
        FAudioFrame = frames->AudioFrame;
        FAudioLink = frames->AudioLink;
        FLogicLink = frames->LogicLink;
    }
    FGrid = init ? qobject_cast<Quor_ctrls::TQuorGrid*>(init->Control) : nullptr;
    if (FGrid) {
        // A dpi of 0 or less means that the caller leaves the choice to the primary screen.
        const int perInch = dpi > 0 ? dpi : ScreenDpi();
        // Widths are given for 96 dpi: at 144 dpi a width of 100 becomes 150.
        const auto scaled = [perInch](int width) { return int(std::lround(width * perInch / 96.0)); };
        FGrid->DefaultColWidth = scaled(kDefaultColWidth);
        // The columns that exist already are set one by one to the new default width.
        for (int column = 0; column < FGrid->ColCount(); ++column)
            FGrid->SetColWidth(column, FGrid->DefaultColWidth);
        FFirstColWidth = scaled(kFirstColWidth);
        // Has to follow the loop above, which has just given column 0 the default width too.
        KeepFirstColWidth();
    }
    SupportedActions() |= UnitActions();
}

TEditControllerTalkback::~TEditControllerTalkback() = default;

uint32_t TEditControllerTalkback::GetControllerTypeID()
{
    return QueryControllerTypeID(kControllerTypeID);
}

// Gives null for an object that is no talkback system and for a system without a matrix, so
// GetContextFromController can use it as a test as well.
IBOBaseVector* TEditControllerTalkback::MemberListOf(IBlockObject* object)
{
    auto* system = dynamic_cast<TTalkbackSystem*>(object);
    TTalkbackMatrix* matrix = system ? system->GetTalkbackMatrix() : nullptr;
    return matrix ? matrix->GetMembers() : nullptr;
}

// Expects the member list as context, with the matrix as its parent and the system above that.
// Returns whether the matrix, the system or the limit has changed since the last call.
bool TEditControllerTalkback::InitContext(TQuorEditControllerBase*)
{
    auto* members = dynamic_cast<IBOBaseVector*>(GetContext());
    IBlockObject* matrixObject = members ? members->GetBlockObject()->GetParent() : nullptr;
    auto* matrix = dynamic_cast<ITalkbackMatrix*>(matrixObject);
    auto* system = matrixObject ? dynamic_cast<ITalkbackSystem*>(matrixObject->GetParent()) : nullptr;
    // Without a system the limit is 0, which keeps adding disabled.
    const uint32_t limit = system ? system->GetMaxTalkbackSize() : 0;
    // Runs on each call with a matrix and not just after a change, so the key connections are
    // refreshed even when the method returns false.
    if (matrix)
        matrix->RefreshKeyConnections();
    const bool changed = matrix != FMatrix || system != FSystem || limit != FLimit;
    FMatrix = matrix;
    FSystem = system;
    FLimit = limit;
    return changed;
}

// When the base arrives at a talkback system, the context is moved on to the system's member list,
// the form InitContext needs. Other contexts pass unchanged.
bool TEditControllerTalkback::GetContextFromController(TQuorEditControllerBase* remote, IBlockObject*& context)
{
    if (!TEditControllerKRBOBase::GetContextFromController(remote, context))
        return false;
    if (IBOBaseVector* members = MemberListOf(context))
        context = members->GetBlockObject();
    return true;
}

void TEditControllerTalkback::KeepFirstColWidth()
{
    // An empty grid drops its columns with their widths: the names' column gets its width back.
    if (!FGrid)
        return;
    // The column must exist before its width can be set.
    if (FGrid->ColCount() == 0)
        FGrid->SetColCount(1);
    FGrid->SetColWidth(0, FFirstColWidth);
}

void TEditControllerTalkback::OnFillObjectsList(TObjectsList* list, TListObject* parent, int16_t level)
{
    KeepFirstColWidth();
    // The header goes in ahead of the members and so takes index 0. GetCellText, DrawCell and
    // SingleSelectedMember subtract 1 from a row on the strength of this order. The list gets a
    // plain pointer; FHeader keeps the ownership.
    list->Add(TListObject(static_cast<Bo_ns::IQuorEditObject*>(FHeader.get()), 0, QString()));
    TEditControllerKRBOBase::OnFillObjectsList(list, parent, level);
}

// The header row is a dummy object that stands for no member, so it is ruled out before the base
// is asked.
bool TEditControllerTalkback::IsRealObject(Bo_ns::IQuorEditObject* object)
{
    return object != FHeader.get() && TEditControllerKRBOBase::IsRealObject(object);
}

// Takes the member's index from zero, without the header, so callers subtract 1 from a row or
// column first. An index past the end gives null, as does a context that is no member list.
ITalkbackMember* TEditControllerTalkback::MemberAt(uint32_t index)
{
    auto* members = dynamic_cast<IBOBaseVector*>(GetContext());
    return members && index < members->Size() ? dynamic_cast<ITalkbackMember*>(members->GetByIndex(index))
                                              : nullptr;
}

bool TEditControllerTalkback::IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params)
{
    switch (action) {
    // Adding needs the system, the matrix and room below the limit. With a limit of 16 the
    // sixteenth member can still be added, the seventeenth cannot.
    case 1: {
        auto* members = dynamic_cast<IBOBaseVector*>(GetContext());
        return FSystem && FMatrix && members && members->Size() < FLimit;
    }
    case 7:
    case kActionListAll:
    case kActionListNone:
    case kActionListUnassigned: return GetSelectedCount() != 0;
    case kActionSelectAudio:
    // The matrix device is required here because OnSelectSource passes its ID to the frame.
    case kActionSelectLogic: return GetSelectedCount() != 0 && FSystem && FSystem->GetMatrixDevice();
    default: return TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
}

void TEditControllerTalkback::RegisterActions()
{
    const QKeySequence none;
    RegisterAction(1, QStringLiteral("ECA_ADD_MEMBER"), QStringLiteral("Add"), [this](QObject* s) { OnAdd(s); },
                   none, QString());
    RegisterAction(7, QStringLiteral("ECA_DEL_MEMBER"), QStringLiteral("Remove"),
                   [this](QObject* s) { OnRemove(s); }, none, QString());
    // The two selection commands share their caption and their handler; the action number tells
    // OnSelectSource whether audio or logic is meant.
    RegisterAction(kActionSelectAudio, QStringLiteral("ECA_SEL_AUDIO"), QStringLiteral("Select..."),
                   [this](QObject* s) { OnSelectSource(s); }, none, QString());
    RegisterAction(kActionSelectLogic, QStringLiteral("ECA_SEL_LOGIC"), QStringLiteral("Select..."),
                   [this](QObject* s) { OnSelectSource(s); }, none, QString());
    // The keys of 104 and 105 are the other way round from their captions, as the program has them.
    RegisterAction(kActionListAll, QStringLiteral("ECA_LIST_NONE"), QStringLiteral("List all Destinations"),
                   [this](QObject* s) { OnListRow(s); }, none, QString());
    RegisterAction(kActionListNone, QStringLiteral("ECA_LIST_ALL"), QStringLiteral("List no Destinations"),
                   [this](QObject* s) { OnListRow(s); }, none, QString());
    RegisterAction(kActionListUnassigned, QStringLiteral("ECA_UNASSIGNED"),
                   QStringLiteral("List not assigned Destinations"), [this](QObject* s) { OnListRow(s); }, none,
                   QString());
}

bool TEditControllerTalkback::DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject*, void*)
{
    // Cleared first, so that each failing exit below leaves the caller with null and not with an
    // old pointer.
    object = nullptr;
    // The matrix adds the member, so that it takes a member ID and the table grows with it.
    auto* matrix = dynamic_cast<TTalkbackMatrix*>(FMatrix);
    // Asks the enabling rule again, so a call that does not come from the menu is held to the
    // member limit too.
    if (!matrix || !IsActionEnabled(1, nullptr))
        return false;
    TTalkbackMember* member = matrix->AddMember();
    object = member ? member->AsEditObject() : nullptr;
    return object != nullptr;
}

// Supplies the corner text and the member names along both edges: row 3 in column 0 and column 3
// in row 0 both name member 2. Inner cells get an empty text because DrawCell paints them.
QString TEditControllerTalkback::GetCellText(Bo_ns::IQuorEditObject* object, int column)
{
    const int32_t row = IndexOfObject(object);
    if (row == 0 && column == 0)
        return QStringLiteral("Source \\ Destination");
    ITalkbackMember* member = nullptr;
    if (row >= 1 && column == 0)
        member = MemberAt(uint32_t(row - 1));
    else if (row == 0 && column >= 1)
        member = MemberAt(uint32_t(column - 1));
    return member ? member->AsKRO()->AsEditObject()->GetName() : QString();
}

TGridVisualizer* TEditControllerTalkback::Visualizer() const
{
    return dynamic_cast<TGridVisualizer*>(GetVisualizer());
}

// Paints one inner cell and registers its click areas as it goes, so the areas match what is on
// screen. The boxes for priority and list appear just for an existing connection.
void TEditControllerTalkback::DrawCell(Bo_ns::IQuorEditObject* object, uint32_t, QPainter& painter, int column,
                                       const QString&, const QRect& rect, bool&)
{
    TGridVisualizer* visualizer = Visualizer();
    const int32_t row = IndexOfObject(object);
    if (!visualizer || !FMatrix)
        return;
    TQuorActionMgr& areas = visualizer->GetActionMgr();
    // Every paint starts at the top-left cell: the click areas are those of the last paint.
    if (row == 0 && column == 0)
        areas.Clear();
    // Header cells get no click areas and no drawing here. The test also drops a negative row,
    // which would wrap round in the unsigned subtraction below.
    if (row < 1 || column < 1)
        return;
    const uint32_t source = uint32_t(row - 1);
    const uint32_t destination = uint32_t(column - 1);
    // One byte holds the connection state, read through StateMask, together with separate bits for
    // priority and list.
    const quint8 cell = FMatrix->GetEntry(source, destination);
    const quint8 state = cell & ITalkbackMatrix::StateMask;
    const int minWidth = FGrid ? FGrid->DefaultColWidth : 0;
    const int minHeight = FGrid ? FGrid->DefaultRowHeight : 0;
    // Packs both indices into one number: destination 2 and source 5 give 0x20005. The handler
    // below takes them apart again, which works as long as each index fits in 16 bits.
    const uint32_t id = (destination << 16) | source;
    const auto handler = [this](uint32_t clicked, uint32_t part) {
        ClickCell(clicked & 0xFFFF, clicked >> 16, part);
    };
    const QRect left = TGridVisualizer::GetCellPart(rect, TGridVisualizer::cpLeft, minWidth, minHeight);
    // Registered whatever the state, since a cell without a connection must take the click that
    // makes one.
    areas.AddAction(id, ccConnection, left, handler, 1, -21);
    if (state != ITalkbackMatrix::StateNone) {
        // A connection is drawn as a filled left third; one that a key makes is marked apart.
        painter.fillRect(left.adjusted(2, 2, -2, -2), state == ITalkbackMatrix::StateMatrix ? QColor(0, 160, 0)
                                                                                            : QColor(220, 140, 0));
    }
    ITalkbackMember* target = MemberAt(destination);
    auto* targetProps = target ? target->AsKRO()->AsPropertyManager() : nullptr;
    auto* redLight = targetProps ? dynamic_cast<TLogicID*>(targetProps->GetPropObject(QStringLiteral("RedLightLogic"), true))
                                 : nullptr;
    // The priority box depends on the destination member, not the source: it appears once that
    // member's RedLightLogic is assigned.
    if (state != ITalkbackMatrix::StateNone && redLight && redLight->IsAssigned()) {
        const QRect part = TGridVisualizer::GetCellPart(rect, TGridVisualizer::cpUpperRight, minWidth, minHeight);
        areas.AddAction(id, ccPriority, part, handler, 1, -21);
        DrawFlatCheck(painter, part, QStringLiteral("Prio"), (cell & ITalkbackMatrix::PriorityBit) != 0);
    }
    if (state != ITalkbackMatrix::StateNone) {
        const QRect part = TGridVisualizer::GetCellPart(rect, TGridVisualizer::cpLowerRight, minWidth, minHeight);
        areas.AddAction(id, ccList, part, handler, 1, -21);
        // ListBit works in reverse: the box is ticked while the bit is clear. This is why "List
        // all Destinations" clears the row and "List no Destinations" sets it.
        DrawFlatCheck(painter, part, QStringLiteral("List"), (cell & ITalkbackMatrix::ListBit) == 0);
    }
}

// Receives zero-based member indices, already unpacked and without the header offset. The part
// tells which of the cell's areas was hit.
void TEditControllerTalkback::ClickCell(uint32_t source, uint32_t destination, uint32_t part)
{
    if (!FMatrix)
        return;
    // Declared at function level, so the lock lasts until UpdateGUI below has returned.
    TECGUILockScope lock(this);
    switch (part) {
    // The braces end the undo scope at the break, so the edit is closed before the grid is
    // refreshed.
    case ccConnection: {
        TUndoEditScope edit(GetUndoManager(), QStringLiteral("Switch Talkback Connection"));
        FMatrix->ToggleConnection(source, destination);
        break;
    }
    case ccPriority: {
        TUndoEditScope edit(GetUndoManager(), QStringLiteral("Switch Talkback Priority"));
        FMatrix->TogglePriority(source, destination);
        break;
    }
    case ccList: {
        TUndoEditScope edit(GetUndoManager(), QStringLiteral("Switch Talkback List Entry"));
        FMatrix->ToggleListEntry(source, destination);
        break;
    }
    default: break;
    }
    UpdateGUI(true);
}

// Gives the member of the one selected row, or null for the header row and for any other number of
// selected rows. The row written out still counts the header; it is left untouched when the count
// is not 1.
ITalkbackMember* TEditControllerTalkback::SingleSelectedMember(int32_t* row)
{
    if (GetSelectedCount() != 1)
        return nullptr;
    const int32_t index = GetSelectedIndex();
    if (row)
        *row = index;
    return index >= 1 ? MemberAt(uint32_t(index - 1)) : nullptr;
}

void TEditControllerTalkback::OnListRow(QObject* sender)
{
    auto* action = qobject_cast<QAction*>(sender);
    const int id = action ? action->data().toInt() : 0;
    int32_t row = -1;
    // A member comes back for rows from 1 upwards only, so the subtraction below cannot go under
    // zero.
    if (!FMatrix || !SingleSelectedMember(&row))
        return;
    const uint32_t source = uint32_t(row - 1);
    if (id != kActionListAll && id != kActionListNone && id != kActionListUnassigned)
        return;
    {
        TECGUILockScope lock(this);
        const QString caption = id == kActionListAll    ? QStringLiteral("List allDestinations")
                                : id == kActionListNone ? QStringLiteral("List no Destinations")
                                                        : QStringLiteral("List not assigned Destinations");
        TUndoEditScope edit(GetUndoManager(), caption);
        // The matrix's row operations record nothing themselves: the table is saved here, so that
        // the step can be undone.
        if (IUndoManager* undo = GetUndoManager())
            undo->SaveObject(FMatrix->AsBO(), QStringLiteral("Set"), QStringLiteral("Talkback List"), QString());
        switch (id) {
        // The caption of 104 is the program's, without its blank.
        case kActionListAll: FMatrix->ClearListRow(source); break;
        case kActionListNone: FMatrix->SetListRow(source); break;
        // The check of the action number above leaves kActionListUnassigned as the one case that
        // gets here.
        default: FMatrix->SyncListRowWithKeys(source); break;
        }
        UpdateGUI(true);
    }
}

// Changes no value itself: it hands the member's property object to the audio or logic frame and
// opens that frame's form. Nothing happens without a single selected member, a matrix device or
// the matching frame.
void TEditControllerTalkback::OnSelectSource(QObject* sender)
{
    auto* action = qobject_cast<QAction*>(sender);
    const int id = action ? action->data().toInt() : 0;
    ITalkbackMember* member = SingleSelectedMember(nullptr);
    IBaseDevice* device = FSystem ? FSystem->GetMatrixDevice() : nullptr;
    if (!member || !device)
        return;
    const int deviceID = int(device->AsKRO()->AsBO()->GetID());
    IQuorPropertyManager* manager = member->AsKRO()->AsPropertyManager();
    if (id == kActionSelectAudio && FAudioFrame) {
        auto* value = dynamic_cast<TAudioID*>(manager->GetPropObject(QStringLiteral("Source"), true));
        if (!value)
            return;
        // The target is assigned before the form is shown, so that the form opens for this
        // member's source.
        FAudioFrame->AssignTarget(deviceID, FAudioLink, false, value);
        FAudioFrame->ShowHostForm();
    } else if (id == kActionSelectLogic && FLogicFrame) {
        // This is the property DrawCell tests on a destination, so whether it is assigned decides
        // if the "Prio" boxes appear in the member's column.
        auto* value = dynamic_cast<TLogicID*>(manager->GetPropObject(QStringLiteral("RedLightLogic"), true));
        if (!value)
            return;
        FLogicFrame->AssignTarget(quint32(deviceID), FLogicLink, false, value);
        FLogicFrame->ShowHostForm();
    }
}
