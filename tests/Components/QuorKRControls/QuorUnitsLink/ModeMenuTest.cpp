// The part-mode menu built from a list of part types and modes.
#include "TModeMenuItem.h"

#include "SeedDatabaseFixture.h"

#include "IHWInfoDB.h"
#include "IHWPartInfo.h"

#include <QMenu>
#include <QPointer>

#include <gtest/gtest.h>

#include <vector>

namespace {

// Builds menus from lists of part types and modes and reads the resulting actions back: names,
// captions, enabled state, tags and clicks. Type looks up a part's number in the seed database and
// Entries turns pairs of type and mode into the list that BuildModeMenu takes. The other tests
// cover the menu's own enabled state and its clearing, where the items the menu owns must be
// deleted and a borrowed one must survive.
class ModeMenuTest : public krtest::SeedProjectTest
{
protected:
    qint32 Type(const char* name)
    {
        return db->GetConstByName(QStringLiteral("PARTTYPE.") + QLatin1String(name)).Value;
    }
    // In each entry the type becomes the value and the mode becomes the data; the text stays
    // empty.
    static Bo_ns::TObjectsList Entries(std::initializer_list<std::pair<qint32, quint32>> pairs)
    {
        Bo_ns::TObjectsList list;
        for (const auto& [type, mode] : pairs)
            list.Add(Bo_ns::TListObject(type, QString(), mode));
        return list;
    }
};

TEST_F(ModeMenuTest, ItemsNamedByTypeCaptionedByPartAndModeAndFedThroughTheCallback)
{
    QMenu menu;
    menu.setObjectName(QStringLiteral("miAddUnit"));
    const qint32 core = Type("PT_SEED_CORE");
    ASSERT_NE(core, 0);
    struct Seen
    {
        qint32 type;
        quint32 mode;
        qint64 bits;
        bool hasPart;
    };
    std::vector<Seen> seen;
    int data = 0;
    // Five entries give four items and three callbacks: 0x7FFFFFFA becomes a separator without a
    // callback, 0x7654 is unknown and skipped, and the unknown mode 9 still gets both.
    const Bo_ns::TObjectsList entries = Entries({{core, 0}, {core, 1}, {0x7FFFFFFA, 0}, {0x7654, 0}, {core, 9}});
    std::vector<QAction*> clicked;
    BuildModeMenu(
        &menu, [&clicked](QAction* item) { clicked.push_back(item); },
        [&](void* d, Bo_ns::TListObject& entry, qint64 bits, int& image, bool& enabled) {
            EXPECT_EQ(d, &data);
            EXPECT_EQ(image, -1);
            EXPECT_TRUE(enabled);
            // The entries were made without an object, so the part has been attached by the time
            // the callback sees them.
            auto* part = entry.GetObject<Hwinfo_ns::IHWPartInfo>();
            seen.push_back({entry.GetValue(), entry.GetData(), bits, part && part->GetTypeID() == entry.GetValue()});
            // Image and enabled state go back through the references: mode 1 gives image 11 and a
            // disabled item.
            image = int(entry.GetData()) + 10;
            enabled = entry.GetData() != 1;
        },
        &data, entries);

    // The unknown type is asked nothing and gets no item; the separator is no part either.
    ASSERT_EQ(seen.size(), 3u);
    // One bit for each block: block 0 alone gives 1, blocks 0 and 1 give 1 + 2 = 3.
    EXPECT_EQ(seen[0].bits, 1);  // "Standard": block 0
    EXPECT_EQ(seen[1].bits, 3);  // "With redundant supply": blocks 0 and 1
    EXPECT_EQ(seen[2].bits, -1); // no mode 9
    for (const Seen& s : seen)
        EXPECT_TRUE(s.hasPart) << s.mode;

    const QList<QAction*> items = menu.actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_EQ(items[0]->text(), QStringLiteral("Seed Core Standard"));
    EXPECT_TRUE(items[0]->objectName().startsWith(QStringLiteral("miAddUnit_"))) << qPrintable(items[0]->objectName());
    EXPECT_EQ(items[1]->text(), QStringLiteral("Seed Core With redundant supply"));
    EXPECT_FALSE(items[1]->isEnabled());
    EXPECT_EQ(items[1]->property("imageIndex").toInt(), 11);
    EXPECT_TRUE(items[2]->isSeparator());
    EXPECT_EQ(items[2]->text(), QStringLiteral("-"));
    EXPECT_TRUE(items[2]->isEnabled());
    EXPECT_EQ(ModeMenuEntry(items[2]), nullptr);
    // Mode 9 has no name to add, so the caption ends with the blank after the part's name.
    EXPECT_EQ(items[3]->text(), QStringLiteral("Seed Core "));
    EXPECT_TRUE(menu.isEnabled());

    // Each item carries its own copy of its entry.
    const Bo_ns::TListObject* tag = ModeMenuEntry(items[1]);
    ASSERT_NE(tag, nullptr);
    // The address differs from the list's entry, so an item's tag does not depend on the list.
    EXPECT_NE(tag, &entries[1]);
    EXPECT_EQ(tag->GetValue(), core);
    EXPECT_EQ(tag->GetData(), 1u);
    // Item 0 was left enabled; a disabled action would not fire on trigger.
    items[0]->trigger();
    EXPECT_EQ(clicked, std::vector<QAction*>{items[0]});
}

TEST_F(ModeMenuTest, TheNameKeyIsEightUpperCaseHexDigits)
{
    QMenu menu;
    menu.setObjectName(QStringLiteral("miMode"));
    // The seed's core is type 100, its IO box type 140.
    BuildModeMenu(&menu, {}, {}, nullptr, Entries({{Type("PT_SEED_CORE"), 0}, {Type("PT_SEED_IO_BOX"), 0}}));
    ASSERT_EQ(menu.actions().size(), 2);
    // 100 is 6 * 16 + 4, hex 64, and 140 is 8 * 16 + 12, hex 8C; both are padded with zeros to
    // eight digits.
    EXPECT_EQ(menu.actions()[0]->objectName(), QStringLiteral("miMode_00000064"));
    EXPECT_EQ(menu.actions()[1]->objectName(), QStringLiteral("miMode_0000008C"));
}

TEST_F(ModeMenuTest, EnabledExactlyWhenItHasItems)
{
    struct Row
    {
        const char* what;
        std::vector<qint32> types;
        int items;
    };
    const Row rows[] = {
        {"empty list", {}, 0},
        {"only the separator", {0x7FFFFFFA}, 1},
        {"only unknown types", {0x7654, 0x7655}, 0},
    };
    for (const Row& row : rows) {
        QMenu menu;
        // Building clears the menu first, even for an empty list, so this action must not be
        // counted below.
        menu.addAction(QStringLiteral("stale"));
        Bo_ns::TObjectsList entries;
        for (qint32 type : row.types)
            entries.Add(Bo_ns::TListObject(type, QString()));
        BuildModeMenu(&menu, {}, {}, nullptr, entries);
        EXPECT_EQ(menu.actions().size(), row.items) << row.what;
        // A lone separator counts as an item and keeps the menu enabled.
        EXPECT_EQ(menu.isEnabled(), row.items != 0) << row.what;
    }
}

TEST_F(ModeMenuTest, ClearingFreesTheItemsWithTheirTagsAndASecondClearDoesNothing)
{
    QMenu menu;
    QAction lent(QStringLiteral("lent"));
    BuildModeMenu(&menu, {}, {}, nullptr, Entries({{Type("PT_SEED_CORE"), 0}, {0x7FFFFFFA, 0}}));
    ASSERT_EQ(menu.actions().size(), 2);
    // A QPointer turns null when its object is deleted, so the deletion can be checked without
    // touching freed memory.
    QPointer<QAction> item = menu.actions()[0];
    QPointer<QAction> separator = menu.actions()[1];
    menu.addAction(&lent);
    ClearModeMenu(&menu);
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_TRUE(item.isNull());
    EXPECT_TRUE(separator.isNull());
    EXPECT_EQ(lent.text(), QStringLiteral("lent")); // not the menu's own: only removed
    ClearModeMenu(&menu);
    EXPECT_TRUE(menu.actions().isEmpty());
    ClearModeMenu(nullptr);

    // Rebuilding replaces the old items rather than adding to them.
    BuildModeMenu(&menu, {}, {}, nullptr, Entries({{Type("PT_SEED_CORE"), 0}}));
    BuildModeMenu(&menu, {}, {}, nullptr, Entries({{Type("PT_SEED_CORE"), 1}}));
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Seed Core With redundant supply"));
}

} // namespace
