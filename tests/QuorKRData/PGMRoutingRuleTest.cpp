// PGM routing rules of a virtual mixer: their 64-bit deny mask split over two
// stored words, their rule number drawn within the mixer, the mixer key they
// take from the mixer that holds them, and their stored form.
#include "IOUnitFixture.h"
#include "MixerHelpers.h"
#include "StreamForms.h"
#include "UndoRecords.h"

#include "PGMRoutingRule.h"

#include "IUndoManager.h"
#include "ItemIDProvider.h"
#include "QuorMemoryStream.h"

using namespace krtest;

namespace {

// Builds on IOUnitTest, whose device and project the tests use, and adds one helper to make a rule
// and one to look at its stored words.
class PGMRoutingRuleTest : public IOUnitTest
{
protected:
    // The rule comes from the mixer's own list, so the list decides what gets created. The cast
    // gives null when the insert fails or yields another type, which is why callers check the
    // result before using it.
    TPGMRoutingRule* AddRule(TVirtualMixer* mixer)
    {
        return dynamic_cast<TPGMRoutingRule*>(mixer->GetPGMRules()->InsertNew(BO_END_POS));
    }
    // Copies the words in index order, low word first. Comparing the whole vector also checks how
    // many words there are, so a missing or extra word fails just as a wrong value does.
    static std::vector<quint32> Words(TPGMRoutingRule* rule)
    {
        std::vector<quint32> words;
        for (quint32 i = 0; i < rule->GetMaskWords()->Size(); ++i)
            words.push_back((*rule->GetMaskWords())[i]);
        return words;
    }
};

TEST_F(PGMRoutingRuleTest, ANewRuleDeniesNothingAndBelongsToItsMixer)
{
    // Mixer 0 is there so that the key 3 expected below cannot be mistaken for a default of 0 or
    // for the mixer's place in the list, which is 1.
    AddMixer(device, 0);
    TVirtualMixer* mixer = AddMixer(device, 3);
    ASSERT_NE(mixer, nullptr);
    TPGMRoutingRule* rule = AddRule(mixer);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->GetPGMDeny(), 0u);
    EXPECT_EQ(Words(rule), (std::vector<quint32>{0, 0}));
    EXPECT_EQ(rule->GetTypeName(), QStringLiteral("PGM Rule"));
    EXPECT_EQ(rule->GetMixerKey(), 3);
    EXPECT_EQ(rule->GetVirtualMixer(), static_cast<IVirtualMixer*>(mixer));
    // The key is the holding mixer's: it cannot be set.
    EXPECT_FALSE(rule->SetMixerKey(0));
    // The refused 0 was the key of a mixer that does exist on this device, so the refusal is not
    // about an unknown mixer. The old key must survive it.
    EXPECT_EQ(rule->GetMixerKey(), 3);
    // Rule numbers start at 1 and are drawn within the mixer.
    EXPECT_EQ(rule->GetItemIDProvider()->GetID(), 1u);
    EXPECT_EQ(rule->GetItemIDProvider()->GetScope(), mixer->GetItemIDProvider());
    TPGMRoutingRule* second = AddRule(mixer);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetItemIDProvider()->GetID(), 2u);
}

TEST_F(PGMRoutingRuleTest, TheMaskIsSplitIntoALowAndAHighWord)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    TPGMRoutingRule* rule = AddRule(mixer);
    ASSERT_NE(rule, nullptr);
    // The masks probe the seam and the ends of the split: bit 32 is the lowest bit of the high
    // word, 0xFFFFFFFF fills exactly the low word, 0x8000000000000001 sets the two outermost bits,
    // and 0x123456789ABCDEF0 would show swapped halves.
    const struct
    {
        quint64 mask;
        quint32 low;
        quint32 high;
    } cases[] = {
        {quint64(1) << 32, 0, 1},
        {0xFFFFFFFFu, 0xFFFFFFFF, 0},
        {0x8000000000000001ull, 1, 0x80000000},
        {0x123456789ABCDEF0ull, 0x9ABCDEF0, 0x12345678},
        {0, 0, 0},
    };
    // One rule goes through all the cases, so their order matters. A set returns true only for a
    // change, hence each mask must differ from the one before it. The closing 0 works because a
    // non-zero mask precedes it; placed first it would equal a new rule's mask and the set would
    // return false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        EXPECT_TRUE(rule->SetPGMDeny(c.mask));
        EXPECT_EQ(Words(rule), (std::vector<quint32>{c.low, c.high}));
        EXPECT_EQ(rule->GetPGMDeny(), c.mask);
    }
}

