// The combo-box and colour editors over the seed project's fonts: the candidates of an item-ID
// reference with the current one selected, a chosen entry written in one undo step, the images
// only once a bitmap loads and how an entry is drawn; the colour shown as digits on itself, typed
// and chosen colours written to every selected font, the key filter, what is not written, and the
// documentation trees.
#include "ValueEditorTestSupport.h"

#include "QuorGUIUpdate.h"
#include "TQuorEdit_ColorDialog.h"
#include "TQuorEdit_ComboBox.h"
#include "TQuorPanel.h"

#include "Colortools.h"
#include "TQuorEdit_Label.h"

#include "ItemRegister.h"
#include "PropertyDescShared.h"

#include <QPainter>
#include <QTest>

using namespace edtest;

namespace {

using PD = Bo_ns::TQuorPropertyData;

// An item whose owner is the given property manager (a font with a "RESOURCE_BITMAP").
class TOwnedItem final : public Bo_ns::TItemIDProvider
{
public:
    // The owner is only pointed to, so it has to outlive the item. The tests pass fonts of the
    // fixture's project.
    TOwnedItem(uint32_t id, Bo_ns::IQuorPropertyManager* owner) : TItemIDProvider(id, nullptr, nullptr), m_owner(owner) {}
    Bo_ns::IQuorPropertyManager* GetOwnerPropertyManager() override { return m_owner; }

private:
    Bo_ns::IQuorPropertyManager* m_owner;
};

class ComboColorEditors : public ValueEditorTest
{
protected:
    // The chooser is static and may hold a lambda that refers to local variables of a finished
    // test. It is dropped here so that no later test can call it.
    void TearDown() override
    {
        TQuorEdit_ColorDialog::SetColorChooser({});
        ValueEditorTest::TearDown();
    }
    // The line of the combo box that stands for the item; -1 when none does.
    static int LineOf(QComboBox* combo, Bo_ns::IItemIDProvider* item)
    {
        // Lines are compared by the item's address, not by its ID, and the first match wins. A
        // line that stands for no item has a null provider.
        for (int i = 0; i < combo->count(); ++i)
            if (ComboItemProvider(combo, i) == item)
                return i;
        return -1;
    }
    // A failed ASSERT in here ends only this helper, and the calling test goes on. The property
    // has to be created before its text can be set; an empty name leaves a font that has the
    // property but names no bitmap.
    void AddBitmapName(uint32_t font, const char* name)
    {
        using namespace Bo_ns;
        TQuorPropertyInfoTypesEx description(QStringLiteral("RESOURCE_BITMAP"), ttypString4096(), tstorLocalStored(),
                                             taccDirect(), tpresDefault());
        ASSERT_NE(Font(font)->CreateProperty(description, FIXED_PROP_GROUP), nullptr);
        ASSERT_GE(Font(font)->SetPropText(QStringLiteral("RESOURCE_BITMAP"), QString::fromLatin1(name)), 0);
    }
    // The result is signed, and a colour whose top byte is FF comes out negative. The tests
    // therefore cast it to uint32_t before comparing: 0xFF00FF00 would otherwise be -16711936.
    int32_t Rgb(uint32_t font) { return Font(font)->GetPropInt32(QStringLiteral("RGBValue")); }
    static QColor TextColour(QWidget* widget) { return widget->palette().color(QPalette::Text); }
};

} // namespace

// The combo box.

