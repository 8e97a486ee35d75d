/*
 * Tests how object ID schemas, their width converters and their filters work together. A schema
 * holds the ID range, the default ID, a converter and a getter for the "none" text, which it may
 * or may not own. Filters judge a provider against such a schema. The small fakes supply what real
 * objects would: FakeProvider an ID and an owner, CountingText a count of its destructions, and
 * OldVersionConverter a different width.
 */
#include "GetObjectIDText.h"
#include "IItemIDProvider.h"
#include "ItemIDConverter.h"
#include "ObjectIDFilter.h"
#include "ObjectIDSchema.h"

#include <gtest/gtest.h>

using namespace Bo_ns;

namespace {

// A provider that only answers its ID and owner.
class FakeProvider : public IItemIDProvider
{
public:
    // The owner is borrowed and merely handed back by GetOwner, never dereferenced here, so a test
    // may pass a pointer that stands for no real object.
    FakeProvider(uint32_t id, IBlockObject* owner = nullptr) : m_id(id), m_owner(owner) {}
    IBlockValue* AsValue() override { return nullptr; }
    const IBlockValue* AsValue() const override { return nullptr; }
    IQuorClass* AsQuorClass() override { return nullptr; }
    const IQuorClass* AsQuorClass() const override { return nullptr; }
    IItemIDProvider* GetScope() const override { return nullptr; }
    void CollectReferences(TRegisteredValueSet&, const TItemIDRefPredicate*) override {}
    void Release() override {}
    void AssignNewID() override {}
    void ResetID() override {}
    // Accepts any ID without a range check and reports success, as the provider knows no schema.
    bool SetIDValue(uint32_t id) override { m_id = id; return true; }
    const TObjectIDSchema* GetSchema() const override { return nullptr; }
    bool IsReferencedBy(IItemIDRefBase*) override { return false; }
    bool IDPathMatch(IItemIDRefBase*) override { return true; }
    bool IDPathMatch(IItemIDProvider*) override { return true; }
    IBlockObject* GetOwner() const override { return m_owner; }
    QString GetText(IBlockObject*) override { return QString(); }
    IQuorPropertyManager* GetOwnerPropertyManager() override { return nullptr; }
    uint32_t GetState() const override { return psActive; }
    void Activate() override {}
    void ForceID(uint32_t id) override { m_id = id; }
    void ValidateReferences() override {}
    void Deactivate() override {}
    uint32_t GetID() const override { return m_id; }
    bool GetDefinitionOrder(int32_t&) const override { return false; }

private:
    uint32_t m_id;
    IBlockObject* m_owner;
};

class CountingText : public TGetObjectIDText
{
public:
    explicit CountingText(int* deaths) : TGetObjectIDText(QStringLiteral("view")), m_deaths(deaths) {}
    // The counter belongs to the test and must outlive this object, since it is written during
    // destruction.
    ~CountingText() override { ++*m_deaths; }

private:
    int* m_deaths;
};

class OldVersionConverter : public TItemIDConverter
{
public:
    OldVersionConverter() : TItemIDConverter(iwcDWord) {}
    // Overrides the width code alone. The byte count and the description are not overridden, so
    // they show whether the base asks this method or uses the code given to the constructor.
    uint8_t GetWidthCode(TBlockFilter*, IBlockObject*) const override { return iwcRemoved; }
};

} // namespace

