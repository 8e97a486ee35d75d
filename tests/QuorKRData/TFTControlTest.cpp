// TFT controls: the definition that follows the element type, the kinds'
// size limits, the fader selection that follows the mode, the button grid,
// copies, the computed texts, the drag rectangle, scaling, and the pot of an
// up/down element, the transparent element's logic, and the fader
// selection's bit fields.
#include "TFTFixture.h"
// After the fixture: the stream forms take the project namespaces it opens.
#include "StreamForms.h"

#include "Audio.h"
#include "FaderCh.h"
#include "IItemIDProvider.h"
#include "LogicID.h"
#include "LogicProviderID.h"
#include "IFaderCh.h"
#include "IKey.h"
#include "IAllocProvider.h"
#include "IPotProviderID.h"
#include "IQuorXMLDefined.h"

using namespace krtest;
using namespace Krd_ns;

namespace {

// Every test here starts from a new view of type TVT_MASTER10 in `view`. The tests add elements to
// it with NewControl, write their named properties and read them back, so a check sees what the
// control stored and not what was passed in. Where a test streams the view or copies into another
// one, it makes further views with NewView and leaves this one as the source.
class TFTControlTest : public TFTTest
{
protected:
    void SetUp() override
    {
        // The base fixture is set up first, because NewView belongs to it and the tests also use
        // its `device`.
        TFTTest::SetUp();
        view = NewView(TVT_MASTER10);
        // A fatal failure in SetUp keeps the test body from running, so the tests use `view`
        // without a null check of their own.
        ASSERT_NE(view, nullptr);
    }
    TTFTView* view = nullptr;
};

TEST_F(TFTControlTest, TheDefinitionIsGenericUntilTheElementTypeIsSet)
{
    // Inserted straight into the control list and not with NewControl, which takes an element
    // type: this test needs a control that has none yet.
    auto* control = dynamic_cast<TTFTControl*>(view->GetControls()->InsertNewKRObject(quint32(-1)));
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->GetXMLClassName(), QStringLiteral("TFT_ELEMENT_TYPE.GENERIC"));
    // SetElemType answers whether the type changed: true for the first TET_BUTTON, false when the
    // same type is set again at the end. The class name is compared in upper case, so the spelling
    // in the definition may differ in case.
    EXPECT_TRUE(control->SetElemType(TET_BUTTON));
    EXPECT_EQ(control->GetXMLClassName().toUpper(), QStringLiteral("TFT_ELEMENT_TYPE.TET_BUTTON"));
    EXPECT_EQ(control->GetElemType(), TET_BUTTON);
    EXPECT_TRUE(control->HasProperty(QStringLiteral("LPID"), false));
    EXPECT_FALSE(control->SetElemType(TET_BUTTON));
}

TEST_F(TFTControlTest, TheKindsLimitsHoldWhileEditing)
{
    // Encoder element: width 20-80, height 5-15.
    TTFTControl* encoder = NewControl(view, TET_ENCODER, {0, 0, 40, 10});
    ASSERT_NE(encoder, nullptr);
    struct Case
    {
        // The steps share one control and take both properties past each limit and inside the
        // range: Height 30 is cut to 15, 3 is raised to 5 and 12 stays; Width 10 becomes 20, 90
        // becomes 80 and 33 stays.
        const char* property;
        quint8 value, expected;
    } const cases[] = {
        {"Height", 30, 15}, {"Height", 3, 5}, {"Height", 12, 12}, {"Width", 10, 20}, {"Width", 90, 80}, {"Width", 33, 33},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.property << " " << int(c.value));
        // A value out of range is clamped and not refused, so the test ignores the answer of the
        // write and judges the value read back.
        encoder->SetPropUInt8(QString::fromLatin1(c.property), c.value);
        EXPECT_EQ(encoder->GetPropUInt8(QString::fromLatin1(c.property)), c.expected);
    }
    EXPECT_TRUE(encoder->IsResizable());
    // An element of kind 5 answers false, which shows that IsResizable depends on the kind and is
    // not a constant.
    EXPECT_FALSE(NewControl(view, 5, {0, 0, 80, 35})->IsResizable());
}

TEST_F(TFTControlTest, AKindWithoutMaximumStopsAtTheViewsSize)
{
    IKRObject* entry = Entry("KR5_TFT_CONTROLTYPE", TET_TRANSPARENT);
    ASSERT_NE(entry, nullptr);
    // The limit is taken out of the kind's entry before the control is made; 0 stands for no
    // maximum. The Height of 100 written below must then end at the height of the fader view.
    entry->AsPropertyManager()->SetPropText(QStringLiteral("MaxHeight"), QStringLiteral("0"));
    TTFTView* fader = NewView(TVT_FADER);
    TTFTControl* label = NewControl(fader, TET_TRANSPARENT, {0, 0, 10, 10});
    ASSERT_NE(label, nullptr);
    label->SetPropUInt8(QStringLiteral("Height"), 100);
    EXPECT_EQ(label->GetPropUInt8(QStringLiteral("Height")), fader->GetHeight());
}

