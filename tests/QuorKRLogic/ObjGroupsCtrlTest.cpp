// The tag groups of a seed project and the objects chosen for tagging: the actions and their
// enabling, the check states over several objects and the clicks that change the membership,
// the nearest taggable ancestor, the 8-bit group IDs, the colour, the references that survive
// sleep by UID, the objects announced gone or removed by a signal list made later, and a
// screenshot of the groups with their colours.
#include "ControllerViewFixture.h"

#include "TCtrlIOUnitBrowseData.h"
#include "TEditControllerObjGroups.h"
#include "TEditControllerObjGroupsData.h"
#include "TEditControllerVMixers.h"
#include "TVSTItemDelegate.h"

#include "IKRProject.h"
#include "NetDevice.h"
#include "VirtualMixer.h"

#include "IObjectTag.h"
#include "TQuorCellColors.h"
#include "ObjectTagManager.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// A list whose controller offers the channel mono/stereo change, as the IO unit signal list does.
class TStereoChangingList : public TEditControllerKRBOBase
{
public:
    explicit TStereoChangingList(IQuorEC_Container* container) : TEditControllerKRBOBase(container, nullptr)
    {
        FSupportedActions.set(TEditControllerObjGroups::kActionChannelStereo);
    }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override
    {
        return action == TEditControllerObjGroups::kActionChannelStereo ||
               TEditControllerKRBOBase::IsActionEnabled(action, params);
    }
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject*, bool& handled,
                    bool& updateView) override
    {
        if (action != TEditControllerObjGroups::kActionChannelStereo)
            return false;
        handled = true;
        updateView = false;
        return true;
    }
    // Runs the change over the object.
    bool ChangeStereo(Bo_ns::IQuorEditObject* object)
    {
        TQuorEditCtrlDragObject* params = CreateActionParams(TEditControllerObjGroups::kActionChannelStereo, nullptr,
                                                             false, false);
        params->Objects().Add(Bo_ns::TListObject(object));
        const bool done = ExecuteAction(TEditControllerObjGroups::kActionChannelStereo, params);
        params->Reset();
        return done;
    }
};

class ObjGroupsCtrlTest : public ControllerViewFixture<>
{
protected:
    void SetUp() override
    {
        ControllerViewFixture<>::SetUp();
        tags = dynamic_cast<Bo_ns::TObjectTagManager*>(active->GetTagStore());
        ASSERT_NE(tags, nullptr);
        studio = AddNumberedDevice(3, QStringLiteral("Studio"));
        ASSERT_NE(studio, nullptr);
        for (const char* label : {"Morning", "Evening", "Night"}) {
            TVirtualMixer* mixer = AddVirtualMixer(studio);
            ASSERT_NE(mixer, nullptr);
            mixer->SetName(QString::fromLatin1(label));
            mixers.push_back(mixer);
        }
        // The app resolves UIDs from the project.
        app.root = active;
        // The window of the application passes announced controllers to the registered one.
        app.onReceived = [this](uint32_t msg, quintptr w, intptr_t l) {
            if (msg == TEditControllerObjGroups::kMsgControllerCreated && controller)
                controller->GetHandle()->send(msg, w, l);
        };
        SetColumns({QStringLiteral("Color"), QStringLiteral("Group")});
    }
    void TearDown() override
    {
        app.onReceived = {};
        TEditControllerObjGroups::SetColorChooser({});
        ControllerViewFixture<>::TearDown();
    }

    TEditControllerObjGroups* OpenGroups(bool checkBoxes = true)
    {
        auto* groups = Open<TEditControllerObjGroups>(&tags->GetGroupVector());
        if (checkBoxes)
            groups->GetOptions()->set(TEditControllerObjGroups::kOptionCheckBoxes);
        return groups;
    }
    static Bo_ns::TObjectsList ListOf(std::initializer_list<Bo_ns::IQuorEditObject*> objects)
    {
        Bo_ns::TObjectsList list;
        for (Bo_ns::IQuorEditObject* object : objects)
            list.Add(Bo_ns::TListObject(object));
        return list;
    }
    Bo_ns::IObjectTag* TagOf(TVirtualMixer* mixer) { return mixer->GetObjectTag(false); }
    bool Carries(TVirtualMixer* mixer, quint32 group)
    {
        Bo_ns::IObjectTag* tag = TagOf(mixer);
        return tag && tag->HasGroup(group);
    }
    // The studio's mixer list after the groups 1 and 2 took the colours: the first mixer tagged
    // with both groups, the second with group 2, the third untagged.
    TEditControllerVMixers* OpenTaggedMixers(qint32 first, qint32 second)
    {
        for (const auto& [id, color] : {std::pair<quint32, qint32>{1, first}, {2, second}}) {
            auto* group = dynamic_cast<Bo_ns::IObjectGroup*>(tags->GetGroups()->GetByID(id));
            if (!group)
                return nullptr;
            group->SetColor(color);
        }
        if (!mixers[0]->GetObjectTag(true)->AddGroup(2) || !mixers[0]->GetObjectTag(true)->AddGroup(1) ||
            !mixers[1]->GetObjectTag(true)->AddGroup(2))
            return nullptr;
        return Open<TEditControllerVMixers>(studio->GetMixerList());
    }
    // The row of the group with the ID (groups 1 to 5 are rows 0 to 4 of a new project).
    Bo_ns::IQuorEditObject* GroupRow(uint32_t row) { return controller->GetObject(nullptr, row); }
    int CheckState(uint32_t row) { return controller->GetCheckState(GroupRow(row), 0); }

