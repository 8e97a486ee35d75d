// The virtual mixer: a new mixer's defaults, its label and snapshot group, its
// logic providers, its stream form in every form and from older files, its
// user restrictions, and the operations on the device lists it owns a view of.
#include "IOUnitFixture.h"
#include "MixerHelpers.h"
#include "StreamForms.h"

#include "Audio.h"
#include "AutomixGroup.h"
#include "ILogicProviderID.h"
#include "LogicID.h"

#include "IHWPartInfo.h"

#include "BlockFilterBinary.h"
#include "BlockFilterXML.h"
#include "IUndoManager.h"
#include "QuorMemoryStream.h"

#include <QDomDocument>

using namespace krtest;

namespace {

// Makes virtual mixers on the fixture's device and checks them in memory, then writes them through
// the stream filters and compares what is read back. Mixers come from two places that start
// differently: NewMixer goes through the device, which also brings buses and automix groups, while
// AddMixer with a key gives a barer mixer for tests that count or set things themselves. The
// device is shared within a test, so mixer keys, bus numbers and default unit numbers depend on
// the order in which mixers are made.
class VirtualMixerTest : public IOUnitTest
{
protected:
    // The cast yields null both when the device returns no mixer and when it returns another
    // class, so callers assert the result before using it.
    TVirtualMixer* NewMixer()
    {
        IVirtualMixer* mixer = device->AddVirtualMixer();
        return dynamic_cast<TVirtualMixer*>(mixer);
    }
    // This is the device's bus list across its mixers; a mixer's own GetBuses counts only its
    // share of it.
    TKRObjectVec* Buses() { return device->GetAudioSystem()->GetVector(TAudio::PgmBuses); }
};

TEST_F(VirtualMixerTest, ANewMixerIsNumberedLabelledAndOwnsThreeBuses)
{
    TVirtualMixer* first = NewMixer();
    ASSERT_NE(first, nullptr);
    // The ID counts from 0 while the label counts from 1, so ID 0 goes with "Mixer 1" and ID 1
    // with "Mixer 2".
    EXPECT_EQ(first->GetID(), 0u);
    EXPECT_EQ(first->GetLabel(), QStringLiteral("Mixer 1"));
    EXPECT_EQ(first->GetSnapshotGroup(), QStringLiteral("Mixer 1"));
    // Fatal on purpose: the loop below dereferences the entries at 0 to 2.
    ASSERT_EQ(Buses()->Size(), 3u);
    for (quint32 i = 0; i < 3; ++i)
        EXPECT_EQ(Buses()->GetByIndex(i)->GetID(), i);
    EXPECT_EQ(first->GetAutomixGroups()->Size(), 3u);
    EXPECT_EQ(first->GetPropUInt8(QStringLiteral("FaderSpeed")), 7);
    for (const char* name : {"ssopChParamMixer", "ssopChAssignMixer", "ssopBusRouteMixer", "ssopChParamCh"})
        EXPECT_EQ(first->GetPropUInt8(QString::fromLatin1(name)), 1) << name;
    EXPECT_EQ(first->GetPropUInt8(QStringLiteral("ssopFaderValuesMixer")), 0);

    TVirtualMixer* second = NewMixer();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetID(), 1u);
    EXPECT_EQ(second->GetLabel(), QStringLiteral("Mixer 2"));
    // The second mixer appends three buses to the shared list, 3 + 3 = 6, yet each mixer's own
    // view must still count 3.
    EXPECT_EQ(Buses()->Size(), 6u);
    EXPECT_EQ(first->GetBuses()->GetCount(), 3u);
    EXPECT_EQ(second->GetBuses()->GetCount(), 3u);
    EXPECT_EQ(device->GetVirtualMixerByKey(1), static_cast<IVirtualMixer*>(second));
    // Neither mixer has key 255, and an unknown key gives null rather than some other mixer.
    EXPECT_EQ(device->GetVirtualMixerByKey(255), nullptr);
}

