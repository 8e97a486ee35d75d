// The logic objects of a device: level detectors, logic delays, clock
// logics, selector logics and mute logics (in the device's logic and audio
// containers), snapshot logics and mixer timers, virtual keys carriers and
// the project's logic monitor: defaults, value rules, stored forms in every
// stream form, copies, and what deleting gives back.
#include "LogicDeviceFixture.h"
#include "StreamForms.h"
#include "UndoRecords.h"

#include "Audio.h"
#include "ClockLogic.h"
#include "KRLogicMonitor.h"
#include "KRLogicMonitorSet.h"
#include "KRObjectVec.h"
#include "Key.h"
#include "LevelDetect.h"
#include "Logic.h"
#include "LogicDelay.h"
#include "LogicID.h"
#include "MixerTimer.h"
#include "MuteLogic.h"
#include "SelectorLogic.h"
#include "SnapshotLogic.h"
#include "ValuePresentation.h"
#include "VirtualKeysCarrier.h"

#include "BlockFilterXML.h"
#include "IItemIDProvider.h"
#include "IKey.h"
#include "ObjectIDSchema.h"
#include "IUndoManager.h"
#include "QuorMemoryStream.h"
#include "QuorPropertyInfoTypesEx.h"
#include "ttyp.h"

#include <functional>
#include <set>

using namespace krtest;

namespace {

// Shared ground of the tests below, on the project, device and logic container of LogicDeviceTest.
// ReadBack takes one object through a stream into a vector of its class, while RoundTrip takes the
// whole project into a new one and so covers the containers on the way as well.
class LogicObjectsTest : public LogicDeviceTest
{
protected:
    // Appends a new element of the vector's class, which the vector owns. T has to be that class:
    // the cast gives null otherwise, which the tests assert against.
    template <class T> static T* Add(IKRObjectVec* vector)
    {
        return dynamic_cast<T*>(dynamic_cast<TKRObjectVec*>(vector)->InsertNewKRObject(quint32(-1)));
    }
    static TKRObjectVec* Vec(IKRObjectVec* vector) { return dynamic_cast<TKRObjectVec*>(vector); }

    // The options are added to bffNoStreamHeader. With bffValuesOnly the text lacks the object's
    // lists, such as a detector's sources or a carrier's keys.
    static QString WriteXML(IBlockObject* object, quint32 options = 0)
    {
        TQuorMemoryStream stream(16384);
        {
            TXMLFilter writer(&stream, bffNoStreamHeader | options, nullptr);
            // Not fatal, since a function with a return value can't hold an ASSERT.
            EXPECT_LT(writer.Write(u"OBJ", object), iosError);
        }
        const QByteArray bytes = stream.ToByteArray();
        return QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    }

    // The object written in the form and read into a new element of the vector.
    template <class T> static T* ReadBack(const TStreamForm& form, IBlockObject* object, TKRObjectVec& vector)
    {
        TQuorMemoryStream stream(8192);
        {
            auto writer = form.make(&stream);
            EXPECT_LT(writer->Write(u"OBJ", object), iosError);
        }
        stream.seek(0);
        // The new element joins the vector it is given, so a caller that passes the original's own
        // vector sees it grow by one with each form. If the class doesn't fit, nothing is read and
        // the caller gets null.
        auto* back = dynamic_cast<T*>(vector.InsertNewKRObject(quint32(-1)));
        if (back) {
            auto reader = form.make(&stream);
            EXPECT_LT(reader->Read(u"OBJ", back), iosError);
        }
        return back;
    }

    // The project written in the form and read into a new project; the check sees the read device 3.
    void RoundTrip(const std::function<void(TNetDevice*, TKRProject&)>& check)
    {
        for (const TStreamForm& c : StreamForms) {
            SCOPED_TRACE(c.form);
            // A new project for each form, so that nothing from an earlier form can stand in for
            // what this one lost.
            TKRProject other(nullptr, 0, nullptr);
            // An ASSERT inside the helper returns from the helper alone; the macro carries the
            // stop over to this function.
            ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(c, project.get(), &other));
            auto* read = dynamic_cast<TNetDevice*>(other.GetNetDevices()->GetByID(3));
            ASSERT_NE(read, nullptr);
            ASSERT_NE(read->GetLogicObject(), nullptr);
            // The device and the project live until the end of this pass, so the check must keep
            // no pointer to them. A fatal assertion inside the check ends the check, and the loop
            // goes on with the next form.
            check(read, other);
        }
    }

    // The value a reference to the provider's first source holds.
    quint32 ValueOf(ILogicProviderID* provider) const { return 0x03000000u | provider->GetAddress(); }

    // Deleting the element records one "Remove" step for the reference and clears it.
    void ExpectDeleteClearsReference(TKRObjectVec* vector, IBlockObject* element, ILogicProviderID* provider)
    {
        TLogicRefHolder* holder = AddHolder(device, ValueOf(provider));
        // Without this, a reference that never took the value would pass the check for 0 at the
        // end.
        ASSERT_EQ(holder->source.GetValue(), ValueOf(provider));
        IUndoManager* undo = project->GetUndoManager();
        // The provider goes with the element it belongs to, so its address is not asked for again
        // after this line.
        EXPECT_GT(SavedInEdit(undo, holder, [&] { vector->Delete(element); }), 0);
        EXPECT_EQ(holder->source.GetValue(), 0u);
    }
};

// ---- level detector ---------------------------------------------------------------------------

TEST_F(LogicObjectsTest, ANewLevelDetectorWatchesAStereoPairWithItsDefaults)
{
    auto* detector = Add<TLevelDetect>(logic->GetLevelDetects());
    ASSERT_NE(detector, nullptr);
    EXPECT_EQ(detector->GetPropUInt8(QStringLiteral("Format")), 1u);
    EXPECT_EQ(detector->GetPropUInt8(QStringLiteral("Mode")), 0u);
    // Release counts hundredths of a second: 70 reads "0.70 s".
    EXPECT_EQ(detector->GetPropUInt8(QStringLiteral("Release")), 70u);
    EXPECT_EQ(detector->GetPropertyText(QStringLiteral("Release"), nullptr, QString()), QStringLiteral("0.70 s"));
    EXPECT_EQ(detector->GetPropertyText(QStringLiteral("Level"), nullptr, QString()), QStringLiteral("-40 dB int"));
    ASSERT_EQ(detector->GetMCSources()->Size(), 2u);
    EXPECT_EQ((*detector->GetMCSources())[0].GetLabel(), QStringLiteral("Left"));
    EXPECT_EQ((*detector->GetMCSources())[1].GetLabel(), QStringLiteral("Right"));
    EXPECT_EQ((*detector->GetMCSources())[1].GetPreferredSubChannel(), 1u);
    // The detector has one property per source, numbered from 0. Two sources give MCSOURCE_0 and
    // MCSOURCE_1, and MCSOURCE_2 is not found.
    EXPECT_NE(detector->FindProperty(QStringLiteral("MCSOURCE_1"), false), nullptr);
    EXPECT_EQ(detector->FindProperty(QStringLiteral("MCSOURCE_2"), false), nullptr);
    EXPECT_EQ(detector->GetTypeName(), QStringLiteral("LV"));

    // Two consecutive addresses: the level source first, the correlation source after it.
    ILogicProviderID* range = detector->GetLogicProvider(5, true);
    ASSERT_NE(range->GetBase(), 0u);
    EXPECT_EQ(range->GetCount(), 2u);
    // With true the ranges are counted, with false the single sources. A range is found under
    // whatever index is passed, as the 5 above shows, while index 2 among the two sources gives
    // null.
    EXPECT_EQ(detector->GetLogicProviderCount(true), 1u);
    EXPECT_EQ(detector->GetLogicProviderCount(false), 2u);
    EXPECT_EQ(detector->GetLogicProvider(0, false)->GetAddress(), range->GetBase());
    EXPECT_EQ(detector->GetLogicProvider(1, false)->GetAddress(), range->GetBase() + 1);
    EXPECT_EQ(detector->GetLogicProvider(0, false)->GetKind(), 13u);
    EXPECT_EQ(detector->GetLogicProvider(1, false)->GetKind(), 11u);
    EXPECT_EQ(detector->GetLogicProvider(2, false), nullptr);
    EXPECT_NE(detector->GetItemIDProvider()->GetID(), 0u);
}

