// The main window's menus and actions: the menu tree, the action states of the idle update, the
// undo display, the recent files and the commands of the View, Options, Expert Tools and Help
// menus.
#include "AppTestSupport.h"
#include "BaseDevice.h"
#include "BlockObject.h"
#include "HWFitter.h"
#include "IKRConfig.h"
#include "IUndoManager.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "Korrin5.h"
#include "KestraTlb.h"
#include "KestraWindowMessages.h"
#include "MsgTarget.h"
#include "NetDevice.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"
#include "RegistryIniFile.h"
#include "RpcEndpoint.h"
#include "RpcServer.h"
#include "TKR5App.h"
#include "TKRConfig.h"
#include "TKRMainForm.h"
#include "THistoryFrm.h"
#include "TQuorAudioSources.h"
#include "TQuorCommunicationClient.h"
#include "TQuorFctForm.h"
#include "TQuorLogicSources.h"
#include "TQuorPorts.h"
#include "TQuorPotSourceFrm.h"
#include "TQuorMessagePresenter.h"
#include "TTreeFrm.h"
#include "TempRegistry.h"
#include "TraceRecorder.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QTabWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <stdexcept>
#include <vector>

namespace {

// One row of a menu as the user sees it: the item's name ("" for an unnamed separator) and its
// caption ("-" for a separator).
struct TItemRow
{
    // Compared with the action's objectName(). A separator can have a name too: the File1 table
    // has {"LRUList", "-"} next to plain {"", "-"} rows.
    const char* name;
    const char* caption;
};

// Keeps the order of QMenu::actions(), which includes hidden entries. A separator's own text is
// replaced by "-", but its object name is kept, so a named separator that code uses as an anchor
// can be told from an unnamed one.
std::vector<std::pair<QString, QString>> RowsOf(const QMenu* menu)
{
    std::vector<std::pair<QString, QString>> rows;
    for (const QAction* item : menu->actions())
        rows.emplace_back(item->objectName(), item->isSeparator() ? QStringLiteral("-") : item->text());
    return rows;
}

// Builds the same pair type as RowsOf, so one EXPECT_EQ compares names, captions, order and count
// together, and a failure prints both lists.
std::vector<std::pair<QString, QString>> Expected(std::initializer_list<TItemRow> rows)
{
    std::vector<std::pair<QString, QString>> expected;
    for (const TItemRow& row : rows)
        expected.emplace_back(QString::fromUtf8(row.name), QString::fromUtf8(row.caption));
    return expected;
}

// A network device whose fitting state and kind the test sets.
class TTestDevice : public Krd_ns::TNetDevice
{
public:
    using TNetDevice::TNetDevice;
    // The argument is ignored: whatever is asked about, the answer is the member the test has set
    // last.
    quint32 GetFittingState(int) override { return fitting; }
    quint8 GetDeviceKind() override { return kind; }
    // 4 is the value at which the transfer test expects the command enabled; 3 and 0 leave it
    // disabled. As the default it lets a test that does not care about fitting start from a fitted
    // device.
    quint32 fitting = 4;
    // 7 is the kind for which the tests expect the ID export and the fitting report to be offered,
    // so a fresh test device passes those checks until a test changes it.
    quint8 kind = 7;
};

// Records the message forms instead of showing them.
class TShownMessages
{
public:
    // Starts from a copy of the current presenter and swaps ShowForm alone, so its other settings
    // stay in force. The installed lambda holds this object's address, which is why the presenter
    // must be put back before the object dies.
    TShownMessages() : m_old(Quorinfo_ns::MessagePresenter())
    {
        Quorinfo_ns::TQuorMessagePresenter presenter = m_old;
        presenter.ShowForm = [this](int, const QString& text, uint32_t id, const QString& letters) {
            // Stores the message number, the text and the letters; the first argument is dropped
            // because no test looks at it.
            shown.push_back({id, text, letters});
            // Answers at once, as if the form had been closed with result 1, so the code that
            // showed the message goes on without waiting for a user.
            return 1;
        };
        Quorinfo_ns::SetMessagePresenter(presenter);
    }
    // Puts back what was installed at construction. Two recorders alive at once would have to end
    // in reverse order, which local variables do by themselves.
    ~TShownMessages() { Quorinfo_ns::SetMessagePresenter(m_old); }
    struct TShown
    {
        uint32_t id;
        QString text;
        QString letters;
    };
    // In the order of showing. An empty list means that no message form was requested since
    // construction or the last clear().
    std::vector<TShown> shown;

private:
    Quorinfo_ns::TQuorMessagePresenter m_old;
};

// Gives each test a freshly built and started main window with a registry of its own. The tests
// reach the application, its project manager and the active project through the plain pointers
// that SetUp fills.
class MainMenus : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The registry member exists before SetUp runs, so the form is built and started with it
        // in place. The pointers below are fetched only after StartKorrin, as they describe the
        // started program.
        form = std::make_unique<TKRMainForm>();
        form->StartKorrin();
        app = form->GetKR5App();
        manager = app->GetProjManager();
        project = manager->GetActive();
    }
    void TearDown() override
    {
        // The program is stopped while the window still exists, and only then is the window
        // destroyed. After this, app, manager and project must not be used any more.
        form->StopKorrin();
        form.reset();
    }
    // The selected device of the project (number 64) becomes a test device; the start's device
    // keeps another number.
    TTestDevice* SelectTestDevice()
    {
        // Gives the start's device number 200 first, so that two devices never hold
        // kSelectedDeviceID at the same time. Without a selected device there is nothing to move.
        if (Krd_ns::IBaseDevice* start = app->GetSelectedDevice())
            start->AsKRO()->AsBO()->SetID(200, Bo_ns::sidNormal);
        auto* device = new TTestDevice(project->GetNetDevices()->GetBlockObject());
        // The number is set before the device enters the list, so it is already the selected
        // device when the project first sees it.
        device->SetID(TKR5App::kSelectedDeviceID, Bo_ns::sidNormal);
        // Appended at the end of the project's network devices. The fixture keeps no pointer and
        // deletes nothing; callers use the returned pointer to change fitting, kind or the number.
        project->GetNetDevices()->InsertElem(Bo_ns::BO_END_POS, device, false);
        return device;
    }
    // An action's enabled state as the update left it; a hidden action reports itself disabled, so
    // it is shown first.
    bool Enabled(const char* name) const
    {
        QAction* action = form->Action(QLatin1StringView(name));
        // Changes the real action, not a copy: it stays shown after the call. The idle-time test
        // therefore reads isVisible() directly and does not use this helper.
        action->setVisible(true);
        return action->isEnabled();
    }
    // The entries between the recent files' item and the end of the Project menu.
    QStringList AfterLRUList() const
    {
        const QList<QAction*> items = form->Menu("File1")->actions();
        QStringList rows;
        // Starts one past the anchor. Were the anchor missing, indexOf would give -1 and the loop
        // would begin at 0, listing the whole menu, so a comparison with the expected entries
        // would fail instead of passing on an empty list. The status tip is used because it holds
        // the full path, while the caption is numbered and may be shortened.
        for (qsizetype i = items.indexOf(form->Action("LRUList")) + 1; i < items.size(); ++i)
            rows << (items[i]->isSeparator() ? QStringLiteral("-") : items[i]->statusTip());
        return rows;
    }
    void SetSetting(const char* name, int value)
    {
        // Writes the property and does nothing more. A test that wants the window to react calls
        // OnOptionsChanged afterwards, as the recent-files test does.
        app->GetConfig()->GetPropertyManager()->SetPropertyValue(QLatin1StringView(name),
                                                                  Bo_ns::TQuorPropertyData(value));
    }

    // Declared before the form on purpose: members are built in this order and destroyed in
    // reverse, so the registry is there for the form's whole life, even if a test ends early.
    TempRegistry registry;
    std::unique_ptr<TKRMainForm> form;
    // Borrowed from the form like the two pointers below; they are not deleted here and are valid
    // from the end of SetUp until TearDown.
    TKR5App* app = nullptr;
    Krd_ns::TKRProjectManager* manager = nullptr;
    Krd_ns::TKRProject* project = nullptr;
};

} // namespace