TEST_F(VirtualMixerTest, AMadeMixerStartsFromTheFixedFaderWord)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    // The low four bits are zero here, so this mixer starts at fader speed 0, unlike one made by
    // the device, which starts at 7.
    EXPECT_EQ(mixer->GetFaderWord(), 0x0400);
    EXPECT_EQ(mixer->GetPropUInt8(QStringLiteral("DefaultDimLevel")), 1);
    // Each fader property is its own bit range of the word.
    ASSERT_EQ(mixer->SetPropUInt8(QStringLiteral("FaderSpeed"), 15), 1);
    ASSERT_EQ(mixer->SetPropUInt8(QStringLiteral("SharedChannels"), 1), 1);
    ASSERT_EQ(mixer->SetPropUInt8(QStringLiteral("LowestDimLevel"), 5), 1);
    // Speed 15 fills bits 0 to 3, the shared flag is bit 7, and level 5 shifted by 13 is 0xA000.
    // Together with the untouched 0x0400 the word becomes 0xA48F; a setter that spilled into a
    // neighbour's bits would change this sum.
    EXPECT_EQ(mixer->GetFaderWord(), quint16(0x0400 | 0x000F | 0x0080 | (5 << 13)));
}

TEST_F(VirtualMixerTest, RenamingCarriesTheSnapshotGroupOnlyWhileItFollowsTheLabel)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    // An empty group follows any label. "Stu" is only the start of "Studio A", yet it still counts
    // as following and is replaced by the whole new label. "News" has nothing in common with the
    // label, so it is a group chosen by hand and stays.
    struct Case
    {
        const char* group;
        const char* label;
        const char* newLabel;
        const char* expectedGroup;
    } const cases[] = {
        {"", "", "Studio", "Studio"},
        {"Stu", "Studio A", "Studio B", "Studio B"},
        {"News", "Studio A", "Studio B", "News"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The text is set on the value itself, since SetLabel could carry the group along and
        // spoil the row's starting state.
        mixer->GetLabelValue()->SetText(QLatin1String(c.label));
        // Zero is accepted as well as 1, so the row does not depend on what the group held before.
        ASSERT_EQ(mixer->SetPropText(QStringLiteral("SnapshotGroup"), QLatin1String(c.group)) >= 0, true);
        EXPECT_TRUE(mixer->SetLabel(QLatin1String(c.newLabel)));
        EXPECT_EQ(mixer->GetLabel(), QLatin1String(c.newLabel));
        EXPECT_EQ(mixer->GetSnapshotGroup(), QLatin1String(c.expectedGroup));
    }
    // The same name again changes nothing.
    EXPECT_FALSE(mixer->SetLabel(QStringLiteral("Studio B")));
}

// A value of the mixer is named as the project names it: the talk sources by their function, any
// other value (a logic reference asking its owner) by the mixer's label.
TEST_F(VirtualMixerTest, ItsValuesAreNamedByTheirFunctionOrTheMixer)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    TKRObject& object = *mixer;
    const struct
    {
        const char* property;
        QString name;
    } cases[] = {
        {"TalkSource1", QStringLiteral("Mixing Functions.Talk Source 1")},
        {"TalkSource2", QStringLiteral("Mixing Functions.Talk Source 2")},
        {"AuthLogic1", mixer->GetLabel()},
    };
    for (const auto& c : cases) {
        IQuorClass* value = mixer->GetPropObject(QString::fromLatin1(c.property));
        ASSERT_NE(value, nullptr) << c.property;
        // GetDisplayName recognises a value by its address as an untyped pointer. With several
        // base classes the interface pointer can differ from the object's own address, so the
        // value is first cast to its concrete class, audio ID or else logic ID. If neither fits,
        // held is null and the assertion below stops the test.
        const void* held = dynamic_cast<TAudioID*>(value) ? static_cast<const void*>(dynamic_cast<TAudioID*>(value))
                                                          : static_cast<const void*>(dynamic_cast<TLogicID*>(value));
        ASSERT_NE(held, nullptr) << c.property;
        EXPECT_EQ(object.GetDisplayName(held), c.name) << c.property;
    }
    auto* logic = dynamic_cast<TLogicID*>(mixer->GetPropObject(QStringLiteral("AuthLogic1")));
    ASSERT_NE(logic, nullptr);
    // The reference name is built from the owner's answer, here the mixer label, followed by a dot
    // and the function's own name.
    EXPECT_EQ(logic->GetReferenceName(), mixer->GetLabel() + QStringLiteral(".Auth Logic 1"));
}