TEST_F(LogicObjectsTest, OnlyTheLoudnessModeTakesMoreThanTwoChannels)
{
    auto* detector = Add<TLevelDetect>(logic->GetLevelDetects());
    ASSERT_NE(detector, nullptr);
    // In mode 0 the six-channel format is refused without an error: the value stays 1 and the
    // source list keeps its two entries.
    detector->SetPropUInt8(QStringLiteral("Format"), 2);
    EXPECT_EQ(detector->GetPropUInt8(QStringLiteral("Format")), 1u);
    EXPECT_EQ(detector->GetMCSources()->Size(), 2u);

    // The mode has to come first; the same format that was refused above is now taken.
    detector->SetPropUInt8(QStringLiteral("Mode"), 2);
    detector->SetPropUInt8(QStringLiteral("Format"), 2);
    EXPECT_EQ(detector->GetPropUInt8(QStringLiteral("Format")), 2u);
    ASSERT_EQ(detector->GetMCSources()->Size(), 6u);
    const char* const captions[] = {"Left", "Right", "Center", "LFE", "Left Surround", "Right Surround"};
    for (quint32 i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ((*detector->GetMCSources())[i].GetLabel(), QString::fromLatin1(captions[i]));
        EXPECT_NE(detector->FindProperty(QStringLiteral("MCSOURCE_%1").arg(i), false), nullptr);
    }
    // The mode decides the unit as well: in loudness mode the level reads in LU, where a new
    // detector reads in dB.
    detector->SetPropUInt8(QStringLiteral("Level"), 55);
    EXPECT_EQ(detector->GetPropertyText(QStringLiteral("Level"), nullptr, QString()), QStringLiteral(" 15 LU"));

    // Back to level mode: the correlation is cleared and the format is stereo again.
    detector->SetPropInt8(QStringLiteral("Correlation"), 7);
    // One change of mode resets two values that depend on it: the correlation goes from 7 to 0 and
    // the format from 2 to 1. The sources shrink from six to two, and their properties go with
    // them.
    detector->SetPropUInt8(QStringLiteral("Mode"), 0);
    EXPECT_EQ(detector->GetPropInt8(QStringLiteral("Correlation")), 0);
    EXPECT_EQ(detector->GetPropUInt8(QStringLiteral("Format")), 1u);
    EXPECT_EQ(detector->GetMCSources()->Size(), 2u);
    EXPECT_EQ(detector->FindProperty(QStringLiteral("MCSOURCE_5"), false), nullptr);
}

// The loudness mode takes the correlation from the network device's R128 level; other devices
// and the other modes do not.
TEST_F(LogicObjectsTest, TheLoudnessModeTakesTheCorrelationOfANetworkDevice)
{
    TBaseDevice* standard = AddDevice<TBaseDevice>(5);
    // If both devices were of one kind, the third row would test nothing.
    ASSERT_NE(standard->GetDeviceKind(), device->GetDeviceKind());
    // Vectors of the test's own give both devices the same home for detectors. They end with the
    // test body, before the fixture's project.
    TKRObjectVec network(&TLevelDetect::ClassID, device, 40, u"LV", 0);
    TKRObjectVec other(&TLevelDetect::ClassID, standard, 40, u"LV", 0);
    // Both devices get the same R128 level, so a difference in the result can come only from the
    // kind of device.
    for (TBaseDevice* each : {static_cast<TBaseDevice*>(device), standard})
        ASSERT_EQ(each->SetPropInt8(QStringLiteral("LevelR128"), -9), 1);
    const struct
    {
        const char* name;
        TKRObjectVec* home;
        quint8 mode;
        qint8 correlation;
    } cases[] = {
        {"loudness on a network device", &network, 2, -9},
        {"true peak on a network device", &network, 1, 0},
        {"loudness on another device", &other, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* detector = dynamic_cast<TLevelDetect*>(c.home->InsertNewKRObject(quint32(-1)));
        ASSERT_NE(detector, nullptr);
        // Set before the mode, because the change of mode is what acts on it. Starting from 4, the
        // first row takes the device's -9, the second is cleared to 0 and the third keeps 4.
        detector->SetPropInt8(QStringLiteral("Correlation"), 4);
        detector->SetPropUInt8(QStringLiteral("Mode"), c.mode);
        EXPECT_EQ(detector->GetPropInt8(QStringLiteral("Correlation")), c.correlation);
    }
}

TEST_F(LogicObjectsTest, EachFormatHasItsSources)
{
    auto* detector = Add<TLevelDetect>(logic->GetLevelDetects());
    ASSERT_NE(detector, nullptr);
    // The loudness mode is needed for the row with six sources; level mode would refuse that
    // format.
    detector->SetPropUInt8(QStringLiteral("Mode"), 2);
    const struct
    {
        quint8 format;
        quint32 count;
        const char* first;
    } cases[] = {{0, 1, "Mono Source"}, {3, 0, nullptr}, {2, 6, "Left"}, {1, 2, "Left"}};
    // The rows run through one detector, so the list also has to shrink to nothing at format 3 and
    // grow again to six at format 2.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.format));
        detector->SetPropUInt8(QStringLiteral("Format"), c.format);
        ASSERT_EQ(detector->GetMCSources()->Size(), c.count);
        if (c.first) {
            EXPECT_EQ((*detector->GetMCSources())[0].GetLabel(), QString::fromLatin1(c.first));
        }
        EXPECT_EQ(detector->FindProperty(QStringLiteral("MCSOURCE_0"), false) != nullptr, c.count > 0);
    }
}

TEST_F(LogicObjectsTest, LevelDetectorSourcesReadTheirPlaceAndLabel)
{
    // Two detectors go ahead, so that the third reads as number 3: the number in the description
    // is the place in the list, counted from 1.
    Add<TLevelDetect>(logic->GetLevelDetects());
    Add<TLevelDetect>(logic->GetLevelDetects());
    auto* third = Add<TLevelDetect>(logic->GetLevelDetects());
    ASSERT_NE(third, nullptr);
    third->GetLabelValue()->SetText(QStringLiteral("Studio"));
    const TLogicID level(project.get(), ValueOf(third->GetLogicProvider(0, false)));
    // The second address of the same detector reads "LC" in place of "LV", with the same number
    // and label.
    const TLogicID correlation(project.get(), ValueOf(third->GetLogicProvider(1, false)));
    EXPECT_EQ(level.GetDescription(false, false), QStringLiteral("LV 3: Studio"));
    EXPECT_EQ(correlation.GetDescription(false, false), QStringLiteral("LC 3: Studio"));
    third->GetLabelValue()->SetText(QString());
    // Without a label the colon goes as well.
    EXPECT_EQ(correlation.GetDescription(false, false), QStringLiteral("LC 3"));
}

