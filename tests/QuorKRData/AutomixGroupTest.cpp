// Automix groups of a virtual mixer: their numbers, labels and copies, the
// automix plug-in that always carries the group number, and their stored
// layout; with the automix plug-in's parameter fields.
#include "ProjectFixture.h"

#include "AutomixGroup.h"

#include "BlockFilterBinary32.h"
#include "QuorClassBroker.h"
#include "QuorMemoryStream.h"

#include <memory>

using namespace krtest;
using Quordspinfo_ns::IDSPPlugin;
using Quordspinfo_ns::TDSPParamInfo;
using Quordspinfo_ns::TDSPPlugin;

namespace {

// Four bytes, highest first. The casts keep a byte such as 0x99 from being sign-extended, and all
// four bytes must lie inside the array.
quint32 Word(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8 |
           quint32(quint8(b[at + 3]));
}

// The extra flags go straight to the filter; one test passes bffValuesOnly to leave out the child
// blocks.
QByteArray Write(IBlockObject* object, quint32 flags = 0)
{
    TQuorMemoryStream stream(4096);
    {
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | flags), &ProjectFileVersion());
        EXPECT_LT(filter.Write(u"BO", object), iosError);
    }
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
}

qint16 Read(IBlockObject* object, const QByteArray& bytes)
{
    TQuorMemoryStream stream(4096);
    stream.write(bytes);
    // Back to the start, since the write moved the position to the end.
    stream.seek(0);
    TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader), &ProjectFileVersion());
    return filter.Read(u"BO", object);
}

// A block inside another: its ID word and where it starts; its size word follows the option word.
struct TBlock
{
    quint32 ID;
    qsizetype At;
    // Counts the data alone, without the 12-byte header.
    quint32 Size;
};

// Lists the direct children of the block that starts at the given offset. With a size of 28 at
// offset 0 the end is 40: a child with four bytes of data starts at 12, an empty one at 28, and
// then no further header fits. A block without data gives an empty list.
std::vector<TBlock> Blocks(const QByteArray& bytes, qsizetype at)
{
    std::vector<TBlock> blocks;
    const qsizetype end = at + 12 + Word(bytes, at + 8);
    for (qsizetype p = at + 12; p + 12 <= end; p += 12 + Word(bytes, p + 8))
        blocks.push_back({Word(bytes, p), p, Word(bytes, p + 8)});
    return blocks;
}

// The default word of the automix plug-in, from its parameter table: Release 16
// (bits 0-7), Hold 13 (8-14), Ratio 2 (15-16), Max. Attenuation 12 (17-22),
// Att. (Passive) 15 (23-27), Group 0 (29-30).
constexpr quint32 DefaultAutomixWord = 0x10u | 13u << 8 | 2u << 15 | 12u << 17 | 15u << 23;

// Keeps the groups in a vector placed directly under a project, with no mixer around them.
class AutomixGroup : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        project = std::make_unique<TKRProject>(nullptr, 2, nullptr);
        // The vector takes the project as its parent, so the project has to exist first.
        groups = std::make_unique<TKRObjectVec>(&TAutomixGroup::ClassID, project.get(), 20, u"AMXGroup", 0);
    }
    void TearDown() override
    {
        // Released in the opposite order, so the vector never outlives its parent.
        groups.reset();
        project.reset();
        ProjectTest::TearDown();
    }

    TAutomixGroup* Add()
    {
        auto* group = dynamic_cast<TAutomixGroup*>(groups->InsertNew(BO_END_POS));
        // A non-fatal check, since the fatal one works only in functions that return nothing.
        // Callers that use the pointer assert it themselves.
        EXPECT_NE(group, nullptr);
        return group;
    }

    std::unique_ptr<TKRProject> project;
    std::unique_ptr<TKRObjectVec> groups;
};

} // namespace

