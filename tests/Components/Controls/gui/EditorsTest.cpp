// The read-only text, check-box and bit-field editors and the list helpers over the seed
// project's fonts: what they show, what a click writes through Change Property to every selected
// font in one undo step, the action option, item-ID writes, bit texts and geometry.
#include "EditorTestSupport.h"

#include "QuorGUIUpdate.h"
#include "TQuorEdit_Bitfield.h"
#include "TQuorEdit_CheckBox.h"
#include "TQuorEdt_Simple.h"
#include "TQuorPanel.h"

#include "ControllerTestSupport.h"

#include "IItemIDBits.h"
#include "IItemRegister.h"
#include "IQuorItemIDDef.h"
#include "IQuorProperty.h"
#include "ItemIDProvider.h"
#include "ItemIDRefBase.h"
#include "KRProject.h"
#include "ListObject.h"
#include "QuorClassBroker.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QStyle>

using namespace edtest;

namespace {

// An item register that answers its own providers for every schema and context.
class TListRegister final : public Bo_ns::IItemRegister
{
public:
    // Neither the block object nor the definition narrows the answer: the list gets the same
    // entries FillGC_Items would see for any definition.
    void GetProviderList(Bo_ns::IBlockObject*, Bo_ns::IQuorItemIDDef*, Bo_ns::TObjectsList& list) override
    {
        Fill(list);
    }
    void UnregisterProvider(uint32_t, Bo_ns::IItemIDProvider*) override {}
    // Registering from outside has no effect, so Add is the one way to put entries into this
    // register.
    void RegisterProvider(uint32_t, Bo_ns::IItemIDProvider*) override {}
    Bo_ns::IItemIDProvider* FindProvider(const Bo_ns::TObjectIDSchema*, Bo_ns::IItemIDRefBase*, uint32_t id) override
    {
        // Linear search by ID alone; with two entries of the same ID the one added first wins. The
        // pointer returned stays owned by this register.
        for (auto& provider : providers)
            if (provider->GetID() == id)
                return provider.get();
        return nullptr;
    }
    Bo_ns::IItemIDProvider* FindProviderByType(const QString&, uint32_t) override { return nullptr; }
    Bo_ns::TRegisteredValueSet* GetReferenceSet(const Bo_ns::TObjectIDSchema*) override { return nullptr; }
    void GetSchemaList(Bo_ns::TObjectsList&, bool) override {}
    uint32_t GetProviderEntries(const Bo_ns::TObjectIDSchema*, Bo_ns::TObjectsList& list) override
    {
        Fill(list);
        // Fill appends, so this is the size of the whole list and includes whatever the caller had
        // in it before the call.
        return uint32_t(list.Size());
    }
    void SetChangeHandler(Bo_ns::IItemRegisterChangeHandler*) override {}
    void NotifyProviderChanged(Bo_ns::IItemIDProvider*) override {}
    void SetNoIDCheck(bool) override {}
    bool IsNoIDCheck() const override { return false; }
    void OnItemEvent(Bo_ns::IQuorClass*, int) override {}
    uint32_t GetReferences(Bo_ns::IItemIDProvider*, Bo_ns::TRegisteredValueSet&) override { return 0; }
    Bo_ns::IItemIDProvider* GetCachedProvider(Bo_ns::IItemIDRefBase*) override { return nullptr; }