TEST_F(PGMRoutingRuleTest, SettingTheSameMaskAgainIsNoEdit)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    TPGMRoutingRule* rule = AddRule(mixer);
    ASSERT_NE(rule, nullptr);
    IUndoManager* undo = project->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    // Starts as true so that the false expected after the first edit can only come from the
    // setter.
    bool changed = true;
    // A new rule already denies nothing, so setting 0 must save nothing for undo and report no
    // change.
    EXPECT_EQ(SavedInEdit(undo, rule, [&] { changed = rule->SetPGMDeny(0); }), 0);
    EXPECT_FALSE(changed);
    // This mask is stored as the words 300 and 7. Both words change, yet the edit is expected to
    // save just once.
    EXPECT_EQ(SavedInEdit(undo, rule, [&] { changed = rule->SetPGMDeny((quint64(7) << 32) | 300); }), 1);
    EXPECT_TRUE(changed);
    EXPECT_EQ(SavedInEdit(undo, rule, [&] { changed = rule->SetPGMDeny((quint64(7) << 32) | 300); }), 0);
    EXPECT_FALSE(changed);
}

TEST_F(PGMRoutingRuleTest, ANewRuleNumbersOnAfterTheHighestAndADeletedOneIsGone)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    TPGMRoutingRule* first = AddRule(mixer);
    TPGMRoutingRule* second = AddRule(mixer);
    // Both pointers are checked before either is used, since AddRule may return null.
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->GetItemIDProvider()->GetID(), 1u);
    // Rule 1 is looked up while it still exists. Without this, the null expected after the delete
    // could also mean that the lookup never finds such a rule.
    ASSERT_NE(project->AsIR()->FindProvider(&TPGMRoutingRule::Schema(), nullptr, 1), nullptr);
    mixer->GetPGMRules()->Delete(first);
    EXPECT_EQ(project->AsIR()->FindProvider(&TPGMRoutingRule::Schema(), nullptr, 1), nullptr);
    TPGMRoutingRule* third = AddRule(mixer);
    ASSERT_NE(third, nullptr);
    // Rule 2 is still in the list, so the next number is 3. The gap left by rule 1 is not filled,
    // and the surviving rule is not renumbered.
    EXPECT_EQ(third->GetItemIDProvider()->GetID(), 3u);
    EXPECT_EQ(second->GetItemIDProvider()->GetID(), 2u);
}

TEST_F(PGMRoutingRuleTest, RulesReadBackWithBothMaskWordsInEveryForm)
{
    // The rules are written from mixer 1 and read into mixer 2, so the key check at the end can
    // tell a key taken from the holder from one carried over by the stream.
    TVirtualMixer* mixer = AddMixer(device, 1);
    ASSERT_NE(mixer, nullptr);
    TPGMRoutingRule* rule = AddRule(mixer);
    TPGMRoutingRule* other = AddRule(mixer);
    ASSERT_TRUE(rule && other);
    rule->SetLabel(QStringLiteral("No PGM 2"));
    ASSERT_TRUE(rule->SetPGMDeny((quint64(1) << 32) | 0x10));
    // Only bit 63 is set, giving the words 0 and 0x80000000. A lost high word or a sign error in
    // joining the words would change the mask read back.
    ASSERT_TRUE(other->SetPGMDeny(quint64(0x80000000) << 32));
    for (const TStreamForm& c : StreamForms) {
        SCOPED_TRACE(c.form);
        TQuorMemoryStream stream(1 << 16);
        {
            // The writer has a block of its own so that it is destroyed before the stream is
            // rewound and read.
            auto writer = c.make(&stream);
            // Any result below iosError passes, not just one particular success code.
            ASSERT_LT(writer->Write(u"MIXER", mixer), iosError);
        }
        stream.seek(0);
        // Each form reads into a fresh mixer, so the two rules counted below can only come from
        // this pass.
        TVirtualMixer* read = AddMixer(device, 2);
        ASSERT_NE(read, nullptr);
        {
            auto reader = c.make(&stream);
            ASSERT_LT(reader->Read(u"MIXER", read), iosError);
        }
        ASSERT_EQ(read->GetPGMRules()->Size(), 2u);
        auto* back = dynamic_cast<TPGMRoutingRule*>(read->GetPGMRules()->GetByIndex(0));
        auto* backOther = dynamic_cast<TPGMRoutingRule*>(read->GetPGMRules()->GetByIndex(1));
        ASSERT_TRUE(back && backOther);
        EXPECT_EQ(back->GetLabel(), QStringLiteral("No PGM 2"));
        // The mask (1 << 32) | 0x10 must come back as low word 0x10 and high word 1.
        EXPECT_EQ(Words(back), (std::vector<quint32>{0x10, 1}));
        EXPECT_EQ(backOther->GetPGMDeny(), quint64(0x80000000) << 32);
        EXPECT_EQ(back->GetMixerKey(), read->GetMixerNumber());
        // Removes the mixer read in this pass, so that the next form can add its own mixer under
        // number 2 again.
        device->GetMixerList()->Delete(read);
    }
}

