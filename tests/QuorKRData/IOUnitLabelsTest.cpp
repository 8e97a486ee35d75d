// A unit's label is unique in its device (refused with a message otherwise),
// is changed only on confirmation while the unit announces AES67 streams,
// renames the stream names that carry it, and is told with its owner; user
// names of interfaces fall back to the hardware's; an editor's working copy
// comes back with its vectors, levels and fader request but not its label.
#include "IOChannelFixture.h"
#include "MixerHelpers.h"

#include "IKey.h"
#include "InputLogic.h"
#include "KRProjectManager.h"
#include "Key.h"
#include "KeyFunctionsConfig.h"

#include "RegisteredValue.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"

namespace krtest {
namespace {

// A stream name registered with the project as kind 4.
class TStreamName : public TRegisteredValue, public TBVarString2
{
public:
    // The first base enters the object in the project's list for kind 4, and the second holds the
    // text that a rename of a unit rewrites.
    TStreamName(TKRProject& project, const QString& text)
        : TRegisteredValue(&project, project.GetRegisteredValues(4)), TBVarString2(text, 255)
    {
    }
};

// Puts a recorder in place of the message form, so a test can count the messages a change brings
// up, read them and script the reply.
class IOUnitLabels : public IOUnitTest
{
protected:
    // One message as it reached the presenter. The form's first int argument is dropped, as no
    // test looks at it.
    struct TShown
    {
        quint32 Id;
        QString Text;
        QString Letters;
    };

