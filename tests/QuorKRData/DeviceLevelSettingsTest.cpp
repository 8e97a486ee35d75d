// The device's reference levels: the headroom they give the IO channels of each IO type, the
// channels an IO unit makes taking them, the loudness detectors' reference; the names of the
// encoder buses; the device's widescreen test.
#include "IOChannelFixture.h"

#include "LevelDetect.h"
#include "Logic.h"

#include "BlockFilterXML.h"
#include "IUndoManager.h"
#include "QuorMemoryStream.h"
#include "QuorTestPaths.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace krtest {
namespace {

// Two parts made for these tests, added to a copy of the seed database. Part 64001 has one input
// of each IO type the levels treat differently (its maximum level where it matters) and two
// outputs; its mode 0 limits the inputs to 12 dBu, mode 1 has no limit. Part 64002 has the
// widescreen constant.
const char* const LevelParts = R"(<?xml version="1.0" encoding="UTF-8"?>
<PARTLIST>
  <PART typeid="64001" name="Level Test Unit" defaultlabel="Levels" class="$UC_IOBOX">
    <SIGNAL SignalID="1" Type="$AT_CARDIO" Output="$IN">
      <CHANNEL Name="Mic" Offset="0" Range="1" Type="3" Format="$AF_MONO" Headroom="5" MaxLevel="24"/>
      <CHANNEL Name="Quiet" Offset="1" Range="1" Type="24" Format="$AF_MONO" Headroom="5" MaxLevel="6"/>
      <CHANNEL Name="Digital" Offset="2" Range="1" Type="13" Format="$AF_MONO" Headroom="5"/>
      <CHANNEL Name="Limited" Offset="3" Range="1" Type="17" Format="$AF_MONO" Headroom="5"/>
      <CHANNEL Name="Type 0" Offset="4" Range="1" Type="0" Format="$AF_MONO" Headroom="5"/>
      <CHANNEL Name="Type 8" Offset="5" Range="1" Type="8" Format="$AF_MONO" Headroom="5"/>
      <CHANNEL Name="Type 40" Offset="6" Range="1" Type="40" Format="$AF_MONO" Headroom="5"/>
    </SIGNAL>
    <SIGNAL SignalID="2" Type="$AT_CARDIO" Output="$OUT">
      <CHANNEL Name="Out AES" Offset="0" Range="1" Type="1" Format="$AF_MONO" Headroom="5"/>
      <CHANNEL Name="Out Line" Offset="1" Range="1" Type="4" Format="$AF_MONO" Headroom="5" MaxLevel="18"/>
    </SIGNAL>
    <FUNCTIONBLOCK ID="0" NAME="Channels"/>
    <FUNCTIONBLOCK ID="1" NAME="Limit">
      <DEFINES>
        <RESOURCE Name="MAX_DBU" Value="12"/>
      </DEFINES>
    </FUNCTIONBLOCK>
    <PARTMODE ID="0" NAME="Limited" ACTIVEFCTBLOCKS="0,1"/>
    <PARTMODE ID="1" NAME="Open" ACTIVEFCTBLOCKS="0"/>
  </PART>
  <PART typeid="64002" name="Wide Panel" defaultlabel="Wide" class="$UC_IOBOX">
    <FUNCTIONBLOCK ID="0" NAME="Screen">
      <DEFINES>
        <RESOURCE Name="WIDESCREEN" Value="1"/>
      </DEFINES>
    </FUNCTIONBLOCK>
    <PARTMODE ID="0" NAME="Standard" ACTIVEFCTBLOCKS="0"/>
  </PART>
</PARTLIST>
)";
const char* const LevelDefines = R"(<?xml version="1.0" encoding="UTF-8"?>
<DEFINES>
  <DEFINE type="RESOURCE" Name="WIDESCREEN" Value="$7FFFFFFF"/>
</DEFINES>
)";
constexpr quint32 LevelUnitType = 64001;
constexpr quint32 WidePanelType = 64002;

// Positions of the test part's channels in its unit's channel list.
enum : quint32
{
    Mic,      // IO type 3, maximum level 24
    Quiet,    // IO type 24, maximum level 6
    Digital,  // IO type 13
    Limited,  // IO type 17
    Type0,
    Type8,
    Type40,
    OutAES,   // IO type 1
    OutLine,  // IO type 4, maximum level 18
    ChannelCount
};