TEST_F(PGMRoutingRuleTest, TheStoredFormNamesTheMaskBlockAndItsWords)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    ASSERT_NE(mixer, nullptr);
    TPGMRoutingRule* rule = AddRule(mixer);
    ASSERT_NE(rule, nullptr);
    // The low word of this mask is 0, so the count of elements below also shows that a zero word
    // is still written.
    ASSERT_TRUE(rule->SetPGMDeny(quint64(1) << 32));
    TQuorMemoryStream stream(1 << 16);
    {
        TXMLFilter writer(&stream, bffNoStreamHeader, nullptr);
        ASSERT_LT(writer.Write(u"RULE", rule), iosError);
    }
    const QByteArray bytes = stream.ToByteArray();
    // The XML is UTF-16, two bytes to a character, hence half the byte count as the length.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t*>(bytes.constData()), bytes.size() / 2);
    EXPECT_TRUE(text.contains(QStringLiteral("<PGMDeny"))) << text.toStdString();
    // One element for each mask word. With the leading bracket only opening tags match, as a
    // closing tag has a slash after its bracket.
    EXPECT_EQ(text.count(QStringLiteral("<PGMRule")), 2) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("<ObjectLabel"))) << text.toStdString();

    // The values-only form leaves the mask out.
    TQuorMemoryStream valuesOnly(1 << 16);
    {
        TXMLFilter writer(&valuesOnly, bffNoStreamHeader | bffValuesOnly, nullptr);
        ASSERT_LT(writer.Write(u"RULE", rule), iosError);
    }
    const QByteArray shortBytes = valuesOnly.ToByteArray();
    const QString shortText =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(shortBytes.constData()), shortBytes.size() / 2);
    // The name is searched without a bracket, so it may not turn up anywhere in the text, neither
    // as a tag nor as an attribute.
    EXPECT_FALSE(shortText.contains(QStringLiteral("PGMDeny"))) << shortText.toStdString();
}

} // namespace

// A rule copied from another (paste, or the class's assignment) takes its label and whole mask.
TEST_F(PGMRoutingRuleTest, ACopyTakesTheLabelAndTheWholeMask)
{
    TVirtualMixer* mixer = AddMixer(device, 0);
    // The source is added first and becomes rule 1, the target rule 2. The different numbers show
    // at the end whether the copy touched the target's own.
    TPGMRoutingRule* source = AddRule(mixer);
    TPGMRoutingRule* target = AddRule(mixer);
    ASSERT_TRUE(source && target);
    source->GetLabelValue()->SetText(QStringLiteral("No Music"));
    // Has bits in both halves, stored as 3 and 0x80000001, so a copy of one word alone would be
    // noticed.
    ASSERT_TRUE(source->SetPGMDeny(0x8000000100000003ull));
    // The casts make the call go through the general IQuorClass interface rather than through
    // whatever Assign the rule type itself offers.
    static_cast<Bo_ns::IQuorClass*>(target)->Assign(static_cast<Bo_ns::IQuorClass*>(source));
    EXPECT_EQ(target->GetLabelValue()->GetText(), QStringLiteral("No Music"));
    EXPECT_EQ(target->GetPGMDeny(), 0x8000000100000003ull);
    EXPECT_EQ(Words(target), (std::vector<quint32>{3, 0x80000001}));
    // Its own number stays.
    EXPECT_EQ(target->GetItemIDProvider()->GetID(), 2u);
}