    void SetUp() override
    {
        // The base comes first here and last in TearDown, so what is set up below goes away while
        // the base's objects still stand.
        IOUnitTest::SetUp();
        // The project core's message texts.
        manager = std::make_unique<TKRProjectManager>(false);
        Quorinfo_ns::QuorInfo().EnableMessageDialogs(true);
        Quorinfo_ns::TQuorMessagePresenter presenter;
        // The reply is read from the fixture when a message comes up, not when the presenter is
        // set, so a test may change it between two steps. Capturing the fixture's pointer also
        // means that the presenter must not outlive the fixture.
        presenter.ShowForm = [this](int, const QString& text, uint32_t id, const QString& letters) {
            shown.push_back({id, text, letters});
            return answer;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
    }
    void TearDown() override
    {
        // An empty presenter takes the place of the one whose lambda points at this fixture; left
        // installed, it would be called after the fixture is gone.
        Quorinfo_ns::SetMessagePresenter({});
        manager.reset();
        IOUnitTest::TearDown();
    }
    // Reads through the same "Label" property that the tests write. For a sub-unit this gives its
    // own label without the owner's in front, unlike GetLabel.
    static QString Label(TIOUnit* unit)
    {
        return unit->GetPropertyText(QStringLiteral("Label"), nullptr, QString());
    }

    std::unique_ptr<TKRProjectManager> manager;
    std::vector<TShown> shown;
    // The value handed back for every message. The default serves tests where the reply does not
    // matter; the tests of questions set 6 for Yes or 7 for No.
    int answer = 1;
};

// The property setter makes the uniqueness check itself: a clash leaves the old label standing and
// shows one message, with no error given back to the caller here.
TEST_F(IOUnitLabels, LabelOfAnotherUnitOfTheDeviceIsRefusedWithTheMessage)
{
    Unit(2, "PT_SEED_GPIO_BOX", QStringLiteral("Desk"));
    TIOUnit* stage = Unit(3, "PT_SEED_GPIO_BOX", QStringLiteral("Stage"));
    EXPECT_FALSE(TIOUnit::IsLabelUniqueInDevice(stage, QStringLiteral("Desk")));
    // The unit is left out of its own comparison. Otherwise writing back the label it already has
    // would count as a clash.
    EXPECT_TRUE(TIOUnit::IsLabelUniqueInDevice(stage, QStringLiteral("Stage")));

    stage->SetPropText(QStringLiteral("Label"), QStringLiteral("Desk"));
    EXPECT_EQ(Label(stage), QStringLiteral("Stage"));
    ASSERT_EQ(shown.size(), 1u);
    // The constant and its number are both compared, so renumbering the constant fails here
    // instead of going unnoticed.
    EXPECT_EQ(shown[0].Id, TIOUnit::MsgLabelNotUnique);
    EXPECT_EQ(shown[0].Id, 0xA1020046u);
    EXPECT_EQ(shown[0].Letters, QStringLiteral("O"));
    EXPECT_EQ(shown[0].Text, QStringLiteral("This label is already used. Choose another unique label."));

    // Labels compare with their case; an empty label is no one's.
    shown.clear();
    // "desk" differs from unit 2's "Desk" in one letter's case, which is enough to be accepted.
    stage->SetPropText(QStringLiteral("Label"), QStringLiteral("desk"));
    EXPECT_EQ(Label(stage), QStringLiteral("desk"));
    stage->SetPropText(QStringLiteral("Label"), QString());
    EXPECT_EQ(Label(stage), QString());
    Unit(4, "PT_SEED_GPIO_BOX");
    // The unit gave up "Stage" two steps ago, so the label is free again and can be taken back
    // without a message.
    stage->SetPropText(QStringLiteral("Label"), QStringLiteral("Stage"));
    EXPECT_EQ(Label(stage), QStringLiteral("Stage"));
    EXPECT_TRUE(shown.empty());
}

// Uniqueness ends at the device: both units may be called "Desk" because they hang below different
// devices.
TEST_F(IOUnitLabels, SameLabelInAnotherDeviceIsAccepted)
{
    Unit(2, "PT_SEED_GPIO_BOX", QStringLiteral("Desk"));
    auto* other = AddDevice<TNetDevice>(10);
    auto* unit = other->AddUnit(1);
    ASSERT_NE(unit, nullptr);
    unit->SetPropText(QStringLiteral("Label"), QStringLiteral("Desk"));
    EXPECT_EQ(Label(unit), QStringLiteral("Desk"));
    EXPECT_TRUE(shown.empty());
    // A unit outside any device list is unique.
    TIOUnit loose(nullptr, 5);
    // With no device there is no list of other units to clash with, so the check has to answer
    // true for a null parent as well.
    EXPECT_TRUE(TIOUnit::IsLabelUniqueInDevice(&loose, QStringLiteral("Desk")));
}

// Runs each rename on a unit with a stream output and on one without, and checks the resulting
// label together with whether a question was asked.
TEST_F(IOUnitLabels, RenamingAUnitThatAnnouncesStreamsAsksFirst)
{
    // Two AES67 interfaces: one with a stream output (IO type 37), one with a subscription and a
    // line output only.
    const quint32 mode = 0;
    TIOUnit* streams = device->AddUnit(2);
    TIOUnit* plain = device->AddUnit(3);
    for (TIOUnit* unit : {streams, plain}) {
        unit->SetPartType(TIOUnit::Aes67InterfaceType, &mode, nullptr, nullptr);
        // The channels are placed by hand below, in place of those the type built.
        unit->DeinitAudio();
        AddBlockRanges(unit, {TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 3, false),
                              TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 12, true)});
    }
    // The type is asserted because every "streams" row rests on it: if this channel were of
    // another IO type, no question would be due.
    TIOChannel* stream = AddChannel(streams, 1, 0, AF_MONO);
    ASSERT_NE(stream, nullptr);
    ASSERT_EQ(stream->GetIOType(), TIOChannel::IOTypeAES67Out);
    ASSERT_NE(AddChannel(plain, 0, 0, AF_MONO), nullptr);
    // This unit has an output too, so its row shows that the kind of output decides, not merely
    // having one.
    ASSERT_NE(AddChannel(plain, 1, 4, AF_MONO), nullptr);