    // Appends to both containers together, which keeps provider i and caption i a pair. IDs need
    // not be consecutive, and duplicates are not refused.
    void Add(uint32_t id, const QString& caption)
    {
        providers.push_back(std::make_unique<Bo_ns::TItemIDProvider>(id, nullptr, nullptr));
        captions.push_back(caption);
    }
    void Fill(Bo_ns::TObjectsList& list)
    {
        // Runs over the providers and reads captions at the same index, so there must be at least
        // as many captions as providers. An entry with an empty caption is still listed.
        for (size_t i = 0; i < providers.size(); ++i)
            list.Add(Bo_ns::TListObject(static_cast<Bo_ns::IItemIDProvider*>(providers[i].get()),
                                        qint32(providers[i]->GetID()), captions[i], 0));
    }
    // Owns the providers: pointers given out by Fill and FindProvider are valid until the entry is
    // erased or the register goes out of scope.
    std::vector<std::unique_ptr<Bo_ns::TItemIDProvider>> providers;
    QStringList captions;
};

class Editors : public EditorTest
{
protected:
    // The result is null when the broker's data type is not an item-ID definition, so callers
    // check it before use.
    Bo_ns::IQuorItemIDDef* Definition(const char* name)
    {
        return dynamic_cast<Bo_ns::IQuorItemIDDef*>(
            Bo_ns::GetQuorClassBroker()->GetDataTypeDef(QString::fromLatin1(name)));
    }
};

} // namespace

// The read-only text editor.

TEST_F(Editors, TheTextEditorShowsCaptionTabAndTheSelectedObjectsText)
{
    ASSERT_EQ(Font(0)->SetPropText(QStringLiteral("Type"), QStringLiteral("3 dB")), 1);
    SelectOnly({0});
    const struct
    {
        const char* caption;
        const char* property;
        bool locked;
        const char* shown;
    } cases[] = {
        {"Gain", "Type", false, "Gain\t3 dB"},
        {"", "Type", false, "3 dB"},
        {"Gain", "NoSuchProperty", false, "Gain\t<EMPTY \"NoSuchProperty\">"},
        {"Gain", "Type", true, "Gain\t"},
    };
    // Caption and value are joined by a tab, and an empty caption drops the tab too. An unknown
    // property shows a placeholder with its name. Under a GUI lock only "Gain" and the tab remain,
    // without the value.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        auto* editor = Show<TQuorEdt_Simple>("StringRO", QString::fromLatin1(c.property), QString::fromLatin1(c.caption));
        ASSERT_NE(editor, nullptr);
        // The lock is taken after the editor is shown and released right after DoUpdate, so it
        // affects just this one update and does not reach the checks or a later case.
        if (c.locked)
            controller->LockGUI();
        editor->DoUpdate();
        if (c.locked)
            controller->UnlockGUI();
        QLabel* label = editor->GetLabel();
        EXPECT_EQ(label->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(label->parentWidget(), editor->GetPanel());
    }
    auto* editor = Show<TQuorEdt_Simple>("StringRO", "Type", "Gain");
    EXPECT_EQ(editor->GetInfoText(),
              QStringLiteral("ED_SimpleRO(Gain) - DS(%1) Prop(Type) Active(YES), GUI-Init(YES) Visible(YES) Enabled(YES)")
                  .arg(controller->GetName()));
    // Its size follows the text: the label's right and bottom edge with its margins.
    EXPECT_EQ(editor->GetContentWidth(), editor->GetLabel()->geometry().right() + 1 + 3);
    // Clearing removes the caption along with the value, unlike an update under the lock, which
    // keeps the caption.
    editor->DoClear();
    EXPECT_TRUE(editor->GetLabel()->text().isEmpty());
}

TEST_F(Editors, RefillingAComboKeepsItsLinesAndSelectsTheCurrentItem)
{
    TListRegister items;
    provider.itemRegister = &items;
    for (uint32_t id : {1u, 2u, 3u, 4u, 5u})
        items.Add(id, QStringLiteral("Item %1").arg(id));
    QComboBox combo;
    Bo_ns::IQuorItemIDDef* definition = Definition("KR5_FONT");
    ASSERT_NE(definition, nullptr);
    FillGC_Items(&combo, nullptr, &provider, definition);
    ASSERT_EQ(combo.count(), 5);
    combo.setItemData(1, QStringLiteral("kept"), Qt::UserRole + 5);
    // Leaves IDs 1 to 3. The captions are replaced in the same step because Fill pairs the two
    // containers by index.
    items.providers.erase(items.providers.begin() + 3, items.providers.end());
    items.captions = QStringList{"One", "Two", "Three"};
    FillGC_Items(&combo, nullptr, &provider, definition);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(1), "Two");
    EXPECT_EQ(combo.itemData(1).toInt(), 2);
    // The line itself stayed: what else it holds is still there.
    EXPECT_EQ(combo.itemData(1, Qt::UserRole + 5).toString(), "kept");
    // Without a definition there are no candidates.
    FillGC_Items(&combo, nullptr, &provider, nullptr);
    EXPECT_EQ(combo.count(), 0);
}

