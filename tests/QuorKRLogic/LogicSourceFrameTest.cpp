// The logic-source frame and its tree's build task on a network device of a seed-database
// project: the category table, the folders a device's mixers, buses and keys fill, the build's
// progress and captions, a cancelled build, the flank choice, the Assign button and an Assign
// into a controller, and a picture of the frame for a person to look at.
#include "LogicControllersFixture.h"

#include "TLinkCtrlNotify.h"
#include "TQuorLogicFrame.h"
#include "TQuorLogicLink.h"
#include "TQuorLogicTreeBuilder.h"

#include "TEditControllerControlLinkCondition.h"

#include "TQuorAsynchServiceBase.h"
#include "TQuorEditCtrlDragObject.h"
#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"

#include "Audio.h"
#include "ControlLink.h"
#include "GlobalData.h"
#include "ICleanFeedBus.h"
#include "ILogicIDProviding.h"
#include "ILogicProviderID.h"
#include "IOUnit.h"
#include "IVirtualMixer.h"
#include "Key.h"
#include "KeyCarrierCollector.h"
#include "LogicID.h"
#include "OutputFct.h"
#include "VirtualKeysCarrier.h"
#include "VirtualMixer.h"

#include "BVarString2.h"
#include "IUndoManager.h"
#include "MsgTarget.h"
#include "QuorPropertyManager.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGroupBox>
#include <QImage>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <vector>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// The number under which the frame is told of the fixture's device. SystemFunction also puts it
// into the top byte of a source value.
constexpr quint32 kDeviceNumber = 3;

// Adds a frame to the controllers' fixture. A test usually calls Aim, which sets the target and
// runs the build to its end, and then reads the tree through Model, Row and Entry or works the
// frame's controls.
class LogicSourceFrame : public LogicControllersTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first because it makes the device that gets its label here. The
        // captions expected below, such as "Logic - Studio", come from this label.
        LogicControllersTest::SetUp();
        device->GetLabelValue()->SetText(QStringLiteral("Studio"));
        frame = std::make_unique<TQuorLogicFrame>();
        // A fixed font in pixels and a fixed frame size keep the layout independent of the
        // desktop's defaults.
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        frame->setFont(font);
        frame->resize(300, 480);
    }
    void TearDown() override
    {
        // The frame goes first, while the device it refers to still exists.
        frame.reset();
        LogicControllersTest::TearDown();
    }

    // Aims the frame at the device for the edited reference and builds its tree at once.
    void Aim(ILogicID* edit = nullptr, TLogicFrameTarget target = nullptr, quint32 number = kDeviceNumber)
    {
        // With false as the third argument, aiming again at the same device with the same pattern
        // asks for no rebuild, and the Build that follows leaves the tree as it is. Tests that
        // changed the data and need a new tree call AssignTarget with true.
        frame->AssignTarget(number, target, false, edit);
        Build();
    }
    // Runs the build to its end before it returns, so the model can be read on the next line. The
    // route over the executor is Restart followed by WaitFor.
    void Build() { frame->Builder()->Start(true); }
    TVSTTreeModel* Model() { return frame->VST->Model(); }
    // Lists the direct children only. The default parent is an invalid index, which stands for the
    // root in a Qt model.
    QStringList Texts(const QModelIndex& parent = QModelIndex())
    {
        QStringList texts;
        for (int row = 0; row < Model()->rowCount(parent); ++row)
            texts << Model()->index(row, 0, parent).data().toString();
        return texts;
    }
    // The first row under the parent with that text.
    QModelIndex Row(const QString& text, const QModelIndex& parent = QModelIndex())
    {
        // Names can repeat, both under one parent ("GPIs") and at different levels ("Clean
        // Feeds"); this finds the first under the given parent. The result is invalid when there
        // is none, and an invalid index used as a parent means the root again, so check it before
        // passing it on.
        for (int row = 0; row < Model()->rowCount(parent); ++row) {
            const QModelIndex index = Model()->index(row, 0, parent);
            if (index.data().toString() == text)
                return index;
        }
        return QModelIndex();
    }
    const TLSNodeData* Entry(const QModelIndex& index) { return TQuorLogicTreeBuilder::EntryOf(Model()->NodeOf(index)); }
    void Select(const QModelIndex& index)
    {
        // Makes the row both current and the only selected one, over its full width.
        frame->VST->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect |
                                                                 QItemSelectionModel::Rows);
    }
    IVirtualMixer* AddMixer() { return device->AddVirtualMixer(); }
    // An IO unit of the mixer with one key of the number and label.
    TIOUnit* KeyUnit(quint32 number, IVirtualMixer* mixer, quint32 keyNumber, const QString& label)
    {
        // Every step that can fail returns null, so callers need just one assertion on the result.
        TIOUnit* unit = device->AddUnit(number);
        if (!unit)
            return nullptr;
        // SetPartType takes the mode by address, hence the local. The part type is looked up by
        // its name in the database, so no number is tied down here.
        const quint32 mode = 0;
        unit->SetPartType(quint32(db->GetConstByName(QStringLiteral("PARTTYPE.PT_SEED_FADER_MODULE")).Value), &mode,
                          nullptr, nullptr);
        unit->GetLabelValue()->SetText(QStringLiteral("Unit %1").arg(number));
        // The unit refers to its mixer by the mixer's ID in eight bits. Without a mixer the unit
        // keeps the value it was created with.
        if (mixer)
            unit->SetMixerKey(quint8(mixer->AsKRO()->AsBO()->GetID()));
        // The unit gets no fader; the tests expect the key to be the only child of the unit in the
        // tree.
        unit->SetPropUInt8(QStringLiteral("PFader"), TIOUnit::PFaderNone);
        auto* key = dynamic_cast<TKey*>(unit->GetOrAddKey(keyNumber, 0));
        if (!key)
            return nullptr;
        // An empty label is not written at all. This is how tests get a key that counts as
        // unlabelled.
        if (!label.isEmpty())
            key->SetLabel(label);
        return unit;
    }
    // A logic source of the device's own system functions.
    quint32 SystemFunction(quint32 output)
    {
        // The device number fills the top byte and the provider's address the bits below it:
        // device 3 gives 0x03000000 combined with the address.
        return (kDeviceNumber << 24) | logic->GetLogicProvider(output, false)->GetAddress();
    }
    // The trigger of the link's condition at the index; null when there is none.
    static TLogicID* TriggerOf(TControlLink* link, uint32_t index = 0)
    {
        // dynamic_cast turns a null pointer into null, so an index without an element ends in the
        // null result as well.
        auto* condition = dynamic_cast<IKRObject*>(Elements(link->GetConditions())->GetByIndex(index));
        return condition ? dynamic_cast<TLogicID*>(condition->AsPropertyManager()->GetPropObject(QStringLiteral("Trigger")))
                         : nullptr;
    }
    // A new control link of the device with one condition, added as its conditions list adds one;
    // that condition's trigger, null when any of them could not be made.
    TLogicID* NewConditionTrigger()
    {
        auto* link = dynamic_cast<TControlLink*>(Elements(logic->GetControlLinks())->InsertNew(0xFFFFFFFF));
        if (!link)
            return nullptr;
        auto* conditions = Make<TEditControllerControlLinkCondition>(0x01120080, link->GetConditions());
        if (!conditions)
            return nullptr;
        conditions->OnAdd(nullptr);
        // The link is new and got one condition, so its trigger is at index 0.
        return TriggerOf(link);
    }
    QStringList Posted(uint32_t msg)
    {
        // Posted messages wait in Qt's queue; they are delivered here because no event loop runs
        // in the test.
        QCoreApplication::sendPostedEvents();
        QStringList values;
        // Keeps the order of arrival and returns the first parameter of each message as text.
        for (const auto& got : app.received)
            if (got.msg == msg)
                values << QString::number(got.w);
        return values;
    }

    // Held by pointer so that TearDown can destroy it at a chosen moment, before the base class
    // clears up.
    std::unique_ptr<TQuorLogicFrame> frame;
};

