// The fixed processings of a seed-database device and the DSP functions of one of them: limits,
// caption, the source frame, the allowed types and the three limits of a new function, Insert and
// drops at a row, the catalogue's ticks and icons, Configure, and a screenshot of the functions.
#include "AudioListsFixture.h"

#include "TEditControllerFixedProc.h"
#include "TEditControllerFixedProcFct.h"
#include "TDSPFunctionDragItem.h"

#include "DSPFunction.h"
#include "FixedProc.h"

#include <QPainter>
#include <QPixmap>

using namespace krlogictest;
using namespace Krd_ns;
using Dspfunctions_ns::TDSPFunction;

namespace {

// Catalogue types of the built-in text (DSP mask 0x04) the tests use.
constexpr quint32 kEQ = 10;          // 12 ticks, icon 6, 4 per processing
constexpr quint32 kCompressor = 14;  // 37 ticks, icon 4, 1 per processing
constexpr quint32 kProfanity = 44;   // 121 ticks, icon 16, 1 per processing, 1 per device
constexpr quint32 kUnknownType = 99; // not in the catalogue

// The function list on DSP mask 0x04; device-wide uses are counted over the device's fixed
// processings, as the fitting counts them.
class TTestFunctionList : public TEditControllerFixedProcFct
{
public:
    using TEditControllerFixedProcFct::TEditControllerFixedProcFct;

protected:
    // The mask is fixed so that the limits, ticks and icons come from the same catalogue rows that
    // Record() looks up with 0x04. Changing one without the other would make the tests compare
    // records of different masks.
    uint32_t ReadDSPMask(IBaseDevice*) override { return 0x04; }
    // Adds up the type's functions over the device's fixed processings, so a use in one processing
    // counts against the others. With one profanity delay in the first processing and none in the
    // second the answer is 1. A device that is no TNetDevice, or has no such vector, gives 0.
    int CountFunctionUses(IBaseDevice* device, uint32_t type) override
    {
        auto* net = dynamic_cast<TNetDevice*>(device);
        TKRObjectVec* procs = net ? net->GetAudioSystem()->GetVector(TAudio::FixedProcs) : nullptr;
        int used = 0;
        for (quint32 i = 0; procs && i < procs->Size(); ++i)
            used += int(dynamic_cast<IFixedProc*>(procs->GetByIndex(i))->CountFunctionsOfType(type));
        return used;
    }
};

// Works on the fixture's device with small limits. Helpers that go straight to the vectors set up
// a state, and the controller is then opened on it and tested.
class FixedProcessing : public AudioListsFixture
{
protected:
    void SetUp() override
    {
        // The base part has to run first, because the lines below already use the device.
        AudioListsFixture::SetUp();
        SetDeviceConst(QStringLiteral("MAX_FIXED_PROCESSINGS"), 4);
        SetDeviceConst(QStringLiteral("MAX_FIXEDPROC_FKT"), 6);
        // These are the types the device permits. The catalogue knows more, such as 16, and the
        // tests use that gap to tell "not allowed" from "not known".
        device->allowed = {kEQ, kCompressor, kProfanity};
    }
    TKRObjectVec* Procs() { return VectorOf(device, TAudio::FixedProcs); }
    // The index counts from zero, while the list's first column counts from one: Proc(1) is the
    // row that shows "2".
    TFixedProc* Proc(quint32 index) { return dynamic_cast<TFixedProc*>(Procs()->GetByIndex(index)); }
    // A fixed processing appended to the device's list.
    TFixedProc* AddProc()
    {
        // The largest index stands for "at the end". The vector is called directly, so no
        // controller action is involved.
        auto* made = dynamic_cast<TFixedProc*>(Procs()->InsertNew(quint32(-1)));
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions that return void.
        EXPECT_NE(made, nullptr);
        return made;
    }
    TTestFunctionList* OpenFunctions(TFixedProc* proc)
    {
        return Open<TTestFunctionList>(proc->GetFunctions()->GetBlockObject());
    }
    // The functions' types, top to bottom.
    static std::vector<quint32> Types(TFixedProc* proc)
    {
        std::vector<quint32> types;
        TKRObjectVec* functions = proc->GetFunctions();
        for (quint32 i = 0; i < functions->Size(); ++i)
            types.push_back(dynamic_cast<TFixedProcFct*>(functions->GetByIndex(i))->GetType());
        return types;
    }
    static std::vector<quint32> IDs(TFixedProc* proc)
    {
        std::vector<quint32> ids;
        TKRObjectVec* functions = proc->GetFunctions();
        for (quint32 i = 0; i < functions->Size(); ++i)
            ids.push_back(functions->GetByIndex(i)->GetID());
        return ids;
    }
    // A function of the type appended without the controller.
    static void AddFunction(TFixedProc* proc, quint32 type)
    {
        // Bypasses the controller's checks on purpose: a test can place a type the device does not
        // allow, such as kUnknownType. A failed ASSERT here leaves only this helper, and the
        // calling test goes on.
        auto* function = dynamic_cast<TFixedProcFct*>(proc->GetFunctions()->InsertNew(quint32(-1)));
        ASSERT_NE(function, nullptr);
        // The property holds eight bits, so a larger type would be cut off: 300 would be stored as
        // 44. The check on the next line catches that.
        function->SetPropUInt8(QStringLiteral("Type"), quint8(type));
        ASSERT_EQ(function->GetType(), type);
    }
    // Looks the type up in the catalogue and returns a reference to the record itself, not a copy,
    // so that its address can be handed to SetInsertFunction() and CanInsertFunction().
    static const TDSPFunction& Record(quint32 type)
    {
        const TDSPFunction* record = Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionPtr(type, 0x04);
        EXPECT_NE(record, nullptr) << type;
        // Static, because a reference to it is returned. A missing type then fails the expectation
        // above without a null pointer being dereferenced.
        static TDSPFunction none;
        return record ? *record : none;
    }
    // A drag of the catalogue record alone, dropped on the row.
    bool DropFunction(const TDSPFunction& record, int32_t row)
    {
        TDSPFunctionDragItem item(record);
        // With no source view and no source controller the drag comes from outside the list,
        // unlike the drags in the move test, which name both. The item is declared before the drag
        // and so outlives it.
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        drag.AddObject(&item, nullptr);
        drag.SetHitIndex(row);
        // The return value and the acceptance are two answers: the controller returns true for a
        // refused function too, and only GetAccepted() tells whether it may be dropped.
        EXPECT_TRUE(controller->OnDragOver(&drag));
        const bool accepted = drag.GetAccepted();
        if (accepted)
            controller->OnDragDrop(&drag);
        return accepted;
    }
};

// ---- The list of fixed processings ----

TEST_F(FixedProcessing, AtTheLimitAddAndPasteAreOffBothClipboardActionsFollowTheSelection)
{
    // Fills the list through the Add action itself, then frees one place again to see the actions
    // come back.
    TEditControllerFixedProc* procs = Open<TEditControllerFixedProc>(Procs());
    EXPECT_EQ(procs->GetLimit(), 4u);
    EXPECT_EQ(procs->GetDevice(), static_cast<IBaseDevice*>(device));
    // The ASSERT also ends the loop: if Add were refused before the fourth processing, the size
    // would stop growing.
    while (Procs()->Size() < 4)
        ASSERT_TRUE(Run(1));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add Fixed Processing"));
    SelectRows({1});
    // Something has to be on the clipboard, otherwise Paste could be off for want of content and
    // the check would say nothing about the limit.
    ASSERT_TRUE(Run(3));
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(4));
    for (int id : {3, 5, 7, 100})
        EXPECT_TRUE(Enabled(id)) << id;
    SelectRows({3});
    ASSERT_TRUE(Run(7));
    EXPECT_EQ(Procs()->Size(), 3u);
    EXPECT_TRUE(Enabled(1));
    EXPECT_TRUE(Enabled(4)) << "a copy goes back when there is room";
}

