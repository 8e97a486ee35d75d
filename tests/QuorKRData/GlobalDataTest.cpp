// The project's global data: its defaults, its stored layout, the global
// logics, pots, labels and resources it adds and deletes, the subscriber
// numbers it offers and what it imports from another project.
#include "IDeviceItem.h"
#include "FakeHWDB.h"
#include "ProjectFixture.h"
#include "SeedDatabaseFixture.h"

#include "Administration.h"
#include "ColorPalettes.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "BaseDevice.h"
#include "KRObjectVec.h"
#include <vector>
#include "FontInfo.h"
#include "GlobalData.h"
#include "GlobalLogic.h"
#include "GlobalPot.h"
#include "GlobalResource.h"
#include "KRDataHWInfo.h"
#include "SnapshotType.h"
#include "Subscriber.h"
#include "TalkbackMatrix.h"
#include "TalkbackMember.h"
#include "TalkbackSystem.h"
#include "TFTImportExportControl.h"

#include "BlockFilterBinary32.h"
#include "IQuorDataObjects.h"
#include "IObjectTag.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "QuorMemoryStream.h"
#include "TestQuorApp.h"
#include "IItemIDProvider.h"

#include <map>

using namespace krtest;

namespace {

// Tests the project's global data both through its typed interfaces and through the bytes it
// writes. WriteGlobal and ReadGlobal carry the global data of one project to and from a byte
// array, while the block helpers walk that array so that a test can check the stored order, patch
// a value or cut out a block before a second project reads it. The tests build their own projects,
// and where a translated text matters the database is filled first, because a new project already
// carries labels made from it.
quint32 Word(const QByteArray& b, qsizetype at)
{
    // The words are big-endian: bytes 00 00 01 02 give 0x0102. The cast to quint8 must come before
    // the widening, because a signed char of 0x80 would become 0xFFFFFF80 and overwrite the upper
    // bytes. The caller must make sure that at + 3 lies inside the array.
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8 |
           quint32(quint8(b[at + 3]));
}

// The inverse of Word, overwriting four existing bytes in place. For 0x01020304 the shifts are 24,
// 16, 8 and 0, so the bytes become 01 02 03 04.
void PutWord(QByteArray& b, qsizetype at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(value >> (24 - 8 * i));
}

// The global data written alone: no stream header, uncompressed.
QByteArray WriteGlobal(TKRProject& project, quint32 flags = 0)
{
    TQuorMemoryStream stream(4096);
    {
        // The inner scope ends the filter's life before the stream's memory is copied, so whatever
        // the filter still writes when it is destroyed is part of the result.
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | flags), &ProjectFileVersion());
        EXPECT_LT(filter.Write(u"Global", project.GetGlobalData()->AsKRO()->AsBO()), iosError);
    }
    // Makes a deep copy, which is needed because the stream and its memory go away when the
    // function returns.
    return QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
}

// Returns the filter's result instead of checking it, so that the calling test can stop with
// ASSERT_LT against iosError. The bytes must come without a stream header, as WriteGlobal makes
// them, because the filter is told here not to expect one.
qint16 ReadGlobal(TKRProject& project, const QByteArray& bytes)
{
    TQuorMemoryStream stream(4096);
    stream.write(bytes);
    // Writing has left the position behind the last byte; without going back to the start, the
    // filter would find nothing to read.
    stream.seek(0);
    TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader), &ProjectFileVersion());
    return filter.Read(u"Global", project.GetGlobalData()->AsKRO()->AsBO());
}

// A block: its ID word, option word and size word, then its content.
struct TBlock
{
    quint32 ID;
    // Offset of the ID word from the start of the whole array, not from the start of the parent
    // block. The option word is at At + 4, the size word at At + 8 and the content at At + 12.
    qsizetype At;
    // Counts the content without the 12 header bytes, so the block ends at At + 12 + Size.
    quint32 Size;
};

// The blocks directly inside the global data's block: its value block, the
// preview palette's byte (outside any block), then its children.
std::vector<TBlock> ChildBlocks(const QByteArray& bytes)
{
    std::vector<TBlock> blocks;
    // The outer block has the same 12-byte header, with its size at offset 8. Its content
    // therefore runs from 12 up to, but not including, this end.
    const qsizetype end = 12 + Word(bytes, 8);
    qsizetype p = 12;
    while (p + 12 <= end) {
        blocks.push_back({Word(bytes, p), p, Word(bytes, p + 8)});
        // The step covers header and content, plus one byte after the first block for the preview
        // palette. With a value block of size 2 at offset 12, the next block starts at 12 + 12 + 2
        // + 1 = 27. Without the extra byte, the later headers would be read one byte too early.
        p += 12 + Word(bytes, p + 8) + (blocks.size() == 1 ? 1 : 0);
    }
    return blocks;
}

// The byte of "TFTPreviewPalette" right after the value block.
quint8 PreviewPaletteByte(const QByteArray& bytes)
{
    const TBlock values = ChildBlocks(bytes).front();
    // With the value block at offset 12 and a size of 2, this is index 26, the byte that
    // ChildBlocks steps over.
    return quint8(bytes[values.At + 12 + values.Size]);
}

// Keeps the stored order, so comparing the result with a list checks the order of the blocks as
// well as which ones are present.
std::vector<quint32> IDsOf(const std::vector<TBlock>& blocks)
{
    std::vector<quint32> ids;
    for (const TBlock& b : blocks)
        ids.push_back(b.ID);
    return ids;
}

// The bytes without the outer block's child of the ID; the outer size shrinks with it.
QByteArray WithoutChild(const QByteArray& bytes, quint32 id)
{
    for (const TBlock& b : ChildBlocks(bytes)) {
        if (b.ID != id)
            continue;
        QByteArray copy = bytes;
        // The offsets were worked out from the untouched bytes, so the block is cut out of the
        // copy. Header and content go together: a block of size 8 takes 20 bytes away.
        copy.remove(b.At, 12 + b.Size);
        // The outer size must shrink by the same amount, or a reader would run past the end of the
        // shortened array. An outer size of 100 without a block of size 8 becomes 80.
        PutWord(copy, 8, Word(bytes, 8) - 12 - b.Size);
        return copy;
    }
    // Records a failure without ending the test, as a function that returns a value can't use
    // ASSERT. The caller goes on with the unchanged bytes.
    ADD_FAILURE() << "no child block " << id;
    return bytes;
}

// Casts the global data that the project hands out to its concrete class, which offers the adding,
// deleting and importing calls used below. The result is null if the object is of another class.
TGlobalData* GlobalOf(TKRProject& project)
{
    return dynamic_cast<TGlobalData*>(project.GetGlobalData());
}

