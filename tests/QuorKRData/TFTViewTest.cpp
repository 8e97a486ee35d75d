// TFT views and their scheme: sizes from the view type, the grid map and its
// edges, placement tests, the views of a scheme, the stored view count, the
// key positions after a repair, and the conversion of views from old files.
#include "TFTFixture.h"
// After the fixture: the stream forms take the project namespaces it opens.
#include "StreamForms.h"

#include "Consts.h"
#include "IItemIDProvider.h"
#include "ILogicProviderID.h"
#include "ItemID.h"
#include "KRFlexKeyPosButtonRefs.h"
#include "Key.h"
#include "LogicID.h"
#include "QuorDataTrace.h"
#include "QuorMemoryStream.h"

#include <QBuffer>

#include <QRegularExpression>

using namespace krtest;
using namespace Krd_ns;

namespace {

// Adds nothing to its base; it gives these tests a suite name of their own. Each test starts with
// a newly built fixture, so views made in one are not there in the next.
class TFTViewTest : public TFTTest
{
};

TEST_F(TFTViewTest, TheViewTypeGivesSizeKeysAndDesign)
{
    TTFTView* view = NewView(TVT_FADER);
    ASSERT_NE(view, nullptr);
    // The seed's fader type: 20 x 60 cells, 4 keys, previewed as design type 3.
    EXPECT_EQ(view->GetWidth(), 20);
    EXPECT_EQ(view->GetHeight(), 60);
    EXPECT_EQ(view->GetMaxKeys(), 4);
    EXPECT_EQ(view->GetPropUInt32(QStringLiteral("DesignType")), 3u);
    // Changing the type of an existing view has to replace what the first type gave it: 20 x 60
    // becomes 96 x 54 and design 3 becomes 5.
    view->SetPropUInt32(QStringLiteral("viewtype"), TVT_MASTER);
    EXPECT_EQ(view->GetWidth(), 96);
    EXPECT_EQ(view->GetHeight(), 54);
    EXPECT_EQ(view->GetPropUInt32(QStringLiteral("DesignType")), 5u);
}

TEST_F(TFTViewTest, ASizeBeyondTheCellRangeKeepsItsLowByte)
{
    TTFTView* view = NewView(TVT_MASTER);
    IKRObject* entry = Entry("KR5_TFT_VIEWTYPE", TVT_MASTER);
    ASSERT_NE(entry, nullptr);
    // The list entry is changed after the view took its size from it, so the view has to be told
    // to read its type again.
    entry->AsPropertyManager()->SetPropText(QStringLiteral("Width"), QStringLiteral("300"));
    // The result says whether anything changed: the first call moves the width from 96 to 44, the
    // second finds 44 already there and answers false.
    EXPECT_TRUE(view->UpdateFromViewType());
    // The width is held in eight bits: 300 - 256 = 44.
    EXPECT_EQ(view->GetWidth(), 44);
    EXPECT_FALSE(view->UpdateFromViewType());
}

TEST_F(TFTViewTest, TheGridMapStopsAtTheLastCellAndTheLaterControlWins)
{
    TTFTView* view = NewView(TVT_MASTER10);
    // This rectangle runs past the map on both axes, to 260, so its cells have to be cut off at
    // 254 rather than written beyond the array.
    TTFTControl* edge = NewControl(view, TET_BUTTON, {240, 250, 260, 260});
    TTFTControl* first = NewControl(view, TET_BUTTON, {10, 10, 30, 20});
    // Overlaps the first control in columns 20 to 29 and rows 15 to 19. Cells (25, 17) and (29,
    // 19) lie in that overlap and must answer the later control, while (35, 12) is right of the
    // first and above the second and answers null.
    TTFTControl* second = NewControl(view, TET_BUTTON, {20, 15, 40, 25});
    ASSERT_TRUE(edge && first && second);
    struct Case
    {
        qint32 x, y;
        // Null means that no control is expected, either because the cell is empty or because the
        // position is outside the map.
        ITFTControl* expected;
    } const cases[] = {
        {254, 254, edge}, {240, 250, edge}, {255, 0, nullptr}, {-1, 0, nullptr}, {0, -1, nullptr},
        {0, 255, nullptr}, {10, 10, first}, {25, 17, second}, {35, 12, nullptr}, {29, 19, second},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(view->GetControlAt(c.x, c.y), c.expected);
    }
    // Nothing reaches past the map: the last column and row are 254.
    const quint16* map = view->GetGridMap(false);
    // A cell holds the control's ID cut to 16 bits, hence the cast. The map is one flat array with
    // GridSize cells to a line, so this index is the last cell a control can fill.
    EXPECT_EQ(map[254 * ITFTView::GridSize + 254], quint16(edge->GetID()));
}

TEST_F(TFTViewTest, AreaTestsAndRectangleSearch)
{
    TTFTView* view = NewView(TVT_MASTER10);
    TTFTControl* a = NewControl(view, TET_BUTTON, {10, 10, 20, 20});
    TTFTControl* b = NewControl(view, TET_BUTTON, {15, 15, 30, 25});
    ASSERT_TRUE(a && b);
    // Right and bottom edges do not belong to a rectangle: {20, 0, 30, 10} meets the first
    // control's corner at (20, 10) and still counts as free. A rectangle without width is refused
    // even on empty ground.
    struct Case
    {
        const char* name;
        TTFTRect rect;
        // The control whose own cells do not count as taken, as when a control is tested against a
        // new place for itself; null ignores none.
        ITFTControl* ignore;
        bool free;
    } const cases[] = {
        {"width 0, even where nothing is", {100, 100, 100, 110}, nullptr, false},
        {"clear area", {40, 40, 60, 50}, nullptr, true},
        {"touching a corner from outside", {20, 0, 30, 10}, nullptr, true},
        {"covering a control", {5, 5, 40, 40}, nullptr, false},
        {"over both, one ignored", {12, 12, 14, 14}, b, false},
        {"inside the ignored control only", {25, 20, 28, 23}, b, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // IsAreaFree takes its rectangle by non-const reference, so it gets a copy and the table
        // stays constant.
        TTFTRect rect = c.rect;
        EXPECT_EQ(view->IsAreaFree(rect, c.ignore), c.free);
    }
    // Starts as a real control, so that the null expected below must have been written by the
    // search and is not just left over.
    ITFTControl* found = a;
    // With more than one hit there is no single answer: the count is 2 and the pointer is cleared.
    EXPECT_EQ(view->FindControlInRect({0, 0, 100, 100}, &found), 2u);
    EXPECT_EQ(found, nullptr);
    // Overlapping is enough for a hit. Columns and rows 10 and 11 of the first control are inside,
    // and the second starts at 15, so exactly one is found and handed out.
    EXPECT_EQ(view->FindControlInRect({0, 0, 12, 12}, &found), 1u);
    EXPECT_EQ(found, static_cast<ITFTControl*>(a));
    EXPECT_EQ(view->CountControlsOfType(TET_BUTTON), 2u);
    EXPECT_EQ(view->CountControlsOfType(TET_PICTURE), 0u);
}

TEST_F(TFTViewTest, TheSchemeCountsAddsAndDeletesViews)
{
    EXPECT_EQ(scheme->CountViewsOfType(TVT_MASTER), 0u);
    NewView(TVT_MASTER);
    NewView(TVT_FADER);
    NewView(TVT_MASTER);
    EXPECT_EQ(scheme->CountViewsOfType(TVT_MASTER), 2u);
    EXPECT_EQ(scheme->CountViewsOfType(TVT_FADER), 1u);
    EXPECT_EQ(device->GetTFTViewCount(), 3u);
    // There is no view 7 among the three, and the call has to leave the list as it is.
    scheme->DeleteView(7);
    EXPECT_EQ(scheme->GetViews()->Size(), 3u);
    scheme->DeleteView(0);
    EXPECT_EQ(scheme->GetViews()->Size(), 2u);
    // Two master views before and one after show that the removed view was a master and the fader
    // view stayed.
    EXPECT_EQ(scheme->CountViewsOfType(TVT_MASTER), 1u);
    auto* view = dynamic_cast<TTFTView*>(scheme->GetViews()->GetByIndex(0));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetScheme(), static_cast<ITFTScheme*>(scheme));
    EXPECT_EQ(view->GetDefaultLabel(), QStringLiteral("(View %1)").arg(view->GetID()));
    EXPECT_EQ(view->TranslateKindCode(4), 3);
    EXPECT_EQ(view->TranslateKindCode(15), 4);
    // The translation must be applied once only: code 4 gives 3, but 3 put in again gives 0.
    EXPECT_EQ(view->TranslateKindCode(3), 0);
}

TEST_F(TFTViewTest, TheStoredViewCountIsIgnoredOnRead)
{
    // Three views make the stored count a 3, which is the digit the expression below looks for.
    for (int i = 0; i < 3; ++i)
        NewView(TVT_MASTER)->SetLabel(QStringLiteral("V%1").arg(i));
    QBuffer stream;
    const TXMLText written = WriteXML(scheme, stream);
    const bool wide = written.Wide;
    QString text = written.Text;
    // Group 1 takes the tag, an optional 0x and the leading zeros, so it ends right before the
    // digit 3. With "0x0003" the group ends after "0x000", and replacing one character there turns
    // the count into 7 without changing the length of the text.
    const QRegularExpression count(QStringLiteral("(<ViewCount>(0x)?0*)3"));
    const QRegularExpressionMatch match = count.match(text);
    ASSERT_TRUE(match.hasMatch()) << text.left(600).toStdString();
    // A count that lies: the views read are what counts.
    text.replace(match.capturedEnd(1), 1, QStringLiteral("7"));
    // The text goes back in the encoding it was written in; in the wide case each QString unit is
    // two bytes, hence the doubled size.
    QByteArray changedBytes =
        wide ? QByteArray(reinterpret_cast<const char*>(text.utf16()), text.size() * 2) : text.toUtf8();
    // The buffer works on changedBytes itself and not on a copy, so the array has to live until
    // reading is done.
    QBuffer changed(&changedBytes);
    changed.open(QIODevice::ReadOnly);
    TTFTScheme other(nullptr, 0);
    Bo_ns::TXMLFilter reader(&changed, Bo_ns::bffNoStreamHeader, nullptr);
    ASSERT_LT(reader.Read(u"TFT", &other), Bo_ns::iosError);
    // Three views must arrive although the text now claims seven.
    ASSERT_EQ(other.GetViews()->Size(), 3u);
}

// The key position's reference as the register resolves it: the control it points at, or null.
IBlockObject* KeyPositionTarget(TTFTView* view, const char* name)
{
    // A cast of null gives null, so a missing property and one of another type both end in the
    // null answer below.
    auto* reference = dynamic_cast<Bo_ns::TItemID*>(
        view->GetFlexKeyPosButtonRefs()->GetPropObject(QString::fromLatin1(name)));
    // Follows the link instead of reading the stored number. Controls of two views can have the
    // same ID, so only the object shows which view a key position really points into.
    Bo_ns::IItemIDProvider* provider = reference ? reference->GetProvider(0) : nullptr;
    return provider ? provider->GetOwner() : nullptr;
}

TEST_F(TFTViewTest, TheRepairPassKeepsKeyPositionsOfACopyOnTheCopysElements)
{
    TTFTView* source = NewView(TVT_MASTER);
    ASSERT_NE(source, nullptr);
    TTFTControl* left = NewControl(source, TET_BUTTONLIST2, {0, 0, 40, 40});
    TTFTControl* right = NewControl(source, TET_BUTTONLIST2, {50, 0, 90, 40});
    ASSERT_TRUE(left && right);
    TKRFlexKeyPosButtonRefs* refs = source->GetFlexKeyPosButtonRefs();
    // A result of 1 means that the value was set; the key position stores the control's ID.
    ASSERT_EQ(refs->SetPropUInt32(QStringLiteral("FlexKey1"), left->GetID()), 1);
    ASSERT_EQ(refs->SetPropUInt32(QStringLiteral("FlexKey2"), right->GetID()), 1);
    TTFTView* copy = NewView(TVT_MASTER);
    ASSERT_NE(copy, nullptr);
    copy->AssignFrom(source);
    ASSERT_EQ(copy->GetControls()->Size(), 2u);
    // The copy's elements carry the source's numbers, and so do its key positions.
    auto* copyLeft = dynamic_cast<TTFTControl*>(copy->GetControls()->GetByID(left->GetID()));
    ASSERT_NE(copyLeft, nullptr);
    // Without its right-hand list the copy's second key position points at nothing of its own.
    IKRObject* copyRight = copy->GetControls()->GetByID(right->GetID());
    ASSERT_NE(copyRight, nullptr);
    // The source still has a control with the deleted one's number. A repair that looked beyond
    // the copy's own controls would find that one and keep the key position instead of clearing
    // it.
    copy->GetControls()->Delete(copyRight->AsBO());

    TKRObject* root = project.get();
    // The repair starts at the project, so it reaches the source and the copy in one pass, and
    // both are checked afterwards.
    root->FixData(nullptr);

    const struct
    {
        TTFTView* view;
        const char* key;
        IBlockObject* expected; // null: cleared
    } cases[] = {
        {source, "FlexKey1", left},
        {source, "FlexKey2", right},
        {copy, "FlexKey1", copyLeft},
        {copy, "FlexKey2", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.view == source ? "source " : "copy ") + c.key);
        const quint32 value = c.view->GetFlexKeyPosButtonRefs()->GetPropUInt32(QString::fromLatin1(c.key));
        if (c.expected) {
            EXPECT_EQ(value, c.expected->GetID());
            // The number is the same in the source and the copy, so the check above would also
            // pass for a link into the wrong view. Comparing the objects tells them apart.
            EXPECT_EQ(KeyPositionTarget(c.view, c.key), c.expected);
        } else {
            EXPECT_EQ(value, 0u);
        }
    }
    // The project must also pass its own validation, so the repair may not leave behind a key
    // position that it would itself reject.
    EXPECT_TRUE(root->ValidData());
}