TEST_F(TFTControlTest, TheModeSetsTheFaderSelection)
{
    TTFTControl* control = NewControl(view, TET_BUTTON, {0, 0, 20, 10});
    ASSERT_NE(control, nullptr);
    // A new button starts in mode 1: 0x40FF is 1 in the top two bits and 0x00FF below them.
    EXPECT_EQ(control->GetPropUInt16(QStringLiteral("PFaderSel")), 0x40FF);
    struct Case
    {
        // Mode 1 on a control already in mode 1 leaves 0x40FF. Mode 2 gives 2 << 14 = 0x8000 with
        // nothing below it, mode 0 gives 0x00FF. Mode 2 stands in the table twice, so that it is
        // reached once from mode 1 and once from mode 0 with the same result.
        quint32 mode;
        quint16 expected;
    } const cases[] = {{1, 0x40FF}, {2, 0x8000}, {0, 0x00FF}, {2, 0x8000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        control->SetPropUInt32(QStringLiteral("Mode"), c.mode);
        EXPECT_EQ(control->GetPropUInt16(QStringLiteral("PFaderSel")), c.expected);
    }
}

// As an IO unit answers it: no key at position 0, no function always fits, else the key decides.
TEST_F(TFTControlTest, AKeyFunctionFitsAsTheControlsKeySays)
{
    TTFTControl* button = NewControl(view, TET_BUTTON, {0, 0, 20, 10});
    TTFTControl* label = NewControl(view, TET_TRANSPARENT, {40, 0, 50, 10});
    ASSERT_NE(button, nullptr);
    ASSERT_NE(label, nullptr);
    IKey* key = button->GetKey();
    ASSERT_NE(key, nullptr);
    // The number has to be one the key itself refuses. The assertion below makes sure of that
    // first; otherwise a false from the button would not show that it had asked its key.
    const quint16 unknown = 0x7FFE;
    ASSERT_FALSE(key->IsFunctionAllowed(unknown));
    // Two rules meet here: function 0 fits at position 1, but at position 0 the position decides
    // and the answer is false.
    EXPECT_FALSE(button->IsKeyFunctionAllowed(0, 0));
    EXPECT_TRUE(button->IsKeyFunctionAllowed(1, 0));
    EXPECT_FALSE(button->IsKeyFunctionAllowed(1, unknown));
    // Compared with the key's own answer and not with a fixed value, so the check holds whatever
    // function a new button's key starts with.
    EXPECT_EQ(button->IsKeyFunctionAllowed(1, key->GetFunctionID()), key->IsFunctionAllowed(key->GetFunctionID()));
    // A control without a key takes no function, only none.
    EXPECT_TRUE(label->IsKeyFunctionAllowed(1, 0));
    EXPECT_FALSE(label->IsKeyFunctionAllowed(1, unknown));
}

TEST_F(TFTControlTest, TheModeIsStoredAsTheTopBitsOfTheFaderSelection)
{
    const struct
    {
        quint32 mode;
        quint16 stored;
    } cases[] = {{1, 0x40FF}, {2, 0x8000}, {0, 0x00FF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        // Each case gets a view of its own, so that control 0 of the view read back is the button
        // of this case.
        TTFTView* own = NewView(TVT_MASTER10);
        TTFTControl* control = NewControl(own, TET_BUTTON, {0, 0, 20, 10});
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(control->GetPropUInt32(QStringLiteral("Mode")), 1u); // the top bits of 0x40FF
        control->SetPropUInt32(QStringLiteral("Mode"), c.mode);
        ASSERT_EQ(control->GetPropUInt16(QStringLiteral("PFaderSel")), c.stored);
        QBuffer stream;
        const QString text = WriteXML(own, stream).Text;
        // Mode is worked out from PFaderSel, so the text may hold the word but not the mode. The
        // search text for Mode has no closing bracket, so that a tag with attributes would be
        // found too.
        EXPECT_TRUE(text.contains(QStringLiteral("<PFaderSel>"), Qt::CaseInsensitive)) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("<Mode"), Qt::CaseInsensitive)) << text.toStdString();
        // The filter reads from the buffer's current position, so the buffer is set back to its
        // start first.
        stream.seek(0);
        TTFTView* back = NewView(TVT_MASTER10);
        Bo_ns::TXMLFilter reader(&stream, Bo_ns::bffNoStreamHeader, nullptr);
        // Read answers a status; values below iosError count as success.
        ASSERT_LT(reader.Read(u"TFT", back), Bo_ns::iosError);
        auto* read = dynamic_cast<TTFTControl*>(back->GetControl(0));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GetPropUInt16(QStringLiteral("PFaderSel")), c.stored);
        EXPECT_EQ(read->GetPropUInt32(QStringLiteral("Mode")), c.mode);
    }
}