// The kind of a device of the network family; every other family shows nothing.
TEST_F(LogicSourceFrame, TheCategoriesFollowTheTableInOrderAndKind)
{
    // The index is the position in the builder's table. Rows 0 to 2 stand at the root before
    // everything else, 3 to 26 belong to the device and 27 to 35 to a mixer. Names such as "GPIs"
    // occur twice, so the kind is compared too.
    const struct
    {
        int index;
        const char* name;
        int kind;
    } table[] = {
        {0, "(none)", 0},
        {1, "Global Logics", 153},
        {2, "Global Resources", 151},
        {3, "Channel OFF", 25},
        {4, "GPIs", 131},
        {5, "GPIs", 133},
        {6, "Logic Functions", 137},
        {7, "System Functions", 140},
        {8, "Mixer Functions", 141},
        {9, "Logic Delays", 143},
        {10, "Level Detects", 144},
        {11, "Correlation Detects", 142},
        {12, "Clock Logics", 168},
        {13, "Generic for TFT", 155},
        {14, "Clean Feeds", 145},
        {15, "Fader Starts (Fader)", 148},
        {16, "Fader Starts (Channel)", 134},
        {17, "PFL (Fader)", 138},
        {18, "PFL (Channel)", 136},
        {19, "Fader Function (Fader)", 139},
        {20, "Fader Function 1 (Channel)", 135},
        {21, "Fader Function 2 (Channel)", 152},
        {22, "Talkback Sources", 149},
        {23, "Talkback Destinations", 150},
        {24, "Selector Logics", 154},
        {25, "Status Logics", 132},
        {26, "Logic Ports", 169},
        {27, "Mixer Functions", 158},
        {28, "Clean Feeds", 159},
        {29, "Fader Starts (Fader)", 163},
        {30, "Fader Starts (Channel)", 162},
        {31, "PFL (Fader)", 161},
        {32, "PFL (Channel)", 160},
        {33, "Fader Function (Fader)", 165},
        {34, "Fader Function 1 (Channel)", 164},
        {35, "Fader Function 2 (Channel)", 166},
    };
    ASSERT_EQ(device->GetDeviceKind(), 7);
    ASSERT_NE(AddMixer(), nullptr);
    ASSERT_NE(AddMixer(), nullptr);
    Aim();
    // The root: the first three entries, the device's key carriers, its categories, its mixers.
    const int roots = Model()->rowCount();
    // The 27 fixed entries are the first three and the device's 24 categories; two more rows are
    // the mixers added above. What remains are key carriers: 31 root rows would mean 2 of them, in
    // rows 3 and 4.
    const int carriers = roots - 27 - 2;
    ASSERT_GE(carriers, 0);
    for (int row = 3; row < 3 + carriers; ++row) {
        const quint8 kind = Entry(Model()->index(row, 0))->Kind;
        EXPECT_TRUE(kind == 130 || kind == 167 || kind == 171) << row << " " << int(kind);
    }
    // The mixers are the last rows of the root, so they are reached by counting from the end.
    const QModelIndex mixer = Model()->index(roots - 1, 0);
    ASSERT_EQ(Entry(mixer)->Kind, 156);
    EXPECT_EQ(Entry(Model()->index(roots - 2, 0))->Kind, 156);
    const int mixerChildren = Model()->rowCount(mixer);
    // A mixer's nine categories are its last children and may follow others of its own, hence at
    // least nine and not exactly nine.
    ASSERT_GE(mixerChildren, 9);
    for (const auto& row : table) {
        SCOPED_TRACE(row.index);
        // Turns a table index into a place in the tree. With 2 carriers, category 3 is found in
        // root row 5. With 10 children under the mixer, category 27 is its row 1 (10 - 36 + 27)
        // and category 35 its row 9, the last.
        const QModelIndex index = row.index < 3    ? Model()->index(row.index, 0)
                                  : row.index < 27 ? Model()->index(row.index + carriers, 0)
                                                   : Model()->index(mixerChildren - 36 + row.index, 0, mixer);
        ASSERT_TRUE(index.isValid());
        EXPECT_EQ(index.data().toString(), QString::fromLatin1(row.name));
        EXPECT_EQ(Entry(index)->Kind, row.kind);
    }
    // The builder's own table is the one above, row by row.
    for (const auto& row : table) {
        EXPECT_EQ(QString::fromUtf16(TQuorLogicTreeBuilder::kCategories[row.index].Name), QString::fromLatin1(row.name));
        EXPECT_EQ(TQuorLogicTreeBuilder::kCategories[row.index].Kind, row.kind);
    }
}

TEST_F(LogicSourceFrame, NoDeviceOrOneOfAnotherFamilyGivesAnEmptyTree)
{
    IBaseDevice* other = manager->AddDevice(6, nullptr);
    ASSERT_NE(other, nullptr);
    // The second device has to be of another family, or its case below would not test what its
    // name says.
    ASSERT_NE(other->GetDeviceKind(), 7);
    const struct
    {
        const char* what;
        quint32 number;
        // The value -1 stands for a filled tree, whose exact size is left open; the other cases
        // demand exactly this many rows.
        int rows;
    } cases[] = {
        {"the network device", kDeviceNumber, -1},
        {"no device", 0, 0},
        {"a third-party device", other->AsKRO()->AsBO()->GetID(), 0},
        {"a number without device", 99, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frame->AssignTarget(c.number, nullptr, true, nullptr);
        Build();
        if (c.rows < 0)
            EXPECT_GT(Model()->rowCount(), 27);
        else
            EXPECT_EQ(Model()->rowCount(), c.rows);
    }
}

TEST_F(LogicSourceFrame, CleanFeedsListFourOutputsPerBusBusByBus)
{
    IVirtualMixer* mixer = AddMixer();
    ASSERT_NE(mixer, nullptr);
    std::vector<ICleanFeedBus*> buses;
    // Three buses with four outputs each give the 12 children expected below.
    for (int i = 0; i < 3; ++i) {
        auto* bus = dynamic_cast<ICleanFeedBus*>(mixer->InsertN1Bus(1, nullptr));
        ASSERT_NE(bus, nullptr);
        buses.push_back(bus);
    }
    Aim();
    const QModelIndex feeds = Row(QStringLiteral("Clean Feeds"));
    ASSERT_TRUE(feeds.isValid());
    ASSERT_EQ(Entry(feeds)->Kind, 145);
    ASSERT_EQ(Model()->rowCount(feeds), 12);
    // Child i is output (i div 3) of bus (i mod 3).
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        // Child 7 is output 2 of bus 1, since 7 / 3 = 2 and 7 % 3 = 1. The first three children
        // are thus output 0 of each bus in turn.
        ILogicProviderID* output = buses[size_t(i % 3)]->AsLogicIDProviding()->GetLogicProvider(quint32(i / 3), false);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(Entry(Model()->index(i, 0, feeds))->Value, output->GetLogicID().GetValue());
    }
    // With one mixer the mixer's own folder stays empty.
    const QModelIndex mixerRow = Model()->index(Model()->rowCount() - 1, 0);
    // A folder of the same name stands at the root, so this one is looked up under the mixer's
    // row.
    const QModelIndex own = Row(QStringLiteral("Clean Feeds"), mixerRow);
    ASSERT_TRUE(own.isValid());
    EXPECT_EQ(Entry(own)->Kind, 159);
    EXPECT_EQ(Model()->rowCount(own), 0);
    // An empty folder remains in the model and is only hidden in the view; row counts therefore
    // include hidden rows.
    EXPECT_TRUE(frame->VST->isRowHidden(own.row(), mixerRow));

    // With a second mixer the device's folder is empty and each mixer lists its own buses.
    IVirtualMixer* second = AddMixer();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second->InsertN1Bus(1, nullptr), nullptr);
    // Device and pattern are the same as before, so the rebuild has to be asked for with true to
    // bring the second mixer into the tree.
    frame->AssignTarget(kDeviceNumber, nullptr, true, nullptr);
    Build();
    EXPECT_EQ(Model()->rowCount(Row(QStringLiteral("Clean Feeds"))), 0);
    // The two mixers are the last two root rows. The first has three buses and so 12 outputs, the
    // second one bus and 4.
    const int roots = Model()->rowCount();
    EXPECT_EQ(Model()->rowCount(Row(QStringLiteral("Clean Feeds"), Model()->index(roots - 2, 0))), 12);
    EXPECT_EQ(Model()->rowCount(Row(QStringLiteral("Clean Feeds"), Model()->index(roots - 1, 0))), 4);
}