// The menus as built, before the device edition renames and hides anything.
TEST(MainMenuTree, TheMenusHoldTheirItemsInOrder)
{
    TempRegistry registry;
    // Built but not started. That is why the undo item still reads "Undo: XXXXXXX" in the table
    // below; after a start the undo test finds "Undo: (not available)".
    TKRMainForm form;
    struct TMenuCase
    {
        const char* menu;
        const char* caption;
        std::vector<std::pair<QString, QString>> rows;
    };
    // Submenus have rows of their own here and show up in their parent under the menu's name plus
    // "Item": Import1 is listed in File1 as Import1Item. The LRUList separator comes last in
    // File1, after Exit1, because the recent files are inserted behind it.
    const TMenuCase menus[] = {
        {"File1", "&Project",
         Expected({{"NewProject1", "&New"},
                   {"", "-"},
                   {"OpenProject1", "&Open ..."},
                   {"SaveProject1", "&Save"},
                   {"SaveProjectAs1", "Save &as ..."},
                   {"SaveCopyofProjectFileCopyas1", "Save Copy of Project File as ..."},
                   {"KVMZExportIDs", "Export AudioIDs/LogicsIDs ..."},
                   {"", "-"},
                   {"Import1Item", "Import"},
                   {"Export1Item", "Export"},
                   {"", "-"},
                   {"History1", "History ..."},
                   {"", "-"},
                   {"Print1", "&Print ..."},
                   {"OldLRUList", "-"},
                   {"Exit1", "E&xit"},
                   {"LRUList", "-"}})},
        {"Import1", "Import",
         Expected({{"ReplaceDevicefromFile1", "&Replace Device from File ..."},
                   {"AddTFTconfigtodevice1", "Add TFT config from File ..."}})},
        {"Export1", "Export",
         Expected({{"ExportDevicetoFile1", "&Export Device to File ..."},
                   {"ExportTFTconfigtofile1", "Export TFT config to File ..."},
                   {"", "-"},
                   {"SaveProjectXMLas1", "Save Project as XML ..."},
                   {"FileExportIDsActn", "Export AudioIDs/LogicsIDs ..."},
                   {"ExportListofnonuniqueLogicIDs1", "Export List of non-unique LogicIDs"}})},
        {"Edit1", "Edit",
         Expected({{"UNDO1", "Undo: XXXXXXX"}, {"ActnUndoHistory1", "Session Journal..."}})},
        {"View1", "&View",
         Expected({{"MaintenanceWindow1", "&Maintenance"},
                   {"", "-"},
                   {"LogicSources1", "Logic Sources"},
                   {"AudioSources1", "Audio Sources"},
                   {"ShowPotSources1", "Potentiometer/Encoder Sources"},
                   {"KeyFunctions1", "Key Functions"},
                   {"", "-"},
                   {"Watches1", "Watches"},
                   {"GlobalLogicMonitor1", "Global Logic Monitor"},
                   {"", "-"},
                   {"FittingReportActn1", "Fitting Report"},
                   {"ShowallocatedlogicIDs1", "Available Audio/Logic IDs"},
                   {"ShowXML1", "Project as XML Tree"},
                   {"", "-"},
                   {"TalkbackMatrix1", "Talkback Matrix ..."},
                   {"UnitEditor1", "IO Unit Editor ..."},
                   {"ConsoleEditor1", "Console Editor ..."},
                   {"ProjectMessages1", "Project Messages ..."},
                   {"TagEditor1", "Tag Editor ..."}})},
        {"Transfer1", "T&ransfer",
         Expected({{"SavetoDevice1", "&Load to Device"}, {"TransferLoadFromDevice1", "&Load from Device"}})},
        {"Options2", "&Options", Expected({{"Options1", "&Configuration ..."}})},
        {"ExpertTools1", "&Expert Tools",
         Expected({{"StartWizardforselectedDevice1", "Temporary disable WizardMode for Device"},
                   {"ExportasnewMZConfig1", "Export as new &MZConfig"},
                   {"ExportasnewKVConfig1", "Export as new &KVConfig"},
                   {"FileExportPlemora1", "Export as new Plemora Wizard"},
                   {"CompressLogicSpace1", "Compress Logic Space"},
                   {"", "-"},
                   {"ProjectStatistics1", "Project Statistics"},
                   {"ObjectDefinitionCoverage1", "Test coverage"},
                   {"", "-"},
                   {"OpenProjectXML1", "&Open Project XML ..."},
                   {"DebugView1", "DebugView"},
                   {"CreateviewdeviceinternalnetworkviewRequiresgraphVizDOTtool1",
                    "Create device internal network view (Requires graphViz DOT tool)"},
                   {"", "-"},
                   {"HWDBClearimagecache1", "Clear image cache HWDB"},
                   {"", "-"},
                   {"StarteTests1", "Starte Tests"}})},
        {"Help1", "&Help", Expected({{"About1", "&About ..."}})},
    };
    // The menu bar holds the menus' own actions, named like the menu with "Item" appended, so
    // File1 appears as File1Item.
    QStringList bar;
    for (const QAction* item : form.menuBar()->actions())
        bar << item->objectName();
    EXPECT_EQ(bar, QStringList({"File1Item", "Edit1Item", "View1Item", "Transfer1Item", "Options2Item",
                                "ExpertTools1Item", "Help1Item"}));
    for (const TMenuCase& c : menus) {
        SCOPED_TRACE(c.menu);
        QMenu* menu = form.Menu(QLatin1StringView(c.menu));
        // Leaves the test on a missing menu, since the checks below would dereference a null
        // pointer; the trace above names the menu.
        ASSERT_TRUE(menu);
        EXPECT_EQ(menu->title(), QString::fromUtf8(c.caption));
        EXPECT_EQ(RowsOf(menu), c.rows);
    }
    // The Edit menu is hidden and yet part of the expected bar above, because actions() lists
    // hidden entries as well.
    EXPECT_FALSE(form.Menu("Edit1")->menuAction()->isVisible());
    // F9 belongs to the menu item alone: the action table of the next test lists ShowPotSources
    // without a shortcut.
    EXPECT_EQ(form.Action("ShowPotSources1")->shortcut(), QKeySequence(Qt::Key_F9));
    // The transfer button of the tool bar.
    QWidget* button = form.Component("tbSaveConfigIntoDevice");
    ASSERT_TRUE(button);
    // Being present is not enough: the button must sit directly in the tool bar, not elsewhere in
    // the window.
    EXPECT_EQ(button->parentWidget()->objectName(), "ToolBar");
}