// Inserts a subscriber and then replaces the number it got from the list with the wanted one,
// through its ID provider. A failed cast is reported as a test failure and returned as null, so
// callers that use the result directly rely on the insertion having worked.
TSubscriber* AddSubscriber(TGlobalResource* resource, quint32 number)
{
    auto* subscriber = dynamic_cast<TSubscriber*>(resource->GetSubscribers()->InsertNew(BO_END_POS));
    EXPECT_NE(subscriber, nullptr);
    if (subscriber)
        subscriber->GetItemIDProvider()->SetIDValue(number);
    return subscriber;
}

class GlobalData : public ProjectTest
{
};

// For tests that need the texts or default fonts of the seed database. The base class supplies the
// database as db.
class GlobalDataSeed : public SeedProjectTest
{
};

} // namespace

TEST_F(GlobalData, NewProjectHoldsTheDefaults)
{
    TFakeHWDB db;
    // The text must be there before the project is constructed, since the project's logics are
    // expected to carry it without any further call.
    db.translations.insert(QStringLiteral("STR_PLAYOUTSYSTEM"), QStringLiteral("Playout"));
    TKRProject project(nullptr, 2, nullptr);
    TGlobalData* global = GlobalOf(project);
    ASSERT_NE(global, nullptr);
    EXPECT_EQ(global->GetID(), 2u);
    EXPECT_EQ(QString::fromUtf16(global->GetElemName()), QStringLiteral("Global"));

    // Automation global logics 1-20 carry the playout-system text and their number.
    TKRObjectVec* logics = global->GetGlobalLogics();
    ASSERT_EQ(logics->Size(), 20u);
    for (quint32 n = 1; n <= 20; ++n) {
        // The list index starts at 0 and the logic numbers at 1, so logic 1 is at index 0 and
        // logic 20 at index 19.
        IKRObject* logic = logics->GetKRObject(n - 1);
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->AsBO()->GetID(), n);
        EXPECT_EQ(logic->GetLabelValue()->GetText(), QStringLiteral("Playout %1").arg(n));
    }

    EXPECT_EQ(global->GetAdministration()->GetAuthGroups()->Size(), 8u);
    TKRObjectVec* types = global->GetSnapshotTypes();
    ASSERT_EQ(types->Size(), 1u);
    EXPECT_EQ(types->GetKRObject(0)->GetLabelValue()->GetText(), QStringLiteral("(default)"));
    EXPECT_EQ(types->GetKRObject(0)->AsBO()->GetID(), 1u);

    ASSERT_NE(global->GetTalkbackSystem(), nullptr);
    EXPECT_EQ(global->GetTalkbackSystem()->AsBO()->GetID(), 3u);
    // The tree offers just administration, device links and talkback, in this order; the other
    // lists are not tree children. An index past the end, here 3, gives null instead of failing.
    EXPECT_EQ(global->GetTreeChildCount(), 3);
    EXPECT_EQ(global->GetTreeChild(0), global->GetAdministration());
    EXPECT_EQ(global->GetTreeChild(1), global->GetDeviceLinks());
    EXPECT_EQ(global->GetTreeChild(2), global->GetTalkbackSystem()->AsBO());
    EXPECT_EQ(global->GetTreeChild(3), nullptr);
    EXPECT_EQ(global->GetLabel(), QStringLiteral("Global Control"));
}

// Runs the default setup a second time on a project that already has its logics. Index 2 is logic
// 3, which gets a name of its own, and index 3 is logic 4, whose label is emptied.
TEST_F(GlobalData, AutomationLogicsKeepTheirOwnLabels)
{
    TFakeHWDB db;
    db.translations.insert(QStringLiteral("STR_PLAYOUTSYSTEM"), QStringLiteral("Playout"));
    TKRProject project(nullptr, 2, nullptr);
    TGlobalData* global = GlobalOf(project);

    global->GetGlobalLogics()->GetKRObject(2)->AsEditObject()->SetName(QStringLiteral("On Air"));
    global->GetGlobalLogics()->GetKRObject(3)->GetLabelValue()->SetText(QString());
    // The setup has to be repeatable: it adds no second set of logics and leaves a label that has
    // text alone. Only the empty label is filled again, so logic 4 reads "Playout 4" once more.
    global->InitDefaults();
    EXPECT_EQ(global->GetGlobalLogics()->Size(), 20u);
    EXPECT_EQ(global->GetGlobalLogics()->GetKRObject(2)->GetLabelValue()->GetText(), QStringLiteral("On Air"));
    EXPECT_EQ(global->GetGlobalLogics()->GetKRObject(3)->GetLabelValue()->GetText(), QStringLiteral("Playout 4"));
}