TEST_F(ComboColorEditors, TheEntriesAreTheProjectsFontsWithTheReferencedOneSelected)
{
    provider.itemRegister = static_cast<Bo_ns::TItemRegister*>(project.get());
    AddFontReference("Other", {0});
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_ComboBox>("ComboBox", "Other", "Font:");
    ASSERT_NE(editor, nullptr);
    QComboBox* combo = editor->GetComboBox();
    const int candidates = combo->count();
    // Three entries are needed because the one at index 2 is referenced below.
    ASSERT_GE(candidates, 3);
    // Every entry stands for its item, with the item's ID as its data.
    for (int i = 0; i < candidates; ++i) {
        SCOPED_TRACE(i);
        Bo_ns::IItemIDProvider* item = ComboItemProvider(combo, i);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(combo->itemData(i).toUInt(), item->GetID());
    }
    Bo_ns::IItemIDProvider* third = ComboItemProvider(combo, 2);
    // The reference is changed behind the editor's back, so the new selection can only come from
    // the Update that follows.
    Reference(0, "Other")->SetID(third->GetID());
    editor->Update();
    EXPECT_EQ(combo->count(), candidates);
    EXPECT_EQ(combo->currentIndex(), 2);
    EXPECT_EQ(combo->currentText(), combo->itemText(2));

    // A value that is no candidate is put at the top and selected, even though a candidate
    // has the ID 0.
    Reference(0, "Other")->SetID(0x7654);
    editor->Update();
    EXPECT_EQ(combo->count(), candidates + 1);
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(ComboItemProvider(combo, 0), nullptr);
    EXPECT_EQ(LineOf(combo, third), 3);
}

TEST_F(ComboColorEditors, AChosenEntryIsWrittenToEverySelectedFontInOneStep)
{
    provider.itemRegister = static_cast<Bo_ns::TItemRegister*>(project.get());
    AddFontReference("Other", {0, 1});
    SelectOnly({0, 1});
    auto* editor = Show<TQuorEdit_ComboBox>("ComboBox", "Other", "Font:");
    QComboBox* combo = editor->GetComboBox();
    ASSERT_GE(combo->count(), 3);
    const int line = combo->currentIndex() == 1 ? 2 : 1;
    Bo_ns::IItemIDProvider* chosen = ComboItemProvider(combo, line);
    ASSERT_NE(chosen, nullptr);
    const QStringList steps = Steps();
    combo->setCurrentIndex(line);
    // Setting the index from code does not make a QComboBox emit activated, which it does only for
    // a choice by the user. The signal is therefore sent by hand.
    emit combo->activated(line);
    EXPECT_EQ(Reference(0, "Other")->GetID(), chosen->GetID());
    EXPECT_EQ(Reference(1, "Other")->GetID(), chosen->GetID());
    // Two fonts were written, yet the list of steps grows by one, so a single undo takes back
    // both.
    ASSERT_EQ(Steps().size(), steps.size() + 1);
    ASSERT_FALSE(controller->valueObjects.empty());
    // The controller is given the chosen item itself as the value object, not just its ID.
    EXPECT_EQ(controller->valueObjects.back(), chosen->AsQuorClass());
    editor->Update();
    EXPECT_EQ(combo->currentIndex(), line);
}

TEST_F(ComboColorEditors, ADisabledEditorKeepsItsEntries)
{
    TListRegister items;
    items.Add(1, QStringLiteral("One"));
    items.Add(2, QStringLiteral("Two"));
    provider.itemRegister = &items;
    AddFontReference("Other", {0});
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_ComboBox>("ComboBox", "Other", "Font:");
    QComboBox* combo = editor->GetComboBox();
    // The texts shown are recorded instead of assuming two entries, since a reference that matches
    // neither item adds a line of its own.
    const QStringList shown = [&] {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts << combo->itemText(i);
        return texts;
    }();
    ASSERT_TRUE(shown.contains(QStringLiteral("Two")));
    editor->SetEnabled(false);
    // Providers and captions are parallel lists and must shrink together. Popping the provider
    // destroys the item, so from here on only texts and counts are compared.
    items.providers.pop_back();
    items.captions.removeLast();
    editor->Update();
    // The disabled editor does not refill its list on Update, so "Two" stays although the register
    // no longer has it. Once the editor is enabled again, the next Update drops the line.
    EXPECT_EQ(combo->count(), shown.size());
    EXPECT_EQ(combo->itemText(combo->count() - 1), shown.back());
    editor->SetEnabled(true);
    editor->Update();
    EXPECT_EQ(combo->count(), shown.size() - 1);
}