// A key whose type and function the test chooses.
class TTypedKey : public TKey
{
public:
    // The key has no parent, so KeyText can be tested without a device or a list around it.
    TTypedKey(quint32 type, const char* function) : TKey(nullptr), m_type(type), m_function(function) {}
    quint32 GetKeyType() override { return m_type; }
    bool IsFunction(const QString& name) override { return name == QLatin1String(m_function); }

private:
    quint32 m_type;
    // Only the pointer is kept, so the text has to outlive the key. The string literals in the
    // table of cases do.
    const char* m_function;
};

TEST_F(LogicSourceFrame, KeysReadByTheirNumberOrPositionLabelAndFunction)
{
    // A key of type 11 is named by its position: index 2 gives "VKey 3" although its number is 1.
    // A key of type 5 with the function ResReq and no label ends in a question mark and counts as
    // labelled; the same function on type 0, or TStart on type 5, changes nothing.
    const struct
    {
        quint32 type;
        const char* function;
        quint32 number;
        const char* label;
        int index;
        const char* text;
        bool hasLabel;
    } cases[] = {
        {0, "", 7, "Mic", 0, "Key 7: Mic", true},
        {0, "", 4, "", 1, "Key 4", false},
        {11, "", 1, "", 2, "VKey 3", false},
        {11, "", 1, "Studio", 0, "VKey 1: Studio", true},
        {5, "ResReq", 2, "", 0, "Key 2?", true},
        {5, "ResReq", 2, "Red", 0, "Key 2: Red", true},
        {5, "TStart", 2, "", 0, "Key 2", false},
        {0, "ResReq", 2, "", 0, "Key 2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        TTypedKey key(c.type, c.function);
        key.SetID(c.number, Bo_ns::sidQuiet);
        key.SetLabel(QString::fromLatin1(c.label));
        // Starts as the opposite of what is expected, so the comparison fails if KeyText leaves it
        // untouched.
        bool hasLabel = !c.hasLabel;
        EXPECT_EQ(TQuorLogicTreeBuilder::KeyText(&key, c.index, nullptr, hasLabel), QString::fromLatin1(c.text));
        EXPECT_EQ(hasLabel, c.hasLabel);
    }
}

TEST_F(LogicSourceFrame, AUnitsKeysAndTheVirtualKeysShowUnderTheirCarriers)
{
    auto* mixer = dynamic_cast<TVirtualMixer*>(AddMixer());
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(KeyUnit(40, mixer, 7, QStringLiteral("Mic")), nullptr);
    auto* collector = dynamic_cast<TKeyCarrierCollector*>(mixer->GetKeyCarriers());
    ASSERT_NE(collector, nullptr);
    // Each carrier gets a key with the same number 1. The tree still shows VKey 1 to VKey 3,
    // because virtual keys are named by position.
    for (int i = 0; i < 3; ++i) {
        auto* carrier = dynamic_cast<TVirtualKeysCarrier*>(collector->AddCarrier());
        ASSERT_NE(carrier, nullptr);
        ASSERT_NE(carrier->GetOrAddKey(1, 0), nullptr);
    }
    Aim();
    // Row 3 is the first after the three fixed entries, and the only IO unit of this test stands
    // there.
    const QModelIndex unit = Model()->index(3, 0);
    ASSERT_EQ(Entry(unit)->Kind, 130);
    // Only the beginning is compared; the unit's text goes on after its number.
    EXPECT_TRUE(unit.data().toString().startsWith(QStringLiteral("Unit 40 "))) << unit.data().toString().toStdString();
    EXPECT_EQ(Texts(unit), QStringList{QStringLiteral("Key 7: Mic")});
    const QModelIndex keys = Row(QStringLiteral("Virtual Keys"));
    ASSERT_TRUE(keys.isValid());
    EXPECT_EQ(Entry(keys)->Kind, 171);
    EXPECT_EQ(Texts(keys), (QStringList{QStringLiteral("VKey 1"), QStringLiteral("VKey 2"), QStringLiteral("VKey 3")}));
    // With one mixer the mixer's own carriers list no keys.
    const QModelIndex mixerRow = Model()->index(Model()->rowCount() - 1, 0);
    const QModelIndex own = Model()->index(0, 0, mixerRow);
    ASSERT_EQ(Entry(own)->Kind, 157);
    EXPECT_EQ(Model()->rowCount(own), 0);
}

// The seed signal unit's GPIs 0 to 3 stand for the logics of types 2, 29, 30 and 2: each input
// folder lists those of its class, unit by unit, with the GPI's own source and whether it has a
// label.
TEST_F(LogicSourceFrame, TheInputFoldersListTheUnitsGPIsOfTheirClass)
{
    // The order of creation matters: index 0 is unit 41 and index 1 is unit 42 in the pairs below.
    std::vector<TIOUnit*> units;
    for (quint32 number : {41u, 42u}) {
        TIOUnit* unit = device->AddUnit(number);
        ASSERT_NE(unit, nullptr);
        const quint32 mode = 0;
        unit->SetPartType(quint32(db->GetConstByName(QStringLiteral("PARTTYPE.PT_SEED_SIGNAL_UNIT")).Value), &mode,
                          nullptr, nullptr);
        // The test expects the unit's four GPIs to be there after this call, and everything below
        // addresses them by index 0 to 3.
        unit->InitLogic(unit->GetPartInfo(), 0);
        ASSERT_EQ(unit->GetGPIs()->Size(), 4u);
        units.push_back(unit);
    }
    // The GPIs take the labels of their hardware elements; one whose label the user cleared has
    // none.
    auto* unlabelled = dynamic_cast<TKRObject*>(units[1]->GetGPIs()->GetKRObject(3));
    ASSERT_NE(unlabelled, nullptr);
    unlabelled->GetLabelValue()->SetText(QString());
    // Returns 0 when the GPI offers no source. The loop below refuses a 0, so a missing provider
    // cannot pass as a match with an empty leaf.
    const auto sourceOf = [&](TIOUnit* unit, quint32 gpi) {
        auto* providing = dynamic_cast<ILogicIDProviding*>(unit->GetGPIs()->GetKRObject(gpi));
        ILogicProviderID* provider = providing ? providing->GetLogicProvider(0, false) : nullptr;
        return provider ? provider->GetLogicID().GetValue() : 0u;
    };
    Aim();
    // Searches by kind and not by text, because kinds 131 and 133 are both called "GPIs".
    const auto folder = [&](int kind) {
        for (int row = 0; row < Model()->rowCount(); ++row)
            if (Entry(Model()->index(row, 0))->Kind == kind)
                return Model()->index(row, 0);
        return QModelIndex();
    };
    // The pairs are in the order expected in the folder: all matching GPIs of the first unit, then
    // those of the second. Kind 133 thus lists GPIs 0 and 3 of unit 41 before 0 and 3 of unit 42,
    // and kind 131 stays empty.
    const struct
    {
        int kind;
        std::vector<std::pair<int, quint32>> gpis; // unit, GPI
    } cases[] = {
        {132, {{0, 1}, {1, 1}}},
        {133, {{0, 0}, {0, 3}, {1, 0}, {1, 3}}},
        {169, {{0, 2}, {1, 2}}},
        {131, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        const QModelIndex parent = folder(c.kind);
        ASSERT_TRUE(parent.isValid());
        ASSERT_EQ(Model()->rowCount(parent), int(c.gpis.size()));
        for (int i = 0; i < int(c.gpis.size()); ++i) {
            const TLSNodeData* leaf = Entry(Model()->index(i, 0, parent));
            const quint32 source = sourceOf(units[c.gpis[i].first], c.gpis[i].second);
            ASSERT_NE(source, 0u);
            EXPECT_EQ(leaf->Value, source) << i;
            // Leaves have kinds below 32, while the folders searched for here begin at 131.
            EXPECT_LT(leaf->Kind, 32) << i;
            EXPECT_EQ(leaf->HasLabel, !(c.gpis[i].first == 1 && c.gpis[i].second == 3)) << i;
        }
    }
}

TEST_F(LogicSourceFrame, GlobalResourcesShowByName)
{
    IGlobalData* global = active->GetGlobalData();
    auto* resources = dynamic_cast<Bo_ns::IBOBaseVector*>(global->GetGlobalResources());
    ASSERT_NE(resources, nullptr);
    auto* resource = dynamic_cast<IKRObject*>(resources->InsertNew(0xFFFFFFFF));
    ASSERT_NE(resource, nullptr);
    resource->GetLabelValue()->SetText(QStringLiteral("Studio Light"));
    Aim();
    const QModelIndex folder = Model()->index(2, 0);
    ASSERT_EQ(folder.data().toString(), QStringLiteral("Global Resources"));
    const QStringList texts = Texts(folder);
    ASSERT_EQ(texts.size(), 1);
    // The entry is the resource's label with "GR " put in front.
    EXPECT_EQ(texts[0], QStringLiteral("GR Studio Light"));
    EXPECT_EQ(Entry(Model()->index(0, 0, folder))->Kind, 170);
}

TEST_F(LogicSourceFrame, ProgressIsPostedOnChangeAndTheCaptionFollowsTheBuild)
{
    EXPECT_EQ(QUOR_WM_LOGIC_TREE_PROGRESS, 1357u);
    IVirtualMixer* mixer = AddMixer();
    ASSERT_NE(mixer, nullptr);
    // More root entries than percentages: each percentage is posted once.
    for (quint32 n = 0; n < 80; ++n)
        ASSERT_NE(KeyUnit(100 + n, mixer, 1, QString()), nullptr) << n;
    // Forgets the messages of the set-up, so that the list compared below belongs to this one
    // build.
    app.received.clear();
    Aim();
    const int roots = Model()->rowCount();
    // With more than 100 root entries, each moves the progress by less than one percent, so no
    // percentage is skipped.
    ASSERT_GT(roots, 100);
    QStringList expected;
    // The expected values run from 0 to 99, each once and in rising order; 100 is not posted.
    for (int p = 0; p < 100; ++p)
        expected << QString::number(p);
    EXPECT_EQ(Posted(QUOR_WM_LOGIC_TREE_PROGRESS), expected);
    EXPECT_EQ(frame->GetParentCaption(), QStringLiteral("Logic - Studio"));

    // No build is running at this point. The caption changes only because the message says so,
    // which ties it to the message and not to the builder's state.
    frame->Window()->send(QUOR_WM_LOGIC_TREE_PROGRESS, 42, 0);
    EXPECT_EQ(frame->GetParentCaption(), QStringLiteral("Updating (42%)"));
    // A run that needs no rebuild posts nothing.
    app.received.clear();
    // Nothing has changed since the last build. The run posts no progress, but it still ends with
    // the normal caption and so removes the percentage set above.
    Build();
    EXPECT_TRUE(Posted(QUOR_WM_LOGIC_TREE_PROGRESS).isEmpty());
    EXPECT_EQ(frame->GetParentCaption(), QStringLiteral("Logic - Studio"));
}

TEST_F(LogicSourceFrame, TheBuildRunsOnTheExecutorAndACancelledRunRebuildsNextTime)
{
    // Without the delay a restarted run does not wait before it begins.
    frame->Builder()->SetDelay(0);
    frame->AssignTarget(kDeviceNumber, nullptr, false, nullptr);
    ASSERT_TRUE(frame->Settings().Rebuild);
    frame->Restart();
    // Cancelled right after the start: Rebuild stays on so that the next run does the whole work,
    // the tree stays empty, and the view must accept updates again.
    frame->Builder()->Cancel();
    EXPECT_TRUE(frame->Settings().Rebuild);
    EXPECT_EQ(Model()->rowCount(), 0);
    EXPECT_TRUE(frame->VST->updatesEnabled());

    frame->Restart();
    // The wait has an upper limit, so a run that never ends fails the test and does not block it.
    ASSERT_TRUE(frame->Builder()->WaitFor(30000));
    EXPECT_FALSE(frame->Settings().Rebuild);
    EXPECT_GT(Model()->rowCount(), 27);
    EXPECT_TRUE(frame->VST->updatesEnabled());
}

TEST_F(LogicSourceFrame, AnEditActionThatChangesDataCancelsTheRunningBuild)
{
    // Both values of the message count. Action 4 cancels with state 1 but not with state 2, and
    // actions 3 and 100 do not cancel even with state 1.
    const struct
    {
        TQuorEditControllerAction action;
        int32_t state;
        bool cancels;
    } cases[] = {
        {1, 1, true}, {2, 1, true}, {4, 1, true}, {7, 1, true}, {8, 1, true},
        {58, 1, true}, {59, 1, true}, {4, 2, false}, {3, 1, false}, {100, 1, false},
    };
    frame->Builder()->SetDelay(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.action << " " << c.state);
        // Asks for a rebuild in each round, so that there is a run for the message to meet,
        // whatever the round before left behind.
        frame->AssignTarget(kDeviceNumber, nullptr, true, nullptr);
        frame->Restart();
        // Serves only to carry the action's ID. The message holds its address, so it has to stay
        // alive until the message has been handled.
        TQuorEditCtrlDragObject params(nullptr, nullptr);
        params.SetActionID(c.action);
        frame->Window()->send(QUOR_WM_EC_ACTION_STATE, quintptr(&params), c.state);
        // Lets a run that was not cancelled finish. Only then does Rebuild tell the two apart: a
        // finished run clears it, a cancelled one leaves it on.
        frame->Builder()->WaitFor(30000);
        EXPECT_EQ(frame->Settings().Rebuild, c.cancels);
    }
}

TEST_F(LogicSourceFrame, TheFlankChoiceSetsBits22And23OfTheAssignedSource)
{
    const QRadioButton* buttons[] = {frame->FT_On, frame->FT_Off, frame->FT_Activate, frame->FT_Deactivate};
    const char* texts[] = {"ON", "OFF", "Pulse on activate", "Pulse on deactivate"};
    // The tag property ties each button to its flank value, 0 to 3, in the order of this array.
    for (int tag = 0; tag < 4; ++tag) {
        EXPECT_EQ(buttons[tag]->text(), QString::fromLatin1(texts[tag]));
        EXPECT_EQ(buttons[tag]->property("tag").toInt(), tag);
    }
    EXPECT_EQ(frame->GroupBoxFlank->title(), QStringLiteral("is"));

    const quint32 source = SystemFunction(1);
    // The options of the edited reference decide whether the flank is offered: 4 shows the panel,
    // 0 hides it. In the first case flank 3 is set although none is offered, and the source must
    // still come out with both bits clear.
    const struct
    {
        const char* what;
        quint32 options;
        int flank;
        bool panel;
        quint32 bits;
    } cases[] = {
        {"no flank choice", 0, 3, false, 0},
        {"ON", 4, 0, true, 0},
        {"OFF", 4, 1, true, 1},
        {"pulse on activate", 4, 2, true, 2},
        {"pulse on deactivate", 4, 3, true, 3},
    };
    // The frame keeps the edited reference: it outlives every case.
    TLogicID plain(0u, 0u), flanked(0u, 4u);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frame->AssignTarget(kDeviceNumber, nullptr, true, c.options ? &flanked : &plain);
        Build();
        EXPECT_EQ(!frame->PanelFlankType->isHidden(), c.panel);
        ASSERT_TRUE(frame->SelectByValue(source));
        frame->SetFlankType(c.flank);
        // The frame returns the flank that was set even when the panel is hidden; only the value
        // of the source leaves it out.
        EXPECT_EQ(frame->GetFlankType(), c.flank);
        quint32 value = 0;
        ASSERT_NE(frame->SelectedSource(&value), nullptr);
        // The flank is part of the value, so it is masked out before the source itself is
        // compared. Flank 2, for example, adds 2 << 22 = 0x00800000.
        EXPECT_EQ(value & ~TLogicID::FlankBits, source);
        EXPECT_EQ((value >> 22) & 3, c.bits);
    }
    // The flank of the value to select is shown after the build when the choice is offered.
    frame->AssignTarget(kDeviceNumber, nullptr, true, &flanked);
    // Set between AssignTarget and Build, because the build applies it at its end. The 2 in the
    // flank bits is expected back as the checked button of tag 2.
    frame->Settings().ValueToSelect = source | (2u << 22);
    Build();
    EXPECT_TRUE(frame->FT_Activate->isChecked());
    quint32 selected = 0;
    ASSERT_NE(frame->SelectedSource(&selected), nullptr);
    EXPECT_EQ(selected & ~TLogicID::FlankBits, source);
}