    Bo_ns::TObjectTagManager* tags = nullptr;
    TNetDevice* studio = nullptr;
    std::vector<TVirtualMixer*> mixers;
};

TEST_F(ObjGroupsCtrlTest, ActionsAndTheirEnabling)
{
    auto* groups = OpenGroups();
    EXPECT_EQ(Actions(), (std::vector<TRegisteredAction>{
                             {1, "ECA_ADD", "Add", ""}, {7, "ECA_DEL", "Remove", ""}, {100, "ECA_COLOR", "Color...", ""}}));
    EXPECT_EQ(groups->GetControllerTypeID(), 0x01120026u);
    Bo_ns::IBlockObject* fallback = nullptr;
    EXPECT_TRUE(groups->GetDefaultContext(fallback, nullptr));
    EXPECT_EQ(fallback, static_cast<Bo_ns::IBlockObject*>(&tags->GetGroupVector()));

    controller->ClearSelection(true);
    EXPECT_TRUE(Enabled(1));
    EXPECT_FALSE(Enabled(7));
    EXPECT_FALSE(Enabled(100));
    EXPECT_FALSE(Enabled(251));
    SelectRows({1});
    EXPECT_TRUE(Enabled(7));
    EXPECT_TRUE(Enabled(100));
    EXPECT_FALSE(Enabled(251)) << "nothing to tag";
    groups->SetTaggedObjects(ListOf({mixers[0]}));
    EXPECT_TRUE(Enabled(251));
    EXPECT_FALSE(groups->CanPaste(groups));
}

TEST_F(ObjGroupsCtrlTest, ClicksMakeTheMixedGroupCheckedThenClearIt)
{
    auto* groups = OpenGroups();
    for (TVirtualMixer* mixer : {mixers[0], mixers[1]})
        ASSERT_TRUE(mixer->GetObjectTag(true)->AddGroup(2));
    groups->SetTaggedObjects(ListOf({mixers[0], mixers[1], mixers[2]}));
    ASSERT_TRUE(groups->HasTaggedObjects());
    EXPECT_FALSE(groups->HasSingleTaggedObject());
    EXPECT_EQ(CheckState(1), 4) << "two of three";
    EXPECT_EQ(CheckState(0), 0);
    EXPECT_EQ(groups->GetCheckType(GroupRow(0), 0), 2);

    SelectRows({1});
    groups->SetCheckState(2);
    EXPECT_EQ(CheckState(1), 2);
    for (TVirtualMixer* mixer : mixers) {
        SCOPED_TRACE(mixer->GetName().toStdString());
        ASSERT_TRUE(Carries(mixer, 2));
        // The group is in each tag once: the two that had it are unchanged.
        EXPECT_EQ(dynamic_cast<Bo_ns::TObjectTag*>(TagOf(mixer))->GetGroupIDList().Size(), 1u);
    }
    EXPECT_EQ(LastUndoCaption(), "Add Tag Headphones");

    SelectRows({1});
    groups->SetCheckState(0);
    EXPECT_EQ(CheckState(1), 0);
    for (TVirtualMixer* mixer : mixers)
        EXPECT_FALSE(Carries(mixer, 2)) << mixer->GetName().toStdString();
    EXPECT_EQ(LastUndoCaption(), "Remove Tag Headphones");
    Undo()->Undo();
    for (TVirtualMixer* mixer : mixers)
        EXPECT_TRUE(Carries(mixer, 2)) << mixer->GetName().toStdString();
}