TEST_F(ComboColorEditors, TheEntriesAreDrawnWithImagesOnlyOnceABitmapLoads)
{
    // Fonts 0..2 own the items 10, 11 and 12; font 1 and 2 name bitmaps.
    TListRegister items;
    // Item IDs are 10 plus the font's index, and providers and captions grow in step so that index
    // i means the same item in both.
    for (uint32_t i : {0u, 1u, 2u}) {
        items.providers.push_back(std::make_unique<TOwnedItem>(10 + i, Font(i)));
        items.captions << QStringLiteral("Item %1").arg(i);
    }
    provider.itemRegister = &items;
    // The reference sits on font 3, which owns none of the items, so the edited font and the fonts
    // that supply bitmaps stay apart.
    AddFontReference("Other", {3});
    SelectOnly({3});
    // The last row shows that one loaded bitmap is enough to switch the whole box to owner
    // drawing, while the entries without one keep their plain squares.
    const struct
    {
        const char* bitmap1;
        const char* bitmap2;
        bool ownerDrawn;
    } cases[] = {
        // Names the program has no bitmap of draw plain squares; nothing is owner-drawn yet.
        {"", "", false},
        {"NO_SUCH_BITMAP", "", false},
        {"NO_SUCH_BITMAP", "QUOR_BC_BUILD_ACCEPTED", true},
    };
    // Both fonts get the property once, empty, so that the loop only has to change its text. Font
    // 0 never gets it and covers an owner without the property.
    AddBitmapName(1, "");
    AddBitmapName(2, "");
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.bitmap1) + "/" + c.bitmap2);
        Font(1)->SetPropText(QStringLiteral("RESOURCE_BITMAP"), QString::fromLatin1(c.bitmap1));
        Font(2)->SetPropText(QStringLiteral("RESOURCE_BITMAP"), QString::fromLatin1(c.bitmap2));
        // The bitmap names are in place before the editor is shown, because it loads its images
        // from them.
        auto* editor = Show<TQuorEdit_ComboBox>("ComboBox", "Other", "Item:");
        QComboBox* combo = editor->GetComboBox();
        EXPECT_EQ(editor->IsOwnerDrawn(), c.ownerDrawn);
        ASSERT_NE(editor->GetImages(), nullptr);
        // There is one image for each line, including a line that stands for no item, so a line
        // number can index the images directly.
        ASSERT_EQ(editor->GetImages()->size(), size_t(combo->count()));
        const QColor box = combo->palette().color(QPalette::Base);
        for (uint32_t i : {0u, 1u, 2u}) {
            const int line = LineOf(combo, items.providers[i].get());
            ASSERT_GE(line, 0) << i;
            const QImage& image = (*editor->GetImages())[size_t(line)];
            EXPECT_EQ(image.size(), QSize(16, 16));
            // Only item 12, owned by font 2, can have a real picture, and only in the last case.
            const bool loaded = i == 2 && c.ownerDrawn;
            // A plain square is the box's colour all over; a loaded bitmap is not.
            bool plain = true;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    plain = plain && image.pixelColor(x, y) == box;
            EXPECT_EQ(plain, !loaded) << i;
        }
    }
}