class DeviceLevelSettings : public IOUnitTest
{
protected:
    // The device's XML form, written; the project made again with an empty device; the device read
    // back from the XML form.
    bool ReadBackFromXML()
    {
        TQuorMemoryStream stream(4096);
        {
            TXMLFilter writer(&stream, bffNoStreamHeader, nullptr);
            if (writer.Write(u"BaseDev", device) >= iosError)
                return false;
        }
        stream.seek(0);
        RemakeProjectAfterDatabase();
        // What the device holds after the read came from the XML form only.
        if (device->GetEncoderBusNames()->Size() != 0 || device->GetDSPChannelList()->Size() != 0)
            return false;
        TXMLFilter reader(&stream, bffNoStreamHeader, nullptr);
        return reader.Read(u"BaseDev", device) < iosError;
    }
    QString DatabaseFolder() override
    {
        // The seed, with the two parts and their define added to its master file.
        const QDir seed(QStringLiteral(QUOR_SEED_WORKING_FOLDER) + QStringLiteral("/xml"));
        const QString target = folder.path() + QStringLiteral("/xml");
        QDir().mkpath(target);
        for (const QString& name : seed.entryList({QStringLiteral("*.xml")}, QDir::Files))
            QFile::copy(seed.filePath(name), target + u'/' + name);
        Write(target + QStringLiteral("/part_levels.xml"), LevelParts);
        Write(target + QStringLiteral("/defines_levels.xml"), LevelDefines);
        QFile master(target + QStringLiteral("/master.xml"));
        if (master.open(QIODevice::ReadOnly)) {
            QString text = QString::fromUtf8(master.readAll());
            master.close();
            text.replace(QStringLiteral("<include>defines.xml</include>"),
                         QStringLiteral("<include>defines.xml</include><include>defines_levels.xml</include>"));
            text.replace(QStringLiteral("<include>part_routing.xml</include>"),
                         QStringLiteral("<include>part_routing.xml</include><include>part_levels.xml</include>"));
            QFile::remove(master.fileName());
            Write(master.fileName(), text.toUtf8().constData());
        }
        return folder.path();
    }
    static void Write(const QString& path, const char* text)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    // A unit of the test part in the mode, with the channels its audio set-up made.
    TIOUnit* LevelUnit(quint32 number, quint32 mode = 0)
    {
        TIOUnit* unit = device->AddUnit(number);
        if (unit)
            unit->SetPartType(LevelUnitType, &mode, nullptr, nullptr);
        return unit;
    }
    static TIOChannel* ChannelOf(TIOUnit* unit, quint32 index)
    {
        TKRObjectVec* channels = unit ? unit->GetChannels() : nullptr;
        return channels && index < channels->Size() ? dynamic_cast<TIOChannel*>(channels->GetKRObject(index))
                                                    : nullptr;
    }
    static std::vector<int> Headrooms(TIOUnit* unit)
    {
        std::vector<int> values;
        for (quint32 i = 0; i < ChannelCount; ++i) {
            TIOChannel* channel = ChannelOf(unit, i);
            values.push_back(channel ? int(qint8(channel->GetPropInt8(QStringLiteral("Headroom")))) : 999);
        }
        return values;
    }
    static void SetHeadrooms(TIOUnit* unit, qint8 value)
    {
        for (quint32 i = 0; i < ChannelCount; ++i)
            if (TIOChannel* channel = ChannelOf(unit, i))
                channel->SetPropInt8(QStringLiteral("Headroom"), char(value));
    }
    void SetLevel(const char* name, qint8 value) { device->SetPropInt8(QLatin1String(name), char(value)); }

    QTemporaryDir folder;
};

TEST_F(DeviceLevelSettings, TestPartGivesItsChannelsTheirIOTypes)
{
    TIOUnit* unit = LevelUnit(5);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(unit->GetChannels()->Size(), quint32(ChannelCount));
    const quint32 types[ChannelCount] = {3, 24, 13, 17, 0, 8, 40, 1, 4};
    for (quint32 i = 0; i < ChannelCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(ChannelOf(unit, i)->GetPropUInt32(QStringLiteral("IOType")), types[i]);
    }
    EXPECT_EQ(qint32(unit->GetConst(QStringLiteral("RESOURCE.MAX_DBU"), nullptr, 0)), 12);
}