// A label takes 16 characters: where the text and the number are longer, the text gives way and
// every logic keeps its own number (cut at the end, logics 10 to 19 all read "... 1").
TEST_F(GlobalData, AutomationLogicsKeepTheirNumbersWhenTheTextIsLong)
{
    // "Playout system" has 14 characters. With " 9" it makes exactly 16 and stays whole; with "
    // 10" it would make 17, so the text is cut to 13 characters. The long text is cut to 14
    // characters to leave room for " 1".
    const struct
    {
        const char* text;
        quint32 number;
        const char* label;
    } cases[] = {
        {"Playout system", 9, "Playout system 9"},
        {"Playout system", 10, "Playout syste 10"},
        {"Playout system", 20, "Playout syste 20"},
        {"A playout text far too long", 1, "A playout text 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Database and project are made anew for each case, because the labels come from the text
        // that is present when the project is created.
        TFakeHWDB db;
        db.translations.insert(QStringLiteral("STR_PLAYOUTSYSTEM"), QString::fromLatin1(c.text));
        TKRProject project(nullptr, 2, nullptr);
        IKRObject* logic = GlobalOf(project)->GetGlobalLogics()->GetKRObjectByID(c.number);
        ASSERT_NE(logic, nullptr);
        EXPECT_EQ(logic->GetLabelValue()->GetText(), QString::fromLatin1(c.label));
    }
}

// The seed database's text fits with every number: the labels are shown whole.
TEST_F(GlobalDataSeed, AutomationLogicsAreLabelledWhole)
{
    TKRProject project(nullptr, 2, nullptr);
    TKRObjectVec* logics = project.GetGlobalData()->GetGlobalLogics();
    ASSERT_EQ(logics->Size(), 20u);
    // The expected text is read from the database instead of being written into the test, so a
    // changed text still passes as long as it fits. For two-digit numbers that means at most 13
    // characters, as the blank and the digits take 3 of the 16.
    const QString text = db->Translate(QStringLiteral("STR_PLAYOUTSYSTEM"));
    for (quint32 n = 1; n <= 20; ++n)
        EXPECT_EQ(logics->GetKRObjectByID(n)->GetLabelValue()->GetText(), QStringLiteral("%1 %2").arg(text).arg(n));
}

// The container table: element class, element name, sibling ID, and the
// block order in which they are stored.
TEST_F(GlobalData, ContainersAndStoredOrder)
{
    TKRProject project(nullptr, 2, nullptr);
    TGlobalData* global = GlobalOf(project);
    // Pairs each list with the ID and element name it must report. These IDs are also the block
    // IDs in the stored data, so changing one would change the file layout that the second half of
    // this test fixes.
    struct Case
    {
        TKRObjectVec* vector;
        quint32 id;
        const char16_t* elemName;
    } const cases[] = {
        {global->GetGlobalLogics(), 2, u"GlobalLogics"},     {global->GetGlobalResources(), 6, u"GlobalResource"},
        {global->GetSnapshotTypes(), 11, u"ChannelSnapshotType"}, {global->GetGlobalPots(), 12, u"GlobalPot"},
        {global->GetFonts(), 15, u"Font"},                   {global->GetCategories(), 19, u"Category"},
        {global->GetGlobalLabels(), 17, u"GlobalLabel"},     {global->GetDeviceLinks(), 7, u"DeviceLink"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.elemName).toStdString());
        ASSERT_NE(c.vector, nullptr);
        EXPECT_EQ(c.vector->GetID(), c.id);
        EXPECT_EQ(QString::fromUtf16(c.vector->GetElemName()), QString::fromUtf16(c.elemName));
    }
    // The class ID decides which kind of element a list holds, so it is compared with the ID of
    // the element class itself and not with a number.
    EXPECT_EQ(*global->GetGlobalLogics()->GetClassID(), TGlobalLogic::ClassID);
    EXPECT_EQ(*global->GetGlobalPots()->GetClassID(), TGlobalPot::ClassID);
    EXPECT_EQ(*global->GetGlobalResources()->GetClassID(), TGlobalResource::ClassID);
    EXPECT_EQ(*global->GetSnapshotTypes()->GetClassID(), TSnapshotType::ClassID);
    EXPECT_EQ(global->GetAdministration()->GetID(), 10u);
    EXPECT_EQ(global->GetHWInfoData()->GetID(), 13u);
    EXPECT_EQ(dynamic_cast<TColorPalettes*>(global->GetColorPalettes())->GetID(), 16u);

    // Values, then talkback, logics, resources, device links, administration,
    // snapshot types, pots, the hardware-database link, fonts, palettes,
    // labels, categories; empty lists are left out.
    EXPECT_EQ(IDsOf(ChildBlocks(WriteGlobal(project))), (std::vector<quint32>{1, 3, 2, 10, 11, 13, 15, 16}));
    // These five lists are empty in a new project and so were missing from the first result. One
    // element in each is enough to bring in their blocks 6, 7, 12, 17 and 19.
    for (TKRObjectVec* list : {global->GetGlobalResources(), global->GetDeviceLinks(), global->GetGlobalPots(),
                               global->GetGlobalLabels(), global->GetCategories()})
        ASSERT_NE(list->InsertNew(BO_END_POS), nullptr);
    const QByteArray bytes = WriteGlobal(project);
    // The outer block carries the ID of the global data itself, which is 2 as well as that of the
    // logics list inside it.
    EXPECT_EQ(Word(bytes, 0), 2u);
    EXPECT_EQ(IDsOf(ChildBlocks(bytes)),
              (std::vector<quint32>{1, 3, 2, 6, 7, 10, 11, 12, 13, 15, 16, 17, 19}));
    // No palette selected for the preview.
    EXPECT_EQ(PreviewPaletteByte(bytes), 0xFF);
    // With values only, only the value block and the preview palette are written.
    const QByteArray valuesOnly = WriteGlobal(project, bffValuesOnly);
    EXPECT_EQ(IDsOf(ChildBlocks(valuesOnly)), (std::vector<quint32>{1}));
    // The sum is the outer header of 12 bytes, the value block's header of 12, its 2 bytes of
    // content and the 1 byte of the preview palette: 27 in total.
    EXPECT_EQ(valuesOnly.size(), 12 + 12 + 2 + 1);
}

// Writes a project whose pot range has an address and checks that the stored field is still zero.
// It then reads the bytes once as they are and once with an address patched in, to show that zero
// means "keep the current one" while another value is taken over.
TEST_F(GlobalData, PotRangeAddressIsWrittenAsZeroAndTakenWhenSet)
{
    TKRProject source(nullptr, 2, nullptr);
    GlobalOf(source)->GetGlobalPotProvider()->SetValue(0x0345);
    const QByteArray bytes = WriteGlobal(source);
    const TBlock values = ChildBlocks(bytes).front();
    ASSERT_EQ(values.ID, 1u);
    // "PreDOIOPotProviderID": two bytes, always 0.
    const QByteArray content = bytes.mid(values.At + 12, values.Size);
    ASSERT_GE(content.size(), 2);
    EXPECT_EQ(content.left(2), QByteArray(2, '\0'));

    TKRProject zero(nullptr, 2, nullptr);
    // An address different from the source's 0x0345, so the check can tell a kept value from one
    // that was read or cleared.
    GlobalOf(zero)->GetGlobalPotProvider()->SetValue(0x0120);
    ASSERT_LT(ReadGlobal(zero, bytes), iosError);
    EXPECT_EQ(GlobalOf(zero)->GetGlobalPotProvider()->GetValue(), 0x0120);

    QByteArray patched = bytes;
    // The first content byte of the value block, behind its 12-byte header. The field is
    // big-endian, so 07 followed by 31 is read as 0x0731.
    patched[values.At + 12] = char(0x07);
    patched[values.At + 13] = char(0x31);
    TKRProject set(nullptr, 2, nullptr);
    ASSERT_LT(ReadGlobal(set, patched), iosError);
    EXPECT_EQ(GlobalOf(set)->GetGlobalPotProvider()->GetValue(), 0x0731);
}

// Reads the same data with and without block 13. The label and the font count matter as much as
// the version, because blocks 15 and 17 are stored after 13 and would be lost if the reader lost
// its place at the gap.
TEST_F(GlobalData, LoadsWithAndWithoutTheHardwareDatabaseLink)
{
    TKRProject source(nullptr, 2, nullptr);
    GlobalOf(source)->GetHWInfoData()->SetProjectHWInfoVersion(0x08010025);
    GlobalOf(source)->AddGlobalLabel(4);
    GlobalOf(source)->AddGlobalPot(2);
    const QByteArray full = WriteGlobal(source);
    const QByteArray without = WithoutChild(full, 13);
    EXPECT_EQ(IDsOf(ChildBlocks(without)), (std::vector<quint32>{1, 3, 2, 10, 11, 12, 15, 16, 17}));

    TKRProject withLink(nullptr, 2, nullptr);
    ASSERT_LT(ReadGlobal(withLink, full), iosError);
    EXPECT_EQ(GlobalOf(withLink)->GetHWInfoData()->GetProjectHWInfoVersion(), 0x08010025u);
    EXPECT_NE(GlobalOf(withLink)->GetGlobalLabels()->GetByID(4), nullptr);

    // The current link stays; the blocks after it are still read.
    TKRProject withoutLink(nullptr, 2, nullptr);
    // A version other than the source's 0x08010025, so that a link left alone can be told from one
    // that was read.
    GlobalOf(withoutLink)->GetHWInfoData()->SetProjectHWInfoVersion(0x08010011);
    ASSERT_LT(ReadGlobal(withoutLink, without), iosError);
    EXPECT_EQ(GlobalOf(withoutLink)->GetHWInfoData()->GetProjectHWInfoVersion(), 0x08010011u);
    EXPECT_NE(GlobalOf(withoutLink)->GetGlobalLabels()->GetByID(4), nullptr);
    EXPECT_EQ(GlobalOf(withoutLink)->GetFonts()->Size(), GlobalOf(source)->GetFonts()->Size());
}