TEST_F(ComboColorEditors, AnEntryIsItsImageThenItsTextThreePixelsAfter)
{
    TListRegister items;
    items.providers.push_back(std::make_unique<TOwnedItem>(10, Font(1)));
    items.captions << QStringLiteral("MMMM");
    provider.itemRegister = &items;
    AddBitmapName(1, "QUOR_BC_BUILD_ACCEPTED");
    AddFontReference("Other", {3});
    SelectOnly({3});
    auto* editor = Show<TQuorEdit_ComboBox>("ComboBox", "Other", "Item:");
    QComboBox* combo = editor->GetComboBox();
    const int line = LineOf(combo, items.providers[0].get());
    ASSERT_GE(line, 0);
    ASSERT_TRUE(editor->IsOwnerDrawn());
    // Fixed colours make the pixel checks independent of the desktop's theme: the gap must be pure
    // white and the text dark.
    QPalette palette = combo->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    combo->setPalette(palette);
    QImage canvas(120, 20, QImage::Format_ARGB32);
    // Red occurs in neither the box's colour nor the text's, so a pixel that OnDrawItem leaves
    // untouched stands out.
    canvas.fill(Qt::red);
    {
        // The inner block ends the painter before the canvas is read.
        QPainter painter(&canvas);
        editor->OnDrawItem(painter, line, QRect(0, 0, 120, 20));
    }
    const QImage& image = (*editor->GetImages())[size_t(line)];
    // The image at the top-left corner over the box's colour, then the text from x = 20.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (qAlpha(image.pixel(x, y)) == 255) {
                // Only fully opaque pixels can be compared directly; a translucent one is blended
                // with the background and differs from its source.
                ASSERT_EQ(canvas.pixel(x, y), image.pixel(x, y)) << x << "," << y;
            }
    bool textBefore = false;
    bool textAfter = false;
    for (int y = 0; y < 20; ++y) {
        // Columns 16 to 19 lie between image and text and must be exactly white. To the right, a
        // single pixel of lightness below 128 is enough, because smoothed glyph edges may be any
        // shade of grey.
        for (int x = 16; x < 20; ++x)
            textBefore = textBefore || canvas.pixelColor(x, y) != QColor(Qt::white);
        for (int x = 20; x < 120; ++x)
            textAfter = textAfter || canvas.pixelColor(x, y).lightness() < 128;
    }
    EXPECT_FALSE(textBefore);
    EXPECT_TRUE(textAfter);
    // Nothing of the red canvas is left: the whole rectangle was filled.
    EXPECT_NE(canvas.pixelColor(119, 19), QColor(Qt::red));
}

TEST_F(ComboColorEditors, TheComboBoxSitsBesideItsLabel)
{
    TListRegister items;
    provider.itemRegister = &items;
    AddFontReference("Other", {0});
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_ComboBox>("ComboBox", "Other", "Font:", "$LabelSize:90");
    QComboBox* combo = editor->GetComboBox();
    EXPECT_EQ(editor->GetLabel()->width(), 90);
    EXPECT_EQ(editor->GetLabel()->y(), 8);
    // The option's 90 pixels are both the label's width and the box's left edge. The height
    // depends on the style and font, so it is taken from the box itself.
    EXPECT_EQ(combo->geometry(), QRect(90, 5, 150, combo->height()));
    // The box's right and bottom edge with its margins, four more below.
    EXPECT_EQ(editor->GetContentHeight(), combo->geometry().bottom() + 1 + 3 + 4);
    EXPECT_TRUE(editor->GetInfoText().endsWith(", GUI-Init(YES) Visible(YES) Enabled(YES/Panel(YES))"))
        << editor->GetInfoText().toStdString();
    // Clearing empties the list and puts a placeholder in the label, so neither keeps anything of
    // the last property.
    editor->DoClear();
    EXPECT_EQ(editor->GetLabel()->text(), "<empty>");
    EXPECT_EQ(combo->count(), 0);
}

TEST_F(ComboColorEditors, AClickOnTheLabelPicksTheProperty)
{
    TListRegister items;
    provider.itemRegister = &items;
    AddFontReference("Other", {0});
    SelectOnly({0});
    // The number in the option comes back as the first half of the recorded filter, with the
    // caption as the second.
    auto* editor = Show<TQuorEdit_ComboBox>("ComboBox", "Other", "Font:", "$PickProperty:5");
    QLabel* label = editor->GetLabel();
    label->show();
    // The order matters because the controller's filters add up: the plain click must leave the
    // list empty before the click with Ctrl adds one.
    const struct
    {
        bool ctrl;
        size_t filters;
    } clicks[] = {{false, 0}, {true, 1}};
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.ctrl);
        // The editor asks this source for the state of the Ctrl key, so the simulated click needs
        // no modifier.
        TQuorEditorBase::SetCtrlKeySource([&] { return click.ctrl; });
        QTest::mouseClick(label, Qt::LeftButton);
        ASSERT_EQ(controller->filters.size(), click.filters);
    }
    EXPECT_EQ(controller->filters.back(), (std::pair<uint32_t, QString>{5, QStringLiteral("Font:")}));
}

// The colour editor.