TEST_F(AutomixGroup, GroupsAreNumberedFromZeroAndLabelledByLetter)
{
    const char* const labels[] = {"(AMX Group A)", "(AMX Group B)", "(AMX Group C)"};
    // The ID decides both the letter and the plug-in setting: 0 gives A, 1 gives B and 2 gives C.
    for (quint32 n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        TAutomixGroup* group = Add();
        ASSERT_NE(group, nullptr);
        EXPECT_EQ(group->GetID(), n);
        EXPECT_EQ(group->GetTypeName(), QStringLiteral("AMX Group"));
        EXPECT_EQ(group->GetLabel(), QString::fromLatin1(labels[n]));
        EXPECT_EQ(group->GetPlugin()->GetParm(TAutomixGroup::GroupSetting), qint32(n));
    }
    TAutomixGroup* third = dynamic_cast<TAutomixGroup*>(groups->GetByID(2));
    ASSERT_NE(third, nullptr);
    third->SetLabel(QStringLiteral("Panel"));
    TAutomixGroup* first = dynamic_cast<TAutomixGroup*>(groups->GetByID(0));
    // Copying takes over the label Panel but not the identity: the group keeps its ID 0 and does
    // not become a second 2.
    first->AssignFrom(third);
    EXPECT_EQ(first->GetLabel(), QStringLiteral("Panel"));
    EXPECT_EQ(first->GetID(), 0u);
}

TEST_F(AutomixGroup, PluginIsTheAutomixSumAndFollowsTheGroupNumber)
{
    // Two groups go in first so that the tested one gets number 2, which differs from the
    // plug-in's default group 0.
    Add();
    Add();
    TAutomixGroup* group = Add();
    ASSERT_NE(group, nullptr);
    IDSPPlugin* plugin = group->GetPlugin();
    ASSERT_NE(plugin, nullptr);
    EXPECT_EQ(plugin->GetFunctionID(), 0x3D);
    EXPECT_EQ(plugin->AsBlockObject()->GetID(), 0x3D00u);
    // The group number sits in the word from bit 29 upwards, so number 2 adds 0x40000000 to the
    // defaults.
    EXPECT_EQ(plugin->GetParamLong(0), DefaultAutomixWord | 2u << 29);

    // Renumbered, the group carries its new number in setting 5.
    static_cast<TBOBaseVector*>(groups.get())->Delete(groups->GetKRObjectByID(1)->AsBO());
    // Group 1 has just been deleted, so its number is free for this group.
    ASSERT_TRUE(group->SetID(1, sidNormal));
    EXPECT_EQ(plugin->GetParm(TAutomixGroup::GroupSetting), 1);
    EXPECT_EQ(plugin->GetParamLong(0), DefaultAutomixWord | 1u << 29);
    // No label was ever set, so the shown one is formed from the number and changes with it from C
    // to B.
    EXPECT_EQ(group->GetLabel(), QStringLiteral("(AMX Group B)"));
}

TEST_F(AutomixGroup, StoredGroupCarriesItsNumberInThePlugin)
{
    Add();
    Add();
    TAutomixGroup* group = Add();
    ASSERT_NE(group, nullptr);
    group->SetLabel(QStringLiteral("Stage"));
    // Whatever the setting says, the stored plug-in carries the group's number.
    group->GetPlugin()->SetParm(TAutomixGroup::GroupSetting, 0, false);
    const QByteArray bytes = Write(group);

    // Values (1), then the plug-in under its own ID (function 0x3D, instance 0): its empty
    // value block and its word vector (2).
    const std::vector<TBlock> blocks = Blocks(bytes, 0);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0].ID, 1u);
    EXPECT_EQ(blocks[1].ID, 0x3D00u);
    // The plug-in's own children are found by starting again at the offset of its block.
    const std::vector<TBlock> plugin = Blocks(bytes, blocks[1].At);
    ASSERT_EQ(plugin.size(), 2u);
    EXPECT_EQ(plugin[0].ID, 1u);
    EXPECT_EQ(plugin[0].Size, 0u);
    EXPECT_EQ(plugin[1].ID, 2u);
    const TBlock words = plugin[1];
    // Reads the last word of the vector's data. The defaults make 0x07990D10, and group 2 in bits
    // 29 and 30 adds 0x40000000, although the setting had been put to 0 before writing.
    EXPECT_EQ(Word(bytes, words.At + 12 + words.Size - 4), 0x47990D10u);

    // Has the vector as its parent but is not inserted into it, so the number of groups stays the
    // same.
    TAutomixGroup copy(groups.get());
    ASSERT_LT(Read(&copy, bytes), iosError);
    EXPECT_EQ(copy.GetLabel(), QStringLiteral("Stage"));
    EXPECT_EQ(copy.GetPlugin()->GetParm(TAutomixGroup::GroupSetting), 2);

    // Values only: the label without the plug-in.
    EXPECT_EQ(Blocks(Write(group, bffValuesOnly), 0).size(), 1u);
}

