// The encoder function table of a virtual key of a seed project: the values the database defines,
// one row per encoder bus with the key's entries or the defaults, the cell texts, adding and
// deleting a bus's entry through Change Property with their undo steps, the parameter reset, the
// master's selection as context, and a screenshot of the table.
#include "ControllerViewFixture.h"

#include "TEditControllerFEFunctionSet.h"
#include "TEditControllerKRBOBase.h"

#include "StringParser.h"

#include "IQuorProperty.h"
#include "BOBaseVector.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "KRObjectVec.h"
#include "KRXMLObject.h"
#include "Key.h"
#include "VirtualKeysCarrier.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>

#include <memory>
#include <vector>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

constexpr quint16 kEncFctSet = 0x8250;
constexpr quint16 kFaderEncFctSet = 0x8251;
constexpr quint16 kTimerStart = 0x9812;
constexpr quint8 kDontChange = 255;

// One function entry of a key as the test writes it.
struct TEntry
{
    const char* name;
    int bus;
    int function;
    int parameter;
};

// A list of the test's keys, whose selection is the master's selection of the encoder table.
class TKeyList : public TEditControllerKRBOBase
{
public:
    using TEditControllerKRBOBase::TEditControllerKRBOBase;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject*, int16_t) override
    {
        for (TKey* key : keys)
            list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQuorEditObject*>(key), 0, key->GetName()));
    }
    // Several keys may be selected, as in the program's keys list.
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override
    {
        return action == 52 || TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
    std::vector<TKey*> keys;
};

class FEFunctionSetTest : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture::SetUp();
        // The program evaluates the database's expressions as the application does.
        app.evaluate = [](const QString& text, Bo_ns::IQuorClass* object) {
            return Hwinfo_ns::TStringParser::Evaluate(object, text, QString(), 0);
        };
        carriers = std::make_unique<TKRObjectVec>(&TVirtualKeysCarrier::ClassID, active, 30, u"VKeys", 0);
        key = MakeKey(kEncFctSet);
        ASSERT_NE(key, nullptr);
    }
    void TearDown() override
    {
        controller.reset();
        carriers.reset();
        ControllerViewFixture::TearDown();
    }

    TKey* MakeKey(quint16 function)
    {
        auto* carrier = dynamic_cast<TVirtualKeysCarrier*>(carriers->InsertNewKRObject(quint32(-1)));
        auto* made = carrier ? dynamic_cast<TKey*>(carrier->GetOrAddKey(1, 0)) : nullptr;
        if (made && function && !made->SetFunction(function))
            return nullptr;
        return made;
    }
    // Writes the entry into the key as a file would hold it: the name need not follow the bus.
    static void AddEntry(TKey* target, const TEntry& entry)
    {
        ASSERT_NE(target->AddXMLArrayElement(4, QString::fromLatin1(entry.name)), nullptr) << entry.name;
        const QString prefix = QString::fromLatin1(entry.name) + QLatin1Char('.');
        target->SetPropUInt8(prefix + QStringLiteral("EncBusIdx"), quint8(entry.bus));
        target->SetPropUInt8(prefix + QStringLiteral("function"), quint8(entry.function));
        target->SetPropUInt8(prefix + QStringLiteral("Parameter"), quint8(entry.parameter));
    }
    TEditControllerFEFunctionSet* OpenTable(TKey* target)
    {
        auto* table = Open<TEditControllerFEFunctionSet>(target ? target->AsBO() : nullptr);
        table->UpdateObjectsList();
        return table;
    }
    // The key's entries as "bus:function:parameter", in the key's order.
    static QStringList Entries(TKey* target)
    {
        Bo_ns::TObjectsList list;
        target->ListGroupProperties(list, QStringLiteral("data"));
        QStringList texts;
        for (const Bo_ns::TListObject& entry : list) {
            const QString prefix = entry.Caption() + QLatin1Char('.');
            texts << QStringLiteral("%1:%2:%3")
                         .arg(target->GetPropUInt8(prefix + QStringLiteral("EncBusIdx")))
                         .arg(target->GetPropUInt8(prefix + QStringLiteral("function")))
                         .arg(target->GetPropUInt8(prefix + QStringLiteral("Parameter")));
        }
        return texts;
    }
    bool ChooseFunction(int row, quint8 function)
    {
        SelectRows({uint32_t(row)});
        return controller->SetProperty<quint8>(function, QStringLiteral("FUNCTION"), nullptr,
                                               QString::number(function));
    }
    // The steps of the project's undo history.
    int StepCount() { return int(UndoSteps().count(QStringLiteral("\r\n"))); }

    std::unique_ptr<TKRObjectVec> carriers;
    TKey* key = nullptr;
};