TEST_F(TFTControlTest, TheButtonGridCountsWhatFitsStrictlyInside)
{
    TTFTControl* list = NewControl(view, TET_BUTTONLIST2, {0, 0, 60, 50});
    ASSERT_NE(list, nullptr);
    struct Case
    {
        // With buttons 20 wide and a space of 1, three columns take 3 * 20 + 2 * 1 = 62 cells. A
        // list 62 wide still gets two, one of 63 gets three. In the same way a single button of 20
        // does not fit a width of 20 but fits 21.
        quint8 width, buttonWidth, spaceX;
        quint8 columns;
    } const cases[] = {{60, 20, 1, 2}, {62, 20, 1, 2}, {63, 20, 1, 3}, {20, 20, 1, 0}, {21, 20, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.width) << " " << int(c.buttonWidth) << " " << int(c.spaceX));
        list->SetPropUInt8(QStringLiteral("SpaceX"), c.spaceX);
        list->SetPropUInt8(QStringLiteral("ButtonWidth"), c.buttonWidth);
        list->SetPropUInt8(QStringLiteral("Width"), c.width);
        // The grid is counted after all three values are written, so the result belongs to this
        // case and not to a mix with the one before.
        list->UpdateButtonGrid();
        EXPECT_EQ(list->GetPropUInt8(QStringLiteral("buttoncount_x")), c.columns);
    }
    // A written width of 0 is stored as 1.
    list->SetPropUInt8(QStringLiteral("ButtonWidth"), 0);
    EXPECT_EQ(list->GetPropUInt8(QStringLiteral("ButtonWidth")), 1);
}

TEST_F(TFTControlTest, APasteMovesTheCopyAwayFromTheBorder)
{
    // This button goes in first, so that the original is the second control of its view. Its
    // number is then still free in the other view, which holds one control; an assertion below
    // checks that before the copy is made.
    NewControl(view, TET_BUTTON, {100, 0, 120, 10});
    TTFTControl* original = NewControl(view, TET_BUTTON, {150, 40, 160, 50});
    ASSERT_NE(original, nullptr);
    TTFTControl* copy = NewControl(view, TET_BUTTON, {0, 0, 20, 10});
    // Inside one view a copy moves 2 cells on each axis: 40 + 2 = 42 downwards, and 150 - 2 = 148
    // across, since the original ends at column 160. The size comes from the original as well, 10
    // x 10 in place of 20 x 10.
    copy->AssignFrom(original);
    // At the right border the copy goes 2 cells left; below it there is room.
    EXPECT_EQ(copy->GetPosition(), QPoint(148, 42));
    EXPECT_EQ(copy->GetSize(), QPoint(10, 10));

    TTFTView* other = NewView(TVT_MASTER10);
    TTFTControl* elsewhere = NewControl(other, TET_BUTTON, {0, 0, 20, 10});
    ASSERT_NE(elsewhere, nullptr);
    const quint32 number = original->GetID();
    ASSERT_EQ(other->GetControls()->GetByID(number), nullptr);
    // In another view the copy need not step aside: it keeps the place 150, 40 and also takes the
    // original's number, which is free there.
    elsewhere->AssignFrom(original);
    EXPECT_EQ(elsewhere->GetItemIDProvider()->GetID(), number);
    EXPECT_EQ(elsewhere->GetPosition(), QPoint(150, 40));
}