TEST_F(Editors, TheDropDownGetsAScrollBarAllowanceOnlyWhenItsItemsDoNotFit)
{
    QComboBox combo;
    combo.resize(40, 20);
    // Eight entries with eight visible lines just fit, so the first width has no scroll bar in it;
    // the ninth entry tips it over.
    combo.setMaxVisibleItems(8);
    for (int i = 0; i < 8; ++i)
        combo.addItem(QStringLiteral("A rather long entry %1").arg(i));
    FitComboDropDownWidth(&combo);
    // Entry 0 stands for the widest line. That relies on the font giving all digits the same
    // width, as the entries differ only in their last digit.
    const int text = QFontMetrics(combo.font()).horizontalAdvance(QStringLiteral("A rather long entry 0"));
    EXPECT_EQ(combo.view()->minimumWidth(), text + 5);
    combo.addItem(QStringLiteral("A rather long entry 8"));
    FitComboDropDownWidth(&combo);
    EXPECT_EQ(combo.view()->minimumWidth(),
              text + 5 + combo.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &combo));
    // A null combo has to be accepted; the call passes simply by returning.
    FitComboDropDownWidth(nullptr);
}

// The check box.

TEST_F(Editors, ACheckedBoxWritesToEverySelectedFontInOneUndoStep)
{
    Unfix({0, 1, 2});
    SelectOnly({0, 1, 2});
    // The starting state is checked first, so that the true values after the click can only come
    // from the click.
    for (uint32_t i : {0u, 1u, 2u})
        ASSERT_FALSE(Font(i)->GetPropBool(QStringLiteral("Fixed")));
    // The kind is written in capitals here and in mixed case in the other tests; both have to give
    // the same editor class.
    auto* editor = Show<TQuorEdit_CheckBox>("CHECKBOX", "Fixed", "Fixed");
    ASSERT_NE(editor, nullptr);
    QCheckBox* box = editor->GetCheckBox();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), "Fixed");
    EXPECT_FALSE(box->isChecked());
    // Taken after the editor is shown and just before the click, so the difference counts what the
    // click alone adds.
    const QStringList before = Steps();
    box->click();
    for (uint32_t i : {0u, 1u, 2u})
        EXPECT_TRUE(Font(i)->GetPropBool(QStringLiteral("Fixed"))) << i;
    EXPECT_EQ(Steps().size(), before.size() + 1);
    // Action 58 runs once for the three fonts together, not once for each font. That is what lets
    // a single undo step take the whole change back.
    EXPECT_EQ(std::count(controller->actions.begin(), controller->actions.end(), 58), 1);
    // Undone in one step, all three go back.
    undo->Undo();
    for (uint32_t i : {0u, 1u, 2u})
        EXPECT_FALSE(Font(i)->GetPropBool(QStringLiteral("Fixed"))) << i;
}