TEST(MainMenuTree, TheActionsCarryTheirCategoriesShortcutsAndHints)
{
    TempRegistry registry;
    TKRMainForm form;
    struct TCase
    {
        const char* action;
        const char* category;
        const char* caption;
        // Written as key text and parsed by QKeySequence. An empty string gives an empty sequence,
        // which equals the shortcut of an action that has none.
        const char* shortcut;
    };
    // An action's caption may differ from that of its menu item: ShowXML reads "&XML View" here,
    // while its item ShowXML1 reads "Project as XML Tree" in the menu table. The two tables must
    // therefore be kept separately.
    const TCase cases[] = {
        {"FileOpen", "File", "&Open ...", "Ctrl+O"},
        {"FileSave", "File", "&Save", "Ctrl+S"},
        {"FileExit", "File", "E&xit", ""},
        {"FilePrint", "File", "&Print ...", ""},
        {"FileLinkQDP", "File", "Select ...", ""},
        {"FileImportKR4", "File", "Import Korrin4 Project...", ""},
        {"BackupWithRes", "File", "Archive with ressource files", ""},
        {"ActnShowHistory", "View", "History ...", ""},
        {"OptionsConfiguration", "View", "&Configuration ...", ""},
        {"ViewMaintenance", "View", "&Maintenance", "F7"},
        {"ShowLogicSources", "View", "Logic Sources", "F5"},
        {"ShowAudioSources", "View", "Audio Sources", "F6"},
        {"ShowPotSources", "View", "Potentiometer/Encoder Sources", ""},
        {"ShowKeyFunctions", "View", "ShowKeyFunctions", "F8"},
        {"ShowLogicIDs", "View", "&Audio and Logic ID View", ""},
        {"ShowXML", "View", "&XML View", ""},
        {"LogicWatches", "View", "Watches", ""},
        {"GLProtoAction", "View", "Global Logic Monitor", ""},
        {"FittingReportActn", "View", "Fitting Report", ""},
        {"ActnSearch", "View", "Search... (BETA)", "Ctrl+F"},
        {"ActnUndo", "Undo", "Undo: XXXXXXX", ""},
        {"ActnUndoHistory", "Undo", "Show complete history...", ""},
        {"actnStartWizardMode", "Expert Tools", "Wizardmode for selected Device", ""},
        {"ActnStats", "Expert Tools", "Project Statistics", ""},
        {"ActnGraphViz", "Expert Tools", "Create device internal network view (Requires graphViz DOT tool)", ""},
        {"ActnHWDBClearImgCache", "Expert Tools", "Clear image cache HWDB", ""},
        {"DebugView", "Expert Tools", "DebugView", ""},
        {"Action1", "", "Action1", ""},
        {"HelpAbout", "Help", "&About ...", ""},
        {"TransferLoadToDevice", "Transfer", "&Load to Device", ""},
        {"TransferLoadFromDevice", "Transfer", "&Load from Device", ""},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.action);
        QAction* action = form.Action(QLatin1StringView(c.action));
        ASSERT_TRUE(action);
        // The category is a dynamic property. One that was never set reads as an empty string, so
        // the row for Action1 accepts both an empty category and none.
        EXPECT_EQ(action->property("Category").toString(), QString::fromUtf8(c.category));
        EXPECT_EQ(action->text(), QString::fromUtf8(c.caption));
        EXPECT_EQ(action->shortcut(), QKeySequence(QString::fromLatin1(c.shortcut)));
    }
    // The menu items show the project keys and run them.
    EXPECT_EQ(form.Action("OpenProject1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_O));
    EXPECT_EQ(form.Action("SaveProject1")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    // The hints are the status tips; the two transfer actions are the ones whose wording is fixed
    // here.
    EXPECT_EQ(form.Action("TransferLoadToDevice")->statusTip(), "Save Device Configuration in Device");
    EXPECT_EQ(form.Action("TransferLoadFromDevice")->statusTip(), "Load Device Configuration from Device");
    // Commands whose forms this program does not have cannot be chosen.
    for (const char* none : {"FileLinkQDP", "FileImportKR4", "BackupWithRes", "DebugView"})
        EXPECT_FALSE(form.Action(QLatin1StringView(none))->isEnabled()) << none;
    // The print dialog, the XML view, the logic watches, the statistics and the coverage window are there.
    for (const char* shown : {"FilePrint", "ShowXML", "LogicWatches", "ActnStats", "Action1"})
        EXPECT_TRUE(form.Action(QLatin1StringView(shown))->isEnabled()) << shown;
}

// A menu item follows what its action changes, and choosing it runs the action.
TEST(MainMenuTree, AnItemFollowsItsActionAndRunsIt)
{
    TempRegistry registry;
    TKRMainForm form;
    // Two separate QAction objects: the action that carries the command and the menu item tied to
    // it. The test changes the first and reads the second.
    QAction* action = form.Action("ViewMaintenance");
    QAction* item = form.Action("MaintenanceWindow1");
    action->setText(QStringLiteral("Server window"));
    action->setEnabled(false);
    EXPECT_EQ(item->text(), "Server window");
    EXPECT_FALSE(item->isEnabled());
    // The shortcut was not touched above, so it must have survived the passing on of the new text
    // and the disabled state.
    EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_F7));
    // An item hidden on its own stays hidden while its action changes something else.
    item->setVisible(false);
    // The enabled state changes while the item is hidden. Passing it on must not show the item
    // again.
    action->setEnabled(true);
    EXPECT_FALSE(item->isVisible());
    item->setVisible(true);
    // The change made while the item was hidden was not lost: once shown, the item reports the
    // action's state.
    EXPECT_TRUE(item->isEnabled());
    int runs = 0;
    // Counts on the action, not on the item, so the count proves that the item passed the click
    // on, and that it did so exactly once.
    QObject::connect(action, &QAction::triggered, [&] { ++runs; });
    item->trigger();
    EXPECT_EQ(runs, 1);
    action->setEnabled(false);
    // The item has taken over the disabled state, and QAction::trigger does nothing on a disabled
    // action, so the count stays at 1.
    item->trigger();
    EXPECT_EQ(runs, 1);
}