TEST_F(FixedProcessing, CaptionCellsAndRegisteredActions)
{
    AddProc();
    AddProc();
    TEditControllerFixedProc* procs = Open<TEditControllerFixedProc>(Procs());
    // With an empty type name or display name the caption comparison below could hold without
    // showing anything, so both are checked first.
    ASSERT_FALSE(dynamic_cast<TBaseDevice*>(device)->GetDeviceTypeName().isEmpty());
    ASSERT_TRUE(device->AsKRO()->GetDisplayName().contains(QStringLiteral("Studio")));
    EXPECT_EQ(procs->GetContextCaption(), CaptionOf(device, QStringLiteral(", Fixed Processings")));
    EXPECT_TRUE(procs->GetContextCaption().endsWith(QStringLiteral("Studio\", Fixed Processings")));
    // The cells are the number counted from one, the name, and an empty source, since none was
    // set.
    EXPECT_EQ(Row(1, 3), (QStringList{QStringLiteral("2"), Proc(1)->GetName(), QString()}));
    const std::vector<TRegisteredAction> expected{
        {1, "ECA_ADD", "Add", ""},       {7, "ECA_DEL", "Remove", ""},   {0, "ECA_DUMMMY", "-", ""},
        {5, "ECA_CUT", "Cut", "Ctrl+X"}, {3, "ECA_COPY", "Copy", "Ctrl+C"}, {4, "ECA_PASTE", "Paste", "Ctrl+V"},
        {100, "ECA_SOURCE_SEL", "Source...", ""}};
    EXPECT_EQ(Actions(), expected);
}

