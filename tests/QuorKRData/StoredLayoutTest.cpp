// The project's stored layout: which child blocks the root writes under which
// filter flags, in which order, and the values it never writes.
#include "ProjectFixture.h"

#include "BaseDevice.h"
#include "BUnitItemIdent.h"
#include "IKey.h"
#include "IOUnit.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "GlobalData.h"
#include "LocationName.h"

#include "BlockFilterBinary32.h"
#include "QuorMemoryStream.h"

using namespace krtest;

namespace {

// Reads four bytes as one number, highest byte first: 00 00 00 92 gives 146. Each byte passes
// through quint8, because char may be signed and a byte from 0x80 on would then widen with its
// upper bits set. Four bytes must be left from the given position on.
quint32 Word(const QByteArray& b, qsizetype at)
{
    return quint32(quint8(b[at])) << 24 | quint32(quint8(b[at + 1])) << 16 | quint32(quint8(b[at + 2])) << 8 |
           quint32(quint8(b[at + 3]));
}

// Writes the project uncompressed without stream header and lists the IDs of
// the root's child blocks (the first is the "Values" block, ID 1).
std::vector<quint32> ChildBlocks(TKRProject& project, quint32 flags, quint32* valuesSize = nullptr)
{
    TQuorMemoryStream stream(4096);
    {
        // The inner scope ends the filter before the stream's bytes are looked at.
        TBinaryFilter32 filter(&stream, quint16(bffNoStreamHeader | bffNoCompression | 0x40 | flags),
                               &ProjectFileVersion());
        // Not a fatal assertion, since those return without a value and this function has to
        // return a list.
        EXPECT_LT(filter.Write(u"PROJECT", &project), iosError);
    }
    const QByteArray bytes(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
    std::vector<quint32> ids;
    // Steps over the root's own 12-byte header. In a child's header the ID stands at offset 0 and
    // the size of its contents at offset 8.
    qsizetype at = 12;
    while (at + 12 <= bytes.size()) {
        ids.push_back(Word(bytes, at));
        if (valuesSize && ids.size() == 1)
            *valuesSize = Word(bytes, at + 8);
        // The stored size does not count the header, so both are added: a first child at 12 with
        // 146 bytes of contents puts the next header at 12 + 12 + 146 = 170. An empty block still
        // advances by 12.
        at += 12 + Word(bytes, at + 8);
    }
    return ids;
}

} // namespace

TEST_F(ProjectTest, StoredBlocksByFilterFlags)
{
    TKRProject project(nullptr, 2, nullptr);
    // Values, GlobalData, ExtraData, History, LogicMonitor, DocuData; the
    // empty optional lists are left out.
    EXPECT_EQ(ChildBlocks(project, 0), (std::vector<quint32>{1, 2, 7, 11, 12, 15}));
    // 0x800 leaves the Values block alone, while 0x400 and 0x1000 each drop just the History
    // block, 11.
    EXPECT_EQ(ChildBlocks(project, 0x800), (std::vector<quint32>{1}));
    EXPECT_EQ(ChildBlocks(project, 0x400), (std::vector<quint32>{1, 2, 7, 12, 15}));
    EXPECT_EQ(ChildBlocks(project, 0x1000), (std::vector<quint32>{1, 2, 7, 12, 15}));

    project.GetLocationNames()->InsertNew(BO_END_POS);
    project.GetNetDevices()->InsertNew(BO_END_POS);
    project.GetCloneDevices()->InsertNew(BO_END_POS);
    // One element in each of the three lists brings in blocks 13, 16 and 17. Block 13 stands
    // before DocuData, 15, so the comparison also fixes its place among the blocks.
    EXPECT_EQ(ChildBlocks(project, 0), (std::vector<quint32>{1, 2, 7, 11, 12, 13, 15, 16, 17}));
}

TEST_F(ProjectTest, CompatibilityTextIsNeverWritten)
{
    TKRProject project(nullptr, 2, nullptr);
    project.SetPropText(QStringLiteral("KR5_7_4_COMPAT"), QStringLiteral("old"));
    quint32 size = 0;
    // With 0x800 the returned list does not matter here; the size of the Values block alone shows
    // whether the text set above was stored.
    ChildBlocks(project, 0x800, &size);
    // Title 72, ProjectID 8, LastEditor 60 (wide, fixed), LastChange 4, UserNote 2.
    EXPECT_EQ(size, 146u);
}

TEST_F(ProjectTest, ProjectIDAsNumberAndCode)
{
    TKRProject project(nullptr, 2, nullptr);
    project.SetPropText(QStringLiteral("ProjectID"), QStringLiteral("ABCD"));
    // The code holds the first letter in its highest byte and the number holds it in its lowest: A
    // is 0x41 and D is 0x44, so the two are byte-reversed forms of each other.
    EXPECT_EQ(project.GetProjectIDCode(), 0x41424344u);
    EXPECT_EQ(project.GetProjectIDNumber(), 0x44434241u);
    EXPECT_EQ(project.GetDefaultLabel(), QStringLiteral("PROJECT ABCD"));
    EXPECT_EQ(project.GetPartName(), QStringLiteral("New Project"));
}

TEST_F(ProjectTest, ProjectIDsComeFromOneSeededGenerator)
{
    // Without an injected source, projects made in the same second still draw
    // independent IDs (all alike would take a broken generator).
    TKRProject::SetEnvironment(TProjectEnvironment{[] { return FixedNow; }, {}, {}});
    std::set<QString> ids;
    for (int i = 0; i < 20; ++i) {
        TKRProject project(nullptr, 2, nullptr);
        const QString id = project.GetPropertyText(QStringLiteral("ProjectID"), nullptr, QString());
        ASSERT_EQ(id.size(), 4);
        for (QChar c : id)
            EXPECT_TRUE(c >= u'A' && c <= u'Y') << id.toStdString();
        ids.insert(id);
    }
    // The 25 letters allow 390625 IDs, so a rare repeat among twenty is tolerated and only a set
    // of one fails.
    EXPECT_GT(ids.size(), 1u);
}

TEST_F(ProjectTest, ChangedProjectIDReachesTheDevices)
{
    TKRProject project(nullptr, 2, nullptr);
    auto* device = dynamic_cast<TBaseDevice*>(project.GetAllDevices()->InsertNew(BO_END_POS));
    ASSERT_NE(device, nullptr);
    // The device is already in the list when the ID changes, so its own property must show the
    // later value.
    project.SetPropText(QStringLiteral("ProjectID"), QStringLiteral("QRST"));
    EXPECT_EQ(device->GetPropertyText(QStringLiteral("ProjectID"), nullptr, QString()), QStringLiteral("QRST"));
}

TEST_F(ProjectTest, LastEditorFallsBackToUnknown)
{
    TKRProject project(nullptr, 2, nullptr);
    // An empty name and one of 100 characters both give the fallback.
    for (const QString& name : {QString(), QString(100, u'x')}) {
        user = name;
        project.StampLastEdit();
        EXPECT_EQ(project.GetPropertyText(QStringLiteral("LastEditor"), nullptr, QString()), QStringLiteral("(unknown)"));
    }
    // 99 characters is the longest name taken, and it is cut to 30, which fills the 60 bytes of
    // wide text counted for LastEditor in the stored size.
    user = QString(99, u'x');
    project.StampLastEdit();
    EXPECT_EQ(project.GetPropertyText(QStringLiteral("LastEditor"), nullptr, QString()), QString(30, u'x'));
}

TEST_F(ProjectTest, TreeChildrenAndUnits)
{
    TKRProject project(nullptr, 2, nullptr);
    // Two children, with IDs 0 and 2, are there from the start; network devices follow them, and
    // an index past the last child gives null.
    EXPECT_EQ(project.GetTreeChildCount(), 2);
    EXPECT_EQ(project.GetTreeChild(0)->GetID(), 0u);
    EXPECT_EQ(project.GetTreeChild(1)->GetID(), 2u);
    IBlockObject* net = project.GetNetDevices()->InsertNew(BO_END_POS);
    EXPECT_EQ(project.GetTreeChildCount(), 3);
    EXPECT_EQ(project.GetTreeChild(2), net);
    EXPECT_EQ(project.GetTreeChild(3), nullptr);
    TBUnitItemIdent ident(1, 0, TBUnitItemIdent::itUnitOrPort, nullptr, 1);
    EXPECT_EQ(project.GetUnitByIdent(ident), nullptr);
    // Of the three kinds asked for, only 4 has a list of registered values; the others answer
    // null, so a caller must check before use.
    EXPECT_EQ(project.GetRegisteredValues(0), nullptr);
    EXPECT_NE(project.GetRegisteredValues(4), nullptr);
    EXPECT_EQ(project.GetRegisteredValues(5), nullptr);
}