TEST_F(VirtualMixerTest, OffersOneBaseProviderAndEighteenMixerFunctions)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    // The flag picks the list: true for the base provider, false for the functions. Both are
    // indexed from 0.
    EXPECT_EQ(mixer->GetLogicProviderCount(true), 1u);
    EXPECT_EQ(mixer->GetLogicProviderCount(false), 18u);
    ILogicProviderID* base = mixer->GetLogicProvider(0, true);
    ASSERT_NE(base, nullptr);
    for (quint32 i = 0; i < 18; ++i) {
        ILogicProviderID* function = mixer->GetLogicProvider(i, false);
        ASSERT_NE(function, nullptr) << i;
        // The functions all hang on the one base provider, so they must report the same base
        // pointer as it does.
        EXPECT_EQ(function->GetBasePtr(), base->GetBasePtr());
    }
    // Index 18 is one past the last function and gives null.
    EXPECT_EQ(mixer->GetLogicProvider(18, false), nullptr);
}

TEST_F(VirtualMixerTest, UserRestrictionsKeepAnyUserApartFromTheGroups)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    // Four entries make 0 to 3 the valid feature indexes, so 4 is the first one refused below.
    mixer->GetUserRestrictions()->Resize(4);
    struct Case
    {
        quint16 before;
        quint32 group;
        bool set;
        // Bit 15 stands for any user and excludes the group bits: setting group 3 on 0x8000 leaves
        // 0x0008, and setting 15 on 0x00FF leaves 0x8000. Clearing takes away just the one bit, so
        // 0x0009 without group 3 is 0x0001. Group 35 ends up on the same bit as group 3.
        quint16 after;
    } const cases[] = {
        {0x8000, 3, true, 0x0008},
        {0x00FF, 15, true, 0x8000},
        {0x0009, 3, false, 0x0001},
        {0x8000, 15, false, 0x0000},
        {0x0000, 35, true, 0x0008},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.group);
        (*mixer->GetUserRestrictions())[2] = c.before;
        EXPECT_TRUE(mixer->SetRestriction(2, c.group, c.set));
        EXPECT_EQ((*mixer->GetUserRestrictions())[2], c.after);
        EXPECT_EQ(mixer->IsRestricted(2, c.group), c.set);
    }
    // Past the vector: refused; 0xFFFF asks every feature.
    EXPECT_FALSE(mixer->SetRestriction(4, 3, true));
    EXPECT_FALSE(mixer->IsRestricted(4, 3));
    // The last row left 0x0008 at index 2, so asking across the features finds group 3 there,
    // while group 5 is set nowhere.
    EXPECT_TRUE(mixer->IsRestricted(0xFFFF, 3));
    EXPECT_FALSE(mixer->IsRestricted(0xFFFF, 5));
    EXPECT_FALSE(mixer->SetRestriction(0x12345, 3, true));
}

TEST_F(VirtualMixerTest, DeletingFadersOfAUnitNeedsAsManyFaders)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    TIOUnit* strip = Unit(2, "PT_SEED_FADER_STRIP", QStringLiteral("Strip"));
    ASSERT_NE(strip, nullptr);
    const quint32 perUnit = strip->GetPartInfo()->GetStripCount();
    // With a single strip, perUnit - 1 would be 0, and inserting no faders returns null.
    ASSERT_GT(perUnit, 1u);
    IFader* first = mixer->InsertFaders(perUnit - 1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(mixer->GetFaderCount(), perUnit - 1);
    // One fader short, nothing is deleted and the return value is the number of faders present.
    // With 8 strips: 7 faders, 7 returned, 7 left.
    EXPECT_EQ(mixer->DeleteFaders(strip), perUnit - 1);
    EXPECT_EQ(mixer->GetFaderCount(), perUnit - 1);
    ASSERT_NE(mixer->InsertFaders(perUnit + 1), nullptr);
    // The insertion brings the total to twice perUnit, for example 7 + 9 = 16. One unit's worth
    // goes, 8 remain, and 0 reports success.
    EXPECT_EQ(mixer->DeleteFaders(strip), 0u);
    EXPECT_EQ(mixer->GetFaderCount(), perUnit);
    EXPECT_EQ(mixer->InsertFaders(0), nullptr);
}