TEST_F(ObjGroupsCtrlTest, WithoutCheckBoxesEveryRowReadsUnchecked)
{
    auto* groups = OpenGroups(false);
    ASSERT_TRUE(mixers[0]->GetObjectTag(true)->AddGroup(1));
    groups->SetTaggedObjects(ListOf({mixers[0]}));
    EXPECT_TRUE(groups->HasSingleTaggedObject());
    EXPECT_EQ(groups->GetCheckType(GroupRow(0), 0), 0);
    EXPECT_EQ(CheckState(0), 0);
}

TEST_F(ObjGroupsCtrlTest, EntriesTagTheirNearestTaggableObject)
{
    auto* groups = OpenGroups();
    TCtrlIOUnitBrowseData row;
    row.SetObject(mixers[2]);
    Bo_ns::TObjectsList list;
    // A mixer's list of rules is no taggable object: its mixer is tagged.
    list.Add(Bo_ns::TListObject(static_cast<Bo_ns::IBlockObject*>(mixers[0]->GetPGMRules()), 0, QString()));
    // The project itself takes no tag: nothing for it.
    list.Add(Bo_ns::TListObject(static_cast<Bo_ns::IBlockObject*>(active), 0, QString()));
    // A row of the IO configuration stands for its data object.
    list.Add(Bo_ns::TListObject(static_cast<Bo_ns::IQuorEditObject*>(&row)));
    groups->SetTaggedObjects(list);
    const std::vector<Bo_ns::IQuorTaggableObject*> expected{mixers[0], mixers[2]};
    EXPECT_EQ(groups->GetTaggedObjects(), expected);
    EXPECT_EQ(groups->GetData().ObjectRefs().Size(), 2);
    EXPECT_EQ(groups->GetData().UIDRefs().size(), 2u);

    groups->ClearTaggedObjects();
    EXPECT_FALSE(groups->HasTaggedObjects());
    EXPECT_EQ(groups->GetData().ObjectRefs().Size(), 0);
    EXPECT_TRUE(groups->GetData().UIDRefs().empty());
}

// A row of the IO configuration reads and writes the tag of the object it stands for; a row of
// no object, or of one that takes no tag, has none and changes none.
TEST_F(ObjGroupsCtrlTest, ARowCarriesTheTagOfItsObject)
{
    TCtrlIOUnitBrowseData row;
    row.SetObject(mixers[1]);
    EXPECT_TRUE(row.IsTaggable());
    EXPECT_FALSE(row.HasObjectTag());
    EXPECT_EQ(row.GetObjectTag(false), nullptr);
    Bo_ns::IObjectTag* tag = row.GetObjectTag(true);
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(TagOf(mixers[1]), tag);
    EXPECT_EQ(TagOf(mixers[0]), nullptr);
    // An empty tag is no tag to have or delete, but one to remove.
    EXPECT_FALSE(row.HasObjectTag());
    EXPECT_FALSE(row.DeleteObjectTag());
    EXPECT_TRUE(row.RemoveEmptyObjectTag());
    EXPECT_EQ(TagOf(mixers[1]), nullptr);

    ASSERT_TRUE(row.GetObjectTag(true)->AddGroup(2));
    EXPECT_TRUE(Carries(mixers[1], 2));
    EXPECT_TRUE(row.HasObjectTag());
    EXPECT_FALSE(row.RemoveEmptyObjectTag());
    EXPECT_TRUE(row.DeleteObjectTag());
    EXPECT_EQ(TagOf(mixers[1]), nullptr);

    struct TCase
    {
        const char* What;
        Bo_ns::IBlockObject* Object;
    } untaggable[] = {{"no object", nullptr}, {"the project", static_cast<Bo_ns::IBlockObject*>(active)}};
    for (const TCase& c : untaggable) {
        SCOPED_TRACE(c.What);
        TCtrlIOUnitBrowseData other;
        other.SetObject(c.Object);
        EXPECT_FALSE(other.IsTaggable());
        EXPECT_EQ(other.GetObjectTag(true), nullptr);
        EXPECT_FALSE(other.HasObjectTag());
        EXPECT_FALSE(other.RemoveEmptyObjectTag());
        EXPECT_FALSE(other.DeleteObjectTag());
    }
}