TEST_F(TFTControlTest, AnUpDownElementsPotIsCalledUpDownUntilTheElementNamesIt)
{
    IAudio* audio = device->GetAudio();
    ASSERT_NE(audio, nullptr);
    auto potLabel = [audio](TTFTControl* element) {
        // The pot is looked up anew at each call by the address the element's provider holds at
        // that moment. Address 0 counts as no pot, and the text in brackets makes a missing pot a
        // plain mismatch in the comparison instead of a null access.
        IPotProviderID* provider = element->GetPotProvider();
        IEncoder* pot = provider && provider->GetAddress() != 0 ? audio->GetPot(provider->GetAddress()) : nullptr;
        return pot ? pot->AsKRO()->GetLabelValue()->GetText() : QStringLiteral("(no pot)");
    };
    TTFTControl* element = NewControl(view, TET_UPDOWN, {0, 0, 30, 20});
    ASSERT_NE(element, nullptr);
    ASSERT_NE(element->GetPotProvider(), nullptr);
    EXPECT_EQ(potLabel(element), QStringLiteral("UpDown"));

    // A copy takes an address of its own, and its pot the same name.
    TTFTControl* copy = NewControl(view, TET_UPDOWN, {40, 0, 70, 20});
    ASSERT_NE(copy, nullptr);
    // NewControl has already given the copy an address. AssignFrom must not replace it with the
    // original's, or both elements would share one pot.
    copy->AssignFrom(element);
    ASSERT_NE(copy->GetPotProvider(), nullptr);
    EXPECT_NE(copy->GetPotProvider()->GetAddress(), element->GetPotProvider()->GetAddress());
    EXPECT_EQ(potLabel(copy), QStringLiteral("UpDown"));

    // When its provider changes and the address has no pot, the element names the new pot after itself.
    ASSERT_EQ(element->SetPropText(QStringLiteral("label"), QStringLiteral("Gain")), 1);
    const quint16 address = element->GetPotProvider()->GetAddress();
    ASSERT_NE(audio->GetPot(address), nullptr);
    // The pot is taken away while the element keeps its provider, so the handler run below has to
    // make a new one. If that were called UpDown, the element's own label would have been passed
    // over.
    audio->GetPots()->Delete(audio->GetPot(address)->AsKRO()->AsBO());
    Bo_ns::IQuorProperty* provider = element->FindProperty(QStringLiteral("PotProviderID"), false);
    ASSERT_NE(provider, nullptr);
    // The handler is run by hand with the provider property as its subject, as after a change of
    // that property. No new address is written here.
    EXPECT_TRUE(element->ExecuteXMLHandler(provider, Bo_ns::IQuorXMLDefined::xheAfterChange,
                                           QStringLiteral("UPDATEENCODER"), {}, {}));
    EXPECT_EQ(potLabel(element), QStringLiteral("Gain"));
}

TEST_F(TFTControlTest, AnUpDownElementGivesUpItsPotRangeWhenRepairedOrDeleted)
{
    IAudio* audio = device->GetAudio();
    auto* domain = dynamic_cast<IAllocProvider*>(device);
    ASSERT_TRUE(audio && domain);
    // A range counts as allocated when this very provider is in the device's list; pointers are
    // compared, not addresses. The list is fetched at each call because repair and deletion change
    // it.
    auto allocated = [domain](IPotProviderID* provider) {
        const auto& ranges = domain->GetAllocatedPotRanges();
        return std::find(ranges.begin(), ranges.end(), provider) != ranges.end();
    };
    auto potLabel = [audio](quint16 address) {
        IEncoder* pot = audio->GetPot(address);
        return pot ? pot->AsKRO()->GetLabelValue()->GetText() : QStringLiteral("(no pot)");
    };
    TTFTControl* element = NewControl(view, TET_UPDOWN, {0, 0, 30, 20});
    ASSERT_NE(element, nullptr);
    IPotProviderID* provider = element->GetPotProvider();
    ASSERT_NE(provider, nullptr);
    // The number is kept apart from the provider, because the provider gives its range up below
    // and the later lookups still need the old address.
    const quint16 address = provider->GetAddress();
    ASSERT_NE(address, 0);
    ASSERT_TRUE(allocated(provider));

    // The links' repair names the pot after the element, making it again where it went missing.
    ASSERT_EQ(element->SetPropText(QStringLiteral("label"), QStringLiteral("Pan")), 1);
    ASSERT_NE(audio->GetPot(address), nullptr);
    audio->GetPots()->Delete(audio->GetPot(address)->AsKRO()->AsBO());
    element->FixEncoderLinks();
    EXPECT_EQ(potLabel(address), QStringLiteral("Pan"));
    // The encoders' repair gives the range up, and the pot with it.
    element->FixEncoders();
    EXPECT_FALSE(allocated(provider));
    EXPECT_EQ(provider->GetCount(), 0);
    EXPECT_EQ(audio->GetPot(address), nullptr);
    element->FixEncoderLinks(); // without an address there is nothing to name
    EXPECT_EQ(audio->GetPot(address), nullptr);

    TTFTControl* other = NewControl(view, TET_UPDOWN, {40, 0, 70, 20});
    ASSERT_NE(other, nullptr);
    const quint16 otherAddress = other->GetPotProvider()->GetAddress();
    // Counted while the second element exists, so its range is part of the number and the deletion
    // has to take exactly one away.
    const size_t rangesBefore = domain->GetAllocatedPotRanges().size();
    ASSERT_NE(audio->GetPot(otherAddress), nullptr);
    // `other` is not used after this call; the checks work with the address saved before.
    view->GetControls()->Delete(other->AsBO());
    EXPECT_EQ(domain->GetAllocatedPotRanges().size(), rangesBefore - 1);
    EXPECT_EQ(audio->GetPot(otherAddress), nullptr);
    // Other kinds have no pot to give up.
    TTFTControl* button = NewControl(view, TET_BUTTON, {0, 30, 20, 40});
    ASSERT_NE(button, nullptr);
    button->FixEncoders();
    button->FixEncoderLinks();
    EXPECT_EQ(domain->GetAllocatedPotRanges().size(), rangesBefore - 1);
}