TEST_F(FEFunctionSetTest, TheValuesComeFromTheDatabase)
{
    auto* table = OpenTable(key);
    EXPECT_EQ(table->GetControllerTypeID(), 0x0112006Du);
    EXPECT_EQ(table->GetEncFctSetValue(), kEncFctSet);
    EXPECT_EQ(table->GetFaderEncFctSetValue(), kFaderEncFctSet);
    EXPECT_EQ(table->GetDontChangeValue(), kDontChange);
    // The factory makes it by its kind.
    std::unique_ptr<IQuorEC_Container> owner(factory.CreateContainer(nullptr));
    IQuorEditController* made = factory.CreateController(owner.get(), 0x0112006D, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetSelf()->GetClassName(), QStringLiteral("TEditControllerFEFunctionSet"));
    EXPECT_EQ(made->GetControllerTypeID(), 0x0112006Du);
    EXPECT_TRUE(factory.ReleaseController(owner.get(), made));
    factory.DeleteContainer(owner.release());
}

TEST_F(FEFunctionSetTest, TheTableSetsUpItsThreeColumns)
{
    OpenTable(key);
    const struct
    {
        const char* caption;
        int width;
    } columns[] = {{"Encoder", 120}, {"Function", 120}, {"Parameter", 100}};
    ASSERT_EQ(view.model()->columnCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(view.model()->headerData(i, Qt::Horizontal).toString(), QLatin1String(columns[i].caption));
        EXPECT_EQ(view.header()->sectionSize(i), columns[i].width);
    }
    EXPECT_FALSE(view.header()->isHidden());
    EXPECT_FALSE(view.header()->sectionsMovable());
    EXPECT_EQ(view.selectionBehavior(), QAbstractItemView::SelectRows);
}

TEST_F(FEFunctionSetTest, EveryBusHasARowWithTheKeysEntryOrTheDefault)
{
    AddEntry(key, {"EncFct0", 3, 2, 2});
    AddEntry(key, {"EncFct1", 7, 1, 0});
    OpenTable(key);
    ASSERT_EQ(RowCount(), 28);
    QStringList buses, functions, parameters;
    for (int bus = 1; bus <= 28; ++bus) {
        buses << QStringLiteral("Encoder bus %1").arg(bus);
        functions << (bus == 3 ? QStringLiteral("2") : bus == 7 ? QStringLiteral("1") : QStringLiteral("0"));
        parameters << (bus == 3   ? QStringLiteral("VarFilter #3")
                       : bus == 7 ? QStringLiteral("EQ #1")
                                  : QString());
    }
    EXPECT_EQ(Column(0), buses);
    EXPECT_EQ(Column(1), functions);
    EXPECT_EQ(Column(2), parameters);
    auto* table = dynamic_cast<TEditControllerFEFunctionSet*>(controller.get());
    EXPECT_EQ(table->GetEntryIndexOfRow(2), 0);
    EXPECT_EQ(table->GetEntryIndexOfRow(6), 1);
    EXPECT_EQ(table->GetEntryIndexOfRow(0), TEditControllerFEFunctionSet::kNoEntry);
    // The rows of the buses without entry are the table's own defaults, not the key's.
    EXPECT_EQ(Entries(key), (QStringList{QStringLiteral("3:2:2"), QStringLiteral("7:1:0")}));
}