TEST_F(AutomixGroup, MixerKeyIsTheHoldingMixersAndCannotBeSet)
{
    TAutomixGroup* group = Add();
    ASSERT_NE(group, nullptr);
    // The vector hangs under the project and not under a mixer, so there is no mixer to find and
    // the key reads 255.
    EXPECT_EQ(group->GetVirtualMixer(), nullptr);
    EXPECT_EQ(group->GetMixerKey(), 255);
    EXPECT_FALSE(group->SetMixerKey(3));
}

TEST_F(AutomixGroup, FactoryMakesItByItsClassID)
{
    TQuorClassInfo* info = nullptr;
    const TQuorClassID id{0xE2C3EAA6, 0xBFA9, 0x4A72, 0x9E, 0x37, 0x68, 0x56, 0xC7, 0xFE, 0x5B, 0xD4};
    // The test owns the created object; the vector is passed as its parent, but the object is not
    // added to it.
    std::unique_ptr<IQuorClass> object(GetQuorClassBroker()->CreateObject(&id, groups.get(), info));
    auto* group = dynamic_cast<TAutomixGroup*>(object.get());
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(*group->GetClassInfo()->GetClassID(), id);
}

TEST_F(AutomixGroup, PluginFieldsAreClampedAndOnlyChangesCount)
{
    TDSPPlugin plugin(nullptr);
    EXPECT_TRUE(plugin.Init(TAutomixGroup::PluginFunction, 0));
    // A plug-in can be given its function once; a second Init is refused.
    EXPECT_FALSE(plugin.Init(TAutomixGroup::PluginFunction, 0));
    EXPECT_EQ(plugin.GetParamLong(0), DefaultAutomixWord);
    EXPECT_EQ(plugin.GetParamLong(1), 0u);

    // Each case names the setting, the value asked for, the value kept after clamping and the
    // whole parameter word that must result.
    struct Case
    {
        const char* name;
        int index;
        qint32 value;
        qint32 stored;
        quint32 word;
    } const cases[] = {
        {"release above its range", 0, 200, 120, (DefaultAutomixWord & ~0xFFu) | 120u},
        {"hold below its range", 1, -4, 0, DefaultAutomixWord & ~(0x7Fu << 8)},
        {"group 3", 5, 3, 3, DefaultAutomixWord | 3u << 29},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new plug-in for each case, so the word differs from the defaults in one field only.
        TDSPPlugin fresh(nullptr);
        fresh.Init(TAutomixGroup::PluginFunction, 0);
        EXPECT_TRUE(fresh.SetParm(c.index, c.value, false));
        EXPECT_EQ(fresh.GetParm(c.index), c.stored);
        EXPECT_EQ(fresh.GetParamLong(0), c.word);
        // The same request is clamped to the value already stored, for example 200 to 120, so
        // nothing changes and the answer is false.
        EXPECT_FALSE(fresh.SetParm(c.index, c.value, false));
    }
    // The settings are numbered 0 to 5, so index 6 is refused.
    EXPECT_FALSE(plugin.SetParm(6, 1, false));

    // The group's setting is the table's "Group" of the "Automix Sum".
    TDSPParamInfo group;
    ASSERT_TRUE(plugin.GetParamInfo(TAutomixGroup::GroupSetting, group));
    EXPECT_EQ(QString::fromUtf16(group.Name), QStringLiteral("Group"));
    EXPECT_EQ(QString::fromUtf16(plugin.GetPlugInInfo()->Name), QStringLiteral("Automix Sum"));
}