TEST_F(FixedProcessing, ProcessingsCutHereDoNotComeBackAndOtherClassesAreRefused)
{
    // Three cases of Paste: the list the processings were cut from, the same kind of list on
    // another device, and a clipboard holding another class.
    AddProc();
    AddProc();
    Open<TEditControllerFixedProc>(Procs());
    SelectRows({0});
    ASSERT_TRUE(Run(5));
    EXPECT_FALSE(Enabled(4)) << "cut from this very list";

    TFixedProcDevice* other = AddNumberedDevice<TFixedProcDevice>(10, QStringLiteral("Other"));
    Open<TEditControllerFixedProc>(VectorOf(other, TAudio::FixedProcs));
    EXPECT_TRUE(Enabled(4));
    // Switchable inserts on the clipboard are no fixed processings.
    VectorOf(device, TAudio::SwitchInserts)->InsertNew(quint32(-1));
    // Copying here replaces the cut processings on the clipboard. The other device's list accepted
    // a paste just before, so its refusal below comes from the class of the objects alone.
    Open<TEditControllerFixedProc>(VectorOf(device, TAudio::SwitchInserts));
    SelectRows({0});
    ASSERT_TRUE(Run(3));
    Open<TEditControllerFixedProc>(VectorOf(other, TAudio::FixedProcs));
    EXPECT_FALSE(Enabled(4));
}

TEST_F(FixedProcessing, SourceAimsTheFrameAtTheFirstSelectedProcessing)
{
    AddProc();
    AddProc();
    AddProc();
    OpenWithFrame<TEditControllerFixedProc>(Procs());
    controller->ClearSelection(true);
    EXPECT_FALSE(Enabled(100)) << "nothing selected";
    // Row 0 is left out so that the first selected processing differs from the first one in the
    // list.
    SelectRows({1, 2});
    ASSERT_TRUE(Trigger(100));
    // Addresses are compared: the frame has to edit the processing's own source and not an equal
    // one.
    EXPECT_EQ(frame.GetEditID(), &Proc(1)->Source());
    EXPECT_EQ(frame.GetTarget(), &link);
    EXPECT_EQ(frame.GetDeviceNumber(), 9);
    EXPECT_TRUE(host.IsShown());
}

TEST_F(FixedProcessing, AContextThatIsNoAudioVectorGivesNoLimit)
{
    // The mixer list is a vector, but it does not belong to an audio system. The limit becomes 0,
    // which turns Add and Paste off, and the caption loses its device part and begins with the
    // comma.
    TEditControllerFixedProc* procs = Open<TEditControllerFixedProc>(device->GetMixerList());
    EXPECT_EQ(procs->GetAudio(), nullptr);
    EXPECT_EQ(procs->GetLimit(), 0u);
    EXPECT_FALSE(Enabled(1));
    EXPECT_FALSE(Enabled(4));
    EXPECT_EQ(procs->GetContextCaption(), QStringLiteral(", Fixed Processings"));
}

// ---- The functions of one fixed processing ----