// Sending to the device needs a selected device with a complete hardware design, an unrestricted
// project and no file transfer running.
TEST_F(MainMenus, TheTransferToTheDeviceNeedsAFittedDeviceAndNoTransferRunning)
{
    // Selects a device whose fitting state the cases can set freely; its kind keeps the default 7.
    TTestDevice* device = SelectTestDevice();
    TQuorCommunicationClient* client = app->GetClient();
    ASSERT_TRUE(client);
    struct TCase
    {
        const char* what;
        quint32 fitting;
        bool restricted;
        bool transferring;
        bool enabled;
    };
    // Each row after the first departs from the fitted row in one condition, so a failing row
    // points to the condition that was not honoured. Fitting states 3 and 0 both have to disable
    // the command; 4 is the one that enables it.
    const TCase cases[] = {
        {"fitted", 4, false, false, true},
        {"design incomplete", 3, false, false, false},
        {"not fitted yet", 0, false, false, false},
        {"transfer running", 4, false, true, false},
        {"restricted", 4, true, false, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The three inputs are set first and the update runs afterwards, because the action states
        // are worked out in KRMainActionListUpdate.
        device->fitting = c.fitting;
        manager->SetRestrictedMode(c.restricted);
        client->SetTransferActive(c.transferring);
        form->KRMainActionListUpdate();
        EXPECT_EQ(Enabled("TransferLoadToDevice"), c.enabled);
        // Read without the helper: the menu item has to mirror the action, which the line above
        // has just made visible.
        EXPECT_EQ(form->Action("SavetoDevice1")->isEnabled(), c.enabled);
        // The file commands depend on the restricted mode alone. With a transfer running, row
        // four, they stay enabled although sending to the device is not.
        for (const char* file : {"FileNew", "FileOpen", "FileSave", "FileSaveAs", "FileSaveCopyAs"})
            EXPECT_EQ(Enabled(file), !c.restricted) << file;
        // Loading from the device is bound to none of the three inputs: it is expected enabled in
        // all five rows.
        EXPECT_TRUE(Enabled("TransferLoadFromDevice"));
        EXPECT_TRUE(form->Action("TransferLoadFromDevice")->isVisible());
    }
    // Restriction and transfer are lifted first, so that the missing device is the one remaining
    // reason for the disabled command.
    manager->SetRestrictedMode(false);
    client->SetTransferActive(false);
    // With this device moved to 201 and the start's device at 200, no device holds the selected
    // number, and GetSelectedDevice answers null.
    device->SetID(201, Bo_ns::sidNormal);
    ASSERT_EQ(app->GetSelectedDevice(), nullptr);
    form->KRMainActionListUpdate();
    EXPECT_FALSE(Enabled("TransferLoadToDevice"));
}

TEST_F(MainMenus, TheDeviceExportsAndTheFittingReportNeedANetworkDevice)
{
    TTestDevice* device = SelectTestDevice();
    // Kinds 2 and 3 must be refused here, although the fitting report's own command does show its
    // form for them, as a later test checks. The command's offer and its execution follow
    // different rules.
    for (const quint8 kind : {quint8(7), quint8(2), quint8(3)}) {
        device->kind = kind;
        form->KRMainActionListUpdate();
        EXPECT_EQ(Enabled("ExportIDsActn"), kind == 7) << int(kind);
        EXPECT_EQ(Enabled("FittingReportActn"), kind == 7) << int(kind);
    }
    device->SetID(201, Bo_ns::sidNormal);
    // With no selected device left, the update has to cope with a null device and disable the
    // export.
    form->KRMainActionListUpdate();
    EXPECT_FALSE(Enabled("ExportIDsActn"));
}

// Whatever the start-up showed, the views of the full program are hidden at the first idle time.
TEST_F(MainMenus, TheViewsOfTheFullProgramAreHiddenAtIdleTime)
{
    // Must match the item list further down: each of these nine actions has one menu item there,
    // in the same order.
    const char* views[] = {"ShowLogicSources", "ShowAudioSources", "ShowPotSources", "ShowKeyFunctions", "LogicWatches",
                           "GLProtoAction", "FittingReportActn", "ShowLogicIDs", "ShowXML"};
    // Shown by force first, so that finding them hidden afterwards can only come from the idle
    // update.
    for (const char* name : views)
        form->Action(QLatin1StringView(name))->setVisible(true);
    // The event loop is about to wait.
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    // isVisible() is read directly, since Enabled() would show the action again.
    for (const char* name : views)
        EXPECT_FALSE(form->Action(QLatin1StringView(name))->isVisible()) << name;
    // Hiding the action must reach its menu item too, or the View menu would still offer the
    // command.
    for (const char* item : {"LogicSources1", "AudioSources1", "ShowPotSources1", "KeyFunctions1", "Watches1",
                             "GlobalLogicMonitor1", "FittingReportActn1", "ShowallocatedlogicIDs1", "ShowXML1"})
        EXPECT_FALSE(form->Action(QLatin1StringView(item))->isVisible()) << item;
    // The counter-check: hiding is limited to the listed views, and Maintenance stays in the menu.
    EXPECT_TRUE(form->Action("MaintenanceWindow1")->isVisible());
}

// The undo display shows the project's newest step: none after the start, the step's caption
// with Ctrl+Z after an edit, none again after the undo; a kept step marks the project modified.
TEST_F(MainMenus, TheUndoActionShowsTheNewestStep)
{
    QAction* undo = form->Action("ActnUndo");
    EXPECT_EQ(undo->text(), "Undo: (not available)");
    EXPECT_FALSE(undo->isEnabled());

    Bo_ns::IUndoManager* steps = project->GetUndoManager();
    ASSERT_TRUE(steps);
    // Establishes the starting point; without it, the modified state checked after the edit would
    // prove nothing.
    ASSERT_FALSE(manager->IsModified());
    Bo_ns::IBlockObject* device = app->GetSelectedDevice()->AsKRO()->AsBO();
    // An edit is a group: open it, save the objects about to change, close it with a caption. The
    // display shows the group's caption "Rename device" from the closing call, not the "Rename"
    // given for the single object.
    steps->BeginEditOperation();
    steps->SaveObject(device, QStringLiteral("Rename"), QString(), QString());
    steps->EndEditOperation(QStringLiteral("Rename device"));
    // No idle update is called in between: the display changes as a result of the step being kept.
    EXPECT_EQ(undo->text(), "Undo: Rename device");
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_EQ(undo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    // The menu item in the Edit menu follows the action's text as well.
    EXPECT_EQ(form->Action("UNDO1")->text(), "Undo: Rename device");
    EXPECT_TRUE(manager->IsModified());

    // Undoing the one step empties the list, so text and enabled state return to what they were at
    // the start.
    steps->Undo();
    EXPECT_EQ(undo->text(), "Undo: (not available)");
    EXPECT_FALSE(undo->isEnabled());
}

TEST_F(MainMenus, AFailedUndoIsShownWithItsText)
{
    TShownMessages messages;
    Bo_ns::IUndoManager* steps = project->GetUndoManager();
    // The notification is handed over directly, so no undo has to be made to fail. The third
    // argument chooses the reaction; the text is the step's description.
    form->UpdateUndoAction(steps, QStringLiteral("UNDO: Restore FAILED!/Rename device"), Bo_ns::uecFailed);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].id, 0x20020000u);
    // The description passed in is appended unchanged after a fixed first line.
    EXPECT_EQ(messages.shown[0].text, "Undo operation failed for:\nUNDO: Restore FAILED!/Rename device");
    EXPECT_EQ(messages.shown[0].letters, "O");
    // Without a manager nothing happens; codes without a meaning here change nothing.
    form->UpdateUndoAction(nullptr, QStringLiteral("x"), Bo_ns::uecFailed);
    // 9 stands for a code the display has no reaction to. The count below must still be 1, from
    // the first call.
    form->UpdateUndoAction(steps, QStringLiteral("x"), 9);
    EXPECT_EQ(messages.shown.size(), 1u);
}