TEST_F(TFTViewTest, TheRepairPassRepointsAKeyPositionLinkedBeforeItsViewHadTheElement)
{
    // A live register links each reference as it changes.
    project->AsIR()->SetNoIDCheck(false);
    ASSERT_FALSE(project->AsIR()->IsNoIDCheck());
    TTFTView* other = NewView(TVT_MASTER);
    TTFTControl* foreign = NewControl(other, TET_BUTTONLIST2, {0, 0, 40, 40});
    TTFTView* view = NewView(TVT_MASTER);
    ASSERT_TRUE(other && foreign && view);
    // Set while only the other view has an element with the number: the register links that one.
    ASSERT_EQ(view->GetFlexKeyPosButtonRefs()->SetPropUInt32(QStringLiteral("FlexKey1"), foreign->GetID()), 1);
    ASSERT_EQ(KeyPositionTarget(view, "FlexKey1"), foreign);
    // Controls are numbered within their view, so the first control here gets the same ID as the
    // first one of the other view. The check after this makes sure of it, since without equal
    // numbers there would be no ambiguity to repair.
    TTFTControl* own = NewControl(view, TET_BUTTONLIST2, {0, 0, 40, 40});
    ASSERT_NE(own, nullptr);
    ASSERT_EQ(own->GetID(), foreign->GetID());

    TKRObject* root = project.get();
    root->FixData(nullptr);
    EXPECT_EQ(view->GetFlexKeyPosButtonRefs()->GetPropUInt32(QStringLiteral("FlexKey1")), own->GetID());
    // The stored number is the same before and after; what the repair has to change is the object
    // behind it, from the other view's control to this view's own.
    EXPECT_EQ(KeyPositionTarget(view, "FlexKey1"), own);
    EXPECT_TRUE(root->ValidData());
}