TEST_F(VirtualMixerTest, ADefaultUnitIsFoundOrMadeAtTheTopOfTheMetaRange)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    TVirtualMixer* other = AddMixer(device, 1);
    ASSERT_TRUE(mixer && other);
    const quint32 type = PartType("PT_SEED_FADER_STRIP");
    IIOUnit* made = mixer->GetDefaultUnit(type);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->AsKRO()->AsBO()->GetID(), 0xFFFFu);
    // The second request has to find the first unit again; making another would use up a further
    // number at each call.
    EXPECT_EQ(mixer->GetDefaultUnit(type), made);
    auto* meta = dynamic_cast<TIOUnit*>(made);
    EXPECT_EQ(meta->GetMixerKey(), 0);
    EXPECT_EQ(meta->GetPropUInt16(QStringLiteral("DefaultUnitId")), 0xFFFF);
    // Another mixer's default unit of the same type takes the next number down.
    IIOUnit* second = other->GetDefaultUnit(type);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->AsKRO()->AsBO()->GetID(), 0xFFFEu);
}

TEST_F(VirtualMixerTest, AMixerReadsBackInEveryForm)
{
    // Two mixers are made so that the changed one has key 1, which shows that the keys survive and
    // that the first mixer is not mistaken for it.
    TVirtualMixer* a = NewMixer();
    TVirtualMixer* b = NewMixer();
    ASSERT_TRUE(a && b);
    // The group still equals the label "Mixer 2" at this point, so it moves along, and "Studio" is
    // expected for both after reading.
    ASSERT_TRUE(b->SetLabel(QStringLiteral("Studio")));
    ASSERT_EQ(b->SetPropUInt8(QStringLiteral("PFL1Reset"), 1), 1);
    ASSERT_EQ(b->SetPropUInt8(QStringLiteral("AFL2FaderOn"), 1), 1);
    ASSERT_EQ(b->SetPropUInt8(QStringLiteral("TalkAttenuation"), 12), 1);
    ASSERT_EQ(b->SetPropUInt8(QStringLiteral("ssopLoadMode"), 5), 1);
    ASSERT_EQ(b->SetPropUInt32(QStringLiteral("FaderTimerMode"), 3), 1);
    b->GetUserRestrictions()->Resize(2);
    (*b->GetUserRestrictions())[1] = 0x0042;
    const quint16 faderWord = b->GetFaderWord();

    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        // A separate project for each form keeps values from the source, or from an earlier form,
        // from passing as read ones.
        TKRProject other(nullptr, 0, nullptr);
        auto* read = NewReadDevice(other, 9);
        ASSERT_NE(read, nullptr);
        WriteAndReadBack(c, device, read, u"DEV");
        // A fatal assertion inside a helper returns only from the helper, so the test has to stop
        // here itself before it uses a device that was not read.
        if (HasFatalFailure())
            return;
        ASSERT_EQ(read->GetVirtualMixers().size(), 2u);
        auto* back = dynamic_cast<TVirtualMixer*>(read->GetVirtualMixerByKey(1));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetLabel(), QStringLiteral("Studio"));
        EXPECT_EQ(back->GetSnapshotGroup(), QStringLiteral("Studio"));
        EXPECT_EQ(back->GetPropUInt8(QStringLiteral("PFL1Reset")), 1);
        EXPECT_EQ(back->GetPropUInt8(QStringLiteral("AFL2FaderOn")), 1);
        EXPECT_EQ(back->GetPropUInt8(QStringLiteral("TalkAttenuation")), 12);
        EXPECT_EQ(back->GetPropUInt8(QStringLiteral("ssopLoadMode")), 5);
        // This option was left alone: values still at their default must come back too.
        EXPECT_EQ(back->GetPropUInt8(QStringLiteral("ssopChParamMixer")), 1);
        EXPECT_EQ(back->GetPropUInt32(QStringLiteral("FaderTimerMode")), 3u);
        // The fader word is written property by property; "FlashOnReady" has no entry.
        EXPECT_EQ(back->GetFaderWord(), faderWord);
        ASSERT_EQ(back->GetUserRestrictions()->Size(), 2u);
        EXPECT_EQ((*back->GetUserRestrictions())[1], 0x0042);
        EXPECT_EQ(back->GetAutomixGroups()->Size(), 3u);
        EXPECT_EQ(back->GetMixerFunctionBase(), b->GetMixerFunctionBase());
        // Two mixers with three buses each. A larger number would mean that reading added default
        // buses to those in the stream.
        EXPECT_EQ(read->GetAudioSystem()->GetVector(TAudio::PgmBuses)->Size(), 6u);
    }
}