// The source commands bring their pop-ups up, restored when minimised; an undo closes the
// audio pop-up before it runs and the logic pop-up too once it ran through.
TEST_F(MainMenus, TheSourceFormsFollowTheirCommandsAndTheUndo)
{
    auto* logic = new TQuorLogicSources;
    new TQuorPorts;
    auto* functions = new TQuorFctForm;
    auto* pots = new TQuorPotSourceFrm;
    auto* audio = new TQuorAudioSources;
    struct TCommand
    {
        const char* action;
        QWidget* form;
    };
    // Pairs each command with the one form it has to bring up; a command wired to the wrong form
    // fails on its own row.
    for (const TCommand& c : {TCommand{"ShowLogicSources", logic}, TCommand{"ShowAudioSources", audio},
                              TCommand{"ShowPotSources", pots}, TCommand{"ShowKeyFunctions", functions}}) {
        // Hidden first, so that a form found visible was shown by this command and not by an
        // earlier row.
        c.form->hide();
        form->Action(QLatin1StringView(c.action))->trigger();
        EXPECT_TRUE(c.form->isVisible()) << c.action;
    }
    // A minimised window still counts as visible in Qt, so the restoring is checked separately
    // through isMinimized().
    audio->showMinimized();
    form->Action("ShowAudioSources")->trigger();
    EXPECT_FALSE(audio->isMinimized());

    Bo_ns::IUndoManager* steps = project->GetUndoManager();
    struct TCase
    {
        uint16_t notification;
        bool audioClosed;
        bool logicClosed;
    };
    // The start of an undo or a rollback closes the audio form only; an undo that ran through or
    // failed closes both. Keeping or discarding a step closes neither: an ordinary edit must not
    // take the user's source forms away.
    for (const TCase& c : {TCase{Bo_ns::uecUndoStarts, true, false}, TCase{Bo_ns::uecRollbackStarts, true, false},
                           TCase{Bo_ns::uecRanThrough, true, true}, TCase{Bo_ns::uecFailed, true, true},
                           TCase{Bo_ns::uecStepKept, false, false}, TCase{Bo_ns::uecStepDiscarded, false, false}}) {
        // Needed for the uecFailed row, which brings up a message; a fresh recorder for each row
        // keeps it from opening a real form.
        TShownMessages messages;
        // Both forms are shown again for each row, as the row before may have closed them.
        audio->show();
        logic->show();
        form->UpdateUndoAction(steps, QString(), c.notification);
        EXPECT_EQ(!audio->isVisible(), c.audioClosed) << c.notification;
        EXPECT_EQ(!logic->isVisible(), c.logicClosed) << c.notification;
    }
}