// The frame opens on the value of the field it is aimed at, also while its form is hidden (it is
// shown only after the aim): another field's last choice stays unselected, and a field without a
// source selects the unassigned entry.
TEST_F(LogicSourceFrame, AimedAtAFieldItSelectsThatFieldsOwnSource)
{
    ASSERT_FALSE(frame->window()->isVisible());
    // Plain objects are enough, since the frame only has to tell one field from another.
    QObject first, second;
    TLogicID held(0u, 0u), empty(0u, 0u);
    held.SetValue(SystemFunction(1));
    ASSERT_TRUE(held.IsAssigned());
    const quint32 other = SystemFunction(2);
    const struct
    {
        const char* what;
        QObject* field;
        TLogicID* value;
        quint32 selected;
    } cases[] = {
        {"a field with a source", &first, &held, SystemFunction(1)},
        {"another field without one", &second, &empty, Krd_ns::EmptyLogicID()->GetValue()},
        {"the first field again", &first, &held, SystemFunction(1)},
    };
    Aim();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // What the user chose last, for whichever field.
        ASSERT_TRUE(frame->SelectByValue(other));
        Aim(c.value, c.field);
        quint32 value = 0;
        ASSERT_NE(frame->SelectedSource(&value), nullptr);
        EXPECT_EQ(value, c.selected);
    }
}