TEST_F(Editors, TheMarkReadsTheLowSixteenBitsAndAClickWritesOneOrZero)
{
    // Only bit 16 is set: 0x10000 & 0xFFFF is 0, so the box shows no mark although the number is
    // not zero.
    ASSERT_EQ(Font(0)->SetPropUInt32(QStringLiteral("Points"), 0x10000), 1);
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_CheckBox>("CheckBox", "Points", "Big");
    EXPECT_FALSE(editor->GetCheckBox()->isChecked());
    editor->GetCheckBox()->click();
    // The click replaces the number as a whole. Bit 16 is gone afterwards; had the click merely
    // set a bit in the old value, this would read 0x10001.
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Points")), 1u);
    editor->GetCheckBox()->click();
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Points")), 0u);
    // While the editor updates itself nothing is written.
    ASSERT_EQ(Font(0)->SetPropUInt32(QStringLiteral("Points"), 7), 1);
    // The value has changed behind the editor. Update must set the mark, as 7 has low bits set,
    // without treating that as a click, which would overwrite the 7 with 1.
    editor->Update();
    EXPECT_TRUE(editor->GetCheckBox()->isChecked());
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Points")), 7u);
}

TEST_F(Editors, WithAnActionIDAClickRunsTheActionAndWritesNothing)
{
    // The controller is told that it supports action 77 before the editor naming it in its options
    // is shown and clicked.
    controller->FSupportedActions.set(77);
    Unfix({0});
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_CheckBox>("CheckBox", "Fixed", "Run", "$ACTID:77");
    ASSERT_TRUE(editor->HasActionID());
    EXPECT_EQ(editor->GetActionID(), 77);
    const QStringList before = Steps();
    // Two clicks, so that both setting and removing the mark are seen to run the action. Neither
    // may reach action 58, the one an ordinary write uses.
    editor->GetCheckBox()->click();
    editor->GetCheckBox()->click();
    EXPECT_EQ(std::count(controller->actions.begin(), controller->actions.end(), 77), 2);
    EXPECT_EQ(std::count(controller->actions.begin(), controller->actions.end(), 58), 0);
    EXPECT_FALSE(Font(0)->GetPropBool(QStringLiteral("Fixed")));
    // A definition without the option reads as none again.
    editor->SetDefinition(definitions.emplace_back(new TDefinition).get());
    EXPECT_FALSE(editor->HasActionID());
}

TEST_F(Editors, AnItemIDReferenceGetsTheItemWithIDOneOrZero)
{
    // The "ONOFF" items of the bold flag.
    TListRegister items;
    items.Add(0, QStringLiteral("Off"));
    items.Add(1, QStringLiteral("On"));
    provider.itemRegister = &items;
    SelectOnly({0});
    // Fetches the reference anew on each call, so every check reads what the font holds at that
    // moment. It gives null if the property is not an item-ID reference.
    const auto bold = [this] {
        return dynamic_cast<Bo_ns::TItemIDRefBase*>(Font(0)->GetPropObject(QStringLiteral("fontbold"), true));
    };
    ASSERT_NE(bold(), nullptr);
    // Starting from ID 0 leaves the box without a mark, which makes the first click ask for the
    // item with ID 1.
    bold()->SetID(0);
    ASSERT_EQ(bold()->GetID(), 0u);
    auto* editor = Show<TQuorEdit_CheckBox>("CheckBox", "fontbold", "Bold");
    EXPECT_FALSE(editor->GetCheckBox()->isChecked());
    editor->GetCheckBox()->click();
    ASSERT_EQ(controller->valueObjects.size(), 1u);
    // What is written is the provider object itself, not its number. Index and ID agree here only
    // because the items were added in the order 0, 1.
    EXPECT_EQ(controller->valueObjects[0], items.providers[1]->AsQuorClass());
    EXPECT_EQ(bold()->GetID(), 1u);
    editor->Update();
    EXPECT_TRUE(editor->GetCheckBox()->isChecked());
    editor->GetCheckBox()->click();
    ASSERT_EQ(controller->valueObjects.size(), 2u);
    EXPECT_EQ(controller->valueObjects[1], items.providers[0]->AsQuorClass());
    EXPECT_EQ(bold()->GetID(), 0u);
    // A register without the item writes nothing.
    TListRegister empty;
    // FindProvider now returns null for either ID, so the click has no object to write and the
    // count stays at 2.
    provider.itemRegister = &empty;
    editor->GetCheckBox()->click();
    EXPECT_EQ(controller->valueObjects.size(), 2u);
}