// Fills a logic, a pot and a resource with values that differ from their defaults, writes them and
// reads them into a new project. The elements are looked up by number in the copy, so the numbers
// must survive as well as the contents.
TEST_F(GlobalData, ARoundTripKeepsLogicsPotsAndResources)
{
    TKRProject source(nullptr, 2, nullptr);
    TGlobalData* global = GlobalOf(source);
    auto* logic = dynamic_cast<TGlobalLogic*>(global->AddGlobalLogic(42));
    ASSERT_NE(logic, nullptr);
    logic->SetLabel(QStringLiteral("Mic Live"));
    logic->SetSource(0x03000123);
    auto* pot = dynamic_cast<TGlobalPot*>(global->AddGlobalPot(7));
    ASSERT_NE(pot, nullptr);
    pot->SetLabel(QStringLiteral("Gain"));
    auto* resource = dynamic_cast<TGlobalResource*>(global->GetGlobalResources()->InsertNew(BO_END_POS));
    ASSERT_NE(resource, nullptr);
    resource->SetLabel(QStringLiteral("Studio A"));
    resource->SetPropUInt32(QStringLiteral("TakeOver"), 2);
    resource->SetPropUInt32(QStringLiteral("DirectAccess"), 1);
    resource->SetStateText(4, QStringLiteral("offered"));
    AddSubscriber(resource, 9)->SetLabel(QStringLiteral("Desk"));

    const QByteArray bytes = WriteGlobal(source);
    TKRProject copy(nullptr, 2, nullptr);
    ASSERT_LT(ReadGlobal(copy, bytes), iosError);
    TGlobalData* read = GlobalOf(copy);
    auto* readLogic = dynamic_cast<TGlobalLogic*>(read->GetGlobalLogics()->GetByID(42));
    ASSERT_NE(readLogic, nullptr);
    EXPECT_EQ(readLogic->GetLabel(), QStringLiteral("Mic Live"));
    EXPECT_EQ(readLogic->GetSource(), 0x03000123u);
    quint16 address = 0;
    ASSERT_TRUE(readLogic->GetAddress(address));
    // The address isn't compared with the source project but derived from the copy's own range:
    // number 42 lies 41 above the base, as number 1 lies on the base itself.
    EXPECT_EQ(address, quint16(read->GetGlobalLogicProvider()->GetBase() + 41));
    auto* readPot = dynamic_cast<TGlobalPot*>(read->GetGlobalPots()->GetByID(7));
    ASSERT_NE(readPot, nullptr);
    EXPECT_EQ(readPot->GetLabel(), QStringLiteral("Gain"));
    // The same rule as for logics: pot 7 has offset 6 in its range.
    EXPECT_EQ(readPot->GetPotProvider(false)->GetOffset(), 6u);
    ASSERT_EQ(read->GetGlobalResources()->Size(), 1u);
    auto* readResource = dynamic_cast<TGlobalResource*>(read->GetGlobalResources()->GetByIndex(0));
    ASSERT_NE(readResource, nullptr);
    EXPECT_EQ(readResource->GetLabel(), QStringLiteral("Studio A"));
    EXPECT_EQ(readResource->GetPropUInt32(QStringLiteral("TakeOver")), 2u);
    EXPECT_EQ(readResource->GetPropUInt32(QStringLiteral("DirectAccess")), 1u);
    // This property was not set in the source, so it must still read as zero between the others
    // that were.
    EXPECT_EQ(readResource->GetPropUInt32(QStringLiteral("UseOffer")), 0u);
    EXPECT_EQ(readResource->GetStateText(4), QStringLiteral("offered"));
    ASSERT_NE(readResource->GetSubscriber(9), nullptr);
    // The full label joins the resource's label and the subscriber's own with a dot, which also
    // shows that the subscriber read back knows its resource.
    EXPECT_EQ(readResource->GetSubscriber(9)->GetFullLabel(), QStringLiteral("Studio A.Desk"));
}

TEST_F(GlobalData, DeletionNeedsAnEmptyUnsourcedUntaggedElement)
{
    // Tags find their objects by path through the application's object look-up.
    TestQuorApp app;
    TKRProject project(nullptr, 2, nullptr);
    // The project is a local object, so it is taken out of the look-up again at the end of the
    // test, while it still exists.
    QuorDataObjects->RegisterRoot(&project, true);
    TGlobalData* global = GlobalOf(project);

    // Logics 1-20 are labelled by default.
    EXPECT_FALSE(global->CanDeleteGlobalLogic(1));
    EXPECT_FALSE(global->CanDeleteGlobalLogic(77)); // missing
    // Three new logics without labels: one stays as it is, one gets a source and one a tag group.
    // Since they differ in nothing else, a refusal can be put down to that one property.
    auto* plain = dynamic_cast<TGlobalLogic*>(global->AddGlobalLogic(30));
    auto* sourced = dynamic_cast<TGlobalLogic*>(global->AddGlobalLogic(31));
    auto* tagged = dynamic_cast<TGlobalLogic*>(global->AddGlobalLogic(32));
    ASSERT_TRUE(plain && sourced && tagged);
    sourced->SetSource(0x01000010);
    IObjectTag* tag = tagged->GetObjectTag(true);
    ASSERT_NE(tag, nullptr);
    ASSERT_TRUE(tag->AddGroup(1));
    EXPECT_TRUE(global->CanDeleteGlobalLogic(30));
    EXPECT_FALSE(global->CanDeleteGlobalLogic(31));
    EXPECT_FALSE(global->CanDeleteGlobalLogic(32));
    EXPECT_TRUE(global->DeleteGlobalLogic(30));
    EXPECT_EQ(global->GetGlobalLogics()->GetByID(30), nullptr);
    // Deleting makes the same check as CanDeleteGlobalLogic. A refusal returns false and leaves
    // the logic in the list.
    EXPECT_FALSE(global->DeleteGlobalLogic(31));
    EXPECT_NE(global->GetGlobalLogics()->GetByID(31), nullptr);

    auto* pot = dynamic_cast<TGlobalPot*>(global->AddGlobalPot(3));
    ASSERT_NE(pot, nullptr);
    EXPECT_EQ(global->AddGlobalPot(3), pot); // found, not made again
    pot->SetSourcePot(0x02000005);
    EXPECT_FALSE(global->DeleteGlobalPot(3));
    // A source of zero means none, so clearing it is enough to make the pot deletable.
    pot->SetSourcePot(0);
    EXPECT_TRUE(global->DeleteGlobalPot(3));
    EXPECT_EQ(global->GetGlobalPots()->Size(), 0u);

    ASSERT_NE(global->AddGlobalLabel(5), nullptr);
    // A new label element has no text yet and may go; once a text is set below, the same element
    // is refused.
    EXPECT_TRUE(global->CanDeleteGlobalLabel(5));
    global->GetGlobalLabels()->GetKRObjectByID(5)->GetLabelValue()->SetText(QStringLiteral("News"));
    EXPECT_FALSE(global->DeleteGlobalLabel(5));
    QuorDataObjects->RegisterRoot(&project, false);
}