// "History ..." runs the history form modally inside one undo group, closed as "Edit project
// diary" also when the form fails; the window message does the same.
TEST_F(MainMenus, TheProjectDiaryIsEditedInOneUndoGroup)
{
    Bo_ns::IUndoManager* steps = project->GetUndoManager();
    Bo_ns::IBlockObject* device = app->GetSelectedDevice()->AsKRO()->AsBO();
    int runs = 0;
    bool fail = false;
    // Runs in place of the dialog's own modal loop. The checks inside it therefore happen while
    // the form believes the dialog is open, and the returned number is taken as the dialog's
    // result.
    form->ModalRunner = [&](QDialog& dialog) {
        EXPECT_NE(qobject_cast<THistoryFrm*>(&dialog), nullptr);
        ++runs;
        // Not idle means that the group was opened before the dialog started, so whatever the
        // dialog saves falls into it.
        EXPECT_FALSE(steps->IsIdle());
        // Gives the group some content, so that there is a step to show afterwards. Its caption
        // "Diary entry" does not appear in the display; the group's does.
        steps->SaveObject(device, QStringLiteral("Diary entry"), QString(), QString());
        if (fail)
            throw std::runtime_error("history form failed");
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(Enabled("ActnShowHistory"));
    form->Action("History1")->trigger();
    EXPECT_EQ(runs, 1);
    // The group has been closed again; left open, it would take in later, unrelated edits.
    EXPECT_TRUE(steps->IsIdle());
    EXPECT_EQ(form->Action("ActnUndo")->text(), "Undo: Edit project diary");

    // Takes the first run's step away, so that the caption checked at the end can only come from
    // the second run.
    steps->Undo();
    ASSERT_EQ(form->Action("ActnUndo")->text(), "Undo: (not available)");
    fail = true;
    TShownMessages messages; // the guarded scope reports the failure
    // Same command by window message, this time with the runner throwing. The exception must not
    // get past the window: the test goes on here, the group is closed, and the step with what was
    // saved before the failure is kept.
    form->GetWindow()->send(TKRMainForm::kMsgEditProjectDiary, 0, 0);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(steps->IsIdle());
    EXPECT_EQ(form->Action("ActnUndo")->text(), "Undo: Edit project diary");
}

// The recent files follow the recent-files item, one set however often they are rebuilt, closed
// by a separator; switched off they go, switched on they come back once.
TEST_F(MainMenus, TheRecentFilesAreRebuiltAsOneSet)
{
    // A reference to the configuration's own list: the assignment below changes what the menu is
    // built from.
    QStringList& files = app->GetConfig()->GetRecentFiles();
    files = QStringList({"/srv/projects/studio-a.pmx", "/srv/projects/studio-b.pmx"});
    const QStringList expected = {"/srv/projects/studio-a.pmx", "/srv/projects/studio-b.pmx", "-"};
    QAction* anchor = form->Action("LRUList");
    form->RebuildLRUMenu(anchor);
    // A second rebuild has to remove what the first inserted. Otherwise the two files would be
    // listed twice and the comparison below would see six rows instead of three.
    form->RebuildLRUMenu(anchor);
    EXPECT_EQ(AfterLRUList(), expected);
    // Counts the files alone: two entries, although the menu holds three rows with the closing
    // separator.
    ASSERT_EQ(form->RecentFileEntries().size(), 2);
    // The caption starts with the position counted from one, with the ampersand making it the
    // access key: index 1 gives "&2 ".
    EXPECT_EQ(form->RecentFileEntries()[1]->text(), "&2 /srv/projects/studio-b.pmx");

    SetSetting("LRUFileList", 0);
    form->OnOptionsChanged(nullptr);
    // The closing separator goes together with the files, so nothing is left behind the anchor.
    EXPECT_EQ(AfterLRUList(), QStringList());
    EXPECT_TRUE(form->RecentFileEntries().isEmpty());
    SetSetting("LRUFileList", 1);
    form->OnOptionsChanged(nullptr);
    // Switching the list off emptied the menu but not the configuration, so the same paths return,
    // and once only.
    EXPECT_EQ(AfterLRUList(), expected);
}

TEST_F(MainMenus, ALongRecentFileIsShortenedInTheMiddleAndKeepsItsPathAsHint)
{
    // Long enough that the full path would not fit the width limit checked below.
    const QString path = QStringLiteral("/srv/projects/broadcast-centre/studio-building-north/control-room-3/"
                                        "evening-news-setup-2026.pmx");
    app->GetConfig()->GetRecentFiles() = QStringList({path});
    form->RebuildLRUMenu(form->Action("LRUList"));
    ASSERT_EQ(form->RecentFileEntries().size(), 1);
    QAction* entry = form->RecentFileEntries().front();
    const QString caption = entry->text();
    // The number and the start of the path survive, and the next line asks for the file's ending:
    // the cut is made in the middle, where the least telling part of a path lies.
    EXPECT_TRUE(caption.startsWith(u"&1 /srv")) << caption.toStdString();
    EXPECT_TRUE(caption.endsWith(u".pmx")) << caption.toStdString();
    // Either form of the omission mark is accepted, the single character U+2026 or three dots.
    EXPECT_TRUE(caption.contains(QChar(0x2026)) || caption.contains(u"...")) << caption.toStdString();
    // Measured on the whole caption, number included, in the font of the component "Dummy". The
    // limit is 200 pixels.
    EXPECT_LE(QFontMetrics(form->Component("Dummy")->font()).horizontalAdvance(caption), 200);
    // The hint keeps the unshortened path, so it can still be read in full.
    EXPECT_EQ(entry->statusTip(), path);
}

// The options dialog runs on the asked page (page 0 for one it does not have); a confirmed dialog
// stores the settings, a cancelled one answers its result less one.
TEST_F(MainMenus, TheOptionsDialogOpensOnItsPage)
{
    // Asked before any dialog exists in the test: the call must answer -1 instead of failing.
    EXPECT_EQ(form->OpenOptionsPage(1), -1); // no dialog in this process
    QDialog options;
    // The name is what marks this plain dialog as the options dialog; the runner below checks that
    // it is this very object which gets run.
    options.setObjectName(QStringLiteral("TConfigDlg"));
    // Three pages, so the valid indexes are 0 to 2; the cases use 7 and -1 as pages that do not
    // exist.
    auto* pages = new QTabWidget(&options);
    for (const char* page : {"General", "Files", "View"})
        pages->addTab(new QWidget(pages), QLatin1StringView(page));
    int shownPage = -1;
    int answer = QDialog::Accepted;
    // Notes the page that is current at the moment the dialog would appear, then answers with the
    // case's result. It captures local variables by reference, so it must not be run after this
    // test body.
    form->ModalRunner = [&](QDialog& dialog) {
        EXPECT_EQ(&dialog, &options);
        shownPage = pages->currentIndex();
        return answer;
    };
    struct TCase
    {
        int page;
        int answer;
        int shown;
        int32_t result;
    };
    // The answer less one gives the result: Accepted is 1 and gives 0, Rejected is 0 and gives -1,
    // and a dialog closed with 2 gives 1. Pages 7 and -1 both fall back to page 0.
    for (const TCase& c : {TCase{2, QDialog::Accepted, 2, 0}, TCase{7, QDialog::Accepted, 0, 0},
                           TCase{1, QDialog::Rejected, 1, -1}, TCase{-1, 2, 0, 1}}) {
        answer = c.answer;
        EXPECT_EQ(form->OpenOptionsPage(c.page), c.result) << c.page;
        EXPECT_EQ(shownPage, c.shown) << c.page;
    }
    // A confirmed dialog's settings are stored.
    answer = QDialog::Accepted;
    // 17 differs from the 0 used as default in the check, so a value that was never stored cannot
    // pass.
    SetSetting("AutoSaveInterval", 17);
    form->OpenOptionsPage(0);
    // Reads the stored settings through a reader of its own, not through the configuration object,
    // which would return 17 even if nothing had been written.
    EXPECT_EQ(platform::RegistryIniFile(QString::fromUtf16(TKRConfig::kKeyPath)).readInteger("Files", "AutoSaveInterval", 0),
              17);

    // The options link of a view opens the page it names.
    const QString link = QStringLiteral("1, 2");
    // The message carries only the address of the text, so the string must stay alive until the
    // message has been dealt with; link lives to the end of the test.
    form->GetWindow()->send(TKRMainForm::kMsgLinkText, quintptr(link.utf16()), 0);
    // Delivers what is still queued for the window before the result is read.
    QCoreApplication::sendPostedEvents(form->GetWindow());
    // The last number of "1, 2" names the page. The dialog was last opened on page 0, so a 2 here
    // comes from the link.
    EXPECT_EQ(shownPage, 2);
}

namespace {

// The user's server on its endpoint, recording the control requests it gets.
class TTestServer
{
public:
    // Sets up the server on the program's fixed endpoint name but does not listen yet; that is
    // left to Start(), whose result a test can check.
    TTestServer() : m_server(QString::fromLatin1(Kestra_tlb::kEndpoint))
    {
        m_server.setControlHandler([this](const platform::RpcPeer&, std::uint32_t code, const platform::RpcArgs& in,
                                          platform::RpcArgs&) {
            // The handler and the test may run in different threads, so the list is touched only
            // under the lock.
            std::lock_guard lock(m_mutex);
            // A missing argument is recorded as 99. The test expects 1 and 0, so a request sent
            // with too few arguments cannot be taken for a correct one.
            m_requests.push_back({code, in.size() > 0 ? in[0].toUInt() : 99u, in.size() > 1 ? in[1].toInt() : 99});
            return 0;
        });
    }
    // Stops the server explicitly because the members are destroyed in reverse order: the list and
    // the mutex go before m_server, and a request arriving then would reach a handler whose data
    // is gone.
    ~TTestServer() { m_server.stop(); }
    // Any start result other than Listening counts as a failure.
    bool Start() { return m_server.start() == platform::RpcServer::StartResult::Listening; }
    struct TRequest
    {
        std::uint32_t code;
        std::uint32_t wParam;
        std::int32_t lParam;
    };
    // Returns a copy taken under the lock, so the caller can examine it while further requests
    // come in.
    std::vector<TRequest> Requests()
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }

private:
    platform::RpcServer m_server;
    std::mutex m_mutex;
    std::vector<TRequest> m_requests;
};

} // namespace

