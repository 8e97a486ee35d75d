// The one-byte colour reference of colour-valued properties.
#include "ClassParamDefiners.h"
#include "ColorRef.h"
#include "FakeProjectObjects.h"
#include "ProjectFixture.h"

#include "QuorParserEvaluator.h"

#include "BaseQuorDataTypeDef.h"
#include "IQuorExpressionEvaluator.h"
#include "ListObject.h"
#include "QuorClassBroker.h"
#include "QuorMemoryStream.h"
#include "IQuorProperty.h"
#include "QuorPropertySource.h"

#include <map>
#include <memory>

using namespace krtest;

namespace {

// The XML definition of a colour-valued property: only its "Value" text matters here.
class TValueSource final : public IQuorPropertySource
{
public:
    explicit TValueSource(const QString& value) : m_value(value) {}
    // Only the presence of the definition's "Value" is answered here, not its content, so an empty
    // text still counts as a value that is there.
    bool HasValue(const QString& name) const override { return name == QLatin1String("Value"); }
    bool GetBool(const QString&) const override { return false; }
    qint32 GetInt(const QString&) const override { return 0; }
    QString GetText(const QString& name) const override { return HasValue(name) ? m_value : QString(); }
    bool SetSubItemText(const QString&, const QString&) const override { return false; }

private:
    QString m_value;
};

// The object holding a colour reference: watches the reference's changes or not, and records them.
class TColorHolder : public TFakeObject
{
public:
    using TFakeObject::TFakeObject;
    bool IsChangeWatched(IQuorProperty* property) override
    {
        // Noted before the answer is given, so a refused question is counted too. A null property
        // is recorded as a null string.
        asked << (property ? property->GetName() : QString());
        return watching;
    }
    void OnPropertyChanged(IQuorProperty* property, int phase) override
    {
        // The phase is kept beside the name, so a test can check when the holder was told as well
        // as for which property.
        told.push_back({property ? property->GetName() : QString(), phase});
    }

    bool watching = true;
    QStringList asked;
    std::vector<std::pair<QString, int>> told;
};

// Default texts such as "128+3" need an expression evaluator, so each test runs with the Quor
// parser installed on top of the project fixture.
class ColorRef : public ProjectTest
{
protected:
    void SetUp() override
    {
        ProjectTest::SetUp();
        // The installed evaluator is shared beyond this fixture. It has to be fetched before the
        // parser takes its place, or there would be nothing to put back.
        previous = IQuorExpressionEvaluator::Installed();
        Quorparser::InstallQuorParser();
    }
    void TearDown() override
    {
        IQuorExpressionEvaluator::Install(previous);
        ProjectTest::TearDown();
    }

    // A colour reference as the factory makes it for a property whose default text is given.
    static std::unique_ptr<TColorRef> Make(const QString& defaultText = QString(), IBlockObject* holder = nullptr)
    {
        // A null text and an empty one are different cases: null passes no source at all, while ""
        // passes a source whose "Value" is empty. The source is a local, so it lasts only until
        // this call returns.
        TBaseQuorDataTypeDef* definition = GetQuorClassBroker()->GetDataTypeDef(QStringLiteral("KR5_COLOR"));
        auto* info = new TQuorClassInfo(&TColorRef::ClassID);
        TValueSource source(defaultText);
        DefineIndexedValue(definition, 0, defaultText.isNull() ? nullptr : &source, info);
        IQuorClass* made = GetQuorClassBroker()->CreateObject(&TColorRef::ClassID, holder, info);
        // An object of another class, or none, gives an empty pointer, which is why the tests
        // check the result before using it.
        return std::unique_ptr<TColorRef>(dynamic_cast<TColorRef*>(made));
    }

    IQuorExpressionEvaluator* previous = nullptr;
};

} // namespace

TEST_F(ColorRef, ANewReferenceIsSteadyWhite)
{
    std::unique_ptr<TColorRef> ref = Make();
    ASSERT_NE(ref, nullptr);
    // 0x0F is index 15 with the flash bit 0x80 clear.
    EXPECT_EQ(ref->GetData(), 0x0F);
    EXPECT_EQ(ref->GetPropUInt8(QStringLiteral("__color_data")), 0x0F);
    EXPECT_EQ(ref->GetPropUInt32(QStringLiteral("__color_idx")), 15u);
    EXPECT_FALSE(ref->GetPropBool(QStringLiteral("flash")));
}

TEST_F(ColorRef, IndexAndFlashShareTheByte)
{
    std::unique_ptr<TColorRef> ref = Make();
    ASSERT_NE(ref, nullptr);
    ref->SetPropUInt32(QStringLiteral("__color_idx"), 5);
    ref->SetPropBool(QStringLiteral("flash"), true);
    // 0x80 for flash plus index 5 gives 0x85; setting the flag leaves the index as it was.
    EXPECT_EQ(ref->GetData(), 0x85);
    EXPECT_EQ(ref->GetPropUInt8(QStringLiteral("__color_data")), 0x85);

    // Writing the whole byte shows in both parts.
    ref->SetPropUInt8(QStringLiteral("__color_data"), 0x1F);
    // 0x1F is 31 with bit 7 clear: the index is not limited to 0 to 15, and the earlier flash is
    // gone because the whole byte was replaced.
    EXPECT_EQ(ref->GetColorIndex(), 31);
    EXPECT_FALSE(ref->IsFlashing());
    EXPECT_EQ(ref->GetPropUInt32(QStringLiteral("__color_idx")), 31u);
}