TEST_F(LogicSourceFrame, AssignIsEnabledForAnAssignableSourceWithSomewhereToGo)
{
    QObject link;
    Aim(nullptr, &link);
    const QModelIndex system = Row(QStringLiteral("System Functions"));
    ASSERT_TRUE(system.isValid());
    const QModelIndex leaf = Model()->index(0, 0, system);
    // The button needs two things, a target and a selected entry that can be assigned. "(none)" is
    // such an entry, a folder is not.
    const struct
    {
        const char* what;
        bool target;
        QModelIndex selected;
        bool enabled;
    } cases[] = {
        {"a source and a target", true, leaf, true},
        {"(none) and a target", true, Model()->index(0, 0), true},
        {"a folder", true, system, false},
        {"nothing selected", true, QModelIndex(), false},
        {"no target", false, leaf, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The target accepts a pointer to an object or null; both branches are converted because a
        // conditional expression needs one type.
        frame->SetTarget(c.target ? TLogicFrameTarget(&link) : TLogicFrameTarget(nullptr));
        if (c.selected.isValid())
            Select(c.selected);
        else
            frame->VST->selectionModel()->clearSelection();
        // Called directly, after both the target and the selection are in place, to bring the
        // button up to date.
        frame->VSTChange();
        EXPECT_EQ(frame->Assign->isEnabled(), c.enabled);
    }
    EXPECT_EQ(frame->Assign->text(), QStringLiteral("Assign"));
    EXPECT_EQ(frame->Close->text(), QStringLiteral("Close"));
}

// A control that takes dropped sources, recording what it was given.
class TRecordingLink : public QObject, public ILogicSourceDropTarget
{
public:
    // The frame introduces itself to its target here; the test checks the pointer after aiming.
    void SetSourceFrame(TQuorLogicFrame* f) override { frame = f; }
    bool SourceDragOver(QObject* sender, TQuorEditCtrlDragObject* source) override
    {
        asked.push_back(Carried(source));
        // A drop without a sender is refused too, so an accepted one also shows that the frame
        // passed a sender.
        return sender && accept;
    }
    void SourceDragDrop(QObject*, TQuorEditCtrlDragObject* source) override { dropped.push_back(Carried(source)); }
    static quint32 Carried(TQuorEditCtrlDragObject* source)
    {
        // Expects exactly one dragged object and that it is a TLogicID. Anything else gives
        // 0xFFFFFFFF, which does not match the source value the test expects.
        auto* id = source && source->Objects().Size() == 1
                       ? dynamic_cast<TLogicID*>(source->Objects()[0].GetEditObject())
                       : nullptr;
        return id ? id->GetValue() : 0xFFFFFFFFu;
    }
    TQuorLogicFrame* frame = nullptr;
    bool accept = true;
    // Values from the question and from the drop are kept apart, so a refused source can be seen
    // as asked but not dropped.
    std::vector<quint32> asked, dropped;
};

TEST_F(LogicSourceFrame, AssignDropsTheSourceWithItsFlankIntoALinkOrATree)
{
    // Options 4 offer the flank choice; without them the flank set below would not reach the
    // dropped value.
    TLogicID flanked(0u, 4u);
    TRecordingLink link;
    Aim(&flanked, &link);
    EXPECT_EQ(link.frame, frame.get());
    const QModelIndex system = Row(QStringLiteral("System Functions"));
    const struct
    {
        const char* what;
        bool accept;
        int flank;
        bool dropped;
    } cases[] = {{"taken", true, 1, true}, {"refused", false, 2, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        link.asked.clear();
        link.dropped.clear();
        link.accept = c.accept;
        Select(Model()->index(1, 0, system));
        frame->SetFlankType(c.flank);
        frame->AssignClick();
        // The selected entry's value with its flank bits replaced by the chosen flank: flank 1
        // gives 0x00400000 on top of the source.
        const quint32 expected = (Entry(Model()->index(1, 0, system))->Value & ~TLogicID::FlankBits) |
                                 (quint32(c.flank) << 22);
        EXPECT_EQ(link.asked, std::vector<quint32>{expected});
        EXPECT_EQ(link.dropped, c.dropped ? std::vector<quint32>{expected} : std::vector<quint32>{});
        // The frame's drag object is empty again.
        EXPECT_EQ(frame->GetOwnDragObject()->Objects().Size(), 0u);
    }
    // With AutoSelectNext a taken source moves the selection to the next one.
    link.accept = true;
    frame->SetAutoSelectNext(true);
    Select(Model()->index(1, 0, system));
    frame->AssignClick();
    // The selection goes from row 1 to row 2 of the same folder, and only because the link
    // accepted the source.
    EXPECT_EQ(frame->VST->selectionModel()->currentIndex(), Model()->index(2, 0, system));

    // A tree target gets the drop as if outside every row.
    TVTFilterableStringTree tree;
    std::vector<QPoint> points;
    tree.OnDragOver = [&](const QMimeData*, Qt::KeyboardModifiers, int, const QPoint& pos) {
        points.push_back(pos);
        return true;
    };
    tree.OnDragDrop = [&](const QMimeData*, Qt::KeyboardModifiers, const QPoint& pos) { points.push_back(pos); };
    frame->SetTarget(&tree);
    frame->AssignClick();
    // Two points are expected, one from the question whether the drop is accepted and one from the
    // drop itself, both at (-1, -1).
    EXPECT_EQ(points, (std::vector<QPoint>{QPoint(-1, -1), QPoint(-1, -1)}));
}

TEST_F(LogicSourceFrame, AssignGivesALogicLinkFieldItsPendingSource)
{
    TLogicID* trigger = NewConditionTrigger();
    ASSERT_NE(trigger, nullptr);
    // A known start value makes it visible at the end if something wrote to the trigger.
    trigger->SetValue(0);

    TQuorLogicLink field;
    field.SetLogicID(trigger);
    int changes = 0;
    // Counts the notices; one Assign must cause exactly one, with the field itself as sender.
    field.OnIDChange = [&](QObject* sender) {
        EXPECT_EQ(sender, &field);
        ++changes;
    };
    Aim(trigger, &field);
    EXPECT_EQ(field.GetSourceFrame(), static_cast<IQuorSourceFrame*>(frame.get()));
    const quint32 source = SystemFunction(1);
    ASSERT_TRUE(frame->SelectByValue(source));
    frame->AssignClick();
    // The chosen source waits in the field as a pending value and is handed on through the notice.
    // Writing it into the trigger is up to whoever handles OnIDChange.
    ASSERT_NE(field.GetPendingID(), nullptr);
    EXPECT_EQ(field.GetPendingID()->GetValue(), source);
    EXPECT_EQ(changes, 1);
    // The field never writes the value itself.
    EXPECT_EQ(trigger->GetValue(), 0u);

    // Another target; the field's next assignment makes it the frame's target again.
    QObject other;
    frame->SetTarget(&other);
    // The field still knows its frame although the frame was aimed elsewhere in the meantime.
    field.AssignLogicID(trigger, false);
    EXPECT_EQ(frame->GetTarget(), &field);
}

TEST_F(LogicSourceFrame, ATargetThatGoesWithoutNoticeIsForgottenAndTheNoticeReleasesIt)
{
    auto gone = std::make_unique<QObject>();
    Aim(nullptr, gone.get());
    ASSERT_EQ(frame->GetTarget(), gone.get());
    Select(Model()->index(0, 0, Row(QStringLiteral("System Functions"))));
    // The target is destroyed without a word to the frame. The frame has to notice this itself and
    // return null, not the old address.
    gone.reset();
    EXPECT_EQ(frame->GetTarget(), nullptr);
    frame->VSTChange();
    EXPECT_FALSE(frame->Assign->isEnabled());
    // Nothing is compared after this click; it has to return normally with a source selected and
    // no target left.
    frame->AssignClick();

    QObject link, other;
    frame->AssignTarget(kDeviceNumber, &link, false, nullptr);
    TLinkCtrlNotify notice;
    notice.Control = &other;
    // A notice about another control is not for this target: the answer is false and the target
    // stays.
    EXPECT_FALSE(frame->ReleaseTarget(notice));
    EXPECT_EQ(frame->GetTarget(), &link);
    notice.Control = &link;
    EXPECT_TRUE(frame->ReleaseTarget(notice));
    EXPECT_EQ(frame->GetTarget(), nullptr);
}

TEST_F(LogicSourceFrame, ADropControllerIsReleasedByItsNoticeAndForgottenWhenItGoes)
{
    auto* link = dynamic_cast<TControlLink*>(Elements(logic->GetControlLinks())->InsertNew(0xFFFFFFFF));
    ASSERT_NE(link, nullptr);
    TQuorEditCtrlBaseInit init;
    // Made through the factory and released by the test further down, because the controller has
    // to go while the frame is still aimed at it.
    auto* made = dynamic_cast<TQuorEditControllerBase*>(factory.CreateController(nullptr, 0x01120080, &init));
    ASSERT_NE(made, nullptr);
    TQuorEditCtrlDragObject aim(nullptr, made);
    // A controller as a target also needs the name of the property to write; it travels as a
    // parameter of the drag object.
    SetActionParam<QString>(&aim, QStringLiteral("DropProperty"), QStringLiteral("Trigger"));
    frame->AssignTarget(kDeviceNumber, &aim, false, nullptr);
    ASSERT_EQ(frame->GetDropController(), made);
    TLinkCtrlNotify notice;
    // The notice names the controller by its interface, so the pointer is converted first.
    notice.Controller = static_cast<IQuorEditController*>(made);
    EXPECT_TRUE(frame->ReleaseTarget(notice));
    EXPECT_EQ(frame->GetDropController(), nullptr);
    // The controller has been let go already, so the same notice a second time finds nothing to
    // release.
    EXPECT_FALSE(frame->ReleaseTarget(notice));

    frame->AssignTarget(kDeviceNumber, &aim, false, nullptr);
    ASSERT_EQ(frame->GetDropController(), made);
    // Unlike above, no notice is sent here. The frame must drop its pointer when the controller is
    // destroyed, as any later use of it would reach freed memory.
    factory.ReleaseController(nullptr, made);
    EXPECT_EQ(frame->GetDropController(), nullptr);
    // Builds a tree, without any target, so that a real source can be selected and the missing
    // target alone keeps the button off.
    Aim();
    Select(Model()->index(0, 0, Row(QStringLiteral("System Functions"))));
    frame->VSTChange();
    EXPECT_FALSE(frame->Assign->isEnabled());
    frame->AssignClick();
}

TEST_F(LogicSourceFrame, AssignIntoAControllerTargetIsOneUndoStep)
{
    auto* link = dynamic_cast<TControlLink*>(Elements(logic->GetControlLinks())->InsertNew(0xFFFFFFFF));
    ASSERT_NE(link, nullptr);
    auto* conditions = Make<TEditControllerControlLinkCondition>(0x01120080, link->GetConditions());
    ASSERT_NE(conditions, nullptr);
    // There are two conditions so that the unselected first one can show that only the selected
    // one is written.
    conditions->OnAdd(nullptr);
    conditions->OnAdd(nullptr);
    conditions->UpdateObjectsList();
    // Fetches the trigger anew on each call. The undo below makes the conditions again, so a
    // pointer stored before it would no longer be valid.
    auto trigger = [&](uint32_t index) { return TriggerOf(link, index); };
    ASSERT_NE(trigger(1), nullptr);
    trigger(1)->SetValue(0);
    conditions->ClearSelection(true);
    conditions->SelectByIndex(1);
    conditions->AttachUndoManager();

    // The controller's drag object names the property the frame writes.
    TQuorEditCtrlDragObject aim(nullptr, conditions);
    SetActionParam<QString>(&aim, QStringLiteral("DropProperty"), QStringLiteral("Trigger"));
    Aim(trigger(1), &aim);
    EXPECT_EQ(frame->GetDropController(), conditions);
    EXPECT_EQ(frame->GetDropProperty(), QStringLiteral("Trigger"));
    const quint32 source = SystemFunction(1);
    ASSERT_TRUE(frame->SelectByValue(source));
    frame->VSTChange();
    EXPECT_TRUE(frame->Assign->isEnabled());

    Bo_ns::IUndoManager* undo = active->GetUndoManager();
    Bo_ns::TUndoStepLines before;
    // The steps already recorded are counted first, so only the difference matters and the set-up
    // may leave steps of its own.
    undo->ListSteps(before, 0);
    frame->AssignClick();
    // The flank bits are left out, because only the source is of interest here.
    EXPECT_EQ(trigger(1)->GetValue() & ~TLogicID::FlankBits, source);
    EXPECT_EQ(trigger(0)->GetValue(), 0u);
    Bo_ns::TUndoStepLines after;
    undo->ListSteps(after, 0);
    // Exactly one step more, so a single undo takes back the whole assignment.
    EXPECT_EQ(after.size(), before.size() + 1);
    // The undo makes the conditions anew: the list lets go of the old ones and of its selection of
    // them first.
    conditions->ClearSelection(true);
    undo->Undo();
    conditions->UpdateObjectsList();
    EXPECT_EQ(trigger(1)->GetValue(), 0u);
}

// A source dragged from the tree onto a controller's list: that controller, which took the drop,
// is where the next Assign writes.
TEST_F(LogicSourceFrame, TheControllerThatTookADropIsTheTargetOfTheNextAssign)
{
    auto* link = dynamic_cast<TControlLink*>(Elements(logic->GetControlLinks())->InsertNew(0xFFFFFFFF));
    ASSERT_NE(link, nullptr);
    auto* conditions = Make<TEditControllerControlLinkCondition>(0x01120080, link->GetConditions());
    ASSERT_NE(conditions, nullptr);
    conditions->OnAdd(nullptr);
    conditions->UpdateObjectsList();
    ASSERT_NE(TriggerOf(link), nullptr);
    TriggerOf(link)->SetValue(0);
    conditions->ClearSelection(true);
    conditions->SelectByIndex(0);

    Aim();
    ASSERT_EQ(frame->GetDropController(), nullptr);
    ASSERT_TRUE(frame->SelectByValue(SystemFunction(1)));
    // What the drag's end does after the list's visualizer took the drop on the condition's row.
    frame->VSTStartDrag();
    TQuorEditCtrlDragObject* drag = frame->GetOwnDragObject();
    ASSERT_NE(drag, nullptr);
    // Starting the drag puts the selected source into the frame's own drag object, as its only
    // object.
    ASSERT_EQ(drag->Objects().Size(), 1u);
    // Over the condition's "Trigger" cell.
    drag->AddTarget(conditions->GetObject(nullptr, 0), 0, nullptr);
    // The target row, the hit index and the hit column are set before DoDragOver, which decides
    // from them whether the drop is accepted.
    drag->SetHitIndex(0);
    drag->SetHitColumn(1);
    conditions->DoDragOver(drag);
    ASSERT_TRUE(drag->GetAccepted());
    // Follows only on an accepted DoDragOver, the same order as in a real drag.
    conditions->DoDragDrop(drag, 0, -1);
    // The frame learns here that the drop was taken, and this makes the controller the target of
    // the next Assign.
    frame->DragFinished(true);
    EXPECT_EQ(frame->GetDropController(), conditions);
    EXPECT_EQ(TriggerOf(link)->GetValue() & ~TLogicID::FlankBits, SystemFunction(1));

    // The next source goes to the same place through Assign.
    ASSERT_TRUE(frame->SelectByValue(SystemFunction(2)));
    frame->VSTChange();
    EXPECT_TRUE(frame->Assign->isEnabled());
    frame->AssignClick();
    EXPECT_EQ(TriggerOf(link)->GetValue() & ~TLogicID::FlankBits, SystemFunction(2));

    // A drag that nobody took changes no target.
    frame->SetTarget(nullptr);
    // With the target cleared first, a drag that ends with false must leave the frame without one.
    frame->VSTStartDrag();
    frame->DragFinished(false);
    EXPECT_EQ(frame->GetDropController(), nullptr);
}

TEST_F(LogicSourceFrame, AReferenceThatTakesSourcesOfAllDevicesListsTheDevices)
{
    IBaseDevice* second = manager->AddDevice(7, nullptr);
    ASSERT_NE(second, nullptr);
    // The options value 8 is what makes the frame offer the panel for all devices and start with
    // its box checked.
    TLogicID edit(0u, 8);
    Aim(&edit);
    EXPECT_FALSE(frame->ShowAllDevsPanel->isHidden());
    EXPECT_TRUE(frame->ShowAllDevsBox->isChecked());
    EXPECT_EQ(frame->GetParentCaption(), QStringLiteral("Logic - All Devices"));
    Bo_ns::IBOBaseVector* all = active->GetAllDevices();
    Bo_ns::IBOBaseVector* base = active->GetBaseDevices();
    // Three fixed entries and one for each device that is not in the list of base devices. The
    // devices' own folders are now one level deeper.
    ASSERT_EQ(Model()->rowCount(), int(3 + all->Size() - base->Size()));
    const QModelIndex studio = Row(QStringLiteral("Studio"));
    ASSERT_TRUE(studio.isValid());
    EXPECT_EQ(Entry(studio)->Kind, 129);
    // The device's 24 categories are now children of its entry, together with whatever else it
    // shows.
    EXPECT_GT(Model()->rowCount(studio), 24);

    // Unchecking the box shows the one device; the panel stays offered.
    frame->ShowAllDevsBox->click();
    // The click only marks the tree for a rebuild; the rows change with the next build.
    EXPECT_TRUE(frame->Settings().Rebuild);
    Build();
    EXPECT_FALSE(frame->ShowAllDevsBox->isChecked());
    EXPECT_FALSE(frame->ShowAllDevsPanel->isHidden());
    EXPECT_FALSE(Row(QStringLiteral("Studio")).isValid());
    EXPECT_TRUE(Row(QStringLiteral("System Functions")).isValid());
    EXPECT_EQ(frame->GetParentCaption(), QStringLiteral("Logic - Studio"));
    // While the end step fills the controls, a click is no user's.
    frame->SetBusy(true);
    frame->ShowAllDevsBox->click();
    EXPECT_FALSE(frame->Settings().Rebuild);
    frame->SetBusy(false);

    // Without the option the panel goes and the tree shows the one device again.
    frame->AssignTarget(kDeviceNumber, nullptr, false, nullptr);
    Build();
    EXPECT_TRUE(frame->ShowAllDevsPanel->isHidden());
    EXPECT_EQ(frame->GetParentCaption(), QStringLiteral("Logic - Studio"));
}

TEST_F(LogicSourceFrame, OnlyAnotherPatternFlagsOrDeviceRebuild)
{
    TLogicID* owned = NewConditionTrigger();
    ASSERT_NE(owned, nullptr);
    // Two separate references with the same pattern: swapping one for the other must not cause a
    // rebuild, so the address alone does not decide.
    TLogicID loose(0u, 0u), alsoLoose(0u, 0u);
    Aim(&loose);
    ASSERT_FALSE(frame->Settings().Rebuild);
    // The rows depend on their order, since each is compared with the target the row before left
    // behind. The second and third use the same reference, and only its first appearance asks for
    // a rebuild.
    const struct
    {
        const char* what;
        ILogicID* edit;
        quint32 number;
        bool rebuild;
    } cases[] = {
        {"the same pattern", &alsoLoose, kDeviceNumber, false},
        {"another pattern", owned, kDeviceNumber, true},
        {"the same again", owned, kDeviceNumber, false},
        {"another device", owned, 9, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frame->AssignTarget(c.number, nullptr, false, c.edit);
        EXPECT_EQ(frame->Settings().Rebuild, c.rebuild);
        // Clears the Rebuild flag again, so that the next row starts from a finished tree.
        Build();
    }
}

// A source shows only when the edited reference itself takes it, not merely its pattern: the
// first condition of an output function takes no logic source, the second takes the device's own.
TEST_F(LogicSourceFrame, OnlySourcesTheEditedReferenceTakesAreShown)
{
    auto* function =
        dynamic_cast<TOutputFct*>(device->GetAudioSystem()->GetVector(TAudio::OutputFcts)->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(function, nullptr);
    auto* conditions = dynamic_cast<TKRObjectVec*>(function->GetConditions());
    ASSERT_NE(conditions->InsertNewKRObject(quint32(-1)), nullptr);
    // Numbers the conditions from 0, the numbers by which the cases below look them up.
    conditions->RecalcIDs(0);
    // Condition 0 comes a second time at the end, so rows that were shown for condition 1 must
    // also become hidden again.
    const struct
    {
        quint32 condition;
        bool shown;
    } cases[] = {{0, false}, {1, true}, {0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        auto* condition = dynamic_cast<TKRObject*>(conditions->GetByID(c.condition));
        ASSERT_NE(condition, nullptr);
        auto* edit = dynamic_cast<TLogicID*>(condition->GetPropObject(QStringLiteral("Condition")));
        ASSERT_NE(edit, nullptr);
        Aim(edit);
        const QModelIndex folder = Row(QStringLiteral("System Functions"));
        ASSERT_TRUE(folder.isValid());
        const QModelIndex running = Row(QStringLiteral("Device Running"), folder);
        // On failure the message lists what the folder does contain.
        ASSERT_TRUE(running.isValid()) << Texts(folder).join(u',').toStdString();
        // The source is in the model in all cases; whether it can be chosen shows only in the
        // hidden state of its row. A folder whose sources are all hidden is hidden as well.
        EXPECT_EQ(!frame->VST->isRowHidden(running.row(), folder), c.shown);
        EXPECT_EQ(!frame->VST->isRowHidden(folder.row(), QModelIndex()), c.shown);
    }
}

TEST_F(LogicSourceFrame, ASelectionOnAnotherDeviceSwitchesToItsMasterLogic)
{
    IBaseDevice* second = manager->AddDevice(7, nullptr);
    ASSERT_NE(second, nullptr);
    Aim();
    // The message carries the address of the focused object. The frame finds the device from it
    // and takes over its number.
    frame->Window()->send(QUOR_WM_EC_FOCUSED_OBJECT, 0, intptr_t(second->AsKRO()->AsBO()));
    EXPECT_EQ(frame->GetDeviceNumber(), second->AsKRO()->AsBO()->GetID());
    // After the switch the edited reference is the new device's property MasterALogicID, no longer
    // the one the frame was aimed at.
    auto* master = dynamic_cast<TLogicID*>(
        second->AsKRO()->AsPropertyManager()->GetPropObject(QStringLiteral("MasterALogicID")));
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(frame->GetEditID(), static_cast<ILogicID*>(master));
    // The message only marks the tree for a rebuild, which has not been run at this point.
    EXPECT_TRUE(frame->Settings().Rebuild);
}

TEST_F(LogicSourceFrame, HiddenUnlabeledSourcesTakeTheirEmptyFoldersAlong)
{
    IVirtualMixer* mixer = AddMixer();
    ASSERT_NE(mixer, nullptr);
    // Two units with one key each, the first unlabelled and the second labelled. They stand in
    // root rows 3 and 4.
    ASSERT_NE(KeyUnit(40, mixer, 7, QString()), nullptr);
    ASSERT_NE(KeyUnit(41, mixer, 8, QStringLiteral("Mic")), nullptr);
    const struct
    {
        bool hide;
        bool unlabeledUnitShown;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hide);
        // Set before the aim, so that the build already works with the new choice.
        frame->SetHideUnlabeled(c.hide);
        frame->AssignTarget(kDeviceNumber, nullptr, true, nullptr);
        Build();
        const QModelIndex unlabeled = Model()->index(3, 0);
        const QModelIndex labeled = Model()->index(4, 0);
        ASSERT_EQ(Texts(labeled), QStringList{QStringLiteral("Key 8: Mic")});
        // The unit has no other source than its unlabelled key, so hiding the key leaves it empty
        // and it disappears too.
        EXPECT_EQ(!frame->VST->isRowHidden(unlabeled.row(), QModelIndex()), c.unlabeledUnitShown);
        EXPECT_FALSE(frame->VST->isRowHidden(labeled.row(), QModelIndex()));
        // System functions always count as labelled.
        EXPECT_FALSE(frame->VST->isRowHidden(Row(QStringLiteral("System Functions")).row(), QModelIndex()));
    }
}

TEST_F(LogicSourceFrame, ProjectChangesRebuildCancelOrDropTheEditedReference)
{
    TLogicID* owned = NewConditionTrigger();
    ASSERT_NE(owned, nullptr);
    TLogicID other(0u, 0u);
    // Codes 0, 2 and 3 mark the tree for a rebuild and keep the reference. Code 1 drops the
    // reference only when it names that very object, and asks for no rebuild; code 5 with the same
    // object changes neither.
    const struct
    {
        quintptr code;
        const void* object;
        bool rebuild;
        bool editKept;
    } cases[] = {
        {0, nullptr, true, true},
        {2, nullptr, true, true},
        {3, nullptr, true, true},
        {1, &other, false, true},
        {1, owned, false, false},
        {5, owned, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // Aims at the reference anew in each round, because an earlier one may have dropped it,
        // and leaves Rebuild off as a starting point.
        Aim(owned);
        ASSERT_FALSE(frame->Settings().Rebuild);
        frame->Window()->send(QUOR_WM_PROJECT_CHANGED, c.code, intptr_t(c.object));
        EXPECT_EQ(frame->Settings().Rebuild, c.rebuild);
        EXPECT_EQ(frame->GetEditID() == static_cast<ILogicID*>(owned), c.editKept);
        if (!c.editKept) {
            EXPECT_EQ(frame->GetEditID(), Krd_ns::EmptyLogicID());
        }
    }
    // Stops a run that one of the messages may have set going before the local objects of this
    // test disappear.
    frame->Builder()->Cancel();
}

// A silent reference lent for a key's plain-number source names the key as its owner; when the
// key goes, nobody tells the frame, so the frame itself lets that reference go before it asks it
// anything (a rebuild, a refresh): the sources are then those of no destination.
TEST_F(LogicSourceFrame, AnEditedReferenceWhoseOwnerWentIsDropped)
{
    IVirtualMixer* mixer = AddMixer();
    ASSERT_NE(mixer, nullptr);
    TIOUnit* unit = KeyUnit(40, mixer, 7, QStringLiteral("Mic"));
    ASSERT_NE(unit, nullptr);
    auto* key = dynamic_cast<TKey*>(unit->GetOrAddKey(7, 0));
    ASSERT_NE(key, nullptr);
    // Two ways in which the frame comes back to its reference. Each gets the same preparation, so
    // only the step after the key's deletion differs.
    const struct
    {
        const char* what;
        std::function<void()> next;
    } cases[] = {
        {"rebuild", [&] { frame->Window()->send(QUOR_WM_PROJECT_CHANGED, 0, 0); }},
        {"refresh", [&] { frame->Refresh(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The round before deleted the key, so it is fetched or made again here.
        key = dynamic_cast<TKey*>(unit->GetOrAddKey(7, 0));
        ASSERT_NE(key, nullptr);
        // The key is passed as the owner, and the flag marks the reference as temporary.
        TLogicID lent(key->AsKRO()->AsBO(), nullptr, QString(), TLogicID::FlagTemporary);
        lent.SetRaw(SystemFunction(0));
        Aim(&lent);
        ASSERT_EQ(frame->GetEditID(), static_cast<ILogicID*>(&lent));
        // While the key lives the reference stays.
        frame->Refresh();
        Build();
        EXPECT_EQ(frame->GetEditID(), static_cast<ILogicID*>(&lent));
        // Only the owner goes. The reference is a local and still exists, so the frame holds a
        // valid pointer to something whose owner is gone.
        unit->GetKeys()->Delete(key->AsKRO()->AsBO());
        c.next();
        Build();
        EXPECT_EQ(frame->GetEditID(), Krd_ns::EmptyLogicID());
        // Everything the destination-free tree offers is there again.
        EXPECT_TRUE(Row(QStringLiteral("System Functions")).isValid());
    }
    frame->Builder()->Cancel();
}

// An undo builds keys anew, and a new key may take the memory of the one that went: the reference
// lent for the key that went names no owner any more, whatever object stands at its address now.
TEST_F(LogicSourceFrame, AnEditedReferenceIsDroppedWhenAnotherKeyTookItsOwnersPlace)
{
    IVirtualMixer* mixer = AddMixer();
    ASSERT_NE(mixer, nullptr);
    TIOUnit* unit = KeyUnit(40, mixer, 7, QStringLiteral("Mic"));
    ASSERT_NE(unit, nullptr);
    const struct
    {
        const char* what;
        std::function<void()> next;
    } cases[] = {
        {"rebuild", [&] { frame->Window()->send(QUOR_WM_PROJECT_CHANGED, 0, 0); }},
        {"refresh", [&] { frame->Refresh(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto* key = dynamic_cast<TKey*>(unit->GetOrAddKey(7, 0));
        ASSERT_NE(key, nullptr);
        TLogicID lent(key->AsKRO()->AsBO(), nullptr, QString(), TLogicID::FlagTemporary);
        lent.SetRaw(SystemFunction(0));
        Aim(&lent);
        ASSERT_EQ(frame->GetEditID(), static_cast<ILogicID*>(&lent));
        // The next key in the memory of the one that went, as the allocator may place it.
        Bo_ns::IBlockObject* keys = key->AsKRO()->AsBO()->GetParent();
        auto* list = dynamic_cast<Bo_ns::IBOBaseVector*>(keys);
        ASSERT_NE(list, nullptr);
        // Remembers the address before the key is destroyed, since the next key has to be built at
        // exactly this place.
        void* place = key;
        // Ends the key's life but keeps its memory, which a plain delete would give back. The
        // placement new below then puts another key at the same address without relying on luck
        // with the allocator.
        key->~TKey();
        auto* other = new (place) TKey(keys);
        list->InsertElem(quint32(-1), other, false);
        // The new key now stands where the reference expects its owner, so comparing addresses
        // cannot tell the two apart. The frame has to recognise by other means that its owner
        // went.
        ASSERT_EQ(static_cast<Bo_ns::IBlockObject*>(other->AsKRO()->AsBO()), lent.GetParent());
        c.next();
        Build();
        EXPECT_EQ(frame->GetEditID(), Krd_ns::EmptyLogicID());
        EXPECT_TRUE(Row(QStringLiteral("System Functions")).isValid());
        // The next round's key is made anew.
        list->Delete(other->AsKRO()->AsBO());
    }
    frame->Builder()->Cancel();
}

// For people: the frame of a seed project's device with a category open and a source selected.
TEST_F(LogicSourceFrame, ScreenshotOfTheFrameWithASourceSelected)
{
    IVirtualMixer* mixer = AddMixer();
    ASSERT_NE(mixer, nullptr);
    ASSERT_NE(KeyUnit(40, mixer, 7, QStringLiteral("Mic")), nullptr);
    // Options 4 bring the flank choice into the picture.
    TLogicID edit(0u, 4);
    QObject link;
    Aim(&edit, &link);
    const QModelIndex system = Row(QStringLiteral("System Functions"));
    ASSERT_TRUE(system.isValid());
    frame->VST->expand(system);
    Select(Model()->index(2, 0, system));
    frame->VSTChange();
    // The frame was never shown, so its controls are placed explicitly before the picture is
    // taken.
    frame->PlaceControls();
    const QPixmap picture = frame->grab();
    ASSERT_FALSE(picture.isNull());
    const QImage image = picture.toImage();
    // An image of the same size and format in the colour of the top left pixel. If the picture
    // equals it, nothing but background was drawn.
    QImage empty(image.size(), image.format());
    empty.fill(image.pixel(0, 0));
    EXPECT_NE(image, empty);
    // The file goes into the current working directory and replaces one of the same name; the path
    // is printed for whoever wants to look at it.
    const QString file = QDir::current().absoluteFilePath(QStringLiteral("LogicSourceFrame.png"));
    ASSERT_TRUE(picture.save(file));
    std::printf("saved %s\n", qPrintable(file));
}

} // namespace