    // Rows that expect no question still carry answer 7. If the code asked by mistake, that No
    // would keep the old label and the row would fail on its result too. Example: from an empty
    // label to "Main" with answer 7 must end as "Main".
    struct Case
    {
        const char* name;
        TIOUnit* unit;
        const char* before;
        const char* after;
        int answer;
        bool asked;
        const char* result;
    } const cases[] = {
        {"streams, yes", streams, "Stage", "Main", 6, true, "Main"},
        {"streams, no", streams, "Stage", "Main", 7, true, "Stage"},
        {"streams, first label", streams, "", "Main", 7, false, "Main"},
        {"streams, same label", streams, "Stage", "Stage", 7, false, "Stage"},
        {"streams, label cleared", streams, "Stage", "", 7, true, "Stage"},
        {"no stream outputs", plain, "Stage", "Main", 7, false, "Main"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both units get neutral labels before the starting one is set, so that no label is left
        // over from the row before. Without this the last row would start with two units called
        // "Stage", since the row before it ends with that label on the other unit.
        streams->GetLabelValue()->SetText(QStringLiteral("Other 2"));
        plain->GetLabelValue()->SetText(QStringLiteral("Other 3"));
        c.unit->GetLabelValue()->SetText(QLatin1String(c.before));
        // Cleared after the starting labels are set and before the rename, so the count below
        // covers the rename alone.
        shown.clear();
        answer = c.answer;
        c.unit->SetPropText(QStringLiteral("Label"), QLatin1String(c.after));
        EXPECT_EQ(Label(c.unit), QLatin1String(c.result));
        // An assertion, not an expectation, because the first entry is read below and must exist.
        ASSERT_EQ(shown.size(), c.asked ? 1u : 0u);
        if (!c.asked)
            continue;
        EXPECT_EQ(shown[0].Id, 0x61020048u);
        EXPECT_EQ(shown[0].Letters, QStringLiteral("YN"));
        EXPECT_EQ(
            shown[0].Text,
            QStringLiteral("Changing this label will change the announcement of provided AES67 streams. "
                           "Existing subscriptions will break and audio of that streams will be "
                           "interrupted.\n\nDo you really want to change the unit name?"));
    }
}

// The device's name and the project's ID are announced with the streams too: while a unit of the
// device has a stream output, changing either asks first, and only Yes changes it.
TEST_F(IOUnitLabels, RenamingTheDeviceOrTheProjectIDWhileStreamsAreAnnouncedAsksFirst)
{
    const quint32 mode = 0;
    TIOUnit* unit = device->AddUnit(2);
    unit->SetPartType(TIOUnit::Aes67InterfaceType, &mode, nullptr, nullptr);
    unit->DeinitAudio();
    AddBlockRanges(unit, {TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 3, false),
                          TAudioIDCreationInfo(AT_CARDIO, AF_7_1, 12, true)});
    // This channel is no stream output, so the first two rows run with an AES67 interface present
    // but nothing announced.
    ASSERT_NE(AddChannel(unit, 0, 0, AF_MONO), nullptr);
    // Both owners are driven through the property manager interface, which lets one table and one
    // loop cover the device's name and the project's ID.
    TQuorPropertyManager* projectProperties = project->AsPropertyManager();
    TQuorPropertyManager* deviceProperties = device->AsPropertyManager();
    const QString deviceText = QStringLiteral(
        "Changing this label will change the announcement of provided AES67 streams. Existing subscriptions "
        "will break and audio of that streams will be interrupted.\n\nDo you really want to change the device name?");
    const QString projectText = QStringLiteral(
        "This project provides AES67 streams. Changing the ProjectID will change the announcement of that "
        "streams. Existing subscriptions will break and audio of that streams will be interrupted.\n\nDo you "
        "really want to change the ProjectID?");
    struct Case
    {
        const char* name;
        TQuorPropertyManager* owner;
        const char* property;
        const char* before;
        const char* after;
        bool streams; // the unit has its stream output (added before the first case that has it)
        int answer;
        const char* result;
    } const cases[] = {
        {"device, no streams", deviceProperties, "Name", "Studio", "Main", false, 7, "Main"},
        {"project, no streams", projectProperties, "ProjectID", "AB12", "CD34", false, 7, "CD34"},
        {"device, yes", deviceProperties, "Name", "Studio", "Main", true, 6, "Main"},
        {"device, no", deviceProperties, "Name", "Studio", "Main", true, 7, "Studio"},
        {"device, same name", deviceProperties, "Name", "Studio", "Studio", true, 7, "Studio"},
        {"project, yes", projectProperties, "ProjectID", "AB12", "CD34", true, 6, "CD34"},
        {"project, no", projectProperties, "ProjectID", "AB12", "CD34", true, 7, "AB12"},
    };
    // The output is added once and never taken away, so rows without streams have to stand before
    // those with them.
    bool streaming = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.streams && !streaming) {
            TIOChannel* stream = AddChannel(unit, 1, 0, AF_MONO);
            ASSERT_NE(stream, nullptr);
            ASSERT_EQ(stream->GetIOType(), TIOChannel::IOTypeAES67Out);
            streaming = true;
        }
        const QString property = QLatin1String(c.property);
        // Setting the starting value can bring up the question itself, so it is answered Yes.
        // Example: "device, yes" leaves "Main", and the next row must get back to "Studio" while
        // the stream output exists.
        answer = 6;
        c.owner->SetPropText(property, QLatin1String(c.before));
        ASSERT_EQ(c.owner->GetPropertyText(property, nullptr, QString()), QLatin1String(c.before));
        // Drops the question that the step back to the starting value may have raised.
        shown.clear();
        answer = c.answer;
        c.owner->SetPropText(property, QLatin1String(c.after));
        EXPECT_EQ(c.owner->GetPropertyText(property, nullptr, QString()), QLatin1String(c.result));
        // The byte arrays compare the characters, where the bare pointers would compare addresses.
        // For "device, same name" both are "Studio", so no question is expected although streams
        // exist.
        const bool asked = c.streams && QByteArray(c.before) != QByteArray(c.after);
        ASSERT_EQ(shown.size(), asked ? 1u : 0u);
        if (!asked)
            continue;
        const bool ofDevice = c.owner == deviceProperties;
        // The device and the project each have a message of their own, so the ID and the text are
        // chosen by the owner of the row.
        EXPECT_EQ(shown[0].Id, ofDevice ? 0x61020047u : 0x6102004Au);
        EXPECT_EQ(shown[0].Letters, QStringLiteral("YN"));
        EXPECT_EQ(shown[0].Text, ofDevice ? deviceText : projectText);
    }
}