// "Maintenance" asks the user's own server to show its window; without one it only logs.
TEST_F(MainMenus, MaintenanceAsksTheUsersServerToShowItsWindow)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Points the endpoint to an empty private folder, so the test cannot reach a server that is
    // really running for this user. It is set before either half of the test runs.
    qputenv(platform::RpcEndpoint::kRootVariable, root.path().toLocal8Bit());
    {
        // First half: nobody listens, and the command must end with a log line instead of an
        // error.
        TraceRecorder trace;
        form->Action("MaintenanceWindow1")->trigger();
        bool logged = false;
        // Other lines may be traced as well, so the loop looks for one with the right number and
        // beginning.
        for (const auto& [id, text] : trace.lines)
            logged = logged || (id == 0x103 && text.startsWith(u"BringKestra to top : "));
        EXPECT_TRUE(logged);
    }
    {
        TTestServer server;
        // The recorder below is created only after the server is listening, so it sees the lines
        // of the command alone.
        ASSERT_TRUE(server.Start());
        TraceRecorder trace;
        form->Action("ViewMaintenance")->trigger();
        const auto requests = server.Requests();
        // Exactly one request; the checks below index the first element and need it to exist.
        ASSERT_EQ(requests.size(), 1u);
        // The code is the sum 1024 + 1002, that is 2026.
        EXPECT_EQ(requests[0].code, 0x400u + 1002u);
        EXPECT_EQ(requests[0].wParam, 1u);
        EXPECT_EQ(requests[0].lParam, 0);
        // The log line of the first half must not appear when a server answered.
        for (const auto& [id, text] : trace.lines)
            EXPECT_NE(id, 0x103u) << text.toStdString();
    }
    // The variable belongs to the whole process; left set, it would point later tests to a folder
    // that is deleted with root.
    qunsetenv(platform::RpcEndpoint::kRootVariable);
}

// The guided set-up is switched off for the selected network device between the project change
// codes 1 and 3; the command is only offered while the device runs in the set-up.
TEST_F(MainMenus, TheWizardModeIsSwitchedOffBetweenTheProjectChangeCodes)
{
    Krd_ns::IBaseDevice* device = app->GetSelectedDevice();
    ASSERT_TRUE(device);
    // The precondition for the command, which is meant for network devices; the start's own device
    // is used here, not a test device.
    ASSERT_EQ(device->GetDeviceKind(), 7);
    Bo_ns::TQuorPropertyManager* properties = device->AsKRO()->AsPropertyManager();
    // Any set-up in progress is written into the device's properties; the non-zero 2 makes the
    // update offer the command.
    properties->SetPropValue(u"WizType", quint8(2));
    form->KRMainActionListUpdate();
    ASSERT_TRUE(Enabled("actnStartWizardMode"));

    std::vector<std::pair<int, int>> seen; // code, "WizType" at that time
    // Wraps the form's own handler: each code is noted together with the property's value at that
    // moment and then passed on, so the form reacts as usual.
    app->OnProjectChangeControl = [&](int code) {
        seen.emplace_back(code, properties->GetPropUInt8(QStringLiteral("WizType")));
        return form->KR5App_OnProjectChangeControl(code);
    };
    form->Action("actnStartWizardMode")->trigger();
    // At code 1 the property still holds 2 and at code 3 it is already 0, so the change lies
    // between the two.
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}, {3, 0}}));
    form->KRMainActionListUpdate();
    EXPECT_FALSE(Enabled("actnStartWizardMode"));
    // Nothing to switch off: no codes.
    seen.clear();
    // Calls the method directly, because triggering the action would do nothing now that the
    // update has disabled it.
    form->actnStartWizardModeExecute();
    // The earlier lambda refers to local variables of this test, while app lives on until
    // TearDown. The plain handler is put back before those variables go.
    app->OnProjectChangeControl = [this](int code) { return form->KR5App_OnProjectChangeControl(code); };
    EXPECT_TRUE(seen.empty());
}

// Clearing the image cache lets every view go of the pictures and take them again.
TEST_F(MainMenus, ClearingTheImageCacheIsFramedByTheProjectChangeCodes)
{
    // Clearing is expected to succeed silently; a message would be recorded here and checked
    // below.
    TShownMessages messages;
    std::vector<int> codes;
    // Notes the codes and passes them on, so that the form really carries out its part of the
    // change.
    app->OnProjectChangeControl = [&](int code) {
        codes.push_back(code);
        return form->KR5App_OnProjectChangeControl(code);
    };
    form->Action("HWDBClearimagecache1")->trigger();
    app->OnProjectChangeControl = [this](int code) { return form->KR5App_OnProjectChangeControl(code); };
    // One opening code before and one closing code after, each sent once and in this order.
    EXPECT_EQ(codes, (std::vector<int>{1, 3}));
    EXPECT_TRUE(messages.shown.empty());
}

// The network view of the selected device: the fitter's chart is written to the fitter's private
// folder, never the working folder, and handed to the renderer there.
TEST_F(MainMenus, TheNetworkViewRendersTheChartInAPrivateFolder)
{
    QStringList folders;
    // The renderer is set for the class, not for one fitter, so it has to be taken out again
    // before the test ends. Returning true reports the picture as made.
    Hwinfo_ns::THWFitter::SetChartRenderer([&](const QString& folder, qint32 round) {
        folders << folder;
        EXPECT_EQ(round, 0);
        return true;
    });
    Bo_ns::IBlockObject* device = app->GetSelectedDevice()->AsKRO()->AsBO();
    TTreeFrm* tree = form->GetTreeFrame();
    // The tree's list is refreshed first, so that the device is there to be selected; the command
    // works on the tree's selection.
    tree->Tree().UpdateObjectsList();
    tree->SelectTreeObject(device);
    ASSERT_EQ(app->GetProjectTreeSelection(true), device);
    form->ActnGraphVizExecute();
    // Reset before the first check that can leave the test, as the lambda refers to the local list
    // of folders.
    Hwinfo_ns::THWFitter::SetChartRenderer({});
    ASSERT_EQ(folders.size(), 1);
    const QString folder = folders.front();
    // Canonical paths resolve links and relative parts, so one folder reached by two names would
    // still be recognised as the same.
    EXPECT_NE(QDir(folder).canonicalPath(), QDir::current().canonicalPath());
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath(QStringLiteral("DeviceTree.txt"))));
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("DeviceTree.txt"))));
    // Only the read and write bits of group and others are masked out; the owner's rights do not
    // matter for the result, which must be empty.
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                                 QFile::WriteOther),
              QFileDevice::Permissions());
}