TEST_F(DeviceLevelSettings, LevelChangesReachOnlyTheChannelsOfTheirTypes)
{
    TIOUnit* unit = LevelUnit(5);
    ASSERT_NE(unit, nullptr);
    unit->SetPropInt8(QStringLiteral("MaxLevelIn"), 10);
    struct Step
    {
        const char* property;
        qint8 value;
        // Mic, Quiet, Digital, Limited, 0, 8, 40, Out AES, Out Line; the others keep 50.
        std::vector<int> headrooms;
    } const steps[] = {
        // Analogue: the level below the maximum, 0 at or above it; limited: 12 - 10 at most.
        {"LevelAnlg", 6, {-18, 0, 50, 2, 50, 50, 50, 50, -12}},
        {"LevelAnlg", 24, {0, 0, 50, 2, 50, 50, 50, 50, 0}},
        // The limited channel's lower bound.
        {"LevelAnlg", -20, {-44, -26, 50, -6, 50, 50, 50, 50, -38}},
        {"LevelAnlg", 1, {-23, -5, 50, 1, 50, 50, 50, 50, -17}},
        // Digital channels take the level as it is, positive ones too.
        {"LevelDigt", -9, {50, 50, -9, 50, 50, 50, 50, -9, 50}},
        {"LevelDigt", 7, {50, 50, 7, 50, 50, 50, 50, 7, 50}},
        // A level far below a maximum level stays in the headroom's range.
        {"LevelAnlg", -128, {-128, -128, 50, -6, 50, 50, 50, 50, -128}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(step.property)).arg(step.value).toStdString());
        SetHeadrooms(unit, 50);
        SetLevel(step.property, step.value);
        EXPECT_EQ(Headrooms(unit), step.headrooms);
    }
}

TEST_F(DeviceLevelSettings, ALimitedInputWithoutTheUnitsLimitTakesTheLevelUnlimited)
{
    TIOUnit* unit = LevelUnit(5, 1);
    ASSERT_NE(unit, nullptr);
    ASSERT_EQ(ChannelOf(unit, Limited)->GetPropUInt32(QStringLiteral("IOType")), 17u);
    unit->SetPropInt8(QStringLiteral("MaxLevelIn"), 10);
    struct Case
    {
        qint8 level;
        int headroom;
    } const cases[] = {{6, 6}, {100, 100}, {-5, -5}, {-20, -6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.level));
        SetLevel("LevelAnlg", c.level);
        EXPECT_EQ(int(qint8(ChannelOf(unit, Limited)->GetPropInt8(QStringLiteral("Headroom")))), c.headroom);
    }
}