TEST_F(IOUnitLabels, RenameCarriesOverToTheStreamNamesOfTheUnit)
{
    TIOUnit* desk = Unit(2, "PT_SEED_GPIO_BOX", QStringLiteral("Desk"));
    TStreamName own(*project, QStringLiteral("Out@Desk.Box.P1"));
    // Names a unit that does not exist yet, to show that a stream name with another label stays as
    // it is.
    TStreamName other(*project, QStringLiteral("Out@Stage.Box.P1"));
    desk->SetPropText(QStringLiteral("Label"), QStringLiteral("Main"));
    EXPECT_EQ(own.GetText(), QStringLiteral("Out@Main.Box.P1"));
    EXPECT_EQ(other.GetText(), QStringLiteral("Out@Stage.Box.P1"));
    // A refused label renames nothing.
    Unit(3, "PT_SEED_GPIO_BOX", QStringLiteral("Stage"));
    // "Stage" now belongs to unit 3, so the label is refused and the stream name must still say
    // "Main".
    desk->SetPropText(QStringLiteral("Label"), QStringLiteral("Stage"));
    EXPECT_EQ(own.GetText(), QStringLiteral("Out@Main.Box.P1"));
}

TEST_F(IOUnitLabels, InterfaceNamesFallBackToTheHardwareName)
{
    TIOUnit* unit = Unit(2, "PT_SEED_MAPPED_UNIT", QStringLiteral("A"));
    ASSERT_TRUE(unit->SetInterfaceLabel(3, QStringLiteral("To stage")));
    // Port 3 has a user name and port 4 falls back to the hardware's. Port 0 gives an empty name,
    // while port 9 gives a fixed placeholder.
    struct Case
    {
        quint32 port;
        const char* name;
    } const cases[] = {
        {0, ""},
        {3, "To stage"},
        {4, "Net 4"},
        {9, "(unknown ifc)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port);
        EXPECT_EQ(unit->GetInterfaceName(c.port), QLatin1String(c.name));
    }
    // Naming it as the hardware does drops the user's name.
    EXPECT_TRUE(unit->SetInterfaceLabel(3, QStringLiteral("Net 3")));
    // The entry itself is removed, not kept with a text equal to the hardware's, so the list holds
    // just names that differ.
    EXPECT_EQ(unit->GetInterfaceNames()->Size(), 0u);
    EXPECT_EQ(unit->GetInterfaceName(3), QStringLiteral("Net 3"));
}

TEST_F(IOUnitLabels, UnitIsNamedWithItsOwnerAndCountedAsOneObject)
{
    TIOUnit* desk = Unit(2, "PT_SEED_MAPPED_UNIT", QStringLiteral("Desk"));
    TIOUnit* sub = Unit(3, "PT_SEED_SUB_UNIT", QStringLiteral("Left"));
    TIOUnit* component = Unit(4, "PT_SEED_SUB_UNIT", QStringLiteral("Part"));
    // Entering unit 3 below the desk and giving it a ChildId makes it a sub-unit. Unit 4 gets a
    // ComponentID instead and is entered in no list of sub-units.
    desk->GetSubUnits()->Insert(BO_END_POS, 3u);
    sub->SetPropUInt16(QStringLiteral("ChildId"), 2);
    component->SetPropUInt16(QStringLiteral("ComponentID"), 5);
    EXPECT_EQ(desk->GetTypeName(), QStringLiteral("Module"));
    // Label, display name and unit name agree for a sub-unit: the owner's label, a dot and its
    // own.
    EXPECT_EQ(sub->GetLabel(), QStringLiteral("Desk.Left"));
    EXPECT_EQ(sub->GetDisplayName(), QStringLiteral("Desk.Left"));
    EXPECT_EQ(sub->GetUnitName(), QStringLiteral("Desk.Left"));
    // The property keeps the unit's own label: writing back what it reads changes nothing.
    EXPECT_EQ(Label(sub), QStringLiteral("Left"));
    EXPECT_EQ(sub->GetIOUnit(), static_cast<IIOUnit*>(sub));

    EXPECT_TRUE(desk->IsMainUnit());
    EXPECT_FALSE(sub->IsMainUnit());
    // A ComponentID alone is enough to stop a unit being a main unit, yet it still counts as one
    // object below, unlike the sub-unit.
    EXPECT_FALSE(component->IsMainUnit());
    // A sub-unit counts as part of its parent; the channel, GPIs and GPOs below a unit count too.
    EXPECT_EQ(sub->CountObjects(), 0u);
    EXPECT_EQ(component->CountObjects(), 1u);
    TIOUnit* box = Unit(5, "PT_SEED_GPIO_BOX", QStringLiteral("Box"));
    box->GetChannels()->InsertNewKRObject(quint32(-1));
    // The expected count is built from the lists as they stand, so it holds whatever number of
    // ports the part brings.
    EXPECT_EQ(box->CountObjects(),
              1u + box->GetChannels()->Size() + box->GetGPIs()->Size() + box->GetGPOs()->Size());
}

TEST_F(IOUnitLabels, SearchLeavesTypeAndLocationOutExceptForMetaUnits)
{
    TIOUnit* unit = Unit(2, "PT_SEED_GPIO_BOX", QStringLiteral("Box"));
    TObjectsList excluded;
    EXPECT_TRUE(unit->GetSearchExclusions(excluded));
    QStringList names;
    for (const TListObject& entry : excluded)
        names << entry.Caption();
    // The order of the two captions is part of the comparison.
    EXPECT_EQ(names, (QStringList{"Type", "LocationID"}));
    TObjectsList searched;
    ASSERT_TRUE(unit->GetSearchProperties(searched));
    EXPECT_FALSE(searched.ContainsCaption(QStringLiteral("Type")));
    EXPECT_FALSE(searched.ContainsCaption(QStringLiteral("LocationID")));
    EXPECT_TRUE(searched.ContainsCaption(QStringLiteral("Label")));

    TIOUnit* meta = Unit(0xFF03, "PT_SEED_GPIO_BOX");
    TObjectsList none;
    // For a meta unit the answer is false and the list stays empty, so its type remains
    // searchable.
    EXPECT_FALSE(meta->GetSearchExclusions(none));
    EXPECT_EQ(none.Size(), 0);
    TObjectsList metaSearched;
    meta->GetSearchProperties(metaSearched);
    EXPECT_TRUE(metaSearched.ContainsCaption(QStringLiteral("Type")));
}

// Gives each test two units of the same part on the same mixer, so that a difference between them
// comes from what the test itself changed. The second plays the edited working copy.
class IOUnitEditCopy : public IOUnitLabels
{
protected:
    void SetUp() override
    {
        IOUnitLabels::SetUp();
        // The mixer has to exist before the units are given its key below.
        mixer = AddMixer(device, 1);
        unit = Unit(2, "PT_SEED_GPIO_BOX", QStringLiteral("Box"));
        copy = Unit(3, "PT_SEED_GPIO_BOX", QStringLiteral("Copy"));
        ASSERT_TRUE(unit->SetMixerKey(1));
        ASSERT_TRUE(copy->SetMixerKey(1));
        unit->InitLogic(unit->GetPartInfo(), 0);
        copy->InitLogic(copy->GetPartInfo(), 0);
    }
    void TearDown() override
    {
        // The three pointers do not own what they point to; the base's TearDown removes the
        // objects.
        mixer = nullptr;
        // The configuration is one shared instance that outlives the test, so it is emptied here
        // to keep its contents from the next test.
        Keyfunctions_ns::TKeyFunctionsConfig::Instance().ClearKeyFunctionsConfig();
        IOUnitLabels::TearDown();
    }
    TVirtualMixer* mixer = nullptr;
    TIOUnit* unit = nullptr;
    TIOUnit* copy = nullptr;
};

// A copied 255 is taken as it is, while the other values in the table all end as 254, whether they
// were a low number or 254 already.
TEST_F(IOUnitEditCopy, FaderRequestOfTheCopyAsksTheMixerToPlaceTheFaders)
{
    // Without consoles the mixer's numbering leaves the request in place.
    struct Case
    {
        quint8 copied;
        quint8 result;
    } const cases[] = {
        {255, 255},
        {0, 254},
        {253, 254},
        {254, 254},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.copied));
        // Starts from 17, a value found nowhere in the table, so that a result cannot be a
        // leftover from the unit or from the row before.
        unit->SetPropUInt8(QStringLiteral("PFader"), 17);
        copy->SetPropUInt8(QStringLiteral("PFader"), c.copied);
        unit->AssignFrom(copy);
        EXPECT_EQ(unit->GetPropUInt8(QStringLiteral("PFader")), c.result);
    }
}