TEST(ItemIDConverter, WidthCodesGiveByteCountsAndDescriptions)
{
    struct Case {
        uint8_t code;
        uint32_t bytes;
        const char* text;
    } cases[] = {
        {iwcDefault, 4, "4"}, {iwcByte, 1, "1"}, {iwcWord, 2, "2"},
        {iwcDWord, 4, "4"},   {iwcRemoved, 0, "0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        TItemIDConverter converter(c.code);
        // Filter and object may be null here, because the plain converter's width does not depend
        // on them.
        EXPECT_EQ(converter.GetByteCount(nullptr, nullptr), c.bytes);
        EXPECT_EQ(converter.GetDescription(0), QString::fromLatin1(c.text));
        // Indexes 0 and 1 both describe the width, 2 and 3 the conversion; from the first index
        // past these, 4, the text is empty.
        EXPECT_EQ(converter.GetDescription(1), QString::fromLatin1(c.text));
        EXPECT_EQ(converter.GetDescription(2), QStringLiteral("No modification"));
        EXPECT_EQ(converter.GetDescription(3), QStringLiteral("No transformation"));
        EXPECT_TRUE(converter.GetDescription(4).isEmpty());
        // The value passes unchanged whatever the width, even for one byte or none: Convert does
        // not cut it down.
        EXPECT_EQ(converter.Convert(nullptr, nullptr, 0xDEADBEEF), 0xDEADBEEFu);
    }
}

TEST(ItemIDConverter, GlobalConvertersAndOverriddenWidth)
{
    EXPECT_EQ(TItemIDConverter::Byte()->GetByteCount(nullptr, nullptr), 1u);
    EXPECT_EQ(TItemIDConverter::Word()->GetByteCount(nullptr, nullptr), 2u);
    EXPECT_EQ(TItemIDConverter::DWord()->GetByteCount(nullptr, nullptr), 4u);
    // Repeated calls give the same instance, so converters can be compared by pointer, as the type
    // definition tests do.
    EXPECT_EQ(TItemIDConverter::Byte(), TItemIDConverter::Byte());

    // A converter of old data changes the width, and the byte count follows it.
    OldVersionConverter old;
    // Built with iwcDWord, yet 0 bytes: the count follows the overridden width code, not the
    // stored one.
    EXPECT_EQ(old.GetByteCount(nullptr, nullptr), 0u);
    EXPECT_EQ(old.GetDescription(0), QStringLiteral("0"));
}

TEST(ObjectIDSchema, InvalidSchemaFields)
{
    const TObjectIDSchema* s = TObjectIDSchema::Invalid();
    EXPECT_EQ(s->Name, QStringLiteral("!!!INVALID ID SCHEMA !!!"));
    EXPECT_EQ(s->SchemaKey, 0u);
    EXPECT_EQ(s->FirstID, 0u);
    // The placeholder schema has a usable range, 0 to 255, but neither converter nor generator, so
    // code that receives it must cope with both being null.
    EXPECT_EQ(s->LastID, 255u);
    EXPECT_EQ(s->DefaultID, 0u);
    EXPECT_EQ(s->ParkID, 0u);
    EXPECT_EQ(s->AssignType, iatKeep);
    EXPECT_EQ(s->Converter, nullptr);
    EXPECT_EQ(s->Generator, nullptr);
    ASSERT_NE(s->NoneText, nullptr);
    // The text does not depend on the ID; 17 is an arbitrary one.
    EXPECT_EQ(s->NoneText->GetText(17, nullptr), QStringLiteral("(None)"));
    // Bit 0 is the ownership flag. It is set here because the getter was made from a text for this
    // schema.
    EXPECT_EQ(s->OwnsNoneText & 1, 1);
}

TEST(ObjectIDSchema, OwnsOnlyTheGetterItMade)
{
    int deaths = 0;
    CountingText external(&deaths);
    {
        // Passing a getter instead of a text leaves ownership with the caller, so bit 0 stays
        // clear.
        TObjectIDSchema schema(QStringLiteral("TFT View"), 90, 1, 100, 0, &external, 255, iatNextFree,
                               nullptr, TItemIDConverter::Word());
        EXPECT_EQ(schema.NoneText, &external);
        EXPECT_EQ(schema.OwnsNoneText & 1, 0);
    }
    // Checked after the schema has gone out of scope: had it deleted the getter, the count would
    // be 1 and the next line would use a dead object.
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(external.GetText(3, nullptr), QStringLiteral("view"));

    TObjectIDSchema user(QStringLiteral("User"), 87, 32769, 33024, 0, QStringLiteral("(none)"),
                         65535, iatNextFree, nullptr, TItemIDConverter::Word());
    // This constructor takes a text, makes the getter itself and therefore has to delete it.
    EXPECT_EQ(user.OwnsNoneText & 1, 1);
    EXPECT_EQ(user.NoneText->GetText(0, nullptr), QStringLiteral("(none)"));
}

TEST(ObjectIDFilter, StandardFiltersAcceptAndDescribe)
{
    // The default ID 255 lies outside the range 0 to 7, so it cannot be mistaken for a regular ID.
    TObjectIDSchema auth(QStringLiteral("Auth group"), 88, 0, 7, 255, QStringLiteral("Anyone"), 254,
                         iatRenumber, nullptr, TItemIDConverter::Byte());
    auto* fakeOwner = reinterpret_cast<IBlockObject*>(&auth); // only compared with null
    struct Case {
        const char* name;
        uint32_t id;
        IBlockObject* owner;
        bool noFilter;
        bool noDefault;
        bool schemaDefault;
    } cases[] = {
        {"regular id", 3, nullptr, true, true, false},
        {"default id without owner", 255, nullptr, true, false, true},
        {"default id with owner", 255, fakeOwner, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeProvider provider(c.id, c.owner);
        EXPECT_EQ(TNoFilter::Instance()->Accept(nullptr, &provider, &auth), c.noFilter);
        EXPECT_EQ(TFilterNoDefault::Instance()->Accept(nullptr, &provider, &auth), c.noDefault);
        EXPECT_EQ(TObjectIDFilter::IsSchemaDefault(&provider, &auth), c.schemaDefault);
    }
    EXPECT_EQ(TNoFilter::Instance()->GetDescription(), QStringLiteral("Accepts all values"));
    EXPECT_EQ(TFilterNoDefault::Instance()->GetDescription(),
              QStringLiteral("Accepts all values except the IDScheme Default"));
}