TEST_F(TFTViewTest, ConvertedOldViewsPreviewTheirDevicesScreens)
{
    const struct
    {
        bool wide;
        quint32 viewType;
        // The design follows from the screen width and from whether the view is a fader or one of
        // the master types: TVT_MASTER and TVT_MASTER10 share one design on a wide device,
        // TVT_MASTER and TVT_MASTER30 another on a narrow one.
        quint32 design;
    } cases[] = {
        {true, TVT_FADER, TPT_FADER3947},
        {true, TVT_MASTER, TPT_MASTER3947},
        {true, TVT_MASTER10, TPT_MASTER3947},
        {false, TVT_FADER, TPT_FADER3933},
        {false, TVT_MASTER, TPT_MASTER3933},
        {false, TVT_MASTER30, TPT_MASTER3933},
    };
    // The device needs a unit, because its width is judged by the screens of its units.
    ASSERT_NE(Unit(1, "PT_SEED_CONSOLE", QStringLiteral("Desk")), nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.viewType) + (c.wide ? " wide" : " narrow"));
        // A device is wide when one of its units' screens is.
        TConstants::Reload();
        if (c.wide)
            TConstants::SetValue(QStringLiteral("Default"), QStringLiteral("WIDESCREEN"), 1);
        TTFTView* view = NewView(c.viewType);
        ASSERT_NE(view, nullptr);
        // The type's own design would hide a conversion that did nothing.
        ASSERT_EQ(view->SetPropUInt32(QStringLiteral("DesignType"), TPT_DEFAULT), 1);
        view->ConvertOldButtons();
        EXPECT_EQ(view->GetPropUInt32(QStringLiteral("DesignType")), c.design);
    }
    // The constants are shared beyond this fixture, so the last case's setting must not reach the
    // tests that run later.
    TConstants::Reload();
}