// Where no renderer makes the picture ("dot" missing), the user is told where the chart's
// description lies; a rendered chart says nothing here.
TEST_F(MainMenus, TheNetworkViewTellsWhereTheChartIsWhenNothingShowsIt)
{
    // The program's own texts, as its start registers them.
    Quorinfo_ns::QuorInfo().RegisterMessages(KorrinUserMessages().data(), int(KorrinUserMessages().size()));
    // Installed after the texts are registered, and kept for both rounds of the loop.
    TShownMessages messages;
    Bo_ns::IBlockObject* device = app->GetSelectedDevice()->AsKRO()->AsBO();
    TTreeFrm* tree = form->GetTreeFrame();
    tree->Tree().UpdateObjectsList();
    tree->SelectTreeObject(device);
    // The renderer's answer is the only difference between the rounds: true must stay silent,
    // false must lead to one message.
    for (const bool rendered : {true, false}) {
        SCOPED_TRACE(rendered ? "rendered" : "not rendered");
        // Each round counts from zero.
        messages.shown.clear();
        Hwinfo_ns::THWFitter::SetChartRenderer([rendered](const QString&, qint32) { return rendered; });
        form->ActnGraphVizExecute();
        // Put back before the checks, so neither the continue nor a failing assertion leaves the
        // renderer installed.
        Hwinfo_ns::THWFitter::SetChartRenderer({});
        if (rendered) {
            EXPECT_TRUE(messages.shown.empty());
            continue;
        }
        ASSERT_EQ(messages.shown.size(), 1u);
        // The expected path is built from the fitter's own folder and written with the platform's
        // separators, as the user gets to see it.
        const QString file = QDir::toNativeSeparators(
            QDir(Hwinfo_ns::THWFitter::ChartFolder()).filePath(QStringLiteral("DeviceTree.txt")));
        EXPECT_EQ(messages.shown[0].text,
                  "The device's network view needs Graphviz \"dot\", which is not installed. The view's description "
                  "is in:\n\n" + file);
    }
}

// The fitting report shows for devices of kinds 2, 3 and 7; the ID view is refreshed and shown.
TEST_F(MainMenus, TheFittingReportAndTheIDViewAreShown)
{
    TTestDevice* device = SelectTestDevice();
    // A top-level widget that only needs the object name by which the command finds its form; it
    // is hidden again for each kind.
    QWidget fitting(nullptr, Qt::Window);
    fitting.setObjectName(QStringLiteral("TFittingForm"));
    // Kind 4 is the refused one and comes first; 2, 3 and 7 must each bring the form up.
    for (const quint8 kind : {quint8(4), quint8(2), quint8(3), quint8(7)}) {
        fitting.hide();
        device->kind = kind;
        form->FittingReportActnExecute();
        EXPECT_EQ(fitting.isVisible(), kind != 4) << int(kind);
    }

    QWidget ids(nullptr, Qt::Window);
    ids.setObjectName(QStringLiteral("TLogicIDsViewFrm"));
    // A child of the view, found by its name and deleted with it. The command is expected to
    // trigger it once.
    auto* refresh = new QAction(&ids);
    refresh->setObjectName(QStringLiteral("RefreshActn"));
    int refreshed = 0;
    QObject::connect(refresh, &QAction::triggered, [&] { ++refreshed; });
    // Starts minimised, so the command has to restore the view and not merely leave it visible.
    ids.showMinimized();
    form->Action("ShowLogicIDs")->trigger();
    EXPECT_EQ(refreshed, 1);
    EXPECT_TRUE(ids.isVisible());
    EXPECT_FALSE(ids.isMinimized());
}

// Exit asks the shown frame to finish and closes the window.
TEST_F(MainMenus, ExitClosesTheWindow)
{
    // Shown first, so that the hidden window at the end is the result of the command. TearDown
    // still stops the program afterwards.
    form->show();
    ASSERT_TRUE(form->isVisible());
    form->Action("Exit1")->trigger();
    EXPECT_FALSE(form->isVisible());
}

// For people to look at: the started main window on the seed database with its Project menu open,
// the recent files after the exit item, a long one shortened in the middle.
TEST(MainMenusScreenshot, ShowsTheProjectMenuWithItsRecentFiles)
{
    // Runs only where a real X display draws the widgets; on other platforms the test is skipped,
    // not failed.
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    TempRegistry registry;
    TKRMainForm form;
    form.StartKorrin();
    // A fixed family and pixel size keep the picture independent of the desktop's font settings.
    QFont fixed(QStringLiteral("DejaVu Sans"));
    fixed.setPixelSize(11);
    form.setFont(fixed);
    form.GetKR5App()->GetConfig()->GetRecentFiles() =
        QStringList({"/srv/projects/studio-a.pmx",
                     "/srv/projects/broadcast-centre/studio-building-north/control-room-3/evening-news.pmx"});
    // Rebuilt after both the font and the list have been set, so the entries belong to the two
    // paths above.
    form.RebuildLRUMenu(form.Action("LRUList"));
    form.show();
    form.KRMainActionListUpdate();
    // Lets the window lay itself out before the menu bar's geometry is read.
    QApplication::processEvents();
    QMenuBar* bar = form.menuBar();
    QMenu* file = form.Menu("File1");
    // The lower left corner of the Project entry, in the window's coordinates. The same point
    // serves twice: turned into screen coordinates to open the menu, and as it is to paint the
    // menu into the picture.
    const QPoint at = bar->mapTo(&form, bar->actionGeometry(file->menuAction()).bottomLeft());
    file->popup(form.mapToGlobal(at));
    // Opening and painting a menu can take several turns of the event loop, as later events are
    // created by earlier ones.
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    // The open menu is a window of its own and does not appear in the grab of the main window, so
    // both are taken separately and put together below.
    const QImage window = form.grab().toImage();
    const QImage menu = file->grab().toImage();
    file->hide();
    // Stopped before the assertions, so that a failed grab does not leave the program running when
    // the form is destroyed.
    form.StopKorrin();
    ASSERT_FALSE(window.isNull());
    ASSERT_FALSE(menu.isNull());
    QImage shot = window.convertToFormat(QImage::Format_RGB32);
    {
        // The inner block ends the painter before the image is saved.
        QPainter painter(&shot);
        painter.drawImage(at, menu);
        painter.setPen(Qt::darkGray);
        // A one pixel pen draws a rectangle one pixel wider and higher than its size, so it is
        // reduced by one to keep the frame on the menu's edge.
        painter.drawRect(QRect(at, menu.size()).adjusted(0, 0, -1, -1));
    }
    shot.save(QStringLiteral("plemora-main-menus.png"));
}