// An up/down element's pot provider takes a number as its address; so a file of a version that
// kept the pot in "PFaderSel" gives the element that pot.
TEST_F(TFTControlTest, AnUpDownElementsPotProviderIsSetByValueAndTakesTheOldFilesPot)
{
    TTFTControl* element = NewControl(view, TET_UPDOWN, {0, 0, 30, 20});
    ASSERT_NE(element, nullptr);
    IPotProviderID* provider = element->GetPotProvider();
    ASSERT_NE(provider, nullptr);
    // The address must not be 77 already, or the write below would prove nothing.
    ASSERT_NE(provider->GetAddress(), 77);
    EXPECT_EQ(element->SetPropUInt32(QStringLiteral("PotProviderID"), 77), 1);
    EXPECT_EQ(provider->GetAddress(), 77);
    EXPECT_EQ(element->GetPropUInt32(QStringLiteral("PotProviderID")), 77u);
    // A number beyond the 16-bit word changes nothing.
    EXPECT_NE(element->SetPropUInt32(QStringLiteral("PotProviderID"), 0x12345), 1);
    EXPECT_EQ(provider->GetAddress(), 77);

    // Stored by a version before 7.99 with the pot in the fader selection word.
    ASSERT_EQ(element->SetPropUInt16(QStringLiteral("PFaderSel"), 42), 1);
    const TOldDataVersions stored = OldDataVersions(0x07620000);
    TQuorMemoryStream stream(1 << 16);
    {
        // The filters get pointers to members of `stored`, which therefore has to outlive them.
        // The writer has a scope of its own, so that it is gone before the stream is rewound and
        // read.
        Bo_ns::TBinaryFilter writer(&stream, 0, &stored.written);
        ASSERT_LT(writer.Write(u"TFT", view), Bo_ns::iosError);
    }
    stream.seek(0);
    TTFTView* back = NewView(TVT_MASTER10);
    Bo_ns::TBinaryFilter reader(&stream, 0, &stored.reading);
    ASSERT_LT(reader.Read(u"TFT", back), Bo_ns::iosError);
    auto* read = dynamic_cast<TTFTControl*>(back->GetControl(0));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->GetPotProvider(), nullptr);
    EXPECT_EQ(read->GetPotProvider()->GetAddress(), 42);
    // Once the pot is taken from it, the word goes back to its default. Left at 42 it would read
    // as mode 0 with fader 42.
    EXPECT_EQ(read->GetPropUInt16(QStringLiteral("PFaderSel")), TTFTControl::DefaultFaderSel);
}

TEST_F(TFTControlTest, TheComputedTexts)
{
    TTFTControl* picture = NewControl(view, TET_PICTURE, {2, 3, 22, 13});
    ASSERT_NE(picture, nullptr);
    // For a picture the text adds the size in pixels, five to a cell: 20 x 10 cells are 100 x 50.
    // The element of kind 3 below has no such part.
    EXPECT_EQ(picture->GetPropertyText(QStringLiteral("SizeInfo"), nullptr, QString()),
              QStringLiteral("Position: 2 x 3, Size: 20 x 10(100 x 50 px)"));
    TTFTControl* clock = NewControl(view, 3, {0, 0, 40, 40});
    EXPECT_EQ(clock->GetPropertyText(QStringLiteral("SizeInfo"), nullptr, QString()),
              QStringLiteral("Position: 0 x 0, Size: 40 x 40"));
    TTFTControl* button = NewControl(view, TET_BUTTON, {50, 0, 70, 10});
    // The number is set by hand so that the texts do not depend on the one the list gave: 7
    // appears as ID7 in the type text and as Key 7 in the default label.
    button->SetID(7, Bo_ns::sidQuiet);
    EXPECT_EQ(button->GetPropertyText(QStringLiteral("TypeString"), nullptr, QString()), QStringLiteral("Button (ID7)"));
    EXPECT_EQ(button->GetDefaultLabel(), QStringLiteral("Key 7"));
    TTFTControl* ppm = NewControl(view, TET_PPM, {80, 0, 100, 60});
    EXPECT_EQ(ppm->GetLabel(), QStringLiteral("PPM"));
    // The display name is the label of the view, a dot and the label of the element.
    EXPECT_EQ(ppm->GetDisplayName(), view->GetLabel() + QStringLiteral(".PPM"));
}