TEST_F(DeviceLevelSettings, ApplyChannelLevelTakesTheDevicesLevelOfTheChannelsType)
{
    TIOUnit* unit = LevelUnit(5);
    ASSERT_NE(unit, nullptr);
    unit->SetPropInt8(QStringLiteral("MaxLevelIn"), 10);
    SetLevel("LevelAnlg", 6);
    SetLevel("LevelDigt", -9);
    SetHeadrooms(unit, 50);
    IBaseDevice* face = device;
    struct Case
    {
        quint32 channel;
        bool withUnit;
        bool changed;
        int headroom;
    } const cases[] = {
        {Mic, true, true, -18},     {Quiet, false, true, 0},  {Digital, true, true, -9},
        {Limited, true, true, 2},   {Limited, false, false, 2}, // already there: no change
        {Type0, true, false, 50},   {Type8, false, false, 50}, {Type40, true, false, 50},
        {OutAES, false, true, -9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        TIOChannel* channel = ChannelOf(unit, c.channel);
        EXPECT_EQ(face->ApplyChannelLevel(channel, c.withUnit ? unit : nullptr), c.changed);
        EXPECT_EQ(int(qint8(channel->GetPropInt8(QStringLiteral("Headroom")))), c.headroom);
    }
    EXPECT_FALSE(face->ApplyChannelLevel(nullptr, unit));
}

TEST_F(DeviceLevelSettings, ChannelsAUnitMakesTakeTheDevicesLevels)
{
    SetLevel("LevelAnlg", 6);
    SetLevel("LevelDigt", -9);
    TIOUnit* unit = device->AddUnit(5);
    ASSERT_NE(unit, nullptr);
    unit->SetPropInt8(QStringLiteral("MaxLevelIn"), 10);
    const quint32 mode = 0;
    ASSERT_TRUE(unit->SetPartType(LevelUnitType, &mode, nullptr, nullptr));
    // Types without a level keep the definition's headroom (the limited input, which follows the
    // unit's own level, is the level changes' case).
    const std::vector<int> made = Headrooms(unit);
    EXPECT_EQ(std::vector<int>(made.begin(), made.begin() + 3), (std::vector<int>{-18, 0, -9}));
    EXPECT_EQ(std::vector<int>(made.begin() + 4, made.end()), (std::vector<int>{5, 5, 5, -9, -12}));
}

TEST_F(DeviceLevelSettings, LoudnessReferenceReachesOnlyLoudnessDetectors)
{
    auto* detectors = dynamic_cast<TKRObjectVec*>(device->GetLogicObject()->GetLevelDetects());
    ASSERT_NE(detectors, nullptr);
    std::vector<TLevelDetect*> made;
    for (quint8 mode : {0, 1, 2, 3, 2}) {
        auto* detector = dynamic_cast<TLevelDetect*>(detectors->InsertNewKRObject(BO_END_POS));
        ASSERT_NE(detector, nullptr);
        detector->SetPropUInt8(QStringLiteral("Mode"), mode);
        detector->SetPropInt8(QStringLiteral("Correlation"), 3);
        made.push_back(detector);
    }
    SetLevel("LevelR128", -15);
    std::vector<int> correlations;
    for (TLevelDetect* detector : made)
        correlations.push_back(qint8(detector->GetPropInt8(QStringLiteral("Correlation"))));
    EXPECT_EQ(correlations, (std::vector<int>{3, 3, -15, 3, -15}));
}

TEST_F(DeviceLevelSettings, EncoderBusTexts)
{
    IBaseDevice* face = device;
    EXPECT_EQ(face->GetEncoderBusText(0), QStringLiteral("(not selected)"));
    EXPECT_EQ(face->GetEncoderBusText(3), QStringLiteral("Encoder bus 3"));
    EXPECT_TRUE(face->EditEncoderBusName(0, QStringLiteral("Zero")));
    EXPECT_TRUE(face->EditEncoderBusName(3, QStringLiteral("Drums")));
    EXPECT_TRUE(face->EditEncoderBusName(12, QStringLiteral("Strings")));
    EXPECT_EQ(face->GetEncoderBusText(0), QStringLiteral("(not selected)"));
    EXPECT_EQ(face->GetEncoderBusText(3), QStringLiteral("Drums"));
    EXPECT_EQ(face->GetEncoderBusText(12), QStringLiteral("Strings"));
    // One entry per bus: a new name replaces the old one.
    EXPECT_TRUE(face->EditEncoderBusName(3, QStringLiteral("Brass")));
    EXPECT_EQ(face->GetEncoderBusText(3), QStringLiteral("Brass"));
    EXPECT_EQ(device->GetEncoderBusNames()->Size(), 3u);
    // The empty text drops the entry; dropping a missing one changes nothing.
    EXPECT_TRUE(face->EditEncoderBusName(3, QString()));
    EXPECT_EQ(face->GetEncoderBusText(3), QStringLiteral("Encoder bus 3"));
    EXPECT_TRUE(face->EditEncoderBusName(7, QString()));
    EXPECT_EQ(device->GetEncoderBusNames()->Size(), 2u);
    EXPECT_EQ(face->GetEncoderBusText(12), QStringLiteral("Strings"));
}

TEST_F(DeviceLevelSettings, EncoderBusNameEditIsOneUndoStep)
{
    ASSERT_TRUE(device->EditEncoderBusName(4, QStringLiteral("Keys")));
    IUndoManager* undo = device->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    undo->BeginEditOperation();
    device->EditEncoderBusName(4, QStringLiteral("Choir"));
    undo->EndEditOperation(QStringLiteral("Rename"));
    // The step holds the name vector as it was.
    IUndoStep* step = undo->GetLastStep();
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->CountSaved(device->GetEncoderBusNames()), 1);
    undo->Undo();
    EXPECT_EQ(undo->GetLastError(), QStringLiteral("no undo error"));
    EXPECT_EQ(device->GetEncoderBusText(4), QStringLiteral("Keys"));
}

