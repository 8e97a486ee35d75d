// Filling a string list with objects from named values: the first entry, the
// translations of the names, the values with their offset, and the update
// bracket that closes also when an exception passes.
#include "FillStrings.h"

#include "FakeKR5App.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <utility>
#include <vector>

using namespace krlogictest;

namespace {

// A string list with objects that records its update bracket; it can be told to throw on an add.
struct TRecordingList
{
    void BeginUpdate() { ++begun; }
    void EndUpdate() { ++ended; }
    void Clear() { items.clear(); }
    void AddObject(const QString& text, quintptr object)
    {
        if (throwOnAdd)
            throw std::runtime_error("add");
        items.push_back({text, object});
    }
    std::vector<std::pair<QString, quintptr>> items;
    int begun = 0;
    int ended = 0;
    bool throwOnAdd = false;
};

TEST(FillStrings, TranslatesTheEntriesAndOffsetsTheirValues)
{
    TFakeKR5App app;
    app.translations[QStringLiteral("BUS_MAIN")] = QStringLiteral("Main bus");
    app.translations[QStringLiteral("BUS_PFL")] = QStringLiteral("PFL");
    const std::vector<TNamedValue> entries{{QStringLiteral("BUS_MAIN"), 0}, {QStringLiteral("BUS_PFL"), 2},
                                           {QStringLiteral("BUS_NONE"), 5}};
    using TItems = std::vector<std::pair<QString, quintptr>>;
    const struct
    {
        const char* name;
        const char* firstText;
        qint32 offset;
        TItems expected;
    } cases[] = {
        {"with a first entry", "(none)", 10,
         {{"(none)", 99}, {"Main bus", 10}, {"PFL", 12}, {"", 15}}},
        {"an empty first text adds only the entries", "", 0, {{"Main bus", 0}, {"PFL", 2}, {"", 5}}},
        {"a negative offset", "", -1, {{"Main bus", quintptr(qintptr(-1))}, {"PFL", 1}, {"", 4}}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        TRecordingList list;
        list.items.push_back({QStringLiteral("old"), 1});
        FillStrings(list, entries, tc.offset, QString::fromLatin1(tc.firstText), 99);
        EXPECT_EQ(list.items, tc.expected);
        EXPECT_EQ(list.begun, 1);
        EXPECT_EQ(list.ended, 1);
    }
}

TEST(FillStrings, ClosesTheUpdateBracketWhenAnAddThrows)
{
    TRecordingList list;
    list.throwOnAdd = true;
    EXPECT_THROW(FillStrings(list, {{QStringLiteral("X"), 1}}, 0, QString(), 0), std::runtime_error);
    EXPECT_EQ(list.begun, 1);
    EXPECT_EQ(list.ended, 1);
}

} // namespace