TEST_F(GlobalData, AddingRecordsUndoStepsAndKeepsTheLogicsInNumberOrder)
{
    TKRProject project(nullptr, 2, nullptr);
    TGlobalData* global = GlobalOf(project);
    IUndoManager* undo = project.GetUndoManager();
    undo->BeginEditOperation();
    ASSERT_NE(global->AddGlobalLogic(25), nullptr);
    // Number 22 is added after 25, so the list would be out of order if new logics were simply put
    // at the end.
    ASSERT_NE(global->AddGlobalLogic(22), nullptr);
    undo->EndEditOperation(QStringLiteral("Add"));
    TKRObjectVec* logics = global->GetGlobalLogics();
    // Starts at 1 because it compares neighbours. The strict comparison also rules out a number
    // that occurs twice.
    for (quint32 i = 1; i < logics->Size(); ++i)
        EXPECT_LT(logics->GetByIndex(i - 1)->GetID(), logics->GetByIndex(i)->GetID());
    ASSERT_NE(undo->GetLastStep(), nullptr);
    EXPECT_GT(undo->GetLastStep()->CountSaved(logics), 0);

    // Undoing the step takes both away again.
    undo->Undo();
    // The list is fetched again instead of using logics, so the check does not depend on that
    // pointer staying valid through the undo.
    EXPECT_EQ(global->GetGlobalLogics()->Size(), 20u);
    EXPECT_EQ(global->GetGlobalLogics()->GetByID(25), nullptr);
}

// A logic's address is the base of the range plus its number minus one. With a base of 0x0400,
// logic 200 is at 0x04C7, and when it is renumbered to 150 the address moves to 0x0495.
TEST_F(GlobalData, GlobalLogicAddressFollowsItsNumber)
{
    TKRProject project(nullptr, 2, nullptr);
    TGlobalData* global = GlobalOf(project);
    global->GetGlobalLogicProvider()->SetBase(0x0400, false, false);
    // Reads the base back from the provider, so the expected addresses follow the value it really
    // holds.
    const quint16 base = global->GetGlobalLogicProvider()->GetBase();
    auto* first = dynamic_cast<TGlobalLogic*>(global->AddGlobalLogic(1));
    auto* last = dynamic_cast<TGlobalLogic*>(global->AddGlobalLogic(200));
    ASSERT_TRUE(first && last);
    quint16 address = 0;
    ASSERT_TRUE(first->GetAddress(address));
    EXPECT_EQ(address, base);
    ASSERT_TRUE(last->GetAddress(address));
    EXPECT_EQ(address, quint16(base + 199));
    last->SetID(150, sidNormal);
    ASSERT_TRUE(last->GetAddress(address));
    EXPECT_EQ(address, quint16(base + 149));
    // The range has 200 addresses, one for each number from 1 to 200, so logic 200 above sits on
    // the last one. The pots have a range of 20.
    EXPECT_EQ(global->GetGlobalLogicProvider()->GetCount(), 200u);
    EXPECT_EQ(global->GetGlobalPotProvider()->GetCount(), 20u);
    EXPECT_EQ(global->GetGlobalPotProvider()->GetKind(), 5u);
}

TEST_F(GlobalData, GlobalLogicRefusesGlobalAndOwnDeviceSources)
{
    TKRProject project(nullptr, 2, nullptr);
    TGlobalData* global = GlobalOf(project);
    global->GetGlobalLogicProvider()->SetBase(0x0400, false, false);
    auto* logic = dynamic_cast<TGlobalLogic*>(global->AddGlobalLogic(5));
    ASSERT_NE(logic, nullptr);
    // Zero stands for no source and is not accepted as one.
    EXPECT_FALSE(logic->AcceptsLogicSource(0, nullptr));
    EXPECT_FALSE(logic->AcceptsLogicSource(0x0400 + 7, nullptr)); // global logic 8
    // The low word 0x0410 would lie in the global range too, but the top byte names device 2. The
    // refusal above must therefore look at the device byte and not at the low word alone.
    EXPECT_TRUE(logic->AcceptsLogicSource(0x02000410, nullptr));

    auto* device = dynamic_cast<TBaseDevice*>(project.GetAllDevices()->InsertNew(BO_END_POS));
    ASSERT_NE(device, nullptr);
    // Gives the device a range of 16 logic addresses, which the checks below probe at its first
    // address, its last one (first + 15) and the one just behind it.
    TLogicProviderID own(device, 1, 16, 0, device);
    const quint16 first = own.GetBase();
    const quint32 deviceByte = quint32(device->GetID()) << 24;
    EXPECT_FALSE(logic->AcceptsLogicSource(deviceByte | first, device));
    // The cast cuts the sum to 16 bits, so it can't carry into the top byte that holds the device
    // number.
    EXPECT_FALSE(logic->AcceptsLogicSource(deviceByte | quint16(first + 15), device));
    EXPECT_TRUE(logic->AcceptsLogicSource(deviceByte | quint16(first + 16), device));
    // Past the device's number of global logics.
    const quint32 limit = device->GetConst(QStringLiteral("RESOURCE.MAX_DEVICE_GLOBAL_LOGICS"), nullptr, 0);
    // Logic 5 was accepted just above, so the limit has to be at least that high for the earlier
    // checks to mean anything.
    ASSERT_GT(limit, 5u);
    auto* atLimit = dynamic_cast<TGlobalLogic*>(global->AddGlobalLogic(limit));
    auto* past = dynamic_cast<TGlobalLogic*>(global->AddGlobalLogic(limit + 1));
    ASSERT_TRUE(atLimit && past);
    // Both logics are offered the same source, so the different answers can only come from their
    // numbers: the limit itself is still allowed, one more is not.
    EXPECT_TRUE(atLimit->AcceptsLogicSource(deviceByte | quint16(first + 16), device));
    EXPECT_FALSE(past->AcceptsLogicSource(deviceByte | quint16(first + 16), device));
}