TEST_F(DeviceLevelSettings, EncoderBusNamesTravelWithTheProjectAndInXML)
{
    device->EditEncoderBusName(2, QStringLiteral("Band"));
    device->EditEncoderBusName(9, QStringLiteral("Sixteen chars ok"));
    const QByteArray bytes = Save(*project);
    TKRProject read(nullptr, 0, nullptr);
    ASSERT_LT(TKRProjectFile::Read(bytes, read), iosError);
    auto* copy = dynamic_cast<TBaseDevice*>(read.GetNetDevices()->GetByID(9));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetEncoderBusText(2), QStringLiteral("Band"));
    EXPECT_EQ(copy->GetEncoderBusText(9), QStringLiteral("Sixteen chars ok"));
    EXPECT_EQ(copy->GetEncoderBusNames()->Size(), 2u);

    // And the device's XML form.
    ASSERT_TRUE(ReadBackFromXML());
    EXPECT_EQ(device->GetEncoderBusText(2), QStringLiteral("Band"));
    EXPECT_EQ(device->GetEncoderBusText(9), QStringLiteral("Sixteen chars ok"));
    EXPECT_EQ(device->GetEncoderBusNames()->Size(), 2u);
}

// The device's DSP channel numbers are kept through a save and a reopen, and in the XML form.
TEST_F(DeviceLevelSettings, DSPChannelsTravelWithTheProjectAndInXML)
{
    TBaseDevice::TDSPChannelList* channels = device->GetDSPChannelList();
    ASSERT_NE(channels, nullptr);
    EXPECT_EQ(channels->GetID(), 11u);
    EXPECT_EQ(channels->GetClassName(), QStringLiteral("TBVVector<Bo_ns::THexNum<unsigned short>/DSPChannel>"));
    for (quint16 n : {quint16(3), quint16(0x0102), quint16(0xFFFF)})
        channels->Insert(BO_END_POS, THexNum<unsigned short>(n));
    const auto numbers = [](TBaseDevice::TDSPChannelList* list) {
        std::vector<quint32> out;
        for (quint32 i = 0; i < list->Size(); ++i)
            out.push_back(list->GetUIntAt(i));
        return out;
    };
    const std::vector<quint32> expected{3, 0x0102, 0xFFFF};

    const QByteArray bytes = Save(*project);
    TKRProject read(nullptr, 0, nullptr);
    ASSERT_LT(TKRProjectFile::Read(bytes, read), iosError);
    auto* copy = dynamic_cast<TBaseDevice*>(read.GetNetDevices()->GetByID(9));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(numbers(copy->GetDSPChannelList()), expected);
    // Saved again, the reopened project keeps them.
    TKRProject again(nullptr, 0, nullptr);
    ASSERT_LT(TKRProjectFile::Read(Save(read), again), iosError);
    auto* second = dynamic_cast<TBaseDevice*>(again.GetNetDevices()->GetByID(9));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(numbers(second->GetDSPChannelList()), expected);
    // The rest of the device read on past the block: its encoder bus text and mixers are there.
    EXPECT_EQ(second->GetEncoderBusText(3), QStringLiteral("Encoder bus 3"));

    ASSERT_TRUE(ReadBackFromXML());
    EXPECT_EQ(numbers(device->GetDSPChannelList()), expected);
}

TEST_F(DeviceLevelSettings, WidescreenAnswerIsKeptFromTheFirstQuery)
{
    struct Case
    {
        bool wideFirst;
        bool answer;
    } const cases[] = {{false, false}, {true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.wideFirst);
        RemakeProjectAfterDatabase();
        const quint32 mode = 0;
        TIOUnit* plain = device->AddUnit(3);
        ASSERT_NE(plain, nullptr);
        plain->SetPartType(LevelUnitType, &mode, nullptr, nullptr);
        if (c.wideFirst)
            device->AddUnit(4)->SetPartType(WidePanelType, &mode, nullptr, nullptr);
        EXPECT_EQ(device->HasWidescreenUnit(), c.answer);
        // Units added or removed later do not change the answer.
        if (c.wideFirst) {
            ASSERT_TRUE(device->DeleteIOUnit(4));
        } else {
            TIOUnit* wide = device->AddUnit(4);
            wide->SetPartType(WidePanelType, &mode, nullptr, nullptr);
            ASSERT_EQ(wide->GetConst(QStringLiteral("RESOURCE.WIDESCREEN"), nullptr, 0), 1u);
        }
        EXPECT_EQ(device->HasWidescreenUnit(), c.answer);
    }
}

} // namespace
} // namespace krtest