TEST_F(Editors, ATypeWithoutWriteSupportIsAWarningInTheLog)
{
    using namespace Bo_ns;
    // Static because the description receives its address: the font that gets the property belongs
    // to the fixture and lives longer than this function's locals.
    static ttyp shortType(TQuorPropertyData::VT_I2, qint16(0), qint16(-100), qint16(100));
    TQuorPropertyInfoTypesEx description(QStringLiteral("Shorty"), &shortType, tstorLocalStored(), taccDirect(),
                                         tpresDefault());
    ASSERT_NE(Font(0)->CreateProperty(description, FIXED_PROP_GROUP), nullptr);
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_CheckBox>("CheckBox", "Shorty", "Short");
    const QString text =
        QStringLiteral("TQuorEdit_CheckBox::OnCheck - does not provide write support for property data type %1!")
            .arg(QString::fromUtf16(TQuorPropertyData::TypeName(TQuorPropertyData::VT_I2)));
    // Compared after both clicks, to show that a refused write leaves no empty undo step behind.
    const QStringList before = Steps();
    {
        // A warning: it passes a filter of warnings and worse.
        ectest::CapturedControllerLog log(0x3FFFFF03);
        editor->GetCheckBox()->click();
        EXPECT_EQ(log.count(text), 1) << log.dump();
    }
    {
        // And not an error.
        ectest::CapturedControllerLog log(0x3FFFFF02);
        // The click raises the same message again, but this filter is one level stricter, so
        // nothing is captured. Together the two filters pin the message to exactly the warning
        // level.
        editor->GetCheckBox()->click();
        EXPECT_EQ(log.count(text), 0) << log.dump();
    }
    EXPECT_EQ(Steps(), before);
    EXPECT_EQ(Font(0)->GetPropInt16(QStringLiteral("Shorty")), 0);
}

TEST_F(Editors, APickedClickPutsTheMarkBack)
{
    Unfix({0});
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_CheckBox>("CheckBox", "Fixed", "Fixed", "$PickProperty:0");
    editor->GetCheckBox()->click();
    ASSERT_EQ(controller->filters.size(), 1u);
    EXPECT_EQ(controller->filters[0].second, "Fixed");
    // Qt changes a check box's mark by itself on a click. Here the click only picks the property,
    // so the editor has to restore the mark to match the unchanged value.
    EXPECT_FALSE(editor->GetCheckBox()->isChecked());
    EXPECT_FALSE(Font(0)->GetPropBool(QStringLiteral("Fixed")));
}

TEST_F(Editors, TheCheckBoxSitsAtFifteenAndIsAsWideAsItsText)
{
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_CheckBox>("CheckBox", "Fixed", "Fixed width");
    QCheckBox* box = editor->GetCheckBox();
    EXPECT_EQ(box->pos(), QPoint(15, 5));
    EXPECT_EQ(box->height(), 22);
    // At least the text, the check mark and 4, and never narrower than the style shows the text.
    EXPECT_GE(box->width(), QFontMetrics(box->font()).horizontalAdvance("Fixed width") +
                                box->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box) + 4);
    EXPECT_GE(box->width(), box->sizeHint().width());
    // QRect::right() is left + width - 1, hence the + 1; the 3 is the margin. A box 100 wide at x
    // 15 has right() 114 and gives a content width of 118.
    EXPECT_EQ(editor->GetContentWidth(), box->geometry().right() + 1 + 3);
    // No Update follows: setting the caption has to change the text and widen the box by itself.
    editor->SetCaption(QStringLiteral("A much longer caption than before"));
    EXPECT_GE(box->width(), box->sizeHint().width());
    EXPECT_EQ(box->text(), "A much longer caption than before");
}

// The bit field.