// A button without a label of its own shows its key's: the label its function gives, then the
// one the user sets; a key without a label leaves the button its number.
TEST_F(TFTControlTest, AButtonShowsItsKeysLabel)
{
    TTFTControl* button = NewControl(view, TET_BUTTON, {50, 0, 70, 10});
    ASSERT_NE(button, nullptr);
    button->SetID(7, Bo_ns::sidQuiet);
    IKey* key = button->GetKey();
    ASSERT_NE(key, nullptr);
    // This function gives the key the label User before any name is set, and the button, having
    // none of its own, passes it on.
    ASSERT_TRUE(key->SetFunction(0x8001));
    EXPECT_EQ(button->GetDefaultLabel(), QStringLiteral("User"));
    // The name is given to the key, not to the button. Both label calls of the button must follow
    // it.
    ASSERT_TRUE(key->AsKRO()->AsEditObject()->SetName(QStringLiteral("Studio")));
    EXPECT_EQ(key->AsKRO()->GetLabelValue()->GetText(), QStringLiteral("Studio"));
    EXPECT_EQ(button->GetDefaultLabel(), QStringLiteral("Studio"));
    EXPECT_EQ(button->GetLabel(), QStringLiteral("Studio"));
    // Without a function the key has no label left, not even the name set before, so the button
    // falls back on its number.
    ASSERT_TRUE(key->SetFunction(0));
    EXPECT_EQ(button->GetDefaultLabel(), QStringLiteral("Key 7"));
}

TEST_F(TFTControlTest, TheDragRectangleStandsInForThePlaceUntilCleared)
{
    TTFTControl* control = NewControl(view, TET_BUTTON, {5, 6, 25, 16});
    ASSERT_NE(control, nullptr);
    // The argument of GetRect chooses the source: 0 and 1 answer the drag rectangle while one is
    // set, 2 the stored place. Code that needs the real place during a drag has to ask for 2.
    control->SetDragRect(40, 41, 60, 51);
    EXPECT_EQ(control->GetRect(0), (TTFTRect{40, 41, 60, 51}));
    EXPECT_EQ(control->GetRect(1), (TTFTRect{40, 41, 60, 51}));
    EXPECT_EQ(control->GetRect(2), (TTFTRect{5, 6, 25, 16}));
    control->ClearDragRect();
    EXPECT_EQ(control->GetRect(0), (TTFTRect{5, 6, 25, 16}));
    // The control ends at 25, 16. It lies within a rectangle that ends at 26, 17 but not within
    // one that ends at its own edges.
    EXPECT_TRUE(control->LiesWithin({0, 0, 26, 17}));
    EXPECT_FALSE(control->LiesWithin({0, 0, 25, 16}));
    // A rectangle from 24, 15 shares the control's last cell; one that starts at column 25 merely
    // touches the right edge and does not intersect.
    EXPECT_TRUE(control->Intersects({24, 15, 30, 30}));
    EXPECT_FALSE(control->Intersects({25, 0, 30, 30}));
}

TEST_F(TFTControlTest, ScalingMovesOnlyControlsAtTheEdgeUnlessForced)
{
    TTFTControl* inner = NewControl(view, TET_TRANSPARENT, {3, 4, 13, 14});
    TTFTControl* edge = NewControl(view, TET_TRANSPARENT, {0, 10, 10, 20});
    ASSERT_TRUE(inner && edge);
    // The sizes come in pairs, old and new for one axis and then for the other. The control is at
    // neither the left nor the top edge, so without force the call answers false and leaves it
    // alone.
    EXPECT_FALSE(inner->Scale(100, 50, 100, 50, false, true));
    EXPECT_EQ(inner->GetRect(0), (TTFTRect{3, 4, 13, 14}));
    // Forced, the step from 100 to 200 doubles all four coordinates: 3, 4, 13, 14 become 6, 8, 26,
    // 28.
    EXPECT_TRUE(inner->Scale(100, 200, 100, 200, true, true));
    EXPECT_EQ(inner->GetRect(0), (TTFTRect{6, 8, 26, 28}));
    // The new left is 0 and the edges stay: the right edge keeps its place.
    EXPECT_TRUE(edge->Scale(100, 200, 100, 200, false, false));
    // The element begins at column 0 and so scales without force. Its rows double, 10 and 20
    // becoming 20 and 40, while the right edge stays at 10.
    EXPECT_EQ(edge->GetRect(0), (TTFTRect{0, 20, 10, 40}));
    bool fits = true, sizeOK = true;
    EXPECT_TRUE(inner->CanScale(10, 10, 10, 10, fits, sizeOK));
    EXPECT_TRUE(fits);
    // The later control has the lower rank: `edge`, inserted second, is 1 and `inner` is 2.
    EXPECT_EQ(inner->GetStackRank(), 2u);
    EXPECT_EQ(edge->GetStackRank(), 1u);
}

