/*
 * Checks how TKRConfig keeps the program's settings, by going through its property interface on
 * one side and reading the same registry key directly on the other. Each test first creates a
 * TempRegistry, then lets a TKRConfig write and inspects the stored sections, or writes raw
 * entries and lets Load() read them. The later tests do the same for what is kept per window and
 * per tree: window bounds, column widths and the layout name they are filed under. Construction,
 * Load(), Save() and destruction each have their own effect on the values, so the order of these
 * steps is part of what is tested.
 */
#include "AppTestSupport.h"
#include "RegistryIniFile.h"
#include "TBaseFrame.h"
#include "TKRConfig.h"
#include "TempRegistry.h"
#include "TraceRecorder.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QStandardItemModel>
#include <QTreeView>

#include <gtest/gtest.h>

using Bo_ns::TQuorPropertyData;

namespace {

// Looks the setting up by its text name, as a misspelt name would otherwise pass unnoticed: the
// failed lookup is reported with the name, and the test still runs on.
int intSetting(TKRConfig &config, const char *name)
{
    TQuorPropertyData value;
    EXPECT_TRUE(config.GetPropertyValue(QString::fromLatin1(name), value)) << name;
    return int(value);
}

QString textSetting(TKRConfig &config, const char *name)
{
    TQuorPropertyData value;
    EXPECT_TRUE(config.GetPropertyValue(QString::fromLatin1(name), value)) << name;
    return value.AsText();
}

// Opens the key that TKRConfig itself uses, so tests can see or prepare entries without going
// through its property names. kKeyPath is read up to its terminating zero, since no length is
// given.
platform::RegistryIniFile store()
{
    return platform::RegistryIniFile(QString::fromUtf16(TKRConfig::kKeyPath));
}

} // namespace