TEST_F(ColorRef, TakesItsDefaultFromThePropertyDefinition)
{
    const struct
    {
        const char* name;
        QString text;
        // The byte after creation: 133 is 0x85, 128+3 is 131 or 0x83, and index 2 with flash is
        // 0x80 + 2 = 0x82.
        quint8 expected;
    } cases[] = {
        {"no definition", QString(), 0x0F},
        {"empty text", QStringLiteral(""), 0x0F},
        {"a number is the whole byte", QStringLiteral("133"), 0x85},
        {"an expression is the whole byte", QStringLiteral("128+3"), 0x83},
        {"assignments set the named parts", QStringLiteral("$__color_idx:2;$flash:1"), 0x82},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<TColorRef> ref = Make(c.text);
        ASSERT_NE(ref, nullptr);
        EXPECT_EQ(ref->GetData(), c.expected);
    }
}

TEST_F(ColorRef, CopiesCarryTheByte)
{
    std::unique_ptr<TColorRef> source = Make();
    source->SetData(0x85);

    // The clone is owned through its interface pointer; the cast below only borrows it.
    std::unique_ptr<IQuorClass> clone(source->Clone());
    auto* copy = dynamic_cast<TColorRef*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetData(), 0x85);
    EXPECT_EQ(*copy->GetClassInfo()->GetClassID(), TColorRef::ClassID);

    // The target starts as 0x0F, so 0x85 can only come from the assignment.
    std::unique_ptr<TColorRef> target = Make();
    target->AssignFrom(source.get());
    EXPECT_EQ(target->GetData(), 0x85);

    TObjectsList search;
    ASSERT_TRUE(source->GetSearchProperties(search));
    QStringList names;
    for (const TListObject& entry : search)
        names << entry.Caption();
    // The comparison is exact in order and case: the caption has a capital C, unlike the name used
    // to read the property.
    EXPECT_EQ(names, (QStringList{QStringLiteral("__Color_idx"), QStringLiteral("flash")}));
}

TEST_F(ColorRef, StoresOneFixedSizeByte)
{
    std::unique_ptr<TColorRef> source = Make();
    source->SetData(0x85);
    EXPECT_EQ(source->GetFixedBlockSize(), 1);
    // Only the lowest option bit is checked; the others may have any value.
    EXPECT_EQ(source->GetBlockOptions() & 1u, 1u);
    TQuorMemoryStream stream;
    ASSERT_TRUE(source->WriteToStream(&stream, nullptr));
    // Writing leaves the position behind the byte, so the stream must be rewound before reading.
    stream.seek(0);
    std::unique_ptr<TColorRef> copy = Make();
    ASSERT_TRUE(copy->ReadFromStream(&stream, nullptr));
    EXPECT_EQ(copy->GetData(), 0x85);
    EXPECT_TRUE(copy->IsFlashing());
    EXPECT_EQ(copy->GetPropUInt32(QStringLiteral("__color_idx")), 5u);
}

TEST_F(ColorRef, TellsAWatchingHolderOfANewIndex)
{
    // Declared before the reference, so it is destroyed after the object that was given its
    // address.
    TColorHolder holder(nullptr);
    std::unique_ptr<TColorRef> ref = Make(QString(), &holder);
    ASSERT_NE(ref, nullptr);
    // Drops whatever creation may have recorded, so the counts below cover only the changes made
    // here.
    holder.asked.clear();
    holder.told.clear();

    ref->SetPropUInt32(QStringLiteral("__color_idx"), 5);
    // Exactly one notice, with phase 2, the "after the change" kind.
    const std::vector<std::pair<QString, int>> once{{QStringLiteral("__color_idx"), 2}};
    EXPECT_EQ(holder.told, once);
    // The flash bit is no index change.
    ref->SetPropBool(QStringLiteral("flash"), true);
    EXPECT_EQ(holder.told, once);
    EXPECT_EQ(ref->GetData(), 0x85);

    // A holder that does not watch the property is asked, but not told.
    holder.watching = false;
    ref->SetPropUInt32(QStringLiteral("__color_idx"), 7);
    // Two questions, for index 5 and index 7: the flash change in between did not even ask.
    EXPECT_EQ(holder.asked.size(), 2);
    EXPECT_EQ(holder.told, once);
    // The flash bit is still set, yet the index reads as 7 without it.
    EXPECT_EQ(ref->GetColorIndex(), 7);

    // Events of other kinds than "after the change" are not handed on.
    holder.watching = true;
    // Watching is on again, so silence below is due to the event kind alone. The count staying at
    // 2 shows that the holder is not even asked for kinds 1 and 3.
    IQuorProperty* index = ref->FindProperty(QStringLiteral("__color_idx"), false);
    ASSERT_NE(index, nullptr);
    for (int kind : {1, 3})
        ref->OnIndexChanged(index, TQuorPropertyData(), TQuorPropertyData(), kind);
    EXPECT_EQ(holder.asked.size(), 2);
    EXPECT_EQ(holder.told, once);
}