TEST_F(IOUnitEditCopy, TakesLevelsLocationAndVectorsButNotTheLabel)
{
    copy->SetPropInt8(QStringLiteral("MaxLevelIn"), 12);
    copy->SetPropInt8(QStringLiteral("MaxLevelOut"), -20);
    copy->SetPropUInt32(QStringLiteral("LocationID"), 3);
    // Set on the copy to show that it is not carried over: the unit must still read 0 afterwards.
    copy->SetPropUInt8(QStringLiteral("FEBInternal"), 9);
    ASSERT_TRUE(copy->SetInterfaceLabel(1, QStringLiteral("Uplink")));
    auto* gpi = dynamic_cast<TKRObject*>(copy->GetGPIs()->GetKRObject(1));
    ASSERT_NE(gpi, nullptr);
    gpi->GetLabelValue()->SetText(QStringLiteral("Door"));
    gpi->SetPropBool(QStringLiteral("PullUp"), true);
    // Removes the first output, so the copy has fewer outputs than the part and the unit has to
    // lose that one as well.
    copy->GetGPOs()->Delete(copy->GetGPOs()->GetKRObject(0)->AsBO());

    unit->AssignFrom(copy);
    EXPECT_EQ(int(unit->GetPropInt8(QStringLiteral("MaxLevelIn"))), 12);
    EXPECT_EQ(int(unit->GetPropInt8(QStringLiteral("MaxLevelOut"))), -20);
    EXPECT_EQ(unit->GetPropUInt32(QStringLiteral("LocationID")), 3u);
    EXPECT_EQ(Label(unit), QStringLiteral("Box"));
    EXPECT_EQ(unit->GetPropUInt8(QStringLiteral("FEBInternal")), 0u);
    EXPECT_EQ(unit->GetInterfaceName(1), QStringLiteral("Uplink"));
    ASSERT_EQ(unit->GetGPIs()->Size(), copy->GetGPIs()->Size());
    // Compares the IDs position by position, so both the set of inputs and their order have to
    // match.
    for (quint32 i = 0; i < unit->GetGPIs()->Size(); ++i)
        EXPECT_EQ(unit->GetGPIs()->GetKRObject(i)->AsBO()->GetID(),
                  copy->GetGPIs()->GetKRObject(i)->AsBO()->GetID());
    auto* taken = dynamic_cast<TKRObject*>(unit->GetGPIs()->GetKRObject(1));
    ASSERT_NE(taken, nullptr);
    // The unit gets an input object of its own with the same contents; sharing the copy's object
    // would tie the two units together.
    EXPECT_NE(taken, gpi);
    EXPECT_EQ(taken->GetLabelValue()->GetText(), QStringLiteral("Door"));
    EXPECT_TRUE(taken->GetPropBool(QStringLiteral("PullUp")));
    // The copy's GPOs: the second of the part only.
    ASSERT_EQ(unit->GetGPOs()->Size(), 1u);
    EXPECT_EQ(unit->GetGPOs()->GetKRObject(0)->AsBO()->GetID(), 0x8001u);
    // Other objects are no copies of a unit.
    unit->AssignFrom(gpi);
    EXPECT_EQ(unit->GetGPIs()->Size(), copy->GetGPIs()->Size());
}