TEST_F(ComboColorEditors, TheColourShowsAsItsDigitsOnItselfInBlackOrWhite)
{
    // The full signed range is allowed because a colour with its top byte set is negative as a
    // qint32; a minimum of 0 would exclude it.
    AddProperty<qint32>("RGBValue", PD::VT_I4, INT32_MIN, INT32_MAX, {0});
    SelectOnly({0});
    // The stored value has red in the high byte of its three, the platform colour has it in the
    // low one, so red and blue trade places: 0x00FF0000 shows as FF0000 on 0x0000FF. The top byte
    // is ignored, as 0xFF00FF00 shows. The brightness at which the text turns from white to black
    // lies between 79 and 150.
    const struct
    {
        uint32_t value;
        const char* digits;
        int32_t background;
        Qt::GlobalColor text;
    } cases[] = {
        {0x00FF0000, "FF0000", 0x0000FF, Qt::white}, // brightness 79
        {0x00FFFFFF, "FFFFFF", 0xFFFFFF, Qt::black},
        {0xFF00FF00, "00FF00", 0x00FF00, Qt::black}, // 150
        {0x000000FF, "0000FF", 0xFF0000, Qt::white}, // 25
        {0x00000000, "000000", 0x000000, Qt::white},
    };
    // The definition's data names another property: the editor still shows "RGBValue".
    auto* editor = Show<TQuorEdit_ColorDialog>("ColorDialog", "Label", "Colour:");
    ASSERT_NE(editor, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.digits);
        // The same editor runs through all the cases, so each Update must replace text, background
        // and text colour together.
        ASSERT_GE(Font(0)->SetPropInt32(QStringLiteral("RGBValue"), int32_t(c.value)), 0);
        editor->Update();
        QLineEdit* edit = editor->GetColorEdit();
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.digits));
        EXPECT_EQ(EditBackground(edit), c.background);
        EXPECT_EQ(TextColour(edit), QColor(c.text));
    }
}

TEST_F(ComboColorEditors, TypedDigitsAndEnterWriteTheColourToEverySelectedFontInOneStep)
{
    AddProperty<qint32>("RGBValue", PD::VT_I4, INT32_MIN, INT32_MAX, {0, 1, 2}, 0x00123456);
    SelectOnly({0, 1, 2});
    auto* editor = Show<TQuorEdit_ColorDialog>("ColorDialog", "RGBValue", "Colour:");
    QLineEdit* edit = editor->GetColorEdit();
    EXPECT_EQ(edit->text(), "123456");
    const QStringList before = Steps();
    // This stands in for the focus entering the field and starts a new edit with the modified mark
    // off.
    editor->OnEditEnter();
    // The field is emptied from code because six digits already fill it, and typed ones would be
    // refused.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("00FF00"));
    EXPECT_TRUE(editor->IsModified());
    QTest::keyClick(edit, Qt::Key_Return);
    // Writing sets the top byte to FF, so the typed 00FF00 is stored as 0xFF00FF00 although the
    // old value 0x00123456 had 00 there.
    for (uint32_t i : {0u, 1u, 2u})
        EXPECT_EQ(uint32_t(Rgb(i)), 0xFF00FF00u) << i;
    EXPECT_EQ(Steps().size(), before.size() + 1);
    ASSERT_FALSE(controller->valueTexts.isEmpty());
    EXPECT_EQ(controller->valueTexts.back(), "Set new Color");
    // The write takes back the modified mark, which is why the second Enter finds nothing to do.
    EXPECT_FALSE(editor->IsModified());
    // Enter again without a change writes nothing.
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(Steps().size(), before.size() + 1);
}