TEST_F(LogicObjectsTest, ALevelDetectorReadsBackInEveryForm)
{
    auto* detector = Add<TLevelDetect>(logic->GetLevelDetects());
    ASSERT_NE(detector, nullptr);
    detector->GetLabelValue()->SetText(QStringLiteral("Air"));
    // Mode before format, since six sources need the loudness mode.
    detector->SetPropUInt8(QStringLiteral("Mode"), 2);
    detector->SetPropUInt8(QStringLiteral("Format"), 2);
    detector->SetPropUInt16(QStringLiteral("Hold"), 300);
    detector->SetPropUInt8(QStringLiteral("Attack"), 12);
    detector->SetPropInt8(QStringLiteral("Correlation"), -5);
    detector->SetPropUInt32(QStringLiteral("OldSource"), 0x1234);
    (*detector->GetMCSources())[4].SetValue(0x03000105u);
    // Mode and format are compared through this one byte, which holds both. The values are taken
    // before the round trip, to be compared with each form's result.
    const quint8 mode = detector->GetModeByte();
    const quint16 base = detector->GetLogicProvider(0, true)->GetBase();
    const quint32 itemID = detector->GetItemIDProvider()->GetID();
    RoundTrip([&](TNetDevice* read, TKRProject&) {
        auto* back = dynamic_cast<TLevelDetect*>(Vec(read->GetLogicObject()->GetLevelDetects())->GetKRObject(0));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetLabelValue()->GetText(), QStringLiteral("Air"));
        EXPECT_EQ(back->GetModeByte(), mode);
        EXPECT_EQ(back->GetPropUInt16(QStringLiteral("Hold")), 300u);
        EXPECT_EQ(back->GetPropUInt8(QStringLiteral("Attack")), 12u);
        EXPECT_EQ(back->GetPropInt8(QStringLiteral("Correlation")), -5);
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("OldSource")), 0x1234u);
        // Release was left alone, so a default has to come back unchanged beside the values that
        // were set.
        EXPECT_EQ(back->GetPropUInt8(QStringLiteral("Release")), 70u);
        EXPECT_EQ(back->GetLogicProvider(0, true)->GetBase(), base);
        EXPECT_EQ(back->GetLogicProvider(1, false)->GetAddress(), base + 1);
        EXPECT_EQ(back->GetItemIDProvider()->GetID(), itemID);
        ASSERT_EQ(back->GetMCSources()->Size(), 6u);
        // Index 4 is the fifth of the six sources. That it comes back in its place shows that the
        // format was restored along with the list.
        EXPECT_EQ((*back->GetMCSources())[4].GetValue(), 0x03000105u);
        EXPECT_EQ((*back->GetMCSources())[4].GetLabel(), QStringLiteral("Left Surround"));
        EXPECT_NE(back->FindProperty(QStringLiteral("MCSOURCE_5"), false), nullptr);
    });
}

TEST_F(LogicObjectsTest, TheLevelDetectorStoresItsModeByteOnceAndNoDerivedSources)
{
    auto* detector = Add<TLevelDetect>(logic->GetLevelDetects());
    ASSERT_NE(detector, nullptr);
    const QString full = WriteXML(detector);
    // The second text is written with values alone; it serves to show that the source list is left
    // out there.
    const QString values = WriteXML(detector, bffValuesOnly);
    for (const char* name : {"<Values>", "<BaseLogicProviderID>", "<OldStereo>", "<Release>"})
        EXPECT_TRUE(full.contains(QLatin1String(name))) << name << full.toStdString();
    // The two provider addresses follow from the stored base, as base and base + 1. Format and
    // mode are not written by name either, yet the round trip above restores both.
    for (const char* name : {"<LevelProviderID>", "<CorrelDetectProviderID>", "<Format>", "<Mode>"})
        EXPECT_FALSE(full.contains(QLatin1String(name))) << name;
    EXPECT_TRUE(full.contains(QStringLiteral("<MCSources>")));
    EXPECT_FALSE(values.contains(QStringLiteral("<MCSources>")));
}

TEST_F(LogicObjectsTest, CopyingADetectorToAnotherDeviceLeavesItsSourcesUnassigned)
{
    auto* detector = Add<TLevelDetect>(logic->GetLevelDetects());
    ASSERT_NE(detector, nullptr);
    detector->SetPropUInt8(QStringLiteral("Mode"), 2);
    detector->SetPropUInt8(QStringLiteral("Format"), 2);
    detector->SetPropUInt8(QStringLiteral("Level"), 20);
    detector->SetPropUInt16(QStringLiteral("Hold"), 15);
    (*detector->GetMCSources())[0].SetValue(0x03000101u);

    auto* same = Add<TLevelDetect>(logic->GetLevelDetects());
    // A second network device in the same project: the copy crosses devices, not projects.
    TNetDevice* other = AddDevice<TNetDevice>(4);
    auto* elsewhere = Add<TLevelDetect>(other->GetLogicObject()->GetLevelDetects());
    ASSERT_TRUE(same && elsewhere);
    for (TLevelDetect* copy : {same, elsewhere}) {
        SCOPED_TRACE(copy == same ? "same device" : "other device");
        copy->AssignFrom(detector);
        // The mask 0x63 is binary 0110 0011, so bits 0, 1, 5 and 6 have to agree. The other bits
        // of the byte are left open.
        EXPECT_EQ(copy->GetModeByte() & 0x63, detector->GetModeByte() & 0x63);
        EXPECT_EQ(copy->GetPropUInt8(QStringLiteral("Level")), 20u);
        EXPECT_EQ(copy->GetPropUInt16(QStringLiteral("Hold")), 15u);
        ASSERT_EQ(copy->GetMCSources()->Size(), 6u);
        // On the same device the copy keeps the reference 0x03000101. On the other one the six
        // sources are there, but the first holds 0.
        EXPECT_EQ((*copy->GetMCSources())[0].GetValue(), copy == same ? 0x03000101u : 0u);
        EXPECT_NE(copy->GetLogicProvider(0, true)->GetBase(), 0u);
    }
    // A copy takes the settings and keeps the range it got when it was made.
    EXPECT_NE(same->GetLogicProvider(0, true)->GetBase(), detector->GetLogicProvider(0, true)->GetBase());
}

TEST_F(LogicObjectsTest, DeletingADetectorGivesBackItsAddressesAndClearsReferences)
{
    TKRObjectVec* detectors = Vec(logic->GetLevelDetects());
    auto* detector = Add<TLevelDetect>(logic->GetLevelDetects());
    ASSERT_NE(detector, nullptr);
    // Copied out, since the detector is gone when the number is compared.
    const quint16 base = detector->GetLogicProvider(0, true)->GetBase();
    // Watches the first address while the helper watches the second: one deletion has to clear
    // references to both sources of the range.
    TLogicRefHolder* level = AddHolder(device, ValueOf(detector->GetLogicProvider(0, false)));
    ExpectDeleteClearsReference(detectors, detector, detector->GetLogicProvider(1, false));
    EXPECT_EQ(level->source.GetValue(), 0u);
    // The addresses are free again: the next detector takes them.
    auto* next = Add<TLevelDetect>(logic->GetLevelDetects());
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->GetLogicProvider(0, true)->GetBase(), base);
}

// The form of data older than the "Values" block: the same values straight in the detector's block.
class TOldFormDetector : public TLevelDetect
{
public:
    using TLevelDetect::TLevelDetect;
    // Takes the place of the base class's form: nine properties go straight into the object's own
    // block, in the order of the list, with neither a "Values" block nor the list of sources. The
    // result is the filter's state after the last one.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override
    {
        for (const char* name : {"Label", "BaseLogicProviderID", "OldSource", "Level", "OldStereo", "Hold",
                                 "Correlation", "Attack", "Release"})
            filter->DoIOProperty(FindProperty(QString::fromLatin1(name), false));
        return filter->GetIOState();
    }
};

TEST_F(LogicObjectsTest, ADetectorOfOldDataIsReadWithoutAValuesBlock)
{
    TKRObjectVec* detectors = Vec(logic->GetLevelDetects());
    // Lives on the stack with the vector as its parent and is never inserted, so the vector's
    // elements are just the detectors that are read below.
    TOldFormDetector old(detectors);
    old.SetPropUInt8(QStringLiteral("Level"), 33);
    old.SetPropUInt16(QStringLiteral("Hold"), 500);
    old.SetPropUInt8(QStringLiteral("Attack"), 9);
    const struct
    {
        quint32 fileVersion;
        bool found;
    } cases[] = {{TLevelDetect::ValuesBlockVersion - 1, true}, {TLevelDetect::ValuesBlockVersion, false}};
    // The same flat data is read twice. One version below ValuesBlockVersion the reader takes it;
    // from that version on it expects the block and leaves the flat values alone.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fileVersion);
        const TOldDataVersions versions = OldDataVersions(c.fileVersion);
        auto* read = Add<TLevelDetect>(logic->GetLevelDetects());
        ASSERT_NE(read, nullptr);
        ASSERT_NO_FATAL_FAILURE(WriteAsAndRead(&old, read, u"LV", versions.written, versions.reading));
        // Compared with found, so the second row asks that the value was not taken. This works
        // because 33, like 500 and 9 below, is not what a new detector holds.
        EXPECT_EQ(read->GetPropUInt8(QStringLiteral("Level")) == 33, c.found);
        EXPECT_EQ(read->GetPropUInt16(QStringLiteral("Hold")) == 500, c.found);
        EXPECT_EQ(read->GetPropUInt8(QStringLiteral("Attack")) == 9, c.found);
    }
}

