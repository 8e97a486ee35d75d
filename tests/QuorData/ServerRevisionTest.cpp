// The server program's revision of the data core against the shared one.

#include "BVarString2.h"
#include "BlockMsg.h"
#include "BOVector.h"
#include "BlockFilterBase.h"
#include "ListObject.h"
#include "PropertyTestObject.h"
#include "QuorMemoryStream.h"
#include "CharFilter.h"
#include "PropertyDescShared.h"
#include "QuorClassBroker.h"
#include "QuorClassInfo.h"
#include "ttyp.h"
#include "DataCoreRevision.h"
#include "QuorData.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Bo_ns;

namespace {

class ServerRevision : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitQuorData();
        SetDataCoreRevision(TDataCoreRevision::Server);
    }
    void TearDown() override
    {
        SetDataCoreRevision(TDataCoreRevision::Shared);
        DeinitQuorData();
    }
};

} // namespace

TEST_F(ServerRevision, BlockMessageShowsAndStreamsItsDetails)
{
    TBlockMsg message(nullptr);
    message.SetContext(QStringLiteral("Values"));
    message.SetIOState(1007);
    message.SetText(QStringLiteral("Wrong file ID."));
    EXPECT_EQ(message.GetText(),
              QStringLiteral("Values 1007 (Wrong file ID.)\n\nDetails:\n\n(no further information)"));
    message.SetDetails(QStringLiteral("expected TST"));
    EXPECT_EQ(message.GetText(), QStringLiteral("Values 1007 (Wrong file ID.)\n\nDetails:\n\nexpected TST"));
    message.SetDetails(QString(300, u'd'));
    EXPECT_EQ(message.GetDetails().size(), 255);

    QVariant server;
    ASSERT_TRUE(message.ToVariant(server, nullptr));
    SetDataCoreRevision(TDataCoreRevision::Shared);
    EXPECT_EQ(message.GetText(), QStringLiteral("Values 1007 (Wrong file ID.)"));
    QVariant shared;
    ASSERT_TRUE(message.ToVariant(shared, nullptr));
    EXPECT_EQ(server.toByteArray().size(), shared.toByteArray().size() + 1 + 255)
        << "one more string value at the end of the values";
    SetDataCoreRevision(TDataCoreRevision::Server);
    TBlockMsg back(nullptr);
    ASSERT_TRUE(back.FromVariant(server, nullptr));
    EXPECT_EQ(back.GetDetails(), QString(255, u'd'));
    EXPECT_EQ(back.GetIOState(), 1007);
}

TEST_F(ServerRevision, ByteLimitsOfStrings)
{
    struct Case { const char *name; quint16 maxLength; quint32 options; bool utf16; int limit; };
    const Case cases[] = {
        {"UTF-8 counted in characters", 10, vsoUTF8, false, 40},
        {"UTF-8 counted in bytes", 10, vsoUTF8 | vsoUTF8ByteLimit, false, 10},
        {"big UTF-8", 20000, vsoUTF8 | vsoBigSize, false, 0xFFFF},
        {"small UTF-8", 100, vsoUTF8, false, 255},
        {"8-bit", 100, 0, false, 100},
        {"UTF-16", 100, vsoBigSize, true, 200},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TBVarString2 value(nullptr, c.maxLength, QString(), c.options);
        EXPECT_EQ(value.GetByteLimit(c.utf16), c.limit);
    }
}

TEST_F(ServerRevision, UTF8TextsLoseWholeCharactersOnly)
{
    const QString text = QStringLiteral("a\u00E4b");
    TBVarString2 three(text, 3, vsoUTF8 | vsoUTF8ByteLimit);
    EXPECT_EQ(three.GetText(), QStringLiteral("a\u00E4"));
    TBVarString2 two(text, 2, vsoUTF8 | vsoUTF8ByteLimit);
    EXPECT_EQ(two.GetText(), QStringLiteral("a"));
    TBVarString2 characters(text, 3, vsoUTF8);
    EXPECT_EQ(characters.GetText(), text);

    QString fitted = QStringLiteral("\u20AC\u20AC\u20AC");
    EXPECT_TRUE(TBVarString2::FitUtf8(fitted, -1, 7));
    EXPECT_EQ(fitted, QStringLiteral("\u20AC\u20AC"));
    EXPECT_FALSE(TBVarString2::FitUtf8(fitted, 2, -1));

    SetDataCoreRevision(TDataCoreRevision::Shared);
    TBVarString2 shared(text, 2, vsoUTF8 | vsoUTF8ByteLimit);
    EXPECT_EQ(shared.GetText(), QStringLiteral("a\u00E4")) << "the shared core counts characters";
}