// Three keys cover the merge: key 1 of the unit has nothing set and goes, key 2 has a label and
// stays although the copy lacks it, and key 5 comes over from the copy.
TEST_F(IOUnitEditCopy, EmptyOwnKeysGoAndTheCopysKeysComeBack)
{
    ASSERT_NE(unit->GetOrAddKey(1, 1), nullptr);
    auto* labelled = dynamic_cast<TKey*>(unit->GetOrAddKey(2, 1));
    ASSERT_NE(labelled, nullptr);
    labelled->SetLabel(QStringLiteral("Keep"));
    auto* brought = dynamic_cast<TKey*>(copy->GetOrAddKey(5, 1));
    ASSERT_NE(brought, nullptr);
    brought->SetLabel(QStringLiteral("New"));

    unit->AssignFrom(copy);
    EXPECT_EQ(unit->GetKeys()->GetKRObjectByID(1), nullptr);
    ASSERT_NE(unit->GetKeys()->GetKRObjectByID(2), nullptr);
    auto* taken = dynamic_cast<TKey*>(unit->GetKeys()->GetKRObjectByID(5));
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(taken->GetLabel(), QStringLiteral("New"));
    // The copy still has its one key, so the merge does not move keys out of it.
    EXPECT_EQ(copy->GetKeys()->Size(), 1u);
}

} // namespace
} // namespace krtest