// ---- logic delay and clock logic --------------------------------------------------------------

TEST_F(LogicObjectsTest, ANewLogicDelayWaitsOneSecond)
{
    auto* delay = Add<TLogicDelay>(logic->GetLogicDelays());
    ASSERT_NE(delay, nullptr);
    for (const char* name : {"TriggerDelay", "ImpulseLength"}) {
        SCOPED_TRACE(name);
        // Times of a delay count tenths of a second: 10 reads "1.0 s".
        EXPECT_EQ(delay->GetPropUInt16(QString::fromLatin1(name)), 10u);
        EXPECT_EQ(delay->GetPropertyText(QString::fromLatin1(name), nullptr, QString()), QStringLiteral("1.0 s"));
    }
    EXPECT_EQ(delay->GetPropUInt8(QStringLiteral("AndWithSource")), 0u);
    EXPECT_EQ(delay->GetPropUInt32(QStringLiteral("Source")), 0u);
    // One range, found under index 7 as well: with true the index plays no part.
    EXPECT_EQ(delay->GetLogicProvider(7, true)->GetKind(), 12u);
    EXPECT_NE(delay->GetLogicProvider(0, false)->GetAddress(), 0u);
    EXPECT_EQ(delay->GetTypeName(), QStringLiteral("LD"));
}

TEST_F(LogicObjectsTest, LogicDelayTimesCarryTheirLimits)
{
    auto* delay = Add<TLogicDelay>(logic->GetLogicDelays());
    ASSERT_NE(delay, nullptr);
    // The editors hold a value to its type's limits: 0 is a trigger delay but no impulse length,
    // 10001 neither.
    const struct
    {
        const char* name;
        quint32 minimum;
        // In tenths of a second the maximum of 10000 is 1000.0 s. The minimum of 1 keeps an
        // impulse at 0.1 s or longer.
        quint32 maximum;
    } cases[] = {{"TriggerDelay", 0, 10000}, {"ImpulseLength", 1, 10000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        IQuorProperty* property = delay->FindProperty(QString::fromLatin1(c.name), false);
        ASSERT_NE(property, nullptr);
        const Bo_ns::ttyp* type = property->GetDescription().Type;
        // Fatal, since minimum and maximum say something only for a type that has limits.
        ASSERT_TRUE(type->HasLimits);
        EXPECT_EQ(type->Minimum, c.minimum);
        EXPECT_EQ(type->Maximum, c.maximum);
    }
}

TEST_F(LogicObjectsTest, ClockDaysAndTimeShareOneWord)
{
    auto* clock = Add<TClockLogic>(logic->GetClockLogics());
    ASSERT_NE(clock, nullptr);
    clock->SetPropUInt32(QStringLiteral("StartDays"), 0x7F);
    clock->SetPropUInt32(QStringLiteral("StartTime"), 86399);
    // The time takes the low 17 bits and the days the bits above. 86399, the last second of a day,
    // is 0x1517F; 0x7F shifted left by 17 is 0xFE0000; together they make 0xFF517F. Setting the
    // time after the days left the days in place.
    EXPECT_EQ(clock->GetStartWord(), 0x00FF517Fu);
    clock->SetPropUInt32(QStringLiteral("StopDays"), 0x05);
    // Days alone: 5 shifted left by 17 is 0xA0000, with the time still 0.
    EXPECT_EQ(clock->GetStopWord(), 0x000A0000u);
    EXPECT_EQ(clock->GetLogicProvider(0, false)->GetKind(), 28u);
    EXPECT_EQ(clock->GetTypeName(), QStringLiteral("CL"));
}

TEST_F(LogicObjectsTest, TheDelayStoresNoValuesBlockTheClockDoes)
{
    // The two classes store differently: a delay puts its properties straight into its block, a
    // clock wraps them in a "Values" block. A reader has to know which of the two it meets.
    auto* delay = Add<TLogicDelay>(logic->GetLogicDelays());
    auto* clock = Add<TClockLogic>(logic->GetClockLogics());
    ASSERT_TRUE(delay && clock);
    const QString delayText = WriteXML(delay);
    const QString clockText = WriteXML(clock);
    EXPECT_FALSE(delayText.contains(QStringLiteral("<Values>"))) << delayText.toStdString();
    EXPECT_TRUE(delayText.contains(QStringLiteral("<TriggerDelay>")));
    EXPECT_TRUE(delayText.contains(QStringLiteral("<AndWithSource>")));
    EXPECT_TRUE(clockText.contains(QStringLiteral("<Values>"))) << clockText.toStdString();
    // The start word travels once, under the first of its two names.
    EXPECT_TRUE(clockText.contains(QStringLiteral("<StartTime>")));
    // The days share a word with the time, so writing them as well would store the same word
    // twice.
    EXPECT_FALSE(clockText.contains(QStringLiteral("<StartDays>")));
    EXPECT_FALSE(clockText.contains(QStringLiteral("<StopDays>")));
}

TEST_F(LogicObjectsTest, DelaysAndClocksReadBackInEveryForm)
{
    auto* delay = Add<TLogicDelay>(logic->GetLogicDelays());
    auto* clock = Add<TClockLogic>(logic->GetClockLogics());
    ASSERT_TRUE(delay && clock);
    // The delay listens to the clock's output, so the round trip also takes a reference from one
    // object to another along.
    const quint32 source = ValueOf(clock->GetLogicProvider(0, false));
    delay->SetPropUInt32(QStringLiteral("Source"), source);
    delay->SetPropUInt16(QStringLiteral("TriggerDelay"), 25);
    delay->SetPropUInt8(QStringLiteral("AndWithSource"), 1);
    delay->GetLabelValue()->SetText(QStringLiteral("Late"));
    clock->SetPropUInt32(QStringLiteral("StartDays"), 0x7F);
    clock->SetPropUInt32(QStringLiteral("StartTime"), 86399);
    clock->SetPropUInt32(QStringLiteral("StopTime"), 3600);
    const quint16 delayAddress = delay->GetLogicProvider(0, false)->GetAddress();
    const quint16 clockAddress = clock->GetLogicProvider(0, false)->GetAddress();
    RoundTrip([&](TNetDevice* read, TKRProject&) {
        auto* d = dynamic_cast<TLogicDelay*>(Vec(read->GetLogicObject()->GetLogicDelays())->GetKRObject(0));
        auto* c = dynamic_cast<TClockLogic*>(Vec(read->GetLogicObject()->GetClockLogics())->GetKRObject(0));
        ASSERT_TRUE(d && c);
        EXPECT_EQ(d->GetPropUInt32(QStringLiteral("Source")), source);
        EXPECT_EQ(d->GetPropUInt16(QStringLiteral("TriggerDelay")), 25u);
        // Never set in this test: the default of 10 has to come back beside the delay of 25.
        EXPECT_EQ(d->GetPropUInt16(QStringLiteral("ImpulseLength")), 10u);
        // The option byte is 1 because AndWithSource was set and nothing else in it is.
        EXPECT_EQ(d->GetOptionByte(), 1u);
        EXPECT_EQ(d->GetLabelValue()->GetText(), QStringLiteral("Late"));
        EXPECT_EQ(d->GetLogicProvider(0, false)->GetAddress(), delayAddress);
        EXPECT_EQ(c->GetStartWord(), 0x00FF517Fu);
        // No stop days were set, so the word is the plain time, 3600 for one hour.
        EXPECT_EQ(c->GetStopWord(), 3600u);
        EXPECT_EQ(c->GetLogicProvider(0, false)->GetAddress(), clockAddress);
    });
}

TEST_F(LogicObjectsTest, CopiesTakeSettingsButNotTheOutput)
{
    auto* clock = Add<TClockLogic>(logic->GetClockLogics());
    auto* clockCopy = Add<TClockLogic>(logic->GetClockLogics());
    auto* delay = Add<TLogicDelay>(logic->GetLogicDelays());
    auto* delayCopy = Add<TLogicDelay>(logic->GetLogicDelays());
    ASSERT_TRUE(clock && clockCopy && delay && delayCopy);
    clock->SetPropUInt32(QStringLiteral("StartTime"), 100);
    clock->SetPropUInt32(QStringLiteral("StopDays"), 3);
    clock->GetLabelValue()->SetText(QStringLiteral("Night"));
    // The start word is 100, as no start days are set. The stop word is 3 shifted left by 17,
    // 0x60000, as no stop time is. The copy has to take both words whole.
    clockCopy->AssignFrom(clock);
    EXPECT_EQ(clockCopy->GetStartWord(), clock->GetStartWord());
    EXPECT_EQ(clockCopy->GetStopWord(), clock->GetStopWord());
    EXPECT_EQ(clockCopy->GetLabelValue()->GetText(), QStringLiteral("Night"));
    // Two clocks on one address could not be told apart by a reference, so the copy keeps the one
    // it was given when it was made.
    EXPECT_NE(clockCopy->GetLogicProvider(0, false)->GetAddress(), clock->GetLogicProvider(0, false)->GetAddress());

    delay->SetPropUInt32(QStringLiteral("Source"), ValueOf(clock->GetLogicProvider(0, false)));
    delay->SetPropUInt16(QStringLiteral("ImpulseLength"), 42);
    delay->SetPropUInt8(QStringLiteral("AndWithSource"), 1);
    delayCopy->AssignFrom(delay);
    // The source is a setting like the others and is copied, unlike the delay's own output.
    EXPECT_EQ(delayCopy->GetPropUInt32(QStringLiteral("Source")), ValueOf(clock->GetLogicProvider(0, false)));
    EXPECT_EQ(delayCopy->GetPropUInt16(QStringLiteral("ImpulseLength")), 42u);
    EXPECT_EQ(delayCopy->GetOptionByte(), 1u);
    // Another class copies nothing.
    clockCopy->AssignFrom(delay);
    // The copy still holds the 100 it took from the clock; the delay handed in above left no
    // trace.
    EXPECT_EQ(clockCopy->GetStartWord(), clock->GetStartWord());
}

TEST_F(LogicObjectsTest, DeletingAnyOneSourceObjectClearsItsReferences)
{
    struct Case
    {
        const char* name;
        IKRObjectVec* vector;
    } const cases[] = {
        {"logic delay", logic->GetLogicDelays()},
        {"clock logic", logic->GetClockLogics()},
        {"selector logic", logic->GetSelectorLogics()},
    };
    // The three classes have exactly one source each, so one reference per object covers all that
    // a deletion has to clear.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IKRObject* object = Vec(c.vector)->InsertNewKRObject(quint32(-1));
        auto* providing = dynamic_cast<ILogicIDProviding*>(object);
        ASSERT_NE(providing, nullptr);
        ILogicProviderID* provider = providing->GetLogicProvider(0, false);
        ASSERT_NE(provider->GetAddress(), 0u);
        EXPECT_EQ(providing->GetLogicProviderCount(false), 1u);
        // A copy of the number: the provider is gone once the helper has deleted the object.
        const quint16 address = provider->GetAddress();
        ExpectDeleteClearsReference(Vec(c.vector), object->AsBO(), provider);
        // The address is free again.
        IKRObject* next = Vec(c.vector)->InsertNewKRObject(quint32(-1));
        EXPECT_EQ(dynamic_cast<ILogicIDProviding*>(next)->GetLogicProvider(0, false)->GetAddress(), address);
    }
}