TEST(Config, NewSettingsHoldTheTypeDefaultsAndLoadGivesTheStoreDefaults)
{
    // Declared before the config so that it is destroyed after it: a TKRConfig can still change
    // the store while it is being destroyed, as the ResetViews test shows.
    TempRegistry registry;
    TKRConfig config;
    ASSERT_TRUE(config.HasStore());
    struct Case
    {
        const char *name;
        // The value right after construction, and the value after Load() from a store without
        // entries. AutoSaveInterval, for example, is 0 at first and becomes 5, while LRUFilesMax
        // is 20 both times.
        int constructed, loaded;
    };
    const Case cases[] = {
        {"BackupLevels", 0, 0},   {"AutoSave", 0, 0},       {"AutoSaveInterval", 0, 5}, {"HideUnlabeled", 0, 0},
        {"LRUFileCount", 0, 0},   {"LRUFileList", 0, 1},    {"FollowNavigator", 0, 0},  {"AutoSelectNext", 0, 0},
        {"PrintScaleOffset", 0, 0}, {"ItemFilter", 0, 0},   {"RenderSoftware", 0, 0},   {"ResetViews", 0, 0},
        {"LRUFilesMax", 20, 20},  {"SearchInName", 0, 1},   {"SearchInData", 0, 1},     {"SearchInDoc", 0, 1},
        {"SearchInAllDevs", 0, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(intSetting(config, c.name), c.constructed) << c.name;
    EXPECT_EQ(textSetting(config, "BackupDir"), "");
    config.Load();
    for (const Case &c : cases)
        EXPECT_EQ(intSetting(config, c.name), c.loaded) << c.name;
}

TEST(Config, SettingsGoToTheirSectionsAndComeBack)
{
    TempRegistry registry;
    {
        // The inner scope ends this config before the store is read, so the values found below
        // cannot come from the living object.
        TKRConfig config;
        config.SetPropertyValue("BackupLevels", TQuorPropertyData(3));
        config.SetPropertyValue("AutoSave", TQuorPropertyData(2));
        config.SetPropertyValue("PrintScaleOffset", TQuorPropertyData(-12));
        config.SetPropertyValue("RenderSoftware", TQuorPropertyData(1));
        config.SetPropertyValue("SearchInDoc", TQuorPropertyData(true));
        config.SetPropertyValue("ItemFilter", TQuorPropertyData(9)); // held for one run only
        config.SetPropertyValue("BackupDir", TQuorPropertyData(QStringLiteral("/srv/backups")));
        config.Save();
    }
    auto ini = store();
    struct Stored
    {
        const char *section, *name;
        int value;
    };
    // Names in the store can differ from the property names: RenderSoftware is kept as
    // RenderOption. The search switches share one number, in which SearchInDoc alone gives 4.
    // Load() was not called, so the other switches and LRUFileList go out with their constructed 0
    // and not with the loaded default 1.
    const Stored stored[] = {
        {"Files", "BackupLevels", 3}, {"Files", "AutoSave", 2},        {"Print", "PrintScaleOffset", -12},
        {"View", "RenderOption", 1},  {"Search", "Flags", 4},          {"LRUFiles", "LRUFileCount", 0},
        {"LRUFiles", "LRUFileList", 0},
    };
    // The fallback -999 tells a missing entry from a stored 0, which two of the rows expect.
    for (const Stored &s : stored)
        EXPECT_EQ(ini.readInteger(s.section, s.name, -999), s.value) << s.name;
    EXPECT_EQ(ini.readString("Files", "BackupDir", "-"), "/srv/backups");
    EXPECT_FALSE(ini.valueExists("View", "ItemFilter"));

    TKRConfig again;
    again.Load();
    EXPECT_EQ(intSetting(again, "BackupLevels"), 3);
    EXPECT_EQ(intSetting(again, "PrintScaleOffset"), -12);
    // A set flag reads 1, never the -1 of a one-bit signed field.
    EXPECT_EQ(intSetting(again, "RenderSoftware"), 1);
    EXPECT_EQ(intSetting(again, "SearchInDoc"), 1);
    // The stored Flags value wins over the default: with an empty store Load() would give 1 here.
    EXPECT_EQ(intSetting(again, "SearchInName"), 0);
    EXPECT_EQ(intSetting(again, "ItemFilter"), 0);
    EXPECT_EQ(textSetting(again, "BackupDir"), "/srv/backups");
}

TEST(Config, RecentFileCountIsLimitedAndOnlyThatManyAreRead)
{
    TempRegistry registry;
    struct Case
    {
        const char *name;
        int stored;
        int count;
    };
    // A negative count is treated like one that is too large and gives the maximum of 20, not an
    // empty list.
    const Case cases[] = {{"too many", 35, 20}, {"negative", -3, 20}, {"four", 4, 4}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto ini = store();
            ini.eraseSection("LRUFiles");
            ini.writeInteger("LRUFiles", "LRUFileCount", c.stored);
            // With 25 entries stored, more than the maximum of 20, it is the count that ends the
            // reading and not a lack of entries.
            for (int i = 0; i < 25; ++i)
                ini.writeString("LRUFiles", QString::number(i), i == 1 ? QString() : QStringLiteral("/p/%1.dvb").arg(i));
        }
        TKRConfig config;
        config.Load();
        EXPECT_EQ(intSetting(config, "LRUFileCount"), c.count);
        // The empty entry 1 is skipped.
        EXPECT_EQ(config.GetRecentFiles().size(), c.count - 1);
        // An empty entry uses up its place. With a count of 4 the places 0 to 3 are read, giving
        // /p/0.dvb, /p/2.dvb and /p/3.dvb; /p/4.dvb does not move up to fill the gap.
        EXPECT_EQ(config.GetRecentFiles().last(), QStringLiteral("/p/%1.dvb").arg(c.count - 1));
    }
}

TEST(Config, TextsStoredForNumbersReadAsDecimalOrTheDefault)
{
    TempRegistry registry;
    {
        auto ini = store();
        ini.writeString("Files", "BackupLevels", "7");
        ini.writeString("Files", "AutoSaveInterval", "soon");
    }
    TKRConfig config;
    config.Load();
    EXPECT_EQ(intSetting(config, "BackupLevels"), 7);
    EXPECT_EQ(intSetting(config, "AutoSaveInterval"), 5);
    config.SetPropertyValue("BackupLevels", TQuorPropertyData(8));
    config.Save();
    auto ini = store();
    EXPECT_EQ(ini.readString("Files", "BackupLevels", ""), "8"); // still text, now 8
}

TEST(Config, RecentFilesMoveToTheTopIgnoringLetterCase)
{
    TempRegistry registry;
    TKRConfig config;
    // Needed first, because a new config has a count of 0 and would keep no files.
    config.SetPropertyValue("LRUFileCount", TQuorPropertyData(3));
    config.AddRecentFile("/p/A.dvb");
    config.AddRecentFile("/p/b.dvb");
    config.AddRecentFile("/p/c.dvb");
    // Before this call the list is c, b, A. The name matches A.dvb apart from case, so that entry
    // goes and the new spelling takes the top; the length stays 3.
    config.AddRecentFile("/p/a.DVB");
    EXPECT_EQ(config.GetRecentFiles(), QStringList({"/p/a.DVB", "/p/c.dvb", "/p/b.dvb"}));
    // A fourth name exceeds the count of 3 and pushes out the oldest one, b.dvb.
    config.AddRecentFile("/p/d.dvb");
    EXPECT_EQ(config.GetRecentFiles(), QStringList({"/p/d.dvb", "/p/a.DVB", "/p/c.dvb"}));
    EXPECT_EQ(store().readString("LRUFiles", "0", ""), "/p/d.dvb"); // saved at once

    // With a count of 0 the next added file leaves the list empty and the numbered entries gone
    // from the store, but the two settings in the same section must survive.
    config.SetPropertyValue("LRUFileCount", TQuorPropertyData(0));
    config.AddRecentFile("/p/e.dvb");
    EXPECT_TRUE(config.GetRecentFiles().isEmpty());
    auto ini = store();
    EXPECT_FALSE(ini.valueExists("LRUFiles", "0"));
    EXPECT_TRUE(ini.valueExists("LRUFiles", "LRUFileCount"));
    EXPECT_TRUE(ini.valueExists("LRUFiles", "LRUFileList"));
}

TEST(Config, WindowBoundsFallBackToTheCallersRectangleWithinTheScreen)
{
    TempRegistry registry;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    TKRConfig config;
    QWidget form;
    // The object name is the prefix of the stored entries, as in TFittingFormLeft.
    form.setObjectName("TFittingForm");
    // The arguments are width, height, left and top, while QRect takes left and top first.
    config.LoadWindowBounds(&form, 300, 200, 40, 30);
    EXPECT_EQ(form.geometry(), QRect(40, 30, 300, 200));
    EXPECT_EQ(form.windowState(), Qt::WindowNoState);

    struct Case
    {
        const char *name;
        int left, top, right, bottom;
        QRect expected;
    };
    // Right and bottom are exclusive edges: 210 - 10 gives the width 200. A left edge off the
    // screen is moved to 0 before the width is taken, so -2000 to 100 becomes 100 wide. A width
    // above the screen's or below zero (100 - 200) is replaced by the caller's 300, with left at
    // 0; the vertical values are valid throughout and stay.
    const Case cases[] = {
        {"stored rectangle", 10, 20, 210, 120, QRect(10, 20, 200, 100)},
        {"left far off the screen", -2000, 20, 100, 120, QRect(0, 20, 100, 100)},
        {"wider than the screen", 10, 20, 10 + screen.width() + 50, 120, QRect(0, 20, 300, 100)},
        {"inverted", 200, 20, 100, 120, QRect(0, 20, 300, 100)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        {
            auto ini = store();
            ini.writeInteger("Windows8", "TFittingFormLeft", c.left);
            ini.writeInteger("Windows8", "TFittingFormTop", c.top);
            ini.writeInteger("Windows8", "TFittingFormRight", c.right);
            ini.writeInteger("Windows8", "TFittingFormBottom", c.bottom);
        }
        config.LoadWindowBounds(&form, 300, 200, 40, 30);
        EXPECT_EQ(form.geometry(), c.expected);
    }

    form.setGeometry(5, 6, 70, 80);
    config.SaveWindowBounds(&form);
    auto ini = store();
    EXPECT_EQ(ini.readInteger("Windows8", "TFittingFormLeft", -1), 5);
    // Top 6 plus height 80, the exclusive edge again; QRect::bottom() would give 85.
    EXPECT_EQ(ini.readInteger("Windows8", "TFittingFormBottom", -1), 86);
    EXPECT_EQ(ini.readInteger("Windows8", "TFittingFormState", -1), 0);
}

TEST(Config, TreeColumnsAreSavedAsWidthsAndReadBackPartByPart)
{
    TempRegistry registry;
    TKRConfig config;
    QStandardItemModel model(1, 3);
    QTreeView tree;
    tree.setObjectName("Tree");
    tree.setModel(&model);
    // A stretched last section would take the remaining room, and its width of 200 would not hold.
    tree.header()->setStretchLastSection(false);
    tree.header()->resizeSection(0, 120);
    tree.header()->resizeSection(1, 80);
    tree.header()->resizeSection(2, 200);
    config.SaveTreeColumns("TPorts", &tree);
    EXPECT_EQ(store().readString("SColumns8", "TPorts.Tree", ""), "120;80;200");

    {
        auto ini = store();
        // Two parts for three columns: the unreadable first one leaves column 0 at 120, the second
        // sets column 1 to 90, and column 2 has no width stored.
        ini.writeString("SColumns8", "TPorts.Tree", "abc;90");
    }
    config.LoadTreeColumns("TPorts", &tree);
    EXPECT_EQ(tree.header()->sectionSize(0), 120);
    EXPECT_EQ(tree.header()->sectionSize(1), 90);
    EXPECT_EQ(tree.header()->sectionResizeMode(2), QHeaderView::Stretch);

    QTreeView hidden;
    hidden.setObjectName("Hidden");
    hidden.setModel(&model);
    hidden.setHeaderHidden(true);
    config.SaveTreeColumns("TPorts", &hidden);
    EXPECT_FALSE(store().valueExists("SColumns8", "TPorts.Hidden"));
}

namespace {
// A frame that names its layout, as the IO configuration hosted by the guided set-up does.
class TNamedLayoutFrame : public TBaseFrame
{
public:
    explicit TNamedLayoutFrame(const QString& name, QWidget* owner = nullptr) : TBaseFrame(owner), m_name(name) {}
    QString GetLayoutName() override { return m_name; }

private:
    QString m_name;
};
} // namespace

// Without a layout name the first frame above the tree names it: a frame hosted in two places
// keeps two layouts; a tree outside any frame takes the class name of the first of the program's
// own widgets above it.
TEST(Config, TreeColumnsWithoutALayoutNameTakeTheNearestFramesName)
{
    TempRegistry registry;
    TKRConfig config;
    QStandardItemModel model(1, 2);
    TNamedLayoutFrame outer(QStringLiteral("TWizKRIOConfigFrm"));
    // Lies inside outer, so two frames stand above its tree. As a child on the stack it must be
    // declared after its parent: it is then destroyed first and the parent does not delete it.
    TNamedLayoutFrame io(QStringLiteral("TWizKRIOIOCfg"), &outer);
    TNamedLayoutFrame plain(QStringLiteral("TIOConfigFrm"));
    struct Case
    {
        QWidget* host;
        const char* key;
    } cases[] = {{&io, "TWizKRIOIOCfg.SignalTree"}, {&plain, "TIOConfigFrm.SignalTree"}};
    int width = 111;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The host frame owns the tree and deletes it.
        auto* tree = new QTreeView(c.host);
        tree->setObjectName("SignalTree");
        tree->setModel(&model);
        tree->header()->setStretchLastSection(false);
        tree->header()->resizeSection(0, width);
        config.SaveTreeColumns(QString(), tree);
        // Compares the first column alone, as the second keeps whatever width the header gave it.
        EXPECT_TRUE(store().readString("SColumns8", c.key, "").startsWith(QString::number(width) + ";"));
        ++width;
    }
    // The search for a name stops at the nearest frame, so the outer one gets no entry.
    EXPECT_FALSE(store().valueExists("SColumns8", "TWizKRIOConfigFrm.SignalTree"));
}

TEST(Config, ResetViewsDropsTheLayoutsAtTheEndOfTheRunOnly)
{
    TempRegistry registry;
    {
        TKRConfig config;
        config.SetVersion(0x0801);
        QWidget form;
        form.setObjectName("TConfigDlg");
        config.SaveWindowBounds(&form);
        config.Save();
        EXPECT_EQ(config.GetVersion(), 0x0801);
        // Set after Save(), so the removal seen below happens when the config leaves this scope.
        // It takes the window entries and leaves the Files settings and the version in place.
        config.SetPropertyValue("ResetViews", TQuorPropertyData(quint8(1)));
        EXPECT_TRUE(store().valueExists("Windows8", "TConfigDlgState")); // still there while it runs
    }
    auto ini = store();
    EXPECT_FALSE(ini.valueExists("Windows8", "TConfigDlgState"));
    EXPECT_TRUE(ini.valueExists("Files", "BackupLevels"));
    EXPECT_EQ(ini.readInteger("Common", "Version", 0), 0x0801);
}