// The free number is the one above the highest in use: 1, 2, 5 gives 6, not the gap at 3. If the
// highest number is already the upper bound, the first gap is taken, so 1, 2, 250 gives 3. A full
// range returns 0xFFFFFFFF, and numbers outside the range don't count, so 7 leaves 10 free in 10
// to 20.
TEST_F(GlobalData, FreeSubscriberNumbers)
{
    struct Case
    {
        std::vector<quint32> numbers;
        quint32 low, high, expected;
    } const cases[] = {
        {{1, 2, 5}, 1, 250, 6},
        {{1, 2, 250}, 1, 250, 3},
        {{}, 1, 250, 1},
        {{1, 2, 3}, 1, 3, 0xFFFFFFFF},
        {{7}, 10, 20, 10},
    };
    for (const Case& c : cases) {
        TKRProject project(nullptr, 2, nullptr);
        TGlobalData* global = GlobalOf(project);
        // Zero tells "there is no resource to add to" apart from 0xFFFFFFFF, which means that the
        // numbers are used up.
        EXPECT_EQ(global->FindFreeSubscriberNumber(c.low, c.high), 0u); // no resource at all
        auto* resource = dynamic_cast<TGlobalResource*>(global->GetGlobalResources()->InsertNew(BO_END_POS));
        ASSERT_NE(resource, nullptr);
        for (quint32 n : c.numbers)
            AddSubscriber(resource, n);
        EXPECT_EQ(global->FindFreeSubscriberNumber(c.low, c.high), c.expected) << c.low << ".." << c.high;
    }
}

// Covers three outcomes of an import: logics that are equal pass silently, logics that differ are
// reported but not changed, and a missing one is added with its label and source.
TEST_F(GlobalData, ImportAddsMissingLogicsAndReportsMismatches)
{
    TFakeHWDB db;
    db.translations.insert(QStringLiteral("STR_PLAYOUTSYSTEM"), QStringLiteral("Playout"));
    TKRProject target(nullptr, 2, nullptr);
    TKRProject other(nullptr, 2, nullptr);
    // Index 2 is logic 3, which differs by its label; logic 5 on the next line differs by its
    // source. Either difference alone has to be enough for a report.
    GlobalOf(other)->GetGlobalLogics()->GetKRObject(2)->GetLabelValue()->SetText(QStringLiteral("Changed"));
    dynamic_cast<TGlobalLogic*>(GlobalOf(other)->GetGlobalLogics()->GetByID(5))->SetSource(0x01000002);
    auto* extra = dynamic_cast<TGlobalLogic*>(GlobalOf(other)->AddGlobalLogic(60));
    ASSERT_NE(extra, nullptr);
    extra->SetLabel(QStringLiteral("Extra"));
    extra->SetSource(0x04000009);

    QString report;
    target.CheckGlobalLogicImport(&other, report);
    // The whole report is compared, so the 18 equal logics and the added logic 60 must not leave a
    // line in it.
    EXPECT_EQ(report, QStringLiteral("Global Logic GL 3: Existent and imported data don't match.\n"
                                     "Global Logic GL 5: Existent and imported data don't match.\n"));
    auto* added = dynamic_cast<TGlobalLogic*>(GlobalOf(target)->GetGlobalLogics()->GetByID(60));
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->GetLabel(), QStringLiteral("Extra"));
    EXPECT_EQ(added->GetSource(), 0x04000009u);
    // The existing ones keep their data.
    EXPECT_EQ(GlobalOf(target)->GetGlobalLogics()->GetKRObject(2)->GetLabelValue()->GetText(),
              QStringLiteral("Playout 3"));
}

// After the logics, the talkback system takes over the other project's members it lacks.
TEST_F(GlobalData, ImportHandsTheOtherTalkbackSystemOn)
{
    TKRProject target(nullptr, 2, nullptr);
    TKRProject other(nullptr, 2, nullptr);
    auto* theirs = dynamic_cast<TTalkbackSystem*>(GlobalOf(other)->GetTalkbackSystem());
    ASSERT_NE(theirs, nullptr);
    TTalkbackMember* member = theirs->GetTalkbackMatrix()->AddMember();
    ASSERT_NE(member, nullptr);
    member->GetLabelValue()->SetText(QStringLiteral("Studio B"));
    QString report;
    // Called on the global data directly, not through the project as in the test before.
    GlobalOf(target)->ImportGlobalLogics(GlobalOf(other), report);
    auto* own = dynamic_cast<TTalkbackSystem*>(GlobalOf(target)->GetTalkbackSystem());
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->GetTalkbackMatrix()->GetMemberCount(), 1u);
    EXPECT_EQ(own->GetTalkbackMatrix()->GetMember(0)->GetLabelValue()->GetText(), QStringLiteral("Studio B"));
    // Both projects have the same default logics, so the logic import has nothing to report, and
    // taking over a talkback member adds no line either.
    EXPECT_TRUE(report.isEmpty());
}

// The global pots are the project's pot items (kind 5), whatever device is
// asked: number, label and the pot address at offset number - 1 of the range.
TEST_F(GlobalData, GlobalPotsAreThePotItemsOfTheProject)
{
    TKRProject project(nullptr, 2, nullptr);
    TGlobalData* global = GlobalOf(project);
    global->GetGlobalPotProvider()->SetValue(0x0200);
    // Pot 3 is added before pot 1 on purpose of the checks below: the items keep this order, so
    // item 0 is pot 3. Index and number must not be mixed up.
    global->AddGlobalPot(3);
    global->AddGlobalPot(1);
    // Adding number 3 again returns the existing pot, which is used here to reach it and set its
    // label.
    dynamic_cast<TKRObject*>(global->AddGlobalPot(3))->SetLabel(QStringLiteral("Studio"));

    TObjectsList list;
    ASSERT_EQ(project.ListDeviceItems(0, {5}, list), 2);
    EXPECT_EQ(list[0].Caption(), QStringLiteral("Studio"));
    EXPECT_EQ(list[0].GetValue(), 3);
    // A pot without a label is shown by its number in brackets.
    EXPECT_EQ(list[1].Caption(), QStringLiteral("(GP 1)"));
    EXPECT_EQ(list[1].GetValue(), 1);
    // The address depends on the number and not on the position: item 0 is pot 3, which gives
    // 0x0200 + 2, while item 1 is pot 1 and lies on the base.
    EXPECT_EQ(project.GetDeviceItemValue(0, {5}, 0), 0x0202u);
    EXPECT_EQ(project.GetDeviceItemValue(0, {5}, 1), 0x0200u);
    IDeviceItem* item = project.GetDeviceItem(0, {5}, 0);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetKind(), 5u);
    EXPECT_EQ(item->GetUnit(), nullptr);
    EXPECT_EQ(item->GetEditObject(), dynamic_cast<TGlobalPot*>(global->GetGlobalPots()->GetByID(3)));

    // Renumbered, the pot takes the address of its new number; deleted, it is no item any more.
    global->GetGlobalPots()->GetByID(3)->AsBO()->SetID(5, sidNormal);
    // Still item 0, as renumbering does not move it in the list; its address is now 0x0200 + 4.
    EXPECT_EQ(project.GetDeviceItemValue(0, {5}, 0), 0x0204u);
    // The kinds 2 and 4 find nothing, so the pots answer to kind 5 and not to these.
    EXPECT_EQ(project.CollectDeviceItems({2, 4}, 0), 0);
    ASSERT_TRUE(global->DeleteGlobalPot(1));
    EXPECT_EQ(project.CollectDeviceItems({5}, 0), 1);
}