TEST_F(ServerRevision, ClonesKeepEveryOption)
{
    TBVarString2 value(nullptr, 40, QStringLiteral("Label"), vsoNotifyOnChange | vsoIsObjectLabel | vsoUTF8);
    std::unique_ptr<IQuorClass> clone(value.Clone());
    auto *copy = dynamic_cast<TBVarString2 *>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetText(), QStringLiteral("Label"));
    EXPECT_EQ(copy->GetByteLimit(false), 160);
    EXPECT_EQ(copy->GetOptions() & (vsoNotifyOnChange | vsoIsObjectLabel), vsoNotifyOnChange | vsoIsObjectLabel);

    SetDataCoreRevision(TDataCoreRevision::Shared);
    std::unique_ptr<IQuorClass> sharedClone(value.Clone());
    auto *sharedCopy = dynamic_cast<TBVarString2 *>(sharedClone.get());
    ASSERT_NE(sharedCopy, nullptr);
    EXPECT_EQ(sharedCopy->GetOptions() & (vsoNotifyOnChange | vsoIsObjectLabel), 0u);
}

TEST_F(ServerRevision, PredefinedNumberAndAddressTexts)
{
    struct Case { const char *name; ttyp *type; const char *text; int maxLength; const char *valid; };
    const Case cases[] = {
        {"four digits", ttypString4Numbers(), "", 4, "0123"},
        {"address", ttypStringIPAddress(), "0.0.0.0", 15, "10.0.0.1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TQuorClassInfo *info = new TQuorClassInfo(*c.type->ClassInfo);
        std::unique_ptr<IQuorClass> object(GetQuorClassBroker()->CreateObject(&TBVarString2::ClassID, nullptr, info));
        auto *value = dynamic_cast<TBVarString2 *>(object.get());
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value->GetText(), QString::fromLatin1(c.text));
        EXPECT_EQ(value->GetMaxLength(), c.maxLength);
        ASSERT_NE(value->GetCharFilter(), nullptr);
        EXPECT_EQ(value->GetCharFilter()->GetName(), QStringLiteral("CharsNumbers"));
        EXPECT_TRUE(value->GetCharFilter()->IsValidText(QString::fromLatin1(c.valid), cfuTyping));
        EXPECT_FALSE(value->GetCharFilter()->IsValidText(QStringLiteral("1a"), cfuTyping));
    }
    EXPECT_FALSE(CharsNumbers->IsValidChar(u'.', cfuTyping));
}

namespace {

// Records the filter's current value name each time its "Hold" getter runs.
class TNamedVisit : public proptest::TTestObject
{
public:
    TNamedVisit() { DeclareStandardSet(); }
    qint16 DoIOObject(TBlockFilter* f) override
    {
        filter = dynamic_cast<TBlockFilterBase*>(f);
        if (filter)
            before = filter->GetCurrentValueName();
        const qint16 state = f->DoIOProperties(this);
        if (filter)
            after = filter->GetCurrentValueName();
        return state;
    }
    TBlockFilterBase* filter = nullptr;
    QString before = QStringLiteral("unset");
    QString after = QStringLiteral("unset");
};

class TLeafElement : public TBlockObject
{
public:
    explicit TLeafElement(IBlockObject* parent) : TBlockObject(parent) {}
    qint16 DoIOObject(TBlockFilter*) override { return 0; }
};

} // namespace

TEST_F(ServerRevision, FilterNamesThePropertyItVisits)
{
    TNamedVisit object;
    QStringList seen;
    object.onGetHold = [&] { seen << (object.filter ? object.filter->GetCurrentValueName() : QString()); };
    TQuorMemoryStream stream;
    ASSERT_TRUE(object.ToBinaryStream(&stream, false, nullptr));
    EXPECT_EQ(object.before, QString());
    EXPECT_EQ(object.after, QString());
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), QStringLiteral("Hold"));

    SetDataCoreRevision(TDataCoreRevision::Shared);
    seen.clear();
    TQuorMemoryStream shared;
    ASSERT_TRUE(object.ToBinaryStream(&shared, false, nullptr));
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_EQ(seen.first(), QString()) << "the shared core names nothing";
}

TEST_F(ServerRevision, FilteredListsKeepWhatThePredicateKeeps)
{
    TBOVector<TLeafElement, 0, 0> vector(nullptr, 0, u"Leaf", 0);
    for (quint32 i = 1; i <= 4; ++i)
        vector.InsertNew(BO_END_POS)->SetID(i * 10, sidNormal);
    TObjectsList none;
    vector.FillListFiltered(&none, [](IBlockObject*, quint32, void*) { return false; }, nullptr);
    EXPECT_EQ(none.Size(), 0);
    int calls = 0;
    TObjectsList odd;
    vector.FillListFiltered(&odd, [](IBlockObject*, quint32 index, void* data) {
        ++*static_cast<int*>(data);
        return index % 2 == 1;
    }, &calls);
    EXPECT_EQ(calls, 4);
    ASSERT_EQ(odd.Size(), 2);
    EXPECT_EQ(odd[0].GetValue(), 20);
    EXPECT_EQ(odd[1].GetValue(), 40);
    TObjectsList all, filteredAll;
    vector.FillList(&all);
    vector.FillListFiltered(&filteredAll, [](IBlockObject*, quint32, void*) { return true; }, nullptr);
    ASSERT_EQ(filteredAll.Size(), all.Size());
    for (int i = 0; i < all.Size(); ++i)
        EXPECT_EQ(filteredAll[i].GetValue(), all[i].GetValue());
    vector.FillListFiltered(nullptr, [](IBlockObject*, quint32, void*) { return true; }, nullptr);
}
