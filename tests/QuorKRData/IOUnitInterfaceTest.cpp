// What an IO unit learns from its part's interfaces: the state property of
// each interface, the cables a new type no longer allows, the peer as its
// owner sees it, and the fader strips' kinds and fader texts.
#include "IOUnitFixture.h"

#include "IQuorProperty.h"

namespace krtest {
namespace {

TEST_F(IOUnitTest, InterfaceStatesShowThePeersInterface)
{
    // Unit clears away whatever the type change built, so no sub-unit of A or B takes part in this
    // cable.
    TIOUnit* a = Unit(2, "PT_SEED_MAPPED_UNIT", QStringLiteral("A"));
    TIOUnit* b = Unit(3, "PT_SEED_MAPPED_UNIT", QStringLiteral("B"));
    ASSERT_TRUE(a->ConnectPart(3, b, 5, false));
    EXPECT_EQ(a->GetGroupID(QStringLiteral("IF_STATES")), TIOUnit::InterfaceStatesGroup);
    // A's port 3 is cabled to B's port 5, and the state property gives the text of the interface
    // at the far end.
    EXPECT_EQ(a->GetPropertyText(QStringLiteral("IF_STATE_3"), nullptr, QString()), QStringLiteral("SEEDNET"));
    // The fallback is "-" so that the two outcomes can be told apart: port 4 has the property but
    // no cable, and must answer with its own empty text instead of the fallback.
    EXPECT_EQ(a->GetPropertyText(QStringLiteral("IF_STATE_4"), nullptr, QStringLiteral("-")), QString());
    EXPECT_EQ(a->GetInterfaceText(3), QStringLiteral("SEEDNET"));
    // The state properties stop after port 6, as the checks on 6 and 7 below show; a number beyond
    // them gives empty text.
    EXPECT_EQ(a->GetInterfaceText(9), QString());
    EXPECT_TRUE(a->HasProperty(QStringLiteral("IF_STATE_6"), false));
    EXPECT_FALSE(a->HasProperty(QStringLiteral("IF_STATE_7"), false));

    // A meta unit tells no peers.
    TIOUnit* meta = Unit(0xFF01, "PT_SEED_MAPPED_UNIT", QStringLiteral("Meta"));
    TIOUnit* c = Unit(4, "PT_SEED_MAPPED_UNIT", QStringLiteral("C"));
    ASSERT_TRUE(meta->ConnectPart(1, c, 1, false));
    // The same cable is asked from both ends: the meta end stays empty although it is connected,
    // while C's end still gets its text.
    EXPECT_EQ(meta->GetInterfacePeerText(1), QString());
    EXPECT_EQ(c->GetInterfacePeerText(1), QStringLiteral("SEEDNET"));
}

TEST_F(IOUnitTest, NewTypeDropsTheCablesItsInterfacesDoNotAllow)
{
    TIOUnit* a = Unit(2, "PT_SEED_MAPPED_UNIT", QStringLiteral("A"));
    TIOUnit* b = Unit(3, "PT_SEED_MAPPED_UNIT", QStringLiteral("B"));
    ASSERT_TRUE(a->ConnectPart(1, b, 1, false));
    ASSERT_TRUE(a->ConnectPart(6, b, 5, false));
    // Each cable is stored once per end, so two cables must give four connection ends. Checking
    // this first ties the later drop to the type change.
    ASSERT_TRUE(Mirrored(device, 2));
    // The box has network ports 1 and 2 only.
    const quint32 mode = 0;
    a->SetPartType(PartType("PT_SEED_IO_BOX"), &mode, nullptr, nullptr);
    // Two ends must remain. Were only A's end of the second cable removed, B's port 5 would be
    // left one-sided and this check would fail.
    EXPECT_TRUE(Mirrored(device, 1));
    EXPECT_NE(a->GetConnection(1), nullptr);
    EXPECT_EQ(a->GetConnection(6), nullptr);
    EXPECT_EQ(b->GetConnection(5), nullptr);
    EXPECT_FALSE(a->HasProperty(QStringLiteral("IF_STATE_6"), false));
}

TEST_F(IOUnitTest, InterfaceLabelsAreStoredOnlyWhereTheyDifferFromTheHardware)
{
    TIOUnit* a = Unit(2, "PT_SEED_MAPPED_UNIT", QStringLiteral("A"));
    // The return value says whether the stored labels changed, so repeating the same text gives
    // false.
    EXPECT_TRUE(a->SetInterfaceLabel(3, QStringLiteral("To stage")));
    EXPECT_FALSE(a->SetInterfaceLabel(3, QStringLiteral("To stage")));
    EXPECT_TRUE(a->SetInterfaceLabel(3, QStringLiteral("To desk")));
    EXPECT_EQ(a->GetInterfaceLabel(3), QStringLiteral("To desk"));
    // A second label for port 3 replaces the first entry and adds none.
    EXPECT_EQ(a->GetInterfaceNames()->Size(), 1u);
    // The hardware's own name is no user label: it removes the stored one.
    EXPECT_TRUE(a->SetInterfaceLabel(3, QStringLiteral("Net 3")));
    EXPECT_EQ(a->GetInterfaceNames()->Size(), 0u);
    // Nothing is stored any more, so clearing the label again changes nothing.
    EXPECT_FALSE(a->SetInterfaceLabel(3, QString()));
}

TEST_F(IOUnitTest, DroppedCableTakesTheInterfaceLabelAlong)
{
    TIOUnit* a = Unit(2, "PT_SEED_MAPPED_UNIT", QStringLiteral("A"));
    TIOUnit* b = Unit(3, "PT_SEED_MAPPED_UNIT", QStringLiteral("B"));
    ASSERT_TRUE(a->ConnectPart(1, b, 1, false));
    ASSERT_TRUE(a->ConnectPart(6, b, 5, false));
    ASSERT_TRUE(a->SetInterfaceLabel(1, QStringLiteral("Main")));
    ASSERT_TRUE(a->SetInterfaceLabel(6, QStringLiteral("Spare")));
    const quint32 mode = 0;
    a->SetPartType(PartType("PT_SEED_IO_BOX"), &mode, nullptr, nullptr);
    EXPECT_TRUE(Mirrored(device, 1));
    // Port 1 exists in both types and keeps its cable, so its label has to survive the change that
    // removes port 6's.
    EXPECT_EQ(a->GetInterfaceLabel(1), QStringLiteral("Main"));
    EXPECT_EQ(a->GetInterfaceLabel(6), QString());
}

TEST_F(IOUnitTest, PeerOfAMappedPortIsToldAsItsOwner)
{
    TIOUnit* a = Unit(2, "PT_SEED_MAPPED_UNIT", QStringLiteral("A"));
    TIOUnit* b = Unit(3, "PT_SEED_MAPPED_UNIT", QStringLiteral("B"));
    TIOUnit* sub = Unit(20, "PT_SEED_SUB_UNIT", QStringLiteral("Sub"));
    sub->SetPropUInt16(QStringLiteral("ChildId"), 2);
    // The sub-unit is entered by its number, 20. This is done by hand because Unit removed the
    // sub-units that A's type change had built.
    a->GetSubUnits()->Insert(BO_END_POS, 20u);
    ASSERT_TRUE(b->ConnectPart(5, a, 2, false));
    quint32 peerPort = 0;
    // The answer must be A with port 2, not the sub-unit 20 listed under it. Starting peerPort at
    // 0 shows that the call really wrote it.
    EXPECT_EQ(b->GetConnectedUnitAndPort(5, peerPort), static_cast<IIOUnit*>(a));
    EXPECT_EQ(peerPort, 2u);
    EXPECT_EQ(a->GetConnectedUnitAndPort(2, peerPort), static_cast<IIOUnit*>(b));
    EXPECT_EQ(peerPort, 5u);
    EXPECT_EQ(b->GetInterfacePeerText(5), QStringLiteral("SEEDNET"));
}

TEST_F(IOUnitTest, FaderTextsByStripKind)
{
    struct Case
    {
        const char* name;
        quint32 number;
        const char* type;
        // Counted from 0, while the text counts from 1: 8 with four strips gives 9 to 12, and 0
        // with one strip gives 1. The value 255 means that no fader is assigned.
        quint8 pFader;
        // 255 means no mixer, which outweighs an assigned fader: that row has fader 8 and still
        // reads "(no mixer)".
        quint8 mixer;
        const char* text;
    } const cases[] = {
        {"four strips on fader 9", 2, "PT_SEED_FADER_STRIP", 8, 0, "#F9..12"},
        {"without a physical fader", 3, "PT_SEED_KEY_STRIP", 8, 0, "#F9..12OB"},
        {"one strip", 4, "PT_SEED_SINGLE_STRIP", 0, 0, "#F1OB"},
        {"no mixer", 5, "PT_SEED_FADER_STRIP", 8, 255, "(no mixer)"},
        {"no fader assigned", 6, "PT_SEED_FADER_STRIP", 255, 0, "#C"},
        {"meta unit", 0xFF02, "PT_SEED_FADER_STRIP", 8, 0, ""},
        {"no strip", 7, "PT_SEED_IO_BOX", 8, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a number of its own, since the units stay in the device and the checks
        // after the loop fetch 2, 6 and 0xFF02 again.
        TIOUnit* unit = Unit(c.number, c.type, QStringLiteral("Strip"));
        ASSERT_NE(unit, nullptr);
        unit->SetPropUInt8(QStringLiteral("PFader"), c.pFader);
        unit->SetPropUInt8(QStringLiteral("MixerID"), c.mixer);
        EXPECT_EQ(unit->GetFaderText(), QLatin1String(c.text));
    }
    TIOUnit* strip = dynamic_cast<TIOUnit*>(device->GetUnit(2));
    EXPECT_EQ(strip->GetLabelWithFader(), QStringLiteral("Strip #F9..12"));
    EXPECT_EQ(strip->GetStripKind(), TIOUnit::StripWithFader);
    EXPECT_TRUE(strip->UsesDefaultUnit());
    TIOUnit* unassigned = dynamic_cast<TIOUnit*>(device->GetUnit(6));
    // Unit 6 is of the same part as unit 2; only its fader value of 255 makes it the other kind
    // and keeps it from using a default unit.
    EXPECT_EQ(unassigned->GetStripKind(), TIOUnit::StripWithoutFader);
    EXPECT_FALSE(unassigned->UsesDefaultUnit());
    EXPECT_FALSE(dynamic_cast<TIOUnit*>(device->GetUnit(0xFF02))->UsesDefaultUnit());
    // This unit was labelled "Strip" in the loop too, so the empty result comes from its being a
    // meta unit, not from a missing label.
    EXPECT_EQ(dynamic_cast<TIOUnit*>(device->GetUnit(0xFF02))->GetLabelWithFader(), QString());
}

} // namespace
} // namespace krtest