TEST_F(FixedProcessing, AllowedTypesComeFromTheDeviceAndRefuseOthersOnInsertAndDrop)
{
    // The device's allowed types are checked on three ways in: the Insert action, a drag over, and
    // a drop without one.
    TFixedProc* proc = AddProc();
    TTestFunctionList* functions = OpenFunctions(proc);
    EXPECT_EQ(functions->GetLimit(), 6u);
    EXPECT_EQ(functions->GetDSPMask(), 0x04u);
    ASSERT_EQ(functions->GetAllowedTypes().Size(), 3);
    // The order of the device's list is kept, so index 1 is the second type given in SetUp().
    EXPECT_EQ(functions->GetAllowedTypes()[1].GetValue(), qint32(kCompressor));

    // The expander is in the catalogue, so its refusal can only come from the device's allowed
    // types.
    const TDSPFunction& expander = Record(16);
    functions->SetInsertFunction(&expander);
    EXPECT_FALSE(Enabled(2)) << "the device does not allow the expander";
    EXPECT_FALSE(DropFunction(expander, -1));
    EXPECT_TRUE(Types(proc).empty());
    {
        // A drop that comes without an accepting drag over is checked again.
        TDSPFunctionDragItem item(expander);
        TQuorEditCtrlDragObject drag(nullptr, nullptr);
        drag.AddObject(&item, nullptr);
        drag.SetHitIndex(-1);
        controller->OnDragDrop(&drag);
    }
    EXPECT_TRUE(Types(proc).empty());
    functions->SetInsertFunction(nullptr);
    EXPECT_FALSE(Enabled(2)) << "no insert function";
    functions->SetInsertFunction(&Record(kEQ));
    EXPECT_TRUE(Enabled(2));
}

TEST_F(FixedProcessing, PerProcessingAndPerDeviceLimitsOfAType)
{
    TFixedProc* first = AddProc();
    TFixedProc* second = AddProc();
    // The first processing now holds one compressor and one profanity delay, the second nothing.
    // The cases below are worked out from this state.
    AddFunction(first, kCompressor);
    AddFunction(first, kProfanity);
    const struct
    {
        TFixedProc* proc;
        quint32 type;
        bool allowed;
        const char* why;
    } cases[] = {
        {first, kCompressor, false, "one compressor per processing"},
        {second, kCompressor, true, "the other processing has none; no device limit"},
        {first, kEQ, true, "four EQs per processing"},
        {second, kProfanity, false, "one profanity delay per device"},
    };
    for (const auto& c : cases) {
        TTestFunctionList* functions = OpenFunctions(c.proc);
        // The profanity delay is refused for the second processing although that one is empty:
        // CountFunctionUses() finds the one in the first processing, and one per device is the
        // limit.
        EXPECT_EQ(functions->CanInsertFunction(&Record(c.type)), c.allowed) << c.why;
    }
    // Lowers the total to the two functions already there. An EQ passed in the case above, so this
    // refusal comes from the total alone.
    SetDeviceConst(QStringLiteral("MAX_FIXEDPROC_FKT"), 2);
    TTestFunctionList* full = OpenFunctions(first);
    EXPECT_FALSE(full->CanInsertFunction(&Record(kEQ))) << "the processing holds its two functions";
    EXPECT_TRUE(Enabled(1)) << "Add itself stays on: the limits guard Insert and drops";
}

TEST_F(FixedProcessing, InsertPutsTheNewFunctionInFrontOfTheSelectedOne)
{
    TFixedProc* proc = AddProc();
    for (quint32 type : {kEQ, kEQ, kCompressor})
        AddFunction(proc, type);
    TTestFunctionList* functions = OpenFunctions(proc);
    functions->SetInsertFunction(&Record(kProfanity));
    // Row 2 is the compressor. The new function takes index 2 and the compressor moves on to index
    // 3.
    SelectRows({2});
    ASSERT_TRUE(Trigger(2));
    EXPECT_EQ(Types(proc), (std::vector<quint32>{kEQ, kEQ, kProfanity, kCompressor}));
    // The IDs follow the position: after the insertion they run from 0 without a gap.
    EXPECT_EQ(IDs(proc), (std::vector<quint32>{0, 1, 2, 3}));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Insert Fixed Proc. Function")) << UndoSteps().toStdString();
    // A single undo has to take back the new function together with its place and type. A second
    // step would leave a half-made function in the list.
    Undo()->Undo();
    EXPECT_EQ(Types(proc), (std::vector<quint32>{kEQ, kEQ, kCompressor})) << "one step";

    functions = OpenFunctions(proc);
    functions->SetInsertFunction(&Record(kEQ));
    controller->ClearSelection(true);
    ASSERT_TRUE(Trigger(2));
    EXPECT_EQ(Types(proc), (std::vector<quint32>{kEQ, kEQ, kCompressor, kEQ})) << "nothing selected: at the end";
}