TEST_F(VirtualMixerTest, TheXMLFormNamesTheMixerAndItsBlocks)
{
    TVirtualMixer* mixer = NewMixer();
    ASSERT_NE(mixer, nullptr);
    // Every value away from its default, so that none is left out; one default plug-in. The fader
    // word's properties share one cell, which the filter writes once, under the first ("FaderSpeed").
    for (const char* name : {"OffAirOffMovesFaderDown", "AutoMixOn", "OffAirIgnoreFSOn", "SharedChannels", "AutoDim",
                             "LowestDimLevel"})
        ASSERT_EQ(mixer->SetPropUInt8(QString::fromLatin1(name), 1), 1) << name;
    ASSERT_NE(dynamic_cast<Quordspinfo_ns::TDSPPluginVec*>(mixer->GetDefaultPlugins())->InsertNew(BO_END_POS),
              nullptr);
    // One entry each gives the snapshot logics and the routing rules something to write.
    ASSERT_NE(mixer->GetSnapshotLogics()->InsertNew(BO_END_POS), nullptr);
    ASSERT_NE(mixer->GetPGMRules()->InsertNew(BO_END_POS), nullptr);
    TQuorMemoryStream stream(1 << 16);
    {
        // The inner scope destroys the filter before the stream's bytes are taken, so nothing it
        // still holds can be missing from them.
        TXMLFilter writer(&stream, bffNoStreamHeader, nullptr);
        ASSERT_LT(writer.Write(u"MIXER", mixer), iosError);
    }
    const QByteArray bytes = stream.ToByteArray();
    // The XML is written as UTF-16, two bytes to a character unit, hence half the byte count.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    QDomDocument document;
    ASSERT_TRUE(bool(document.setContent(text)));
    const QDomElement root = document.elementsByTagName(QStringLiteral("MIXER")).item(0).toElement();
    ASSERT_FALSE(root.isNull());
    // Collects the direct children in document order and leaves out BlockInfo, which describes a
    // block rather than being one of its values.
    const auto tags = [](const QDomElement& element) {
        QStringList list;
        for (QDomElement e = element.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            if (e.tagName() != QStringLiteral("BlockInfo"))
                list << e.tagName();
        return list;
    };
    // The joined names pin the order as well as the presence of the blocks, so moving a block in
    // the mixer's stream code fails here.
    EXPECT_EQ(tags(root).join(u',').toStdString(), std::string("Values,SnapshotOptions,Timers,Defaults,SnapshotLogics,"
                                                   "PGMRoutingRules,UserRestricts,CombinedLogics,AMXGroups"));
    EXPECT_EQ(tags(root.firstChildElement(QStringLiteral("Values"))).join(u',').toStdString(),
              std::string("ObjectLabel,TalkSource1,TalkSource2,TalkAttenuation,TalkbackMemberID,Options,"
                             "MixerFctsProviderID,Options2,AuthLogic1,AuthLogic2,SnapshotGroup,ExtendChOn,DimTime2,"
                             "DimTime1,FaderSpeed,ACCSelector,DefaultPalette,Options4"));
}

TEST_F(VirtualMixerTest, OlderFilesGetThreeAutomixGroups)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    struct Case
    {
        // The source mixer holds no automix groups. Up to 0x08000040 the reader supplies three;
        // from 0x08000041 on it takes the file at its word and leaves the list empty.
        quint32 version;
        quint32 groups;
    } const cases[] = {{0x08000040, 3}, {0x08000041, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        TBlockFilterVersion version = ProjectFileVersion();
        version.FileVersion = c.version;
        // The lower limits on both sides go down to 0x07000000 so that the version check does not
        // refuse the older file before the mixer is read.
        version.LowestSoftwareVersion = 0x07000000;
        TBlockFilterVersion current = ProjectFileVersion();
        current.LowestFileVersion = 0x07000000;
        TQuorMemoryStream stream(1 << 16);
        {
            TBinaryFilter writer(&stream, 0, &version);
            ASSERT_LT(writer.Write(u"MIXER", mixer), iosError);
        }
        stream.seek(0);
        // The lowest version bit gives keys 1 and 2 for the two cases, apart from each other and
        // from the source mixer's key 0.
        TVirtualMixer* read = AddMixer(device, quint8(1 + (c.version & 1)));
        ASSERT_NE(read, nullptr);
        {
            TBinaryFilter reader(&stream, 0, &current);
            ASSERT_LT(reader.Read(u"MIXER", read), iosError);
        }
        EXPECT_EQ(read->GetAutomixGroups()->Size(), c.groups);
    }
}

} // namespace