TEST_F(TFTViewTest, AnOldButtonTakesItsViewKeyAndTheKeyFollowsTheButtonsAddress)
{
    const struct
    {
        quint32 viewType;
        quint16 buttonAddress; // 0: the button's own allocation
    } cases[] = {
        {TVT_MASTER, 3 - 1}, // the view's first key address 0, key 3
        {TVT_MASTER10, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.viewType);
        TTFTView* view = NewView(c.viewType);
        ASSERT_NE(view, nullptr);
        QStringList failedHandlers;
        // The sink keeps a reference to the local list, so it has to be taken out again before the
        // list goes away. That is done right after the control is made and ahead of the next
        // ASSERT, which could leave the function.
        Bo_ns::internal::SetTraceSink([&failedHandlers](quint32, const QString& text) {
            if (text.startsWith(QStringLiteral("XMLDefd: handler")))
                failedHandlers << text;
        });
        TTFTControl* button = NewControl(view, TET_BUTTON, {0, 0, 20, 10});
        Bo_ns::internal::SetTraceSink({});
        ASSERT_NE(button, nullptr);
        // The button's key is bound to its logic address as soon as it is made.
        EXPECT_TRUE(failedHandlers.isEmpty()) << failedHandlers.join(u'|').toStdString();
        // Results from 0 upwards are accepted here; the line after it checks that the number
        // really is 3.
        ASSERT_GE(button->SetPropUInt8(QStringLiteral("ButtonID"), 3), 0);
        ASSERT_EQ(button->GetPropUInt8(QStringLiteral("ButtonID")), 3);
        // The key as old files kept it: in the view, numbered like the button.
        IKRObject* made = view->GetKeys()->InsertNewKRObject(quint32(-1));
        auto* oldKey = made ? dynamic_cast<TKey*>(made->AsBO()) : nullptr;
        ASSERT_NE(oldKey, nullptr);
        // The conversion pairs an old key with its button by number, so the key's ID has to equal
        // the ButtonID set above.
        oldKey->SetID(3, Bo_ns::sidNormal);
        ASSERT_TRUE(oldKey->SetLabel(QStringLiteral("Old three")));
        // Taken after the setup, so that only entries made by the conversion count in the
        // comparison at the end.
        const quint32 historyBefore = project->GetHistory()->Size();
        // A binding gone astray, as the old key's number would leave it.
        auto* ownKey = dynamic_cast<TKey*>(button->GetKey());
        ASSERT_TRUE(ownKey && ownKey->GetLogicProviderID());
        // Offset 7 is deliberately wrong. The conversion has to bring it back to 0, or the key
        // would answer an address other than its button's.
        ownKey->GetLogicProviderID()->SetOffset(7, false);

        view->ConvertOldButtons();

        // The key is asked for again instead of reusing ownKey, because the conversion may have
        // put another object in its place.
        auto* key = dynamic_cast<TKey*>(button->GetKey());
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->GetLabel(), QStringLiteral("Old three"));
        ILogicProviderID* address = button->GetLogicProvider(1, false);
        ASSERT_NE(address, nullptr);
        // For TVT_MASTER the address follows from the key number: first address 0, key 3, so 0 + 3
        // - 1 = 2. In the other case no fixed address is expected, and the key's address is only
        // compared with the button's.
        if (c.buttonAddress != 0) {
            EXPECT_EQ(address->GetAddress(), c.buttonAddress);
        }
        // The key's logic binding is the button's: the key answers the button's address.
        ASSERT_NE(key->GetLogicProviderID(), nullptr);
        EXPECT_EQ(key->GetID(), 4u); // the number a button's own key has
        EXPECT_EQ(key->GetLogicProviderID()->GetOffset(), 0);
        EXPECT_EQ(key->GetLogicProviderID()->GetAddress(), address->GetAddress());
        EXPECT_EQ(button->GetKeyCarrierType(), 1);
        // The old key must be gone from the view, as its label now belongs to the button's key and
        // a second conversion should find nothing left to move.
        EXPECT_EQ(view->GetKeys()->Size(), 0u);
        EXPECT_EQ(button->GetPropUInt16(QStringLiteral("PFaderSel")), TTFTControl::DefaultFaderSel);
        // The whole conversion adds exactly one history entry, however many properties it touches.
        EXPECT_EQ(project->GetHistory()->Size(), historyBefore + 1);
    }
}