TEST_F(FEFunctionSetTest, TheParameterColumnFollowsTheEntrysMarker)
{
    const struct
    {
        int function;
        int parameter;
        const char* text;
    } cases[] = {{1, 0, "EQ #1"}, {1, 4, "EQ #5"}, {2, 2, "VarFilter #3"}, {3, 7, "Aux Bus #8"}, {0, 5, ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TKey* target = MakeKey(kEncFctSet);
        ASSERT_NE(target, nullptr);
        AddEntry(target, {"EncFct0", 1, c.function, c.parameter});
        OpenTable(target);
        EXPECT_EQ(Cell(0, 2), QString::fromLatin1(c.text));
        EXPECT_EQ(controller->GetCellText(controller->GetObject(nullptr, 0), 3),
                  QStringLiteral("<NO properties>"));
    }
}

TEST_F(FEFunctionSetTest, AnEntryForABusWithoutRowIsLeftOut)
{
    for (int bus : {0, 29, 200, 255}) {
        SCOPED_TRACE(bus);
        TKey* target = MakeKey(kEncFctSet);
        ASSERT_NE(target, nullptr);
        AddEntry(target, {"EncFct0", bus, 2, 1});
        AddEntry(target, {"EncFct1", 28, 3, 0});
        auto* table = OpenTable(target);
        ASSERT_EQ(RowCount(), 28);
        // Only the last bus shows a function of the key; the stray entry takes no row.
        for (int row = 0; row < 27; ++row)
            ASSERT_EQ(table->GetEntryIndexOfRow(row), TEditControllerFEFunctionSet::kNoEntry) << row;
        EXPECT_EQ(table->GetEntryIndexOfRow(27), 1);
        EXPECT_EQ(Cell(27, 1), QStringLiteral("3"));
        EXPECT_EQ(Column(0).last(), QStringLiteral("Encoder bus 28"));
    }
}

// The neutral entries belong to no device: the device selected while the table is made may be
// deleted, and the rows without an entry of the key still read their defaults.
TEST_F(FEFunctionSetTest, TheDefaultsOutliveTheDeviceSelectedWhenTheTableWasMade)
{
    Krd_ns::IBaseDevice* selected = manager->AddDevice(7, nullptr);
    ASSERT_NE(selected, nullptr);
    app.selectedDevice = selected;
    auto* table = OpenTable(key);
    app.selectedDevice = nullptr;
    ASSERT_NE(table->GetDefaultObject(), nullptr);
    EXPECT_EQ(table->GetDefaultObject()->GetParent(), nullptr);
    Bo_ns::IBlockObject* gone = selected->AsKRO()->AsBO();
    dynamic_cast<Bo_ns::IBOBaseVector*>(gone->GetParent())->Delete(gone);
    table->UpdateObjectsList();
    ASSERT_EQ(RowCount(), 28);
    EXPECT_EQ(Cell(4, 1), QStringLiteral("0"));
}

TEST_F(FEFunctionSetTest, AKeyWithAnotherFunctionShowsTheDefaults)
{
    TKey* other = MakeKey(kTimerStart);
    ASSERT_NE(other, nullptr);
    auto* table = OpenTable(other);
    ASSERT_EQ(RowCount(), 28);
    EXPECT_EQ(Cell(4, 0), QStringLiteral("Encoder bus 5"));
    EXPECT_EQ(Cell(4, 1), QStringLiteral("0"));
    EXPECT_EQ(table->GetEntryIndexOfRow(4), TEditControllerFEFunctionSet::kNoEntry);
    // Without a key there is nothing to list.
    OpenTable(nullptr);
    EXPECT_EQ(RowCount(), 0);
}

TEST_F(FEFunctionSetTest, AFunctionOnABusWithoutEntryAddsItAndDontChangeDeletesIt)
{
    AddEntry(key, {"EncFct0", 3, 2, 2});
    auto* table = OpenTable(key);
    const int before = StepCount();

    ASSERT_TRUE(ChooseFunction(4, 3));
    EXPECT_EQ(Entries(key), (QStringList{QStringLiteral("3:2:2"), QStringLiteral("5:3:0")}));
    EXPECT_EQ(table->GetEntryIndexOfRow(4), 1);
    EXPECT_EQ(Cell(4, 1), QStringLiteral("3"));
    EXPECT_EQ(Cell(4, 2), QStringLiteral("Aux Bus #1"));
    EXPECT_EQ(StepCount(), before + 1) << qPrintable(UndoSteps());
    EXPECT_EQ(controller->GetSelectedIndex(), 4);

    ChooseFunction(4, kDontChange);
    EXPECT_EQ(Entries(key), QStringList{QStringLiteral("3:2:2")});
    EXPECT_EQ(table->GetEntryIndexOfRow(4), TEditControllerFEFunctionSet::kNoEntry);
    EXPECT_EQ(Cell(4, 1), QStringLiteral("0"));
    EXPECT_EQ(StepCount(), before + 2) << qPrintable(UndoSteps());

    // Each step puts the key back as it was.
    Undo()->Undo();
    EXPECT_EQ(Entries(key), (QStringList{QStringLiteral("3:2:2"), QStringLiteral("5:3:0")}));
    Undo()->Undo();
    EXPECT_EQ(Entries(key), QStringList{QStringLiteral("3:2:2")});
    // The rebuilt table follows the key the undo steps put back.
    controller->UpdateObjectsList();
    EXPECT_EQ(table->GetEntryIndexOfRow(4), TEditControllerFEFunctionSet::kNoEntry);
    EXPECT_EQ(table->GetEntryIndexOfRow(2), 0);
    EXPECT_EQ(Cell(4, 1), QStringLiteral("0"));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("VarFilter #3"));
}

