// The page of bit-field options: group boxes and their heights, the words growing to the index a
// definition names, check boxes and drop-down lists reading and writing their bits, and the
// definitions whose bits lie outside the words.
#include "TPropertyFrm.h"

#include "TQuorComboBox.h"

#include "HWValuesEntry.h"

#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"

#include <QCheckBox>
#include <QGroupBox>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A property definition as the hardware database gives one, with signed fields so that the tests
// can also name bits no 32-bit word holds.
class TestDefinition : public Hwinfo_ns::THWValuesEntry
{
public:
    // Only the group and the type have to be given; the defaults describe a one-bit field at bit 0
    // of word 0 with empty texts, so {"B", 0} is already a full definition.
    struct Fields
    {
        const char* group;
        int type;
        qint32 dwIndex = 0;
        qint32 bitOfs = 0;
        qint32 bitSize = 1;
        const char* text = "";
        const char* groupText = "";
    };

    // The properties are created first and then filled by name, so a name in the set and in its
    // setter must match exactly. LinkCaName is created but gets no value here.
    explicit TestDefinition(const Fields& fields) : THWValuesEntry(nullptr)
    {
        using namespace Bo_ns;
        TQuorPropertyInfoTypesEx set[] = {
            {QStringLiteral("GroupName"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("GroupText"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("PropText"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("LinkCaName"), ttypString127(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("Type"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("DWIndex"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("BitOfs"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
            {QStringLiteral("BitSize"), ttypInt32(), tstorLocalStored(), taccDirect(), tpresDefault()},
        };
        CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
        SetPropText(QStringLiteral("GroupName"), QString::fromLatin1(fields.group));
        SetPropText(QStringLiteral("GroupText"), QString::fromLatin1(fields.groupText));
        SetPropText(QStringLiteral("PropText"), QString::fromLatin1(fields.text));
        SetPropInt32(QStringLiteral("Type"), fields.type);
        SetPropInt32(QStringLiteral("DWIndex"), fields.dwIndex);
        SetPropInt32(QStringLiteral("BitOfs"), fields.bitOfs);
        SetPropInt32(QStringLiteral("BitSize"), fields.bitSize);
    }
};

class PropertyFrame : public ::testing::Test
{
protected:
    // Replaces the definitions and rebuilds the page from them. The list is emptied before the
    // definitions it points to are destroyed. The words are not reset, so a test that calls this
    // twice carries on with what the first call left in them.
    void Show(std::initializer_list<TestDefinition::Fields> fields)
    {
        list.Clear();
        definitions.clear();
        for (const TestDefinition::Fields& f : fields) {
            definitions.push_back(std::make_unique<TestDefinition>(f));
            list.Add(Bo_ns::TListObject(static_cast<Hwinfo_ns::IHWInfo*>(definitions.back().get()), 0, QString()));
        }
        frame.SetProperties(&words, &list);
    }
    QGroupBox* Box(const char* group) { return frame.Groups().at(QString::fromLatin1(group)).Box; }
    // The index counts the definitions of one group in the order given, including those that made
    // no control. The reference belongs to the current page, so it has to be fetched again after
    // another Show.
    const TGUIProp& Prop(const char* group, size_t index = 0)
    {
        return frame.Groups().at(QString::fromLatin1(group)).Props.at(index);
    }

    TPropertyFrm frame;
    // Starts as one word of value zero. The frame is given the address of this vector, so
    // assigning new contents to it keeps that address valid, and writes by the controls can be
    // read back here.
    std::vector<quint32> words{0};
    Bo_ns::TObjectsList list;
    // Owns what the list only points to. With one allocation per definition the addresses stay the
    // same when the vector grows while Show is still filling the list.
    std::vector<std::unique_ptr<TestDefinition>> definitions;
};

} // namespace

TEST_F(PropertyFrame, GroupsStackTheirControlsAndGiveTheNeededHeight)
{
    frame.resize(300, 400);
    Show({{"A", 1, 0, 0, 1, "First", "Group A"}, {"A", 2, 0, 1, 2, "Second"}, {"B", 1, 0, 3, 1, "Third", "Group B"}});
    EXPECT_EQ(frame.Groups().size(), 2u);
    // An empty box is 20 high and a control adds 35: two controls give 20 + 2 * 35 = 90, one gives
    // 55. The needed height is the sum of the boxes plus 10, here 90 + 55 + 10 = 155.
    EXPECT_EQ(Box("A")->height(), 90);
    EXPECT_EQ(Box("B")->height(), 55);
    EXPECT_EQ(frame.GetNeededHeight(), 155);
    EXPECT_EQ(Box("A")->title(), "Group A");
    // The boxes from the top in the order their groups first came.
    EXPECT_EQ(Box("A")->y(), 0);
    EXPECT_EQ(Box("B")->y(), 90);
    ASSERT_TRUE(Prop("A", 0).CheckBox);
    EXPECT_EQ(Prop("A", 0).CheckBox->text(), "First");
    ASSERT_TRUE(Prop("A", 1).ComboBox);
    EXPECT_EQ(Prop("A", 1).ComboBox->GetActionProperty(), "Second");

    // Another call starts over.
    Show({{"B", 0}});
    EXPECT_EQ(frame.Groups().size(), 1u);
    // No event loop runs between the two calls, so the old boxes must already be gone from the
    // frame's children when SetProperties returns.
    EXPECT_EQ(frame.findChildren<QGroupBox*>().size(), 1);
    EXPECT_EQ(frame.GetNeededHeight(), 30);
    frame.SetProperties(&words, nullptr);
    EXPECT_TRUE(frame.Groups().empty());
    EXPECT_TRUE(frame.findChildren<QGroupBox*>().empty());
}

TEST_F(PropertyFrame, ALaterCaptionOfTheGroupWinsAndTypeZeroMakesOnlyTheBox)
{
    // The caption is the last one that is not empty: "Late" replaces "Early", and the empty third
    // text does not erase it. Type 7 makes no control either, which leaves the box at its bare
    // height of 20, yet all three definitions are kept in Props.
    Show({{"A", 0, 0, 0, 1, "", "Early"}, {"A", 7, 0, 0, 1, "", "Late"}, {"A", 0, 0, 0, 1, "", ""}});
    EXPECT_EQ(Box("A")->title(), "Late");
    EXPECT_EQ(Box("A")->height(), 20);
    EXPECT_EQ(frame.Groups().at("A").Props.size(), 3u);
    EXPECT_TRUE(frame.findChildren<QCheckBox*>().empty());
    EXPECT_TRUE(frame.findChildren<QComboBox*>().empty());
}

TEST_F(PropertyFrame, AWordIndexPastTheEndGrowsTheWordsWithZeros)
{
    words = {0x12345678};
    // Word index 3 needs four words, so three zeros are appended behind the existing one, whose
    // value must survive.
    Show({{"A", 1, 3, 0, 1}});
    EXPECT_EQ(words, (std::vector<quint32>{0x12345678, 0, 0, 0}));
    // An index inside the words leaves them as they are.
    Show({{"A", 1, 2, 0, 1}});
    EXPECT_EQ(words.size(), 4u);
}

TEST_F(PropertyFrame, ACheckBoxShowsAndWritesItsBitOnly)
{
    words = {0x20};
    Show({{"A", 1, 0, 5, 1, "Bit 5"}});
    QCheckBox* box = Prop("A").CheckBox;
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_EQ(words[0], 0u);

    // Every bit except bit 5 is set, so a write that touched a neighbour would show up as a second
    // cleared bit.
    words = {0xFFFFFFDF};
    Show({{"A", 1, 0, 5, 1}});
    box = Prop("A").CheckBox;
    EXPECT_FALSE(box->isChecked());
    box->click();
    EXPECT_EQ(words[0], 0xFFFFFFFFu);
    box->click();
    EXPECT_EQ(words[0], 0xFFFFFFDFu);
}

TEST_F(PropertyFrame, AThirtyTwoBitPropertyReadsAndWritesTheWholeWord)
{
    // Size 0 stands for 32 bits.
    words = {7, 0x80000000};
    // The box is ticked because the field as a whole is not zero, although bit 0 is clear. Ticking
    // it again writes the value 1, not the former 0x80000000, and word 0 keeps its 7 throughout.
    Show({{"A", 1, 1, 0, 0}});
    QCheckBox* box = Prop("A").CheckBox;
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_EQ(words, (std::vector<quint32>{7, 0}));
    box->click();
    EXPECT_EQ(words, (std::vector<quint32>{7, 1}));
}

TEST_F(PropertyFrame, AChoiceWritesItsNumberCutToTheField)
{
    // The field is bits 4 and 5; the bits set at both ends of the word must stay. The number comes
    // from the item's text, not its index: index 1 is "2", and 2 << 4 gives 0x20. For "7" only 7 &
    // 3 = 3 fits, giving 0x30. A text that is no number writes 0.
    words = {0xF0000001};
    Show({{"A", 2, 0, 4, 2, "Choice"}});
    Quor_ctrls::TQuorComboBox* combo = Prop("A").ComboBox;
    ASSERT_TRUE(combo);
    // The choices the configuration action would give.
    for (const char* text : {"0", "2", "7", "none"})
        combo->addItem(QString::fromLatin1(text));
    struct Case
    {
        int index;
        quint32 word;
    } const cases[] = {
        {1, 0xF0000021},
        // Seven is wider than two bits: its low bits go in, the neighbours stay.
        {2, 0xF0000031},
        {3, 0xF0000001},
        {0, 0xF0000001},
    };
    // The word is not reset between the cases, so "none" has to clear the 3 that the case before
    // it left in the field.
    for (const Case& test : cases) {
        SCOPED_TRACE(test.index);
        combo->setCurrentIndex(test.index);
        // Qt emits activated for a user's choice but not for setCurrentIndex, so the signal is
        // sent by hand, after the index is in place.
        emit combo->activated(test.index);
        EXPECT_EQ(words[0], test.word);
    }
}

TEST_F(PropertyFrame, BitsNoWordHoldsMakeNoControlAndTouchNoWord)
{
    struct Case
    {
        const char* name;
        // Index 16 is refused, whereas a smaller index past the end, such as 3, makes the words
        // grow. An offset of 32 and a size of 33 are the first values too large for a 32-bit word.
        qint32 dwIndex, bitOfs, bitSize;
    } const cases[] = {
        {"negative word index", -1, 0, 1},
        {"word past the part's data-word limit", 16, 0, 1},
        {"offset past the word", 0, 32, 1},
        {"negative offset", 0, -1, 1},
        {"wider than a word", 0, 0, 33},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        words = {0xA5A5A5A5};
        // The same bits are asked for once as a check box and once as a drop-down list, so both
        // kinds of control must refuse them. The group still gets its empty box.
        Show({{"A", 1, test.dwIndex, test.bitOfs, test.bitSize}, {"A", 2, test.dwIndex, test.bitOfs, test.bitSize}});
        EXPECT_TRUE(frame.findChildren<QCheckBox*>().empty());
        EXPECT_TRUE(frame.findChildren<QComboBox*>().empty());
        EXPECT_EQ(Box("A")->height(), 20);
        // Comparing the whole vector also catches words that were appended, not just a changed
        // value.
        EXPECT_EQ(words, std::vector<quint32>{0xA5A5A5A5});
    }
}

TEST(PropertyFrameBits, ValuesAreReadAndWrittenWithinTheirField)
{
    using F = TPropertyFrm::TBitField;
    // The field is given as word index, bit offset and bit size. "read" is expected before the
    // write, "after" is the whole word following it: writing 0xA to four bits at offset 4 turns
    // 0x12345678 into 0x123456A8. The 32-bit field has its own case because shifting a 32-bit
    // value by 32 is undefined in C++. With offset 30 and size 4 only bits 30 and 31 exist, so 0xF
    // leaves 0xC0000000.
    struct Case
    {
        F field;
        quint32 word;
        quint32 read;
        quint32 written;
        quint32 after;
    } const cases[] = {
        {{0, 0, 1}, 0x00000001, 1, 0, 0x00000000},
        {{0, 4, 4}, 0x12345678, 0x7, 0xA, 0x123456A8},
        {{0, 28, 4}, 0xF0000000, 0xF, 0x3, 0x30000000},
        {{0, 31, 1}, 0x80000000, 1, 0, 0x00000000},
        {{0, 0, 32}, 0xDEADBEEF, 0xDEADBEEF, 0x01234567, 0x01234567},
        // Wider values lose their high bits, never the neighbours'.
        {{0, 8, 3}, 0xFFFF00FF, 0, 0xFF, 0xFFFF07FF},
        {{0, 30, 4}, 0x00000000, 0, 0xF, 0xC0000000},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(testing::Message() << test.field.BitOfs << "/" << test.field.BitSize);
        std::vector<quint32> words{test.word};
        EXPECT_EQ(TPropertyFrm::ReadValue(words, test.field), test.read);
        TPropertyFrm::WriteValue(words, test.field, test.written);
        EXPECT_EQ(words[0], test.after);
    }
    // A word that is not there reads 0 and takes nothing.
    std::vector<quint32> one{5};
    EXPECT_EQ(TPropertyFrm::ReadValue(one, F{1, 0, 32}), 0u);
    // WriteValue does not append missing words; they are added when the page is built by
    // SetProperties.
    TPropertyFrm::WriteValue(one, F{1, 0, 32}, 9);
    EXPECT_EQ(one, std::vector<quint32>{5});
}