TEST_F(TFTControlTest, ATransparentElementShowsTheDeviceRunningLogicUnlessItsFileBringsItsOwn)
{
    TLogicProviderID* running = device->GetDeviceLogicProvider(3);
    TLogicProviderID* pulse = device->GetDeviceLogicProvider(0);
    ASSERT_TRUE(running && pulse);
    // The two logics must have different addresses, or the element's own logic could not be told
    // from the default one later.
    ASSERT_NE(running->GetAddress(), pulse->GetAddress());
    TTFTControl* label = NewControl(view, TET_TRANSPARENT, {0, 0, 20, 10});
    ASSERT_NE(label, nullptr);
    // The seed names it in lower case; the control asks for "Logic1".
    ASSERT_TRUE(label->HasProperty(QStringLiteral("logic1"), false));
    auto* logic = dynamic_cast<TLogicID*>(label->GetPropObject(QStringLiteral("Logic1")));
    ASSERT_NE(logic, nullptr);
    EXPECT_EQ(logic->GetAddress(), running->GetAddress());
    EXPECT_EQ(logic->GetDeviceID(), quint8(device->GetID()));
    EXPECT_TRUE(logic->GetDescription(false, false).contains(QStringLiteral("Device Running")))
        << logic->GetDescription(false, false).toStdString();
    // Other kinds have no such logic.
    EXPECT_FALSE(NewControl(view, TET_BUTTON, {30, 0, 50, 10})->HasProperty(QStringLiteral("logic1"), false));

    const quint32 own = pulse->GetLogicID().GetValue();
    ASSERT_EQ(label->SetPropUInt32(QStringLiteral("logic1"), own), 1);
    // What the data holds wins whatever its version: the element's own logic comes back.
    const quint32 versions[] = {0x07620000, 0x07630000, 0x08006500};
    for (const quint32 version : versions) {
        SCOPED_TRACE(testing::Message() << std::hex << version);
        const TOldDataVersions stored = OldDataVersions(version);
        TQuorMemoryStream stream(1 << 16);
        {
            Bo_ns::TBinaryFilter writer(&stream, 0, &stored.written);
            ASSERT_LT(writer.Write(u"TFT", view), Bo_ns::iosError);
        }
        stream.seek(0);
        TTFTView* back = NewView(TVT_MASTER10);
        Bo_ns::TBinaryFilter reader(&stream, 0, &stored.reading);
        ASSERT_LT(reader.Read(u"TFT", back), Bo_ns::iosError);
        auto* read = dynamic_cast<TTFTControl*>(back->GetControl(0));
        ASSERT_NE(read, nullptr);
        // The view also holds the button made for the check above, so the type is checked to be
        // sure that control 0 is the transparent element.
        ASSERT_EQ(read->GetElemType(), TET_TRANSPARENT);
        // A new transparent element starts with the running logic. A reader that put this default
        // in after loading would lose `own`, and this comparison would show it.
        EXPECT_EQ(read->GetPropUInt32(QStringLiteral("Logic1")), own);
    }
}