TEST_F(GlobalData, ClearingLeavesTheDefaultsBehind)
{
    TKRProject project(nullptr, 2, nullptr);
    TGlobalData* global = GlobalOf(project);
    global->AddGlobalPot(2);
    // Adds a second snapshot type beside the default one, so the count of 1 after clearing shows
    // that the extra type was removed.
    global->GetSnapshotTypes()->InsertNew(BO_END_POS);
    // Clearing must empty the lists and then set up the defaults again. Pots have no defaults and
    // end at zero, while logics, snapshot types and authorisation groups return to the counts of a
    // new project.
    global->BeforeDeleteChildren();
    EXPECT_EQ(global->GetGlobalPots()->Size(), 0u);
    EXPECT_EQ(global->GetGlobalLogics()->Size(), 20u);
    EXPECT_EQ(global->GetSnapshotTypes()->Size(), 1u);
    EXPECT_EQ(global->GetAdministration()->GetAuthGroups()->Size(), 8u);
}

TEST_F(GlobalData, ResourceStateTextsAndLabel)
{
    TKRProject project(nullptr, 2, nullptr);
    auto* resource =
        dynamic_cast<TGlobalResource*>(GlobalOf(project)->GetGlobalResources()->InsertNew(BO_END_POS));
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(resource->GetID(), 1u);
    EXPECT_EQ(resource->GetFullLabel(), QStringLiteral("Global Res. 1"));
    IUndoManager* undo = project.GetUndoManager();
    undo->BeginEditOperation();
    // Index 6 is out of range. The call must refuse it before anything is saved for undo, since a
    // refused change should leave no trace.
    EXPECT_FALSE(resource->SetStateText(6, QStringLiteral("x")));
    undo->EndEditOperation(QStringLiteral("Text"));
    // Accepts either outcome for an operation in which nothing changed: no step at all, or a step
    // that doesn't contain the resource.
    EXPECT_TRUE(undo->GetLastStep() == nullptr || undo->GetLastStep()->CountSaved(resource) == 0);
    EXPECT_EQ(resource->GetStateText(6), QString());
    undo->BeginEditOperation();
    EXPECT_TRUE(resource->SetStateText(0, QStringLiteral("free")));
    undo->EndEditOperation(QStringLiteral("Text"));
    EXPECT_EQ(resource->GetStateText(0), QStringLiteral("free"));
    ASSERT_NE(undo->GetLastStep(), nullptr);
    EXPECT_EQ(undo->GetLastStep()->CountSaved(resource), 1);
    // Texts hold at most 16 characters.
    resource->SetStateText(1, QString(20, u'x'));
    EXPECT_EQ(resource->GetStateText(1), QString(16, u'x'));
}

// A project with device 3 and a global resource of subscribers 1 and 2, for
// the master-device tests.
struct TMasterProject
{
    // The member initialisers below have already run when this body starts, so device and resource
    // are set or null here. The subscribers are added in the body because they need the resource.
    TMasterProject()
    {
        if (device)
            device->SetID(3, sidNormal);
        if (resource) {
            first = AddSubscriber(resource, 1);
            second = AddSubscriber(resource, 2);
        }
    }
    // A constructor can't use ASSERT, so failures only leave null pointers behind. Tests must
    // check this before they use the members.
    bool Ready() const { return device && resource && first && second; }

    // Has to stay the first member: the device and the resource are created inside it, and members
    // are initialised in the order of their declaration.
    TKRProject project{nullptr, 2, nullptr};
    TBaseDevice* device = dynamic_cast<TBaseDevice*>(project.GetAllDevices()->InsertNew(BO_END_POS));
    TGlobalResource* resource =
        dynamic_cast<TGlobalResource*>(GlobalOf(project)->GetGlobalResources()->InsertNew(BO_END_POS));
    TSubscriber* first = nullptr;
    TSubscriber* second = nullptr;
};

TEST_F(GlobalData, MasterDeviceTakesTheSubscribersLogicAddresses)
{
    TMasterProject made;
    ASSERT_TRUE(made.Ready());
    TBaseDevice* device = made.device;
    TGlobalResource* resource = made.resource;
    TSubscriber* first = made.first;
    TSubscriber* second = made.second;
    // Without a master device the subscribers' address ranges belong to no one, which is the state
    // that clearing the master must restore at the end.
    EXPECT_EQ(first->GetLogicProviderID()->GetAllocProvider(), nullptr);

    // The property holds the device's number, here 3, and the resource finds the device through
    // it. Setting it must also reach the subscribers that already exist.
    resource->SetPropUInt32(QStringLiteral("Master"), device->GetID());
    ASSERT_EQ(resource->GetMasterDevice(), device);
    // Converts to the interface first, so that the pointers compared below have the same type.
    auto* alloc = static_cast<IAllocProvider*>(device);
    EXPECT_EQ(first->GetLogicProviderID()->GetAllocProvider(), alloc);
    EXPECT_EQ(second->GetLogicProviderID()->GetAllocProvider(), alloc);
    // Held as a reference, so the last check looks at the device's current list and not at a copy
    // from before the master was cleared.
    const TLogicProviderList& ranges = alloc->GetAllocatedLogicRanges();
    EXPECT_NE(std::find(ranges.begin(), ranges.end(), first->GetLogicProviderID()), ranges.end());
    // Both ranges are now in the same device, so they must not start at the same address.
    EXPECT_NE(first->GetLogicProviderID()->GetBase(), second->GetLogicProviderID()->GetBase());

    resource->SetPropUInt32(QStringLiteral("Master"), 0);
    EXPECT_EQ(first->GetLogicProviderID()->GetAllocProvider(), nullptr);
    EXPECT_EQ(std::find(ranges.begin(), ranges.end(), first->GetLogicProviderID()), ranges.end());
}

// The master device may be deleted before its subscribers: they are left
// without a domain instead of with a pointer to the device that is gone.
TEST_F(GlobalData, SubscribersOutliveTheirMasterDevice)
{
    TMasterProject made;
    ASSERT_TRUE(made.Ready());
    made.resource->SetPropUInt32(QStringLiteral("Master"), 3);
    // The address range belongs to the subscriber, not to the device, so this pointer stays usable
    // until the subscriber is deleted further down.
    TLogicProviderID* address = made.first->GetLogicProviderID();
    ASSERT_EQ(address->GetAllocProvider(), static_cast<IAllocProvider*>(made.device));

    made.project.GetAllDevices()->Delete(static_cast<IBlockObject*>(made.device));
    EXPECT_EQ(address->GetAllocProvider(), nullptr);
    // Registering without a device must do no harm, and neither must deleting the subscriber and
    // the resource afterwards, although both were once tied to it.
    address->RegisterAll();
    made.resource->GetSubscribers()->Delete(static_cast<IBlockObject*>(made.first));
    EXPECT_EQ(made.resource->GetSubscribers()->Size(), 1u);
    GlobalOf(made.project)->GetGlobalResources()->Delete(static_cast<IBlockObject*>(made.resource));
}

