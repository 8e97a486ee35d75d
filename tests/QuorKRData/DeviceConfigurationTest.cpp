// The configuration "Load to Device" sends: the project's global data and the
// device as the two sections of one big-binary stream, checked with a reader
// of the test suite written from the format's tables; and what a failed DSP
// fitting, routing build or write leaves in the stream.
#include "BigBinaryReader.h"
#include "ProgressLines.h"
#include "SeedDeviceFixture.h"
#include "TraceRecorder.h"

#include "IFittingProcessor.h"
#include "KRProjectFile.h"

#include "BlockFilterBase.h"
#include "BlockFilterBigBinary.h"

#include <QBuffer>

#include <set>

namespace {

using namespace krtest;

// A device that answers the kind it is given, whatever list holds it.
class TKindDevice : public TBaseDevice
{
public:
    TKindDevice(IBlockObject* parent, quint8 kind) : TBaseDevice(parent), m_kind(kind) {}
    quint8 GetDeviceKind() override { return m_kind; }

private:
    quint8 m_kind;
};

// A buffer that refuses every write that touches the byte range.
class TRefusingBuffer : public QBuffer
{
public:
    TRefusingBuffer(qint64 from, qint64 to) : m_from(from), m_to(to) {}

protected:
    qint64 writeData(const char* data, qint64 size) override
    {
        if (pos() < m_to && pos() + size > m_from)
            return -1;
        return QBuffer::writeData(data, size);
    }

private:
    qint64 m_from;
    qint64 m_to;
};

class DeviceConfiguration : public SeedDeviceTest
{
protected:
    static constexpr quint32 FixedTime = 0x5F5E1000;

    void SetUp() override
    {
        SeedDeviceTest::SetUp();
        Bo_ns::TBlockFilterBase::SetWriteClock([] { return FixedTime; });
    }
    void TearDown() override
    {
        Bo_ns::TBlockFilterBase::SetWriteClock({});
        SeedDeviceTest::TearDown();
    }
    // The stream the device writes, starting from the bytes given.
    static QByteArray Export(IBaseDevice* target, bool* result, const QByteArray& before = QByteArray())
    {
        QBuffer buffer;
        buffer.setData(before);
        buffer.open(QIODevice::ReadWrite);
        *result = target->GetConfiguration(&buffer, nullptr, nullptr);
        return buffer.data();
    }
    TKindDevice* KindDevice(quint8 kind, quint32 id)
    {
        auto* made = new TKindDevice(project->GetAllDevices()->GetBlockObject(), kind);
        made->SetID(id, 1);
        made->SetLabel(QStringLiteral("Kind %1").arg(kind));
        project->GetAllDevices()->InsertElem(quint32(-1), made, false);
        return made;
    }
};

TEST_F(DeviceConfiguration, TheStreamHoldsTheGlobalDataAndThenTheDeviceUnderItsKind)
{
    const struct
    {
        quint8 kind;
        const char* tag;
    } cases[] = {{2, "QD6"}, {3, "QR6"}, {7, "QX6"}, {0, "UKN"}, {11, "UKN"}};
    quint32 id = 70;
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.kind));
        TKindDevice* target = KindDevice(c.kind, id++);
        bool result = false;
        const QByteArray bytes = Export(target, &result);
        ASSERT_TRUE(result);
        const auto sections = TBigBinaryReader::Sections(bytes);
        ASSERT_TRUE(sections.has_value());
        ASSERT_EQ(sections->size(), 2u);
        EXPECT_EQ((*sections)[0].Kind, QStringLiteral("QG6"));
        EXPECT_EQ((*sections)[1].Kind, QString::fromLatin1(c.tag));
        for (const TBigBinarySection& section : *sections) {
            // The program's current data-version record, and the clock held still.
            EXPECT_EQ(section.FileVersion, Krd_ns::ProjectFileVersion().FileVersion);
            EXPECT_EQ(section.LowestSoftwareVersion, 0x08012000u);
            EXPECT_EQ(section.LowestFirmwareVersion, 0x08000000u);
            EXPECT_EQ(section.WriteTime, FixedTime);
        }
        EXPECT_EQ((*sections)[1].RootID, quint16(target->GetID()));
        // The device's name is in its values, as 8-bit text: options 6 carry no wide-text flag.
        EXPECT_TRUE((*sections)[1].Content.contains(QByteArray("Kind ") + QByteArray::number(c.kind)));
        EXPECT_EQ(*project->GetIOPurpose(), ioPurposeDeviceConfiguration);
    }
}

TEST_F(DeviceConfiguration, TwoExportsWithAFixedClockAreByteIdentical)
{
    TKindDevice* target = KindDevice(2, 70);
    bool first = false;
    bool second = false;
    const QByteArray one = Export(target, &first);
    // A longer stream given the second time keeps nothing of what it held.
    const QByteArray two = Export(target, &second, QByteArray(one.size() * 2, 'x'));
    EXPECT_TRUE(first && second);
    EXPECT_FALSE(one.isEmpty());
    EXPECT_EQ(one, two);
}