TEST_F(ComboColorEditors, TheFieldTakesHexadecimalDigitsOnlyAndAtMostSix)
{
    AddProperty<qint32>("RGBValue", PD::VT_I4, INT32_MIN, INT32_MAX, {0}, 0);
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_ColorDialog>("ColorDialog", "RGBValue", "Colour:");
    QLineEdit* edit = editor->GetColorEdit();
    edit->clear();
    editor->OnEditEnter();
    // Of these twelve keys, G, the point, z and the minus are filtered out. The digits a, 9, F, b,
    // 1 and 2 fill the field, and the last two, c and 3, no longer fit. Upper and lower case stay
    // as typed.
    QTest::keyClicks(edit, QStringLiteral("aG.z9-Fb12c3"));
    EXPECT_EQ(edit->text(), "a9Fb12");
    // Keys that change the text without a digit mark it as changed.
    const struct
    {
        Qt::Key key;
        bool modified;
    } keys[] = {{Qt::Key_Backspace, true}, {Qt::Key_Escape, true}, {Qt::Key_Delete, true},
                {Qt::Key_Left, false},     {Qt::Key_G, false},     {Qt::Key_Period, false}};
    for (const auto& k : keys) {
        SCOPED_TRACE(int(k.key));
        // Entering again switches the modified mark off, so each key is judged alone. Without it,
        // Left would still see the mark set by Delete.
        editor->OnEditEnter();
        QTest::keyClick(edit, k.key);
        EXPECT_EQ(editor->IsModified(), k.modified);
    }
    // Pasting over a text that is no hexadecimal number starts from an empty field.
    edit->setText(QStringLiteral("xyz"));
    editor->OnEditEnter();
    // Character 22 is the control code that Ctrl+V produces. The handler lets it through and
    // empties the field first; nothing is pasted here because only the handler is called.
    EXPECT_TRUE(editor->OnEditKeyPress(edit, QChar(22), true));
    EXPECT_TRUE(edit->text().isEmpty());
    EXPECT_TRUE(editor->IsModified());
}