TEST_F(Editors, BitsAreLabelledByTheItemsOfTheDefinition)
{
    TListRegister items;
    provider.itemRegister = &items;
    items.Add(0, QStringLiteral("Zero"));
    items.Add(2, QStringLiteral("Two"));
    items.Add(5, QStringLiteral("Five"));
    items.Add(7, QString()); // no caption: no bit
    // Sets bits 0, 2 and 5 (1 + 4 + 32 = 37), the three bits that have a captioned item.
    ASSERT_EQ(Font(0)->SetPropUInt32(QStringLiteral("Flags"), 0b100101), 1);
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_Bitfield>("CheckBoxMulti", "Flags, KR5_FONT", "Flags");
    ASSERT_NE(editor, nullptr);
    // The property text is split at the comma and the blank after it is dropped; the second part
    // names the definition that supplies the bit texts.
    EXPECT_EQ(editor->GetValueProperty(), "Flags");
    EXPECT_EQ(editor->GetIDDefName(), "KR5_FONT");
    TQuorBitFieldEdit* bits = editor->GetBitField();
    // The highest item with a caption is 5, so bits 0 to 5 are used, which makes 6. Item 7 would
    // make it 8, but it has no caption and does not count.
    EXPECT_EQ(bits->GetUsedBits(), 6u);
    EXPECT_EQ(bits->GetDataBits(), 0b100101u);
    EXPECT_EQ(bits->GetBitText(2), "Two");
    EXPECT_EQ(bits->GetBitText(5), "Five");
    // These bits lie in the gaps between the items. They must not show "Two", which they could if
    // texts were handed out by list position instead of by ID.
    for (uint32_t bit : {1u, 3u, 4u})
        EXPECT_NE(bits->GetBitText(bit), "Two") << bit;

    // Only a property name: the number, no texts, the used bits stay.
    auto* plain = Show<TQuorEdit_Bitfield>("CheckBoxMulti", "Flags", "Flags");
    EXPECT_EQ(plain->GetBitField()->GetDataBits(), 0b100101u);
    // A newly built control supplies the expected number, so the check follows the control's
    // default should that change.
    EXPECT_EQ(plain->GetBitField()->GetUsedBits(), TQuorBitFieldEdit().GetUsedBits());
}

TEST_F(Editors, TheBitFieldSitsBesideItsCaptionOrAtFifteen)
{
    SelectOnly({0});
    const struct
    {
        const char* caption;
        int left;
        int width;
    } cases[] = {{"", 15, 350}, {"Flags", 150, 335}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        auto* editor = Show<TQuorEdit_Bitfield>("CheckBoxMulti", "Flags", QString::fromLatin1(c.caption));
        EXPECT_EQ(editor->GetBitField()->x(), c.left);
        // isVisibleTo asks whether the label would show if its panel did, so the result does not
        // depend on the window being on screen.
        EXPECT_EQ(editor->GetLabel()->isVisibleTo(editor->GetPanel()), *c.caption != 0);
        EXPECT_EQ(editor->GetLabel()->geometry().topLeft(), QPoint(15, 8));
    }
}