// What named an old button's key names the button after the conversion: the key the view kept
// goes, the address it had is the button's now.
TEST_F(TFTViewTest, WhatNamedAnOldButtonStillNamesItAfterTheConversion)
{
    TTFTView* view = NewView(TVT_MASTER);
    ASSERT_NE(view, nullptr);
    TTFTControl* button = NewControl(view, TET_BUTTON, {0, 0, 20, 10});
    ASSERT_NE(button, nullptr);
    ASSERT_GE(button->SetPropUInt8(QStringLiteral("ButtonID"), 3), 0);
    // The key as an old file left it after reading: in the view, at the address the view gave it.
    IKRObject* made = view->GetKeys()->InsertNewKRObject(quint32(-1));
    auto* oldKey = made ? dynamic_cast<TKey*>(made->AsBO()) : nullptr;
    ASSERT_NE(oldKey, nullptr);
    oldKey->SetID(3, Bo_ns::sidNormal);
    // Gives the key the address the view's numbering implies, the state in which other objects
    // would have stored a reference to it.
    oldKey->UpgradeOldSoftButtonAddress();
    ASSERT_NE(oldKey->GetLogicProviderID(), nullptr);
    // Read before the conversion, since the key is removed from the view by it and must not be
    // asked afterwards.
    const quint16 address = oldKey->GetLogicProviderID()->GetAddress();
    // Plays the part of any object elsewhere in the project that names the old key by its logic
    // ID.
    TLogicID reference(device->AsBO(), project->GetRegisteredValues(1), QStringLiteral("Source"), 0);
    reference.SetValue(oldKey->GetLogicProviderID()->GetLogicID().GetValue());
    // An unassigned reference would make the comparison at the end one of two empty values, which
    // would prove nothing.
    ASSERT_TRUE(reference.IsAssigned());
    const quint32 value = reference.GetValue();

    view->ConvertOldButtons();

    ASSERT_EQ(view->GetKeys()->Size(), 0u);
    ILogicProviderID* own = button->GetLogicProvider(1, false);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->GetAddress(), address);
    // The button has taken over the key's address, so the reference must keep its value and needs
    // no rewriting.
    EXPECT_EQ(reference.GetValue(), value);
}