// ---- selector, snapshot and mute logics -------------------------------------------------------

TEST_F(LogicObjectsTest, ASelectorLogicNamesTheFirstSelector)
{
    // Made before the device has a selector, so there is none to name and the ID stays 0.
    auto* empty = Add<TSelectorLogic>(logic->GetSelectorLogics());
    ASSERT_NE(empty, nullptr);
    TKRObjectVec* selectors = device->GetAudioSystem()->GetVector(TAudio::Selectors);
    EXPECT_EQ(empty->GetPropUInt32(QStringLiteral("SelectorID")), 0u);
    IKRObject* first = selectors->InsertNewKRObject(quint32(-1));
    selectors->InsertNewKRObject(quint32(-1));
    ASSERT_NE(first, nullptr);
    // The ID 4 is neither the default 0 nor the selector's place in the list, so a 4 found below
    // can only be this selector's ID.
    first->AsBO()->SetID(4, sidQuiet);
    // The selector is looked up when the logic is made, so this one has to come after the
    // selectors.
    auto* selector = Add<TSelectorLogic>(logic->GetSelectorLogics());
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->GetPropUInt32(QStringLiteral("SelectorID")), 4u);
    // The type name ends in a space, and the description check below looks for it with the space.
    EXPECT_EQ(selector->GetTypeName(), QStringLiteral("SL "));
    EXPECT_EQ(selector->GetLogicProvider(0, false)->GetKind(), 26u);
    const TLogicID reference(project.get(), ValueOf(selector->GetLogicProvider(0, false)));
    EXPECT_TRUE(reference.GetDescription(false, false).contains(QStringLiteral("SL "))) << reference.GetDescription(false, false).toStdString();
}

TEST_F(LogicObjectsTest, ASelectorLogicCopiedToAnotherDeviceKeepsItsAudio)
{
    auto* selector = Add<TSelectorLogic>(logic->GetSelectorLogics());
    auto* same = Add<TSelectorLogic>(logic->GetSelectorLogics());
    auto* elsewhere = Add<TSelectorLogic>(AddDevice<TNetDevice>(4)->GetLogicObject()->GetSelectorLogics());
    ASSERT_TRUE(selector && same && elsewhere);
    selector->SetPropUInt32(QStringLiteral("Left"), 0x03000201u);
    selector->SetPropUInt32(QStringLiteral("SelectorID"), 2);
    selector->GetLabelValue()->SetText(QStringLiteral("Mic"));
    // The target starts with a source of its own, to show whether the copy overwrites, clears or
    // keeps it.
    elsewhere->SetPropUInt32(QStringLiteral("Left"), 0x04000301u);
    same->AssignFrom(selector);
    elsewhere->AssignFrom(selector);
    EXPECT_EQ(same->GetPropUInt32(QStringLiteral("Left")), 0x03000201u);
    // Kept as it was. A level detector copied to another device ends with empty sources; here the
    // target's own reference stays.
    EXPECT_EQ(elsewhere->GetPropUInt32(QStringLiteral("Left")), 0x04000301u);
    for (TSelectorLogic* copy : {same, elsewhere}) {
        EXPECT_EQ(copy->GetPropUInt32(QStringLiteral("SelectorID")), 2u);
        EXPECT_EQ(copy->GetLabelValue()->GetText(), QStringLiteral("Mic"));
    }
}

TEST_F(LogicObjectsTest, ASelectorLogicReadsBackInEveryForm)
{
    auto* selector = Add<TSelectorLogic>(logic->GetSelectorLogics());
    ASSERT_NE(selector, nullptr);
    selector->SetPropUInt32(QStringLiteral("Right"), 0x03000202u);
    selector->SetPropUInt32(QStringLiteral("SelectorID"), 3);
    // The address is stored with the logic, so references to it in the same data still lead to it
    // after reading.
    const quint16 address = selector->GetLogicProvider(0, false)->GetAddress();
    RoundTrip([&](TNetDevice* read, TKRProject&) {
        auto* back = dynamic_cast<TSelectorLogic*>(Vec(read->GetLogicObject()->GetSelectorLogics())->GetKRObject(0));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("Right")), 0x03000202u);
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("SelectorID")), 3u);
        EXPECT_EQ(back->GetLogicProvider(0, false)->GetAddress(), address);
    });
}