TEST_F(ComboColorEditors, OnlyAWholeColourIsWrittenAndOnlyAfterAChange)
{
    AddProperty<qint32>("RGBValue", PD::VT_I4, INT32_MIN, INT32_MAX, {0}, 0x00ABCDEF);
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_ColorDialog>("ColorDialog", "RGBValue", "Colour:");
    QLineEdit* edit = editor->GetColorEdit();
    // Enter and leaving the field are both tried with a short and with a whole colour, since
    // either one can end an edit.
    const struct
    {
        const char* typed;
        bool leave;
        bool written;
        uint32_t stored;
    } cases[] = {
        // Fewer than six digits (an emptied field too) write nothing: the stored colour shows again.
        {"12", false, false, 0x00ABCDEF},
        {"", false, false, 0x00ABCDEF},
        {"FF00", true, false, 0x00ABCDEF},
        {"0000ff", true, true, 0xFF0000FF},
        {"C0C0C0", false, true, 0xFFC0C0C0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        const QStringList before = Steps();
        editor->OnEditEnter();
        edit->clear();
        // Backspace on the empty field changes no text but marks it as modified. Without it the
        // case with no digits would count as untouched and never reach the check for six digits.
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        if (c.leave)
            editor->OnEditExit(edit);
        else
            QTest::keyClick(edit, Qt::Key_Return);
        EXPECT_EQ(uint32_t(Rgb(0)), c.stored);
        EXPECT_EQ(Steps().size(), before.size() + (c.written ? 1 : 0));
        EXPECT_FALSE(editor->IsModified());
        // The refused text is replaced by the stored colour at once, before any Update is called.
        if (!c.written) {
            EXPECT_EQ(edit->text(), "ABCDEF");
        }
        // The start colour is put back for the next case, with 00 in the top byte. A write of the
        // same digits would store 0xFFABCDEF, so it could not pass for no write at all.
        ASSERT_GE(Font(0)->SetPropInt32(QStringLiteral("RGBValue"), 0x00ABCDEF), 0);
        editor->Update();
    }
    // Leaving without a change writes nothing; a locked GUI writes nothing and keeps the change.
    const QStringList before = Steps();
    editor->OnEditEnter();
    editor->OnEditExit(edit);
    edit->setText(QStringLiteral("112233"));
    // Setting the text from code does not pass through the key handling, so the key-down handler
    // is called by hand to mark the change.
    editor->OnEditKeyDown(edit, 46);
    controller->LockGUI();
    // While the GUI is locked, leaving the field writes nothing and keeps both the text and the
    // mark. That lets the same call after unlocking write 112233 as 0xFF112233.
    editor->OnEditExit(edit);
    controller->UnlockGUI();
    EXPECT_EQ(Steps(), before);
    EXPECT_TRUE(editor->IsModified());
    editor->OnEditExit(edit);
    EXPECT_EQ(uint32_t(Rgb(0)), 0xFF112233u);
    EXPECT_EQ(Steps().size(), before.size() + 1);
}

TEST_F(ComboColorEditors, TheSelectButtonWritesTheChosenColourAndNothingWhenCancelled)
{
    AddProperty<qint32>("RGBValue", PD::VT_I4, INT32_MIN, INT32_MAX, {0, 1}, 0x00102030);
    SelectOnly({0, 1});
    auto* editor = Show<TQuorEdit_ColorDialog>("ColorDialog", "RGBValue", "Colour:");
    QLineEdit* edit = editor->GetColorEdit();
    QPushButton* button = editor->GetSelectButton();
    // The field ends at 150 + 63 = 213 and the button starts 10 pixels further on, at 223.
    EXPECT_EQ(edit->geometry(), QRect(150, 5, 63, edit->height()));
    EXPECT_EQ(button->geometry(), QRect(223, 5, 75, 25));
    EXPECT_EQ(button->text(), "Select...");
    EXPECT_EQ(edit->maxLength(), 6);
    EXPECT_EQ(editor->GetLabel()->y(), 8);
    std::vector<int32_t> offered;
    std::optional<int32_t> answer = 0x0000FF; // red, as a platform colour
    // The chooser takes the place of a real colour dialog, which would wait for a user. It records
    // the colour it is offered and returns the answer; an empty optional means the choice was
    // cancelled. Both variables are captured by reference, so the test can change the answer
    // between clicks.
    TQuorEdit_ColorDialog::SetColorChooser([&](QWidget*, int32_t colour) {
        offered.push_back(colour);
        return answer;
    });
    const QStringList before = Steps();
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(offered.size(), 1u);
    // The stored 0x00102030 is offered as 0x302010, with red and blue exchanged. On the way back
    // the answer 0x0000FF is turned round again and gets its top byte, giving 0xFFFF0000.
    EXPECT_EQ(offered[0], 0x302010);
    EXPECT_EQ(uint32_t(Rgb(0)), 0xFFFF0000u);
    EXPECT_EQ(uint32_t(Rgb(1)), 0xFFFF0000u);
    EXPECT_EQ(Steps().size(), before.size() + 1);
    answer.reset();
    editor->OnSelectClick();
    // The count of 2 proves that the chooser was asked a second time, so the unchanged steps and
    // colour are due to the cancelled choice and not to a click that did nothing.
    EXPECT_EQ(offered.size(), 2u);
    EXPECT_EQ(Steps().size(), before.size() + 1);
    EXPECT_EQ(uint32_t(Rgb(0)), 0xFFFF0000u);
}

// The documentation trees.

TEST_F(ComboColorEditors, TheDocumentationTreesNameTheTypesAndOptions)
{
    // The German texts are compared as they stand, so a change to an editor's documentation has to
    // be repeated here.
    ExpectDocTree(EditorKinds::ComboBox, "ED_ComboBox",
                  {"ComboBox", "Ist eine ComboBox mit dem der Inhalt einer Property (Variable) dargestellt oder "
                               "verändert werden kann."},
                  {ItemIDDocLine()}, "Unterstüte Options",
                  {{"PickProperty", "Siehe ..."},
                   {"LabelSize", "Definiert die Größe in Pixeln des Textes vor dem ComboBox control."}});
    // The colour editor is documented with the numeric types instead of the item ID, and it has no
    // LabelSize option.
    ExpectDocTree(EditorKinds::ColorDialog, "ED_ColorDialog",
                  {"ColorDialog", "Ist ein Farbfeld mit dem die Farbe (Property RGBValue) als hexadezimaler Wert "
                                  "dargestellt und über einen Farbdialog verändert werden kann."},
                  NumericDocLines(), "Unterstüte Options", {{"PickProperty", "Siehe ..."}});
}