TEST_F(TFTViewTest, ViewsWithAControlOfEveryKindReadBackInEveryForm)
{
    // Every element kind of the seed's list, GENERIC among them.
    const quint16 kinds[] = {0,  1,  2,  3,  4,  5,  7,  8,  9,  10, 11, 12, 13,
                             14, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27};
    TTFTView* fader = NewView(TVT_FADER);
    TTFTView* master = NewView(TVT_MASTER);
    ASSERT_TRUE(fader && master);
    fader->SetLabel(QStringLiteral("Strip"));
    master->SetLabel(QStringLiteral("Desk"));
    struct Placed
    {
        quint16 kind;
        TTFTRect rect;
    };
    std::vector<Placed> placed;
    for (size_t i = 0; i < std::size(kinds); ++i) {
        SCOPED_TRACE(kinds[i]);
        // Lays the controls out eight to a row, 12 cells apart across and 13 down, each 10 x 10,
        // so none overlap. Control 25 lands at x = 1 * 12 = 12 and y = 3 * 13 = 39. The farthest
        // edges are 94 and 49, inside the 96 x 54 of a master view.
        const qint32 x = qint32(i % 8) * 12;
        const qint32 y = qint32(i / 8) * 13;
        TTFTControl* control = NewControl(master, kinds[i], {x, y, x + 10, y + 10});
        ASSERT_NE(control, nullptr);
        ASSERT_EQ(control->SetPropText(QStringLiteral("label"), QStringLiteral("C%1").arg(kinds[i])), 1);
        // Keeps the type and rectangle the control reports after it was added, not the ones asked
        // for, so the comparison below tests writing and reading alone.
        placed.push_back({control->GetElemType(), control->GetRect(0)});
    }
    ASSERT_NE(NewControl(fader, TET_BUTTON, {0, 0, 20, 10}), nullptr);

    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        // A new project for each form, so that nothing read in one form can make up for a loss in
        // the next.
        TKRProject other(nullptr, 0, nullptr);
        // A fatal failure inside the helper only leaves the helper; this wrapper ends the test as
        // well, before the half-read project is used.
        ASSERT_NO_FATAL_FAILURE(WriteAndReadBack(c, project.get(), &other));
        auto* read = dynamic_cast<TNetDevice*>(other.GetNetDevices()->GetByID(device->GetID()));
        ASSERT_NE(read, nullptr);
        auto* backScheme = dynamic_cast<TTFTScheme*>(read->GetTFTScheme());
        ASSERT_NE(backScheme, nullptr);
        ASSERT_EQ(backScheme->GetViews()->Size(), 2u);
        // Views must come back in the order they were added, the fader view first.
        auto* backFader = dynamic_cast<TTFTView*>(backScheme->GetView(0));
        auto* backMaster = dynamic_cast<TTFTView*>(backScheme->GetView(1));
        ASSERT_TRUE(backFader && backMaster);
        EXPECT_EQ(backFader->GetLabel(), QStringLiteral("Strip"));
        EXPECT_EQ(backMaster->GetLabel(), QStringLiteral("Desk"));
        EXPECT_EQ(backMaster->GetPropUInt32(QStringLiteral("viewtype")), quint32(TVT_MASTER));
        EXPECT_EQ(backFader->GetControls()->Size(), 1u);
        // Checked with ASSERT because the loop below fetches as many controls as were placed, by
        // index.
        ASSERT_EQ(backMaster->GetControls()->Size(), placed.size());
        for (quint32 i = 0; i < placed.size(); ++i) {
            SCOPED_TRACE(placed[i].kind);
            ITFTControl* control = backMaster->GetControl(i);
            ASSERT_NE(control, nullptr);
            // Comparing by index also tests that the controls keep their order.
            EXPECT_EQ(control->GetElemType(), placed[i].kind);
            const TTFTRect rect = control->GetRect(0);
            // The tuples compare all four edges in one step, so a failure shows the whole
            // rectangle and not just the first wrong side.
            EXPECT_EQ(std::tuple(rect.Left, rect.Top, rect.Right, rect.Bottom),
                      std::tuple(placed[i].rect.Left, placed[i].rect.Top, placed[i].rect.Right,
                                 placed[i].rect.Bottom));
            EXPECT_EQ(dynamic_cast<TTFTControl*>(control)->GetLabel(),
                      QStringLiteral("C%1").arg(placed[i].kind));
        }
    }
}
// The view's keys are its controls' keys, in the controls' order, one for each button.
TEST_F(TFTViewTest, TheViewsKeysAreItsButtonsKeys)
{
    TTFTView* view = NewView(TVT_MASTER);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetKeyCount(), 0);
    TTFTControl* first = NewControl(view, TET_BUTTON, {0, 0, 20, 10});
    TTFTControl* second = NewControl(view, TET_BUTTON, {20, 0, 20, 10});
    ASSERT_TRUE(first && second);
    // Both keys must exist, otherwise the comparisons below could pass with null on both sides.
    ASSERT_TRUE(first->GetKey() && second->GetKey());
    EXPECT_EQ(view->GetKeyCount(), 2);
    EXPECT_EQ(view->GetKeyAt(0), first->GetKey());
    EXPECT_EQ(view->GetKeyAt(1), second->GetKey());
    // An index equal to the count is past the end and answers null.
    EXPECT_EQ(view->GetKeyAt(2), nullptr);
}


} // namespace