TEST_F(LogicObjectsTest, MuteLogicsStoreTheirLabelAndNameTheMemberSets)
{
    TKRObjectVec* mutes = device->GetAudioSystem()->GetVector(TAudio::MuteLogics);
    auto* first = dynamic_cast<TMuteLogic*>(mutes->InsertNewKRObject(quint32(-1)));
    auto* second = dynamic_cast<TMuteLogic*>(mutes->InsertNewKRObject(quint32(-1)));
    auto* third = dynamic_cast<TMuteLogic*>(mutes->InsertNewKRObject(quint32(-1)));
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->GetTypeName(), QStringLiteral("ML"));
    EXPECT_EQ(first->GetItemIDProvider()->GetSchema()->Name, QStringLiteral("Mute Logic"));
    first->GetLabelValue()->SetText(QStringLiteral("A"));
    third->GetLabelValue()->SetText(QStringLiteral("C"));
    // A mute logic writes its label as "ObjectLabel" straight into its block, with neither a
    // "Values" block nor a "Label" property.
    const QString text = WriteXML(first);
    EXPECT_TRUE(text.contains(QStringLiteral("<ObjectLabel>A</ObjectLabel>"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("<Values>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<Label>")));

    // The member set of a device object names the device's mute logics; member n is mute logic n - 1.
    first->AsBO()->SetID(0, sidQuiet);
    // The IDs are set by hand, so that the member numbers below don't hang on what the vector
    // handed out. The second logic stays without a label, to show its number in place of a name.
    second->AsBO()->SetID(1, sidQuiet);
    third->AsBO()->SetID(2, sidQuiet);
    TLogicOwner* owner = AddOwner(device);
    // Hangs on the project and not on a device, so there are no mute logics to take names from and
    // the numbers are shown.
    TLogicOwner* loose = AddOwner(project.get());
    const struct
    {
        const char* name;
        quint32 value;
        IQuorPropertyManager* owner;
        const char* text;
    } cases[] = {
        {"members 1 and 3", 5, owner, "A, C, "},
        {"no member set", 0, owner, ""},
        {"numbers without members", 0x82, owner, "2, 8, "},
        {"bits past the eighth are no members", 0x101, owner, "A, "},
        {"an owner without device", 5, loose, "1, 3, "},
        {"no owner", 4, nullptr, "3, "},
    };
    // Each member ends in a comma and a space, the last one too. 5 is binary 101, so members 1 and
    // 3, the logics with IDs 0 and 2: "A, C, ". 0x82 has bits 1 and 7: member 2 has no label and
    // member 8 no mute logic, so both read as numbers. In 0x101 bit 8 is past the eighth member
    // and drops out.
    for (const auto& c : cases)
        EXPECT_EQ(PresentValue(TPresentation::PresMemberSet, c.value, c.owner), QString::fromLatin1(c.text)) << c.name;
}

TEST_F(LogicObjectsTest, MuteLogicsReadBackAndGiveTheirIDsBack)
{
    TKRObjectVec* mutes = device->GetAudioSystem()->GetVector(TAudio::MuteLogics);
    auto* mute = dynamic_cast<TMuteLogic*>(mutes->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(mute, nullptr);
    mute->GetLabelValue()->SetText(QStringLiteral("Studio"));
    const quint32 id = mute->GetItemIDProvider()->GetID();
    RoundTrip([&](TNetDevice* read, TKRProject&) {
        auto* back = dynamic_cast<TMuteLogic*>(read->GetAudioSystem()->GetVector(TAudio::MuteLogics)->GetKRObject(0));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetLabelValue()->GetText(), QStringLiteral("Studio"));
        EXPECT_EQ(back->GetItemIDProvider()->GetID(), id);
    });
    // Eight mute logics fill the schema; deleting one frees an ID for the next.
    for (int i = 1; i < 8; ++i)
        ASSERT_NE(mutes->InsertNewKRObject(quint32(-1)), nullptr);
    // The first one goes, from the front of the list and not its end, so the freed ID has to be
    // used again or the rest renumbered.
    mutes->Delete(mute);
    auto* next = dynamic_cast<TMuteLogic*>(mutes->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(next, nullptr);
    // A set drops duplicates, so a size of 8 proves eight different IDs. With the largest at most
    // 7 they are exactly 0 to 7, whichever logic holds which.
    std::set<quint32> ids;
    for (quint32 i = 0; i < mutes->Size(); ++i)
        ids.insert(dynamic_cast<TMuteLogic*>(mutes->GetKRObject(i))->GetItemIDProvider()->GetID());
    EXPECT_EQ(ids.size(), 8u);
    EXPECT_LE(*ids.rbegin(), 7u);
}

TEST_F(LogicObjectsTest, ASnapshotLogicStoresItsSourceAndLabel)
{
    // A vector of the test's own on the device, so no mixer is needed.
    TKRObjectVec logics(&TSnapshotLogic::ClassID, device, 40, u"SnapshotLogic", 0);
    auto* snapshot = dynamic_cast<TSnapshotLogic*>(logics.InsertNewKRObject(quint32(-1)));
    ASSERT_NE(snapshot, nullptr);
    EXPECT_EQ(snapshot->GetTypeName(), QStringLiteral("SLX"));
    // The source is a real one on the device and not a made-up number; the check after setting it
    // makes sure that it was taken.
    const quint32 source = ValueOf(AddRange(device, 1, true, 4));
    snapshot->SetPropUInt32(QStringLiteral("SourceID"), source);
    ASSERT_EQ(snapshot->GetPropUInt32(QStringLiteral("SourceID")), source);
    snapshot->GetLabelValue()->SetText(QStringLiteral("Scene"));
    const QString text = WriteXML(snapshot);
    const qsizetype at = text.indexOf(QStringLiteral("<SourceID>"));
    const qsizetype label = text.indexOf(QStringLiteral("<ObjectLabel>Scene</ObjectLabel>"));
    // The positions give the order: the block opens, then comes the source, then the label. A
    // source or label that is not in the text is at -1 and fails these comparisons as well.
    EXPECT_GT(at, text.indexOf(QStringLiteral("<Values>"))) << text.toStdString();
    EXPECT_GT(label, at);
    EXPECT_FALSE(text.contains(QStringLiteral("<Label>")));
    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        auto* back = ReadBack<TSnapshotLogic>(c, snapshot, logics);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("SourceID")), source);
        EXPECT_EQ(back->GetLabelValue()->GetText(), QStringLiteral("Scene"));
        // Lives on the stack with the vector as its parent and is not inserted into it. It is
        // copied from the object just read, so what reading lost would show here as well.
        TSnapshotLogic copy(&logics);
        copy.AssignFrom(back);
        EXPECT_EQ(copy.GetPropUInt32(QStringLiteral("SourceID")), source);
        EXPECT_EQ(copy.GetLabelValue()->GetText(), QStringLiteral("Scene"));
    }
}