TEST_F(FEFunctionSetTest, AnotherFunctionOnAnEntryStartsItsParameterAgain)
{
    AddEntry(key, {"EncFct0", 3, 2, 2});
    OpenTable(key);
    ASSERT_TRUE(ChooseFunction(2, 1));
    EXPECT_EQ(Entries(key), QStringList{QStringLiteral("3:1:0")});
    EXPECT_EQ(Cell(2, 2), QStringLiteral("EQ #1"));
    // One step puts back the function and the parameter.
    Undo()->Undo();
    EXPECT_EQ(Entries(key), QStringList{QStringLiteral("3:2:2")});
    controller->UpdateObjectsList();
    EXPECT_EQ(Cell(2, 2), QStringLiteral("VarFilter #3"));
}

TEST_F(FEFunctionSetTest, EntriesNamedOutOfBusOrderAreNeitherOverwrittenNorLost)
{
    // As read from a file: the entries are numbered in their order, so "EncFct0" serves bus 3.
    AddEntry(key, {"EncFct0", 3, 2, 2});
    auto* table = OpenTable(key);
    ASSERT_TRUE(ChooseFunction(0, 1));
    EXPECT_EQ(Entries(key), (QStringList{QStringLiteral("3:2:2"), QStringLiteral("1:1:0")}));
    EXPECT_EQ(Cell(2, 2), QStringLiteral("VarFilter #3"));
    // Don't change on bus 3 deletes bus 3's entry, not the one whose name carries the row's number.
    ChooseFunction(2, kDontChange);
    EXPECT_EQ(Entries(key), QStringList{QStringLiteral("1:1:0")});
    EXPECT_EQ(table->GetEntryIndexOfRow(0), 0);
    EXPECT_EQ(table->GetEntryIndexOfRow(2), TEditControllerFEFunctionSet::kNoEntry);
}

TEST_F(FEFunctionSetTest, OnlyOneEncoderSetKeyOfTheMasterIsTakenAsContext)
{
    TKey* fader = MakeKey(kFaderEncFctSet);
    TKey* timer = MakeKey(kTimerStart);
    ASSERT_NE(fader, nullptr);
    ASSERT_NE(timer, nullptr);
    auto* table = OpenTable(key);
    TQuorEditCtrlBaseInit init;
    TKeyList list(&container, &init);
    list.keys = {key, fader, timer};
    list.Initialize();
    list.SetEditMode(cmEdit);
    list.SetContext(active, true, nullptr);
    list.UpdateObjectsList();
    const struct
    {
        const char* name;
        std::vector<uint32_t> rows;
        TKey* context;
    } cases[] = {{"encoder set", {0}, key},
                 {"fader encoder set", {1}, fader},
                 {"timer start", {2}, nullptr},
                 {"two keys", {0, 1}, nullptr},
                 {"nothing", {}, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        list.ClearSelection(true);
        for (uint32_t row : c.rows)
            ASSERT_TRUE(list.SelectByIndex(row));
        Bo_ns::IBlockObject* context = nullptr;
        EXPECT_EQ(table->GetContextFromController(&list, context), c.context != nullptr);
        EXPECT_EQ(context, c.context ? c.context->AsBO() : nullptr);
    }
}

TEST_F(FEFunctionSetTest, TheTableSleepsWhileAKeyListSetsAFunction)
{
    auto* table = OpenTable(key);
    TQuorEditCtrlBaseInit init;
    TKeyList list(&container, &init);
    ASSERT_EQ(table->GetEditMode(), cmEdit);
    table->NotifyActionState(&list, &list, 100, eatActionEnter, nullptr);
    EXPECT_EQ(table->GetEditMode(), cmSleep);
    table->NotifyActionState(&list, &list, 100, eatActionDone, nullptr);
    EXPECT_EQ(table->GetEditMode(), cmEdit);
    // Other actions leave it awake.
    table->NotifyActionState(&list, &list, 101, eatActionEnter, nullptr);
    EXPECT_EQ(table->GetEditMode(), cmEdit);
}

TEST_F(FEFunctionSetTest, ScreenshotShowsTheEncoderFunctionsOfASeedKey)
{
    if (!CanTakePicture())
        GTEST_SKIP() << "needs an X server";
    TVTFilterableStringTree blank;
    blank.setFont(view.font());
    blank.resize(view.size());
    blank.show();
    AddEntry(key, {"EncFct0", 3, 2, 2});
    AddEntry(key, {"EncFct1", 7, 1, 0});
    AddEntry(key, {"EncFct2", 12, 3, 5});
    OpenTable(key);
    const QString path = SavePicture(QStringLiteral("encoder_function_set.png"));
    ASSERT_FALSE(path.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_NE(QImage(path), blank.grab().toImage());
}

} // namespace