TEST_F(FixedProcessing, ADroppedFunctionLandsOnItsRowOrAtTheEnd)
{
    // Covers a drop on a row, a drop below the rows (hit index -1), and a refused drop.
    TFixedProc* proc = AddProc();
    AddFunction(proc, kEQ);
    AddFunction(proc, kEQ);
    OpenFunctions(proc);
    ASSERT_TRUE(DropFunction(Record(kCompressor), 1));
    EXPECT_EQ(Types(proc), (std::vector<quint32>{kEQ, kCompressor, kEQ}));
    ASSERT_TRUE(DropFunction(Record(kProfanity), -1));
    EXPECT_EQ(Types(proc), (std::vector<quint32>{kEQ, kCompressor, kEQ, kProfanity}));
    EXPECT_EQ(IDs(proc), (std::vector<quint32>{0, 1, 2, 3}));
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add Fixed Proc. Function"));
    // A refused drop must leave no undo step, or the first undo below would not remove the
    // profanity delay.
    EXPECT_FALSE(DropFunction(Record(kCompressor), 0)) << "the processing has its compressor";
    // The new function, its row and its type are one step.
    Undo()->Undo();
    EXPECT_EQ(Types(proc), (std::vector<quint32>{kEQ, kCompressor, kEQ}));
    // The caption is that of the compressor's drop, which is now the latest step and is undone
    // next.
    EXPECT_EQ(LastUndoCaption(), QStringLiteral("Add Fixed Proc. Function"));
    Undo()->Undo();
    EXPECT_EQ(Types(proc), (std::vector<quint32>{kEQ, kEQ}));
}

TEST_F(FixedProcessing, FunctionsDraggedWithinTheListMoveOneAtATime)
{
    TFixedProc* proc = AddProc();
    for (quint32 type : {kEQ, kCompressor, kProfanity})
        AddFunction(proc, type);
    OpenFunctions(proc);
    // Fetched before the move, while the rows still have their first order.
    Bo_ns::IQuorEditObject* first = controller->GetObject(nullptr, 0);
    Bo_ns::IQuorEditObject* second = controller->GetObject(nullptr, 1);
    {
        // Naming this view and this controller as the source marks the drag as a move within the
        // list, so the function changes its place and no new one is made.
        TQuorEditCtrlDragObject one(&view, controller.get());
        one.AddObject(first, nullptr);
        one.StartPos().Index = 0;
        one.SetHitIndex(-1);
        ASSERT_TRUE(controller->OnDragOver(&one));
        EXPECT_TRUE(one.GetAccepted());
        SelectRows({0});
        controller->OnDragDrop(&one);
    }
    EXPECT_EQ(Types(proc), (std::vector<quint32>{kCompressor, kProfanity, kEQ})) << "below the last row: the end";
    // The IDs are given anew by position and do not travel with the function: the EQ had 0 and now
    // has 2.
    EXPECT_EQ(IDs(proc), (std::vector<quint32>{0, 1, 2}));
    TQuorEditCtrlDragObject two(&view, controller.get());
    two.AddObject(controller->GetObject(nullptr, 0), nullptr);
    two.AddObject(second, nullptr);
    ASSERT_TRUE(controller->OnDragOver(&two));
    EXPECT_FALSE(two.GetAccepted());
}