// Any list of tagged objects shows them in the colours of their tags' groups: one band per group,
// in the order of the groups' IDs; an object without a tag keeps the view's background.
TEST_F(ObjGroupsCtrlTest, AListOfTaggedObjectsShowsTheColoursOfTheirGroups)
{
    auto* list = OpenTaggedMixers(0x00102030, 0x00405060);
    ASSERT_NE(list, nullptr);
    const auto bands = [&](TVirtualMixer* mixer) {
        int32_t row = -1;
        list->FindObject(static_cast<Bo_ns::IBlockObject*>(mixer), row, nullptr);
        QStringList names;
        for (const QVariant& colour : view.model()->index(row, 0).data(TVSTItemDelegate::ColorsRole).toList())
            names << colour.value<QColor>().name();
        return names;
    };
    EXPECT_EQ(bands(mixers[0]), (QStringList{"#302010", "#605040"}));
    EXPECT_EQ(bands(mixers[1]), QStringList{"#605040"});
    EXPECT_TRUE(bands(mixers[2]).isEmpty());
}

TEST_F(ObjGroupsCtrlTest, SleepKeepsTheUIDsAndWakeUpFindsTheObjectsAgain)
{
    auto* groups = OpenGroups();
    groups->SetTaggedObjects(ListOf({mixers[0], mixers[1], mixers[2]}));
    const uint32_t rows = groups->GetObjectCount(nullptr, false, false);
    ASSERT_GT(rows, 0u);
    groups->Hibernate();
    ASSERT_EQ(groups->GetEditMode(), cmSleep);
    EXPECT_EQ(groups->GetData().ObjectRefs().Size(), 0);
    EXPECT_EQ(groups->GetData().UIDRefs().size(), 3u);
    // The evening mixer goes while the controller sleeps.
    auto* holder = dynamic_cast<Bo_ns::IBOBaseVector*>(mixers[1]->GetParent());
    ASSERT_NE(holder, nullptr);
    holder->Delete(static_cast<Bo_ns::IBlockObject*>(mixers[1]));
    groups->WakeUp(groups);
    const std::vector<Bo_ns::IQuorTaggableObject*> expected{mixers[0], mixers[2]};
    EXPECT_EQ(groups->GetTaggedObjects(), expected);
    ASSERT_EQ(groups->GetData().ObjectRefs().Size(), 2);
    EXPECT_EQ(groups->GetData().UIDRefs().size(), 2u) << "a UID without object goes with it";
    EXPECT_EQ(groups->GetData().ObjectRefs()[1].GetObject<Bo_ns::IBlockObject>(),
              static_cast<Bo_ns::IBlockObject*>(mixers[2]));
    // The groups are listed again, and a click tags the objects found again.
    EXPECT_EQ(groups->GetObjectCount(nullptr, false, false), rows);
    SelectRows({3});
    groups->SetCheckState(2);
    EXPECT_TRUE(Carries(mixers[0], 4));
    EXPECT_TRUE(Carries(mixers[2], 4));
}

TEST_F(ObjGroupsCtrlTest, ObjectsAnnouncedGoneOrChangedByALaterSignalListAreDropped)
{
    TStereoChangingList before(&container);
    before.Initialize();
    before.SetEditMode(cmEdit);
    app.GetHandle()->send(TEditControllerObjGroups::kMsgControllerCreated, quintptr(&before), 0);
    auto* groups = OpenGroups();
    TStereoChangingList after(&container);
    after.Initialize();
    after.SetEditMode(cmEdit);
    app.GetHandle()->send(TEditControllerObjGroups::kMsgControllerCreated, quintptr(&after), 0);
    groups->SetTaggedObjects(ListOf({mixers[0], mixers[1], mixers[2]}));

    // Code 10 drops the object given, other codes nothing.
    const auto announce = [&](quintptr code, TVirtualMixer* mixer) {
        groups->GetHandle()->send(TEditControllerObjGroups::kMsgProjectNotification, code,
                                  intptr_t(static_cast<Bo_ns::IQuorClass*>(mixer)));
    };
    announce(0, mixers[0]);
    EXPECT_EQ(groups->GetTaggedObjects().size(), 3u);
    announce(10, mixers[0]);
    EXPECT_EQ(groups->GetTaggedObjects(), (std::vector<Bo_ns::IQuorTaggableObject*>{mixers[1], mixers[2]}));
    EXPECT_EQ(groups->GetData().UIDRefs().size(), 2u);

    ASSERT_TRUE(before.ChangeStereo(mixers[1]));
    EXPECT_EQ(groups->GetTaggedObjects().size(), 2u) << "a list made before is not followed";
    ASSERT_TRUE(after.ChangeStereo(mixers[1]));
    EXPECT_EQ(groups->GetTaggedObjects(), (std::vector<Bo_ns::IQuorTaggableObject*>{mixers[2]}));
    EXPECT_EQ(groups->GetData().ObjectRefs().Size(), 1);
    EXPECT_EQ(groups->GetData().UIDRefs().size(), 1u);
}