// The fader selection word holds the mode in its top two bits and, by mode, the fader and
// layer (0), a placeholder (1) or the fader channel (2) below it.
TEST_F(TFTControlTest, TheFaderSelectionsPartsAreItsBitsAndFollowTheMode)
{
    // Lists which of the four parts the control has at the moment, in the fixed order of the loop,
    // so that the result compares with a text such as "PFader Layer"; trimming removes the last
    // blank.
    auto has = [](TTFTControl* control) {
        QString names;
        for (const char* name : {"PFader", "Layer", "ACCDummy", "FaderChID"})
            if (control->HasProperty(QString::fromLatin1(name), false))
                names += QString::fromLatin1(name) + QLatin1Char(' ');
        return names.trimmed().toStdString();
    };
    auto word = [](TTFTControl* control) { return control->GetPropUInt16(QStringLiteral("PFaderSel")); };
    // Transparent, button, up/down, fader, picture.
    for (quint16 kind : {1, 2, 14, 25, 27}) {
        SCOPED_TRACE(kind);
        TTFTControl* control = NewControl(view, kind, {0, 0, 30, 20});
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(word(control), 0x40FF);
        EXPECT_EQ(control->GetPropUInt32(QStringLiteral("Mode")), 1u);
        EXPECT_EQ(has(control), "ACCDummy");
        EXPECT_EQ(control->GetPropUInt32(QStringLiteral("ACCDummy")), 0xFFu);
    }

    TFaderCh* channel = device->GetAudioSystem()->InsertFaderCh(0);
    ASSERT_NE(channel, nullptr);
    const quint32 channelID = channel->GetItemIDProvider()->GetID();
    // The ID must not be 0, or the word would look like the empty 0x8000, and it must be below
    // 0x4000 to fit into the 14 bits under the mode.
    ASSERT_NE(channelID, 0u);
    ASSERT_LT(channelID, 0x4000u);

    TTFTControl* control = NewControl(view, TET_BUTTON, {40, 0, 60, 10});
    ASSERT_NE(control, nullptr);
    struct Step
    {
        // The steps build on each other, so their order is part of the test. In mode 0 the fader
        // is the low byte and the layer lies above it: fader 5 and layer 3 give 0x0305, and fader
        // 0x21 then gives 0x0321 with the layer kept. Entering mode 0 or 2 resets the lower bits;
        // the step from mode 2 to 1 keeps the channel's. In mode 1 the placeholder takes all 14
        // bits: 0x4000 | 0x1234 = 0x5234.
        const char* property;
        quint32 value;
        quint16 expected;
        const char* present;
    } const steps[] = {
        {"Mode", 0, 0x00FF, "PFader Layer"},
        {"PFader", 5, 0x0005, "PFader Layer"},
        {"Layer", 3, 0x0305, "PFader Layer"},
        {"PFader", 0x21, 0x0321, "PFader Layer"},
        {"Mode", 2, 0x8000, "FaderChID"},
        {"FaderChID", channelID, quint16(0x8000 | channelID), "FaderChID"},
        {"Mode", 1, quint16(0x4000 | channelID), "ACCDummy"},
        {"ACCDummy", 0x1234, 0x5234, "ACCDummy"},
        {"Mode", 0, 0x00FF, "PFader Layer"},
    };
    for (const Step& c : steps) {
        SCOPED_TRACE(testing::Message() << c.property << " " << c.value);
        control->SetPropUInt32(QString::fromLatin1(c.property), c.value);
        EXPECT_EQ(word(control), c.expected);
        // The parts present are compared after each step too, so a part that outlives its mode is
        // noticed even when the word is right.
        EXPECT_EQ(has(control), c.present);
    }
    EXPECT_EQ(control->GetPropUInt32(QStringLiteral("PFader")), 0xFFu);
    EXPECT_EQ(control->GetPropUInt32(QStringLiteral("Layer")), 0u);
}

TEST_F(TFTControlTest, TheFaderSelectionsPartsComeBackFromEveryForm)
{
    TFaderCh* channel = device->GetAudioSystem()->InsertFaderCh(0);
    ASSERT_NE(channel, nullptr);
    const quint32 channelID = channel->GetItemIDProvider()->GetID();
    const struct
    {
        // Layer 2 changes the 0x00FF of mode 0 to 0x02FF, since the fader byte stays. The
        // placeholder 0x0ABC under mode 1 gives 0x4ABC, and the channel's ID lies under 0x8000.
        quint32 mode;
        const char* property;
        quint32 value;
        quint16 stored;
    } cases[] = {
        {0, "Layer", 2, 0x02FF},
        {1, "ACCDummy", 0x0ABC, 0x4ABC},
        {2, "FaderChID", channelID, quint16(0x8000 | channelID)},
    };
    for (const TStreamForm& form : StreamForms) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << form.form << " mode " << c.mode);
            TTFTView* own = NewView(TVT_MASTER10);
            TTFTControl* control = NewControl(own, TET_BUTTON, {0, 0, 20, 10});
            ASSERT_NE(control, nullptr);
            // The mode is set first: the case's property exists in that mode, and a later change
            // of mode could reset its bits.
            control->SetPropUInt32(QStringLiteral("Mode"), c.mode);
            control->SetPropUInt32(QString::fromLatin1(c.property), c.value);
            ASSERT_EQ(control->GetPropUInt16(QStringLiteral("PFaderSel")), c.stored);
            TTFTView* back = NewView(TVT_MASTER10);
            // A fatal assertion inside a helper function ends just the helper; this wrapper ends
            // the test as well.
            ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(form, own, back, u"TFT"));
            auto* read = dynamic_cast<TTFTControl*>(back->GetControl(0));
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->GetPropUInt16(QStringLiteral("PFaderSel")), c.stored);
            EXPECT_EQ(read->GetPropUInt32(QStringLiteral("Mode")), c.mode);
            // The property follows the mode, so its presence shows that the mode came back in full
            // before the value is compared.
            ASSERT_TRUE(read->HasProperty(QString::fromLatin1(c.property), false));
            EXPECT_EQ(read->GetPropUInt32(QString::fromLatin1(c.property)), c.value);
        }
    }
}

} // namespace