TEST_F(DeviceConfiguration, AFailedDSPFittingLeavesTheStreamAsItWas)
{
    ASSERT_NE(device->GetFittingProcessor(), nullptr);
    Card(11, "PT_SEED_ANALOG_IO", Slot4); // the narrow slot: the hardware fitting fails
    *project->GetIOPurpose() = 0;
    TProgressLines progress;
    TraceRecorder trace;
    bool result = true;
    const QByteArray before("pre-filled stream");
    EXPECT_EQ(Export(device, &result, before), before);
    EXPECT_FALSE(result);
    const QStringList errors = progress.Of(QStringLiteral("Error "));
    ASSERT_FALSE(errors.isEmpty());
    EXPECT_EQ(errors.last(), QStringLiteral("DSP Fitting failed"));
    EXPECT_TRUE(trace.lines.contains(qMakePair(quint32(0x2004), QStringLiteral("DSP Fitting failed."))));
    EXPECT_EQ(*project->GetIOPurpose(), 0);
}

TEST_F(DeviceConfiguration, AMasterOnlyNetworkDeviceIsWrittenWithNoDSPLoad)
{
    bool result = false;
    const QByteArray bytes = Export(device, &result);
    ASSERT_TRUE(result);
    ASSERT_NE(device->GetFittingProcessor(), nullptr);
    EXPECT_EQ(device->GetFittingProcessor()->GetDSPLoad(), 0.0);
    const auto sections = TBigBinaryReader::Sections(bytes);
    ASSERT_TRUE(sections.has_value());
    ASSERT_EQ(sections->size(), 2u);
    EXPECT_EQ((*sections)[0].Kind, QStringLiteral("QG6"));
    EXPECT_EQ((*sections)[1].Kind, QStringLiteral("QX6"));
    EXPECT_EQ((*sections)[1].RootID, quint16(device->GetID()));
    // The device's blocks, its DSP fitting (16) and its IO units (23) among them.
    const auto blocks = TBigBinaryReader::Blocks((*sections)[1].Content);
    ASSERT_TRUE(blocks.has_value());
    std::set<quint16> ids;
    for (const TBigBinaryBlock& block : *blocks)
        ids.insert(block.ID);
    EXPECT_TRUE(ids.count(16) && ids.count(23));
}

TEST_F(DeviceConfiguration, AFailedRoutingBuildEmptiesTheStream)
{
    // A unit with signals and no link to the master: no route.
    const quint32 mode = 0;
    TIOUnit* lonely = device->AddUnit(8);
    lonely->SetLabel(QStringLiteral("Lonely"));
    lonely->SetPartType(quint32(db->GetConstByName(QStringLiteral("PARTTYPE.PT_SEED_ROUTE_END")).Value), &mode,
                        nullptr, nullptr);
    TProgressLines progress;
    bool result = true;
    EXPECT_EQ(Export(device, &result, QByteArray("pre-filled stream")), QByteArray());
    EXPECT_FALSE(result);
    EXPECT_EQ(progress.Of(QStringLiteral("Error ")), QStringList({"No route from Core to Lonely"}));
}

TEST_F(DeviceConfiguration, AWriteThatFailsInEitherSectionEmptiesTheStream)
{
    TKindDevice* target = KindDevice(2, 70);
    bool result = false;
    const QByteArray whole = Export(target, &result);
    ASSERT_TRUE(result);
    const auto sections = TBigBinaryReader::Sections(whole);
    ASSERT_TRUE(sections.has_value());
    const qint64 second = 26 + (*sections)[0].Content.size(); // where the device's section starts
    const struct
    {
        const char* name;
        qint64 from;
        qint64 to;
    } cases[] = {
        {"global data", 30, 31},
        {"device", second + 30, second + 31},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRefusingBuffer buffer(c.from, c.to);
        buffer.open(QIODevice::ReadWrite);
        EXPECT_FALSE(target->GetConfiguration(&buffer, nullptr, nullptr));
        EXPECT_EQ(buffer.size(), 0);
    }
}

TEST_F(DeviceConfiguration, TheDeviceSectionReadsBackWithItsFittingSkipped)
{
    // A stream of the network device as it is written with options 6, read into a fresh device.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite);
    {
        Bo_ns::TBigBinaryFilter filter(&buffer, 0x06, &Krd_ns::ProjectFileVersion());
        ASSERT_LT(filter.Write(u"QX6", device->AsBO()), 999);
    }
    const auto sections = TBigBinaryReader::Sections(buffer.data());
    ASSERT_TRUE(sections.has_value());
    const auto blocks = TBigBinaryReader::Blocks((*sections)[0].Content);
    ASSERT_TRUE(blocks.has_value());
    bool fitting = false;
    for (const TBigBinaryBlock& block : *blocks)
        fitting = fitting || block.ID == 16;
    EXPECT_TRUE(fitting) << "the device writes its DSP fitting as block 16";

    TNetDevice* copy = AddDevice<TNetDevice>(65);
    buffer.seek(0);
    Bo_ns::TBigBinaryFilter reader(&buffer, 0x06, &Krd_ns::ProjectFileVersion());
    EXPECT_LT(reader.Read(u"QX6", copy->AsBO()), 999);
    EXPECT_EQ(copy->GetLabel(), QStringLiteral("Studio"));
    ASSERT_NE(copy->GetUnit(1), nullptr);
    EXPECT_EQ(copy->GetUnit(1)->GetUnitName(), QStringLiteral("Core"));
}

} // namespace