TEST_F(ObjGroupsCtrlTest, NewGroupsTakeAFreeIDThatFitsTheTagsEightBits)
{
    OpenGroups();
    Bo_ns::TObjectGroups& vector = tags->GetGroupVector();
    ASSERT_EQ(vector.Size(), 5u);
    // Removing group 3 frees a row, not an ID another group still has.
    SelectRows({2});
    ASSERT_TRUE(Run(7));
    ASSERT_TRUE(Run(1));
    ASSERT_EQ(vector.Size(), 5u);
    std::set<quint32> ids;
    for (quint32 i = 0; i < vector.Size(); ++i)
        ids.insert(vector.GetByIndex(i)->GetID());
    EXPECT_EQ(ids, (std::set<quint32>{1, 2, 4, 5, 6}));
    // Up to 255 groups fit; the next would be read back as group 1.
    while (vector.Size() < 255)
        ASSERT_TRUE(Run(1)) << vector.Size();
    EXPECT_TRUE(Enabled(1));
    EXPECT_FALSE(Run(1));
    EXPECT_EQ(vector.Size(), 255u);
    for (quint32 i = 0; i < vector.Size(); ++i)
        EXPECT_LE(vector.GetByIndex(i)->GetID(), 255u);
}

TEST_F(ObjGroupsCtrlTest, ColorSetsTheSelectedGroupsColourAndCancelKeepsIt)
{
    auto* groups = OpenGroups();
    auto* dj = dynamic_cast<Bo_ns::TObjectGroup*>(GroupRow(2));
    ASSERT_NE(dj, nullptr);
    const qint32 before = dj->GetColor();
    TEditControllerObjGroups::SetColorChooser([] { return std::optional<int32_t>(); });
    SelectRows({2});
    ASSERT_TRUE(Trigger(100));
    EXPECT_EQ(dj->GetColor(), before);
    TEditControllerObjGroups::SetColorChooser([] { return std::optional<int32_t>(0x00336699); });
    SelectRows({2});
    ASSERT_TRUE(Trigger(100));
    EXPECT_EQ(dj->GetColor(), 0x00336699);
    TQuorCellColors colors;
    EXPECT_EQ(groups->GetCellColors(dj, 0, colors), 1);
    EXPECT_EQ(colors.Bands, std::vector<uint32_t>{0x00336699u});
    TQuorCellColors none;
    EXPECT_EQ(groups->GetCellColors(dj, 1, none), 0);
    EXPECT_TRUE(none.Bands.empty());
    EXPECT_EQ(groups->GetCellText(dj, 1), "DJ");
    EXPECT_EQ(groups->GetCellText(nullptr, 1), "-");
    EXPECT_EQ(groups->GetCellText(dj, 0), "");
}

TEST_F(ObjGroupsCtrlTest, ScreenshotOfAMixerListInItsTagsColours)
{
    SetColumns({QStringLiteral("No."), QStringLiteral("Virtual Mixer")});
    ASSERT_NE(OpenTaggedMixers(0x0000A5FF, 0x00B48246), nullptr);
    if (!CanTakePicture())
        GTEST_SKIP() << "the picture needs an X server (registered as objGroupsScreenshot)";
    const QString path = SavePicture(QStringLiteral("tagged_mixers.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_FALSE(QImage(path).isNull());
}

TEST_F(ObjGroupsCtrlTest, ScreenshotOfTheGroupsWithTheirColours)
{
    auto* groups = OpenGroups();
    ASSERT_TRUE(Run(1));
    auto* added = dynamic_cast<Bo_ns::TObjectGroup*>(GroupRow(5));
    ASSERT_NE(added, nullptr);
    added->SetName(QStringLiteral("Presenters"));
    added->SetColor(0x0000A5FF);
    ASSERT_TRUE(mixers[0]->GetObjectTag(true)->AddGroup(1));
    ASSERT_TRUE(mixers[1]->GetObjectTag(true)->AddGroup(1));
    ASSERT_TRUE(mixers[0]->GetObjectTag(true)->AddGroup(2));
    groups->SetTaggedObjects(ListOf({mixers[0], mixers[1]}));
    groups->UpdateObjectsList();
    EXPECT_EQ(Column(1), (QStringList{"Speakers", "Headphones", "DJ", "Guests", "Technician", "Presenters"}));
    EXPECT_EQ(CheckState(0), 2);
    EXPECT_EQ(CheckState(1), 4);
    if (!CanTakePicture())
        GTEST_SKIP() << "the picture needs an X server (registered as objGroupsScreenshot)";
    const QString path = SavePicture(QStringLiteral("tag_groups.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_FALSE(QImage(path).isNull());
}

} // namespace