TEST_F(Editors, TogglingABitWritesTheWholeNumberWithTheBitsText)
{
    TListRegister items;
    provider.itemRegister = &items;
    items.Add(2, QStringLiteral("Two"));
    for (uint32_t i : {0u, 1u})
        ASSERT_GE(Font(i)->SetPropUInt32(QStringLiteral("Flags"), 0), 0);
    SelectOnly({0, 1});
    auto* editor = Show<TQuorEdit_Bitfield>("CheckBoxMulti", "Flags,KR5_FONT", "Flags", "$Columns:2");
    TQuorBitFieldEdit* bits = editor->GetBitField();
    // Bit 2 is worth 1 << 2 = 4, and both fonts start at 0, so both end at 4.
    bits->ToggleBit(2);
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Flags")), 4u);
    EXPECT_EQ(Font(1)->GetPropUInt32(QStringLiteral("Flags")), 4u);
    // QList::value returns an empty string for an index past the end, so a missing write fails the
    // comparison instead of stopping the program.
    EXPECT_EQ(controller->valueTexts.value(0), "Two = On");

    // Bits above 31 are tested in all 64 bits of the control: the text says "On"; the property
    // takes the low 32 bits.
    bits->SetBitText(40, QStringLiteral("High"));
    bits->SetDataBits((uint64_t(1) << 40) | 4u);
    // Called directly to report bit 40 as the changed one. The number written is the low half of
    // the control's bits: (1 << 40) + 4 leaves 4.
    editor->OnBitChanged(bits, 40);
    EXPECT_EQ(controller->valueTexts.value(1), "High = On");
    EXPECT_EQ(Font(1)->GetPropUInt32(QStringLiteral("Flags")), 4u);
    bits->SetDataBits(uint64_t(1) << 8);
    // Bit 40 is now clear, so the text says "Off", yet the font gets 0x100 from bit 8. The
    // reported bit chooses the text only; the value is always the control's whole number.
    editor->OnBitChanged(bits, 40);
    EXPECT_EQ(controller->valueTexts.value(2), "High = Off");
    EXPECT_EQ(Font(0)->GetPropUInt32(QStringLiteral("Flags")), 0x100u);
}

TEST_F(Editors, ABitOfAnItemIDBitSetIsAssignedOrUnassigned)
{
    using namespace Bo_ns;
    auto* font = dynamic_cast<IBlockObject*>(Font(0));
    TQuorPropertyInfoTypesEx description(QStringLiteral("Groups"), ttyp(QStringLiteral("KR5_AUTHBITS"), font, TQuorVarParam()),
                                         *tstorLocalStored(), *taccDirect(), tpresDefault());
    ASSERT_NE(Font(0)->CreateProperty(description, FIXED_PROP_GROUP), nullptr);
    auto* bitSet = dynamic_cast<IItemIDBits*>(Font(0)->GetPropObject(QStringLiteral("Groups"), true));
    ASSERT_NE(bitSet, nullptr);
    // The register comes from the bit set itself, so the toggles below work on the project's own
    // items and not on a TListRegister.
    Bo_ns::IItemRegister* items = bitSet->AsItemIDRefBase()->GetRegister();
    ASSERT_NE(items, nullptr);
    controller->FSupportedActions.set(59);
    SelectOnly({0});
    auto* editor = Show<TQuorEdit_Bitfield>("CheckBoxMulti", "Groups, KR5_AUTHBITS", "Groups");
    ASSERT_NE(editor, nullptr);
    Bo_ns::IQuorItemIDDef* definition = Definition("KR5_AUTHBITS");
    ASSERT_NE(definition, nullptr);
    // Bit 1 can only be assigned if an item with ID 1 exists, so this is made sure of before the
    // control is touched.
    Bo_ns::IItemIDProvider* group = items->FindProvider(definition->GetSchema(), bitSet->AsItemIDRefBase(), 1);
    ASSERT_NE(group, nullptr);
    const auto groups = [this] {
        return dynamic_cast<IItemIDBits*>(Font(0)->GetPropObject(QStringLiteral("Groups"), true));
    };
    // The control shows the set's number; a toggle assigns or unassigns that bit's group.
    const bool before = groups()->IsBitSet(1);
    EXPECT_EQ((editor->GetBitField()->GetDataBits() >> 1) & 1u, before ? 1u : 0u);
    editor->GetBitField()->ToggleBit(1);
    EXPECT_EQ(groups()->IsBitSet(1), !before);
    editor->GetBitField()->ToggleBit(1);
    EXPECT_EQ(groups()->IsBitSet(1), before);
    // Each toggle runs action 59 once, whether it assigns or unassigns.
    EXPECT_EQ(std::count(controller->actions.begin(), controller->actions.end(), 59), 2);
}