// The first part checks the eleven fonts that a new project takes from the seed database, the
// second what loading does to a list in which one default was changed and another deleted.
TEST_F(GlobalDataSeed, DefaultFonts)
{
    TKRProject project(nullptr, 2, nullptr);
    TKRObjectVec* fonts = project.GetGlobalData()->GetFonts();
    struct Case
    {
        quint32 id, points, flags;
        const char* label;
    } const cases[] = {
        {1, 6, 1, "TFT 1"},   {2, 7, 1, "TFT 2"},   {3, 10, 1, "TFT 3"},           {4, 14, 1, "TFT 4"},
        {5, 21, 1, "TFT 5"},  {6, 30, 1, "TFT 6"},  {7, 60, 1, "TFT 7"},           {8, 90, 1, "TFT 8"},
        {9, 7, 3, "Cons. Small Key"}, {10, 9, 3, "Cons. Big Key"}, {11, 11, 3, "Cons. Fader Key"},
    };
    ASSERT_EQ(fonts->Size(), 11u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto* font = dynamic_cast<TFontInfo*>(fonts->GetByID(c.id));
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetPropUInt32(QStringLiteral("Points")), c.points);
        EXPECT_EQ(font->GetPropUInt32(QStringLiteral("Flags")), c.flags);
        EXPECT_EQ(font->GetPropertyText(QStringLiteral("Type"), nullptr, QString()), QStringLiteral("Arial"));
        EXPECT_EQ(font->GetPropUInt32(QStringLiteral("fontbold")), 0u);
        EXPECT_EQ(font->GetPropUInt32(QStringLiteral("fontitalic")), 0u);
        EXPECT_EQ(font->GetLabel(), QString::fromLatin1(c.label));
    }

    // A missing default font comes back after loading; a changed one stays as it is.
    dynamic_cast<TFontInfo*>(fonts->GetByID(3))->SetPropUInt32(QStringLiteral("Points"), 12);
    static_cast<TBOBaseVector*>(fonts)->Delete(fonts->GetKRObjectByID(5)->AsBO());
    const QByteArray bytes = WriteGlobal(project);
    TKRProject copy(nullptr, 2, nullptr);
    ASSERT_LT(ReadGlobal(copy, bytes), iosError);
    TKRObjectVec* read = copy.GetGlobalData()->GetFonts();
    // Ten fonts were written, as font 5 had been deleted, and loading adds the missing one to make
    // eleven again.
    EXPECT_EQ(read->Size(), 11u);
    ASSERT_NE(read->GetByID(5), nullptr);
    // Font 3 has 10 points by default; the 12 shows that filling up the defaults goes by what is
    // missing and doesn't reset what was read.
    EXPECT_EQ(dynamic_cast<TFontInfo*>(read->GetByID(3))->GetPropUInt32(QStringLiteral("Points")), 12u);
}

namespace {

// The fonts' state and result in a control, with the result's sibling ID.
std::pair<quint32, quint32> FontResult(TTFTImportExportControl& control, quint32 id)
{
    // The value 99 stands for a font that the control doesn't list. A listed font without a result
    // object gives its state with ID 0, so the two cases stay apart.
    quint32 state = 99;
    IQuorClass* result = nullptr;
    if (!control.GetResult(ITFTImportExportControl::KindFont, id, state, result))
        return {99, 0};
    auto* object = dynamic_cast<IBlockObject*>(result);
    return {state, object ? object->GetID() : 0u};
}

} // namespace

TEST_F(GlobalDataSeed, ImportedFontsAreFoundAddedOrKeptByTheirDecision)
{
    TKRProject source(nullptr, 2, nullptr);
    TKRObjectVec* theirs = source.GetGlobalData()->GetFonts();
    auto* unknown = dynamic_cast<TFontInfo*>(theirs->InsertNew(BO_END_POS)); // 12
    ASSERT_NE(unknown, nullptr);
    unknown->SetPropUInt32(QStringLiteral("Points"), 44);
    // Set so that the added font can be checked for its properties, not just for its presence.
    unknown->SetPropUInt32(QStringLiteral("__fontoptions"), 0x8000);

    TKRProject target(nullptr, 2, nullptr);
    using C = ITFTImportExportControl;
    // Carries the decisions into the import and the results back out: ImportFonts reads the state
    // of each listed font and stores the final state and the matching font, which FontResult then
    // reads.
    TTFTImportExportControl context;
    context.SetMode(C::ModeImport);
    context.SetElem(C::KindFont, 3, C::StateMerge);  // equal to our font 3
    context.SetElem(C::KindFont, 12, C::StateMerge); // no equal: added
    context.SetElem(C::KindFont, 5, C::StateKeep);
    context.SetElem(C::KindFont, 9, C::StateNone);
    target.GetGlobalData()->ImportFonts(theirs, &context);
    TKRObjectVec* ours = target.GetGlobalData()->GetFonts();
    // Fonts the control does not list take no part.
    EXPECT_EQ(FontResult(context, 1), std::make_pair(99u, 0u));
    EXPECT_EQ(FontResult(context, 3), std::make_pair(quint32(C::StateMerge), 3u));
    // With the decision to keep, the result is the target's own font of the same number, and with
    // StateNone there is no result object.
    EXPECT_EQ(FontResult(context, 5), std::make_pair(quint32(C::StateKeep), 5u));
    EXPECT_EQ(FontResult(context, 9), std::make_pair(quint32(C::StateNone), 0u));
    // Eleven defaults plus the one added font; fonts 3, 5 and 9 create no copies.
    ASSERT_EQ(ours->Size(), 12u);
    // The decision was to merge, but as no equal font exists the state is changed to import. The
    // new font's ID is taken from the result instead of being assumed to be 12.
    EXPECT_EQ(FontResult(context, 12).first, quint32(C::StateImport));
    IKRObject* added = ours->GetKRObjectByID(FontResult(context, 12).second);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->AsPropertyManager()->GetPropUInt32(QStringLiteral("__fontoptions")), 0x8000u);

    // Analysing only: nothing is made.
    TKRProject analysed(nullptr, 2, nullptr);
    // No mode is set here, unlike above, so the control stays in its initial mode, in which the
    // import changes nothing.
    TTFTImportExportControl analyse;
    analyse.SetElem(C::KindFont, 12, C::StateImport);
    analysed.GetGlobalData()->ImportFonts(theirs, &analyse);
    EXPECT_EQ(analysed.GetGlobalData()->GetFonts()->Size(), 11u);
    // The state still says that the font would be imported, but the ID is 0 because no font was
    // created.
    EXPECT_EQ(FontResult(analyse, 12), std::make_pair(quint32(C::StateImport), 0u));
}