TEST_F(LogicObjectsTest, ASnapshotLogicTakesPlainSourcesOnly)
{
    TKRObjectVec logics(&TSnapshotLogic::ClassID, device, 40, u"SnapshotLogic", 0);
    auto* snapshot = dynamic_cast<TSnapshotLogic*>(logics.InsertNewKRObject(quint32(-1)));
    ASSERT_NE(snapshot, nullptr);
    // A fader-function source of the device, a card GPI of the device, the device's system function.
    TLogicProviderID* faderFct = AddRange(device, 1, true, 4);
    // Made like the fader source above but for the last argument, 2 in place of 4, and that alone
    // turns the answer to no.
    TLogicProviderID* gpi = AddRange(device, 1, true, 2);
    TLogicID reference(snapshot->AsBO(), nullptr);
    const struct
    {
        const char* name;
        ILogicProviderID* provider;
        bool accepted;
    } cases[] = {
        {"channel fader function", faderFct, true},
        {"card GPI", gpi, false},
        {"system function", logic->GetLogicProvider(0, false), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLogicID candidate(project.get(), ValueOf(c.provider));
        EXPECT_EQ(snapshot->IsLogicSourceAccepted(&reference, &candidate), c.accepted);
    }
    // No candidate is a refusal and has to be asked for without harm.
    EXPECT_FALSE(snapshot->IsLogicSourceAccepted(&reference, nullptr));
}

// ---- mixer timer ------------------------------------------------------------------------------

TEST_F(LogicObjectsTest, TheTimerOptionsWordHoldsModeAndStop)
{
    TKRObjectVec timers(&TMixerTimer::ClassID, device, 41, u"Timer", 0);
    auto* timer = dynamic_cast<TMixerTimer*>(timers.InsertNewKRObject(quint32(-1)));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->GetOptions(), 0u);
    for (const char* name : {"Start", "Stop", "Reset"})
        EXPECT_EQ(timer->GetPropUInt32(QString::fromLatin1(name)), 0u) << name;
    EXPECT_EQ(timer->GetTypeName(), QStringLiteral("Timer"));
    timer->SetPropUInt32(QStringLiteral("TimerMode"), 1);
    timer->SetPropUInt32(QStringLiteral("StopAtZero"), 1);
    // The mode sits in the low three bits and the stop flag in bit 3: 1 + 8 = 9.
    EXPECT_EQ(timer->GetPropUInt32(QStringLiteral("Options")), 9u);
    timer->SetPropUInt32(QStringLiteral("Options"), 0xFFFFFFFFu);
    // With all bits set, the mode reads its three bits as 7 and the flag its one bit as 1. The
    // bits above belong to neither and still have to survive, as the forms below check.
    EXPECT_EQ(timer->GetPropUInt32(QStringLiteral("TimerMode")), 7u);
    EXPECT_EQ(timer->GetPropUInt32(QStringLiteral("StopAtZero")), 1u);
    timer->SetPropUInt32(QStringLiteral("Start"), 0x03000010u);
    timer->GetLabelValue()->SetText(QStringLiteral("Clock"));

    const QString text = WriteXML(timer);
    qsizetype at = text.indexOf(QStringLiteral("<Values>"));
    ASSERT_GE(at, 0) << text.toStdString();
    // Each search starts where the last name was found, so the list fixes the order in the stream
    // as well as the presence of the names. Changing the order here or in the class fails the
    // test.
    for (const char* name : {"<Start>", "<Stop>", "<Reset>", "<Label>", "<Options>"}) {
        const qsizetype found = text.indexOf(QLatin1String(name), at);
        EXPECT_GT(found, at) << name << text.toStdString();
        at = found;
    }
    // Both are parts of the options word and come back with it.
    EXPECT_FALSE(text.contains(QStringLiteral("<TimerMode>")));
    EXPECT_FALSE(text.contains(QStringLiteral("<StopAtZero>")));
    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        auto* back = ReadBack<TMixerTimer>(c, timer, timers);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetOptions(), 0xFFFFFFFFu);
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("Start")), 0x03000010u);
        EXPECT_EQ(back->GetLabelValue()->GetText(), QStringLiteral("Clock"));
    }
}

// ---- virtual keys carrier ---------------------------------------------------------------------

class VirtualKeysTest : public LogicObjectsTest
{
protected:
    void SetUp() override
    {
        LogicObjectsTest::SetUp();
        // The fixture makes the vector itself and builds it on the device, so it has to end before
        // the device does.
        carriers = std::make_unique<TKRObjectVec>(&TVirtualKeysCarrier::ClassID, device, 42, u"VirtualKey", 0);
    }
    void TearDown() override
    {
        // Before the base class, whose TearDown ends the device the vector was built on.
        carriers.reset();
        LogicObjectsTest::TearDown();
    }
    TVirtualKeysCarrier* AddCarrier()
    {
        return dynamic_cast<TVirtualKeysCarrier*>(carriers->InsertNewKRObject(quint32(-1)));
    }
    std::unique_ptr<TKRObjectVec> carriers;
};

TEST_F(VirtualKeysTest, ANewCarrierHasOneKeyWithAnAddress)
{
    TVirtualKeysCarrier* carrier = AddCarrier();
    ASSERT_NE(carrier, nullptr);
    // 255 stands for no mixer: a carrier with it shows no mixer in its name.
    EXPECT_EQ(carrier->GetPropUInt8(QStringLiteral("MixerID")), 255u);
    ASSERT_EQ(carrier->GetKeyCount(), 1);
    EXPECT_NE(carrier->GetKey(1), nullptr);
    // The one key is number 1 to GetKey, yet GetKeyAt finds nothing at 1. The two don't count
    // alike, so their arguments can't be exchanged.
    EXPECT_EQ(carrier->GetKeyAt(1), nullptr);
    ILogicProviderID* provider = carrier->GetLogicProvider(3, true);
    EXPECT_EQ(provider->GetCount(), 1u);
    EXPECT_NE(provider->GetBase(), 0u);
    // The carrier shows the base of its one-address range as a property too; the two have to
    // agree.
    EXPECT_EQ(carrier->GetPropUInt32(QStringLiteral("KeysProviderID")), provider->GetBase());
    EXPECT_EQ(carrier->GetTypeName(), QStringLiteral("VK"));

    // A carrier with a key adds none.
    EXPECT_EQ(carrier->AddFirstKey(), nullptr);
    // A carrier holds one key at most: asked for another number, this gives null, neither adding a
    // key nor handing out the one there is.
    EXPECT_EQ(carrier->GetOrAddKey(5, 0), nullptr);
    EXPECT_EQ(carrier->GetKeyCount(), 1);
    EXPECT_EQ(carrier->SetKeyValue(1, 0), 1);
    EXPECT_EQ(carrier->SetKeyValue(0, 3), 0);
}

TEST_F(VirtualKeysTest, TheDisplayNameIsTheCarrierNumberAndTheKeyLabel)
{
    TVirtualKeysCarrier* carrier = AddCarrier();
    ASSERT_NE(carrier, nullptr);
    // The number in the display name is the carrier's ID, not its place in the list, which holds
    // just this one.
    carrier->AsBO()->SetID(4, sidQuiet);
    carrier->GetKey(1)->AsKRO()->GetLabelValue()->SetText(QStringLiteral("On Air"));
    // The device has no second mixer: no mixer prefix.
    EXPECT_EQ(carrier->GetDisplayName(), QStringLiteral("VKey 4: On Air"));
    // The carrier's label is its key's; the text was set on the key alone.
    EXPECT_EQ(carrier->GetLabel(), QStringLiteral("On Air"));
}

TEST_F(VirtualKeysTest, DeletingACarrierDeletesItsKeyAsOneStep)
{
    TVirtualKeysCarrier* carrier = AddCarrier();
    ASSERT_NE(carrier, nullptr);
    IUndoManager* undo = project->GetUndoManager();
    auto* first = dynamic_cast<TKey*>(carrier->GetKey(1));
    ASSERT_NE(first, nullptr);
    // The key's state is the carrier's one address.
    EXPECT_EQ(first->GetKeyLogicProvider()->GetAddress(), carrier->GetLogicProvider(0, false)->GetBase());
    // The value is taken while the carrier lives. Since the key's state has the same address, this
    // reference is one to the key.
    TLogicRefHolder* holder = AddHolder(device, ValueOf(carrier->GetLogicProvider(0, false)));
    EXPECT_GT(SavedInEdit(undo, holder, [&] { carriers->Delete(carrier); }), 0);
    EXPECT_EQ(holder->source.GetValue(), 0u);
    // The first carrier is gone, and its key with it, so the deletion of a key alone needs a new
    // one.
    carrier = AddCarrier();
    ASSERT_NE(carrier, nullptr);
    IKey* key = carrier->GetKey(1);
    // DeleteKey takes the address of the caller's pointer and sets it to null, so the caller keeps
    // no pointer to a deleted key. What the undo step saves here is the carrier's list of keys.
    EXPECT_GT(SavedInEdit(undo, carrier->GetKeys(), [&] { EXPECT_TRUE(carrier->DeleteKey(&key)); }), 0);
    EXPECT_EQ(key, nullptr);
    // Deleting its key leaves the carrier in place with none, and it no longer matches what a new
    // carrier looks like.
    EXPECT_EQ(carrier->GetKeyCount(), 0);
    // A reference that is no live key is refused.
    TVirtualKeysCarrier* other = AddCarrier();
    ASSERT_NE(other, nullptr);
    IKey* none = nullptr;
    EXPECT_FALSE(other->DeleteKey(&none));
    EXPECT_EQ(other->GetKeyCount(), 1);
}