TEST_F(FixedProcessing, ConfigureNeedsExactlyOneFunction)
{
    TFixedProc* proc = AddProc();
    AddFunction(proc, kEQ);
    AddFunction(proc, kCompressor);
    TTestFunctionList* functions = OpenFunctions(proc);
    std::vector<IFixedProcFct*> configured;
    functions->SetOnConfigure([&](IFixedProcFct* function) { configured.push_back(function); });
    controller->ClearSelection(true);
    EXPECT_FALSE(Enabled(101));
    // A click on a function configures it only under the same condition as the action, so the
    // clicks with no row and with two rows selected must not reach the callback.
    functions->OnObjectClick(0, 0);
    SelectRows({0, 1});
    EXPECT_FALSE(Enabled(101));
    functions->OnObjectClick(1, 0);
    EXPECT_TRUE(configured.empty());
    SelectRows({1});
    ASSERT_TRUE(Trigger(101));
    ASSERT_EQ(configured.size(), 1u);
    // The callback gets the function object of the selected row itself.
    EXPECT_EQ(configured[0], dynamic_cast<IFixedProcFct*>(proc->GetFunctions()->GetByIndex(1)));
    // Add is not registered for this list. New functions come in through Insert or a drop.
    const std::vector<TRegisteredAction> expected{{2, "ECA_INSERT", "Insert", ""},
                                                  {7, "ECA_DEL", "Remove", ""},
                                                  {101, "ECA_CONFIGURE", "Configure...", ""}};
    EXPECT_EQ(Actions(), expected);
}

TEST_F(FixedProcessing, CellsShowTheCataloguesTicksAndIcons)
{
    TFixedProc* proc = AddProc();
    // The unknown type can only get in through AddFunction(), since the device does not allow it.
    // It must still show a row, with 0 ticks and a substitute name.
    for (quint32 type : {kEQ, kProfanity, kUnknownType})
        AddFunction(proc, type);
    TTestFunctionList* functions = OpenFunctions(proc);
    SetColumns({QStringLiteral("Function"), QStringLiteral("Ticks")});
    // The columns were set after the list was opened, so the rows are filled again before the
    // cells are read.
    controller->UpdateObjectsList();
    EXPECT_EQ(Column(1), (QStringList{QStringLiteral("12"), QStringLiteral("121"), QStringLiteral("0")}));
    EXPECT_EQ(Cell(0, 0), QStringLiteral("EQ"));
    EXPECT_EQ(Cell(2, 0), QStringLiteral("(unknown)"));
    const struct
    {
        int row;
        int column;
        // -1 means no icon. It is expected for the unknown type and for the ticks column, even
        // where the function itself has an icon.
        int image;
    } cases[] = {{0, 0, 6}, {1, 0, 16}, {2, 0, -1}, {0, 1, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(functions->GetImageIndex(controller->GetObject(nullptr, uint32_t(c.row)), c.column), c.image)
            << c.row << "," << c.column;
}

TEST_F(FixedProcessing, ScreenshotShowsTheFunctionsWithTheirIcons)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    TFixedProc* proc = AddProc();
    for (quint32 type : {kEQ, 11u, kCompressor, 33u, kProfanity, kUnknownType})
        AddFunction(proc, type);
    // The frame's icons: one coloured tile per catalogue icon index, with the index written in.
    std::vector<QIcon> icons;
    // The tiles run from 0 to 16, because the profanity delay uses icon 16.
    for (int index = 0; index < 17; ++index) {
        QPixmap tile(16, 16);
        // The hue grows by 21 per tile and reaches 336 at index 16, so no two tiles share a
        // colour.
        tile.fill(QColor::fromHsv(index * 21 % 360, 160, 220));
        // Declared after the tile and so destroyed before it, as Qt requires of a painter and its
        // device.
        QPainter painter(&tile);
        painter.setPen(Qt::black);
        QFont small(QStringLiteral("DejaVu Sans"));
        small.setPixelSize(9);
        painter.setFont(small);
        painter.drawText(tile.rect(), Qt::AlignCenter, QString::number(index));
        icons.emplace_back(tile);
    }
    SetColumns({QStringLiteral("Function"), QStringLiteral("Ticks")});
    // Taken before the functions are opened, and under a name of its own, so that the second
    // picture does not overwrite the one it is compared with.
    const QString empty = SavePicture(QStringLiteral("fixed-processing-empty.png"));
    TTestFunctionList* functions = OpenFunctions(proc);
    functions->SetImages(&icons);
    controller->UpdateObjectsList();
    view.setColumnWidth(0, 200);
    ASSERT_EQ(RowCount(), 6);
    const QString path = SavePicture(QStringLiteral("fixed-processing-functions.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_NE(QImage(path), QImage(empty));
    // The controller was given a pointer to the local icons, so it is released before they go out
    // of scope.
    controller.reset();
}

} // namespace