TEST_F(VirtualKeysTest, ACarrierReadsBackItsKeyAndAddress)
{
    TVirtualKeysCarrier* carrier = AddCarrier();
    ASSERT_NE(carrier, nullptr);
    carrier->SetPropUInt32(QStringLiteral("TriggerLogicID"), 0x03000022u);
    carrier->SetPropUInt8(QStringLiteral("AccessGroup"), 2);
    carrier->SetPropUInt8(QStringLiteral("MixerID"), 1);
    carrier->GetKey(1)->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Talk"));
    const quint16 base = carrier->GetLogicProvider(0, false)->GetBase();
    // The key is an object of its own and not a value, so a text of values alone leaves it out.
    const QString values = WriteXML(carrier, bffValuesOnly);
    EXPECT_FALSE(values.contains(QStringLiteral("<Keys>"))) << values.toStdString();
    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        TQuorMemoryStream stream(8192);
        {
            auto writer = c.make(&stream);
            ASSERT_LT(writer->Write(u"VK", carrier), iosError);
        }
        stream.seek(0);
        auto* back = new TVirtualKeysCarrier(carriers.get());
        // The vector takes the carrier over here, and the Delete at the end of the pass frees it;
        // the test must not delete it itself.
        carriers->InsertElem(quint32(-1), back, false);
        {
            auto reader = c.make(&stream);
            ASSERT_LT(reader->Read(u"VK", back), iosError);
        }
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("TriggerLogicID")), 0x03000022u);
        EXPECT_EQ(back->GetPropUInt8(QStringLiteral("AccessGroup")), 2u);
        EXPECT_EQ(back->GetPropUInt8(QStringLiteral("MixerID")), 1u);
        // Exactly one key: the one in the stream must not be added to another.
        ASSERT_EQ(back->GetKeyCount(), 1);
        EXPECT_NE(back->GetKey(1), nullptr);
        EXPECT_EQ(back->GetLogicProvider(0, false)->GetCount(), 1u);
        // Leaves the original alone in the vector, so that each form starts from the same state.
        carriers->Delete(back);
    }
    // The carriers were read into the device where the original still holds its address; reading
    // and deleting them must not move it.
    EXPECT_EQ(carrier->GetLogicProvider(0, false)->GetBase(), base);
}

TEST_F(VirtualKeysTest, ACopyTakesTriggerAccessAndTheKeysSettings)
{
    TVirtualKeysCarrier* carrier = AddCarrier();
    TVirtualKeysCarrier* copy = AddCarrier();
    ASSERT_TRUE(carrier && copy);
    carrier->SetPropUInt32(QStringLiteral("TriggerLogicID"), 0x03000022u);
    carrier->SetPropUInt8(QStringLiteral("AccessGroup"), 3);
    carrier->GetKey(1)->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Cough"));
    copy->AssignFrom(carrier);
    EXPECT_EQ(copy->GetPropUInt32(QStringLiteral("TriggerLogicID")), 0x03000022u);
    EXPECT_EQ(copy->GetPropUInt8(QStringLiteral("AccessGroup")), 3u);
    // Trigger and access group are copied, the address is not: each key's state stays a source of
    // its own.
    EXPECT_NE(copy->GetLogicProvider(0, false)->GetBase(), carrier->GetLogicProvider(0, false)->GetBase());
}

// ---- logic monitor ----------------------------------------------------------------------------

TEST_F(LogicObjectsTest, TheLogicMonitorStoresItsSets)
{
    auto* monitor = dynamic_cast<TKRLogicMonitor*>(project->GetLogicMonitor());
    ASSERT_NE(monitor, nullptr);
    // Searched without the closing bracket, so that an empty block in short form is found too.
    // With no set in the monitor, no list may be written.
    const QString empty = WriteXML(monitor);
    EXPECT_TRUE(empty.contains(QStringLiteral("<Values")) && !empty.contains(QStringLiteral("<Vector"))) << empty.toStdString();

    auto* set = dynamic_cast<TKRLogicMonitorSet*>(monitor->GetMonitorSets()->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetTypeName(), QStringLiteral("Logic Monitor Set"));
    set->GetLabelValue()->SetText(QStringLiteral("Studio A"));
    // The list has to have its length before the entries can be set by index.
    set->GetLogicIDs()->Resize(3);
    for (quint32 i = 0; i < 3; ++i)
        (*set->GetLogicIDs())[i].SetValue(0x03000030u + i);
    const QString full = WriteXML(monitor);
    EXPECT_TRUE(full.contains(QStringLiteral("<ObjectLabel>Studio A</ObjectLabel>"))) << full.toStdString();
    EXPECT_TRUE(full.contains(QStringLiteral("<MonitorSets>")));
    EXPECT_TRUE(full.contains(QStringLiteral("<LogicIDs>")));
    // The sets are objects in a list, so a text of values alone leaves them out.
    const QString values = WriteXML(monitor, bffValuesOnly);
    EXPECT_FALSE(values.contains(QStringLiteral("<MonitorSets>")));

    // The monitor belongs to the project, so the check takes it from there and leaves the device
    // unnamed.
    RoundTrip([&](TNetDevice*, TKRProject& other) {
        auto* back = dynamic_cast<TKRLogicMonitor*>(other.GetLogicMonitor());
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->GetMonitorSets()->Size(), 1u);
        auto* read = dynamic_cast<TKRLogicMonitorSet*>(back->GetMonitorSets()->GetKRObject(0));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetLabelValue()->GetText(), QStringLiteral("Studio A"));
        // Fatal, because the loop below reads three entries by index.
        ASSERT_EQ(read->GetLogicIDs()->Size(), 3u);
        for (quint32 i = 0; i < 3; ++i) {
            EXPECT_EQ((*read->GetLogicIDs())[i].GetValue(), 0x03000030u + i);
            EXPECT_EQ((*read->GetLogicIDs())[i].GetLabel(), QStringLiteral("Monitored LogicSource"));
        }
    });
}

} // namespace

// The logic and pot references of these objects carry the labels their declarations give, so
// that their names read whole; the providers' addresses are shown, never set by hand.
TEST_F(LogicObjectsTest, ReferencesCarryTheirLabelsAndProviderAddressesAreReadOnly)
{
    TKRObjectVec timers(&TMixerTimer::ClassID, device, 41, u"Timer", 0);
    auto* timer = dynamic_cast<TMixerTimer*>(timers.InsertNewKRObject(quint32(-1)));
    ASSERT_NE(timer, nullptr);
    // Gives a telling text where the property is no logic reference, so that such a failure shows
    // in the comparison instead of ending in a null pointer.
    const auto label = [](TQuorPropertyManager* owner, const char* name) {
        auto* logicRef = dynamic_cast<TLogicID*>(owner->GetPropObject(QString::fromLatin1(name)));
        return logicRef ? logicRef->GetLabel() : QStringLiteral("(no logic reference)");
    };
    for (const char* name : {"Start", "Stop", "Reset"})
        EXPECT_EQ(label(timer, name), QString::fromLatin1(name));
    // The full name of a reference ends in a dot and its label, which is why the label has to be
    // there.
    EXPECT_TRUE(dynamic_cast<TLogicID*>(timer->GetPropObject(QStringLiteral("Start")))
                    ->GetReferenceName()
                    .endsWith(QStringLiteral(".Start")));

    auto* delay = Add<TLogicDelay>(logic->GetLogicDelays());
    auto* clock = Add<TClockLogic>(logic->GetClockLogics());
    auto* selector = Add<TSelectorLogic>(logic->GetSelectorLogics());
    ASSERT_TRUE(delay && clock && selector);
    const struct
    {
        TKRObject* object;
        const char* property;
    } providers[] = {{delay, "DelayProviderID"}, {clock, "ClockProviderID"}, {selector, "LogicProviderID"}};
    for (const auto& p : providers) {
        SCOPED_TRACE(p.property);
        const QString name = QString::fromLatin1(p.property);
        const quint32 address = p.object->GetPropUInt16(name);
        // 0 would mean that the object has no address, and a value that stays 0 would show nothing
        // about setting it.
        ASSERT_NE(address, 0u);
        // A value sure to differ from the one held, even where the sum wraps at 16 bits. The
        // setter gives no error; the old address just has to be there afterwards.
        p.object->SetPropUInt16(name, quint16(address + 5));
        EXPECT_EQ(p.object->GetPropUInt16(name), address);
    }
}
