// The set-up wizard's "I/O Settings" page on a seed network device: the IO configuration frame it
// embeds, made afresh each time the tab is shown and gone with the page, and left disabled when
// the page is left.
#include "WizardHostFixture.h"
#include "MicLineUnit.h"

#include "IKRProject.h"
#include "IKRWizardFrame.h"
#include "IUndoManager.h"
#include "RegistryIniFile.h"
#include "TKRConfig.h"
#include "TIOConfigFrm.h"
#include "TIOOptionsFrm.h"
#include "TQuorEditCtrlIOUnitSignals.h"
#include "TVTFilterableStringTree.h"
#include "TWizKRIOConfigFrm.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPointer>
#include <QKeyEvent>

namespace {

class WizardIOSettings : public WizardHostFixture
{
protected:
    static constexpr int kIOTab = 2;

    void SetUp() override
    {
        WizardHostFixture::SetUp();
        TFrameRegistry::Register<TWizKRIOConfigFrm>();
        host = ShowHost();
        ASSERT_TRUE(host);
    }
    void TearDown() override
    {
        TFrameRegistry::Unregister(TWizKRIOConfigFrm::staticMetaObject);
        WizardHostFixture::TearDown();
    }
    TWizKRIOConfigFrm* ShowPage()
    {
        ShowTab(host, kMonitoringTab);
        return qobject_cast<TWizKRIOConfigFrm*>(ShowTab(host, kIOTab));
    }
    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    TWizardFrm* host = nullptr;
};

} // namespace

TEST_F(WizardIOSettings, EachShowingEmbedsAnIOConfigurationFrameThatFillsThePage)
{
    form->resize(1280, 800);
    form->show();
    for (int showing = 0; showing < 2; ++showing) {
        SCOPED_TRACE(showing);
        TWizKRIOConfigFrm* page = ShowPage();
        ASSERT_NE(page, nullptr);
        Pump();
        const QList<TIOConfigFrm*> frames = page->findChildren<TIOConfigFrm*>();
        ASSERT_EQ(frames.size(), 1);
        TIOConfigFrm* frame = frames.front();
        EXPECT_EQ(frame, page->IOConfig);
        EXPECT_EQ(frame->GetLayoutName(), QStringLiteral("TWizKRIOIOCfg"));
        EXPECT_EQ(frame->parentWidget(), page);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(frame->geometry(), page->rect());
        // The page takes no wizard controller from the host.
        EXPECT_EQ(dynamic_cast<IKRWizardFrame*>(page), nullptr);

        QPointer<TWizKRIOConfigFrm> shown(page);
        QPointer<TIOConfigFrm> embedded(frame);
        ShowTab(host, kMonitoringTab);
        EXPECT_TRUE(shown.isNull());
        EXPECT_TRUE(embedded.isNull());
    }
}

TEST_F(WizardIOSettings, LeavingThePageDisablesTheEmbeddedFrame)
{
    TWizKRIOConfigFrm* page = ShowPage();
    ASSERT_NE(page, nullptr);
    page->IOConfig->EnableFrame();
    ASSERT_TRUE(page->IOConfig->IsInitialized());
    page->DisableFrame();
    EXPECT_FALSE(page->IOConfig->IsInitialized());
    EXPECT_FALSE(page->IsInitialized());
}

// For people to look at: the I/O Settings page of the seed device with a mic/line module, its
// signals listed beside nothing else (the wizard's tree holds the device alone) and the first
// microphone input selected with its options shown.
TEST_F(WizardIOSettings, ScreenshotOfThePageWithASignalSelected)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    ASSERT_NE(AddMicLineUnit(device, 40, QStringLiteral("Stage Mic")), nullptr);
    form->resize(1280, 800);
    form->show();
    TWizKRIOConfigFrm* page = ShowPage();
    ASSERT_NE(page, nullptr);
    Pump();
    TIOConfigFrm* frame = page->IOConfig;
    EXPECT_EQ(frame->GetViewMode(), 4);
    TQuorEditCtrlIOUnitSignals* signalList = frame->GetSignalsController();
    bool selected = false;
    for (quint32 i = 0; i < quint32(signalList->GetRootObjectList()->Size()) && !selected; ++i)
        if (signalList->GetCellText(signalList->GetObject(nullptr, i), TQuorEditCtrlIOUnitSignals::colOriginalLabel)
                .endsWith(QStringLiteral("Mic 1"))) {
            signalList->ClearSelection(true);
            selected = signalList->SelectByIndex(i);
        }
    ASSERT_TRUE(selected);
    Pump();
    EXPECT_EQ(frame->GetOptionsPanelKind(), TIOConfigFrm::opSignals);
    EXPECT_TRUE(frame->IOOptionsFrame()->isVisibleTo(frame));
    SaveScreenshot("wizard-io-settings.png");
}

// The core's microphone inputs list the level steps of their part: from -6 dB up to the unit's
// "MaxLevelIn" + 24 when the part sets no lower maximum.
TEST_F(WizardIOSettings, TheCoresMicrophoneListsItsLevelSteps)
{
    form->resize(1280, 800);
    form->show();
    TWizKRIOConfigFrm* page = ShowPage();
    ASSERT_NE(page, nullptr);
    Pump();
    TIOConfigFrm* frame = page->IOConfig;
    TQuorEditCtrlIOUnitSignals* signalList = frame->GetSignalsController();
    bool selected = false;
    for (quint32 i = 0; i < quint32(signalList->GetRootObjectList()->Size()) && !selected; ++i)
        if (signalList->GetCellText(signalList->GetObject(nullptr, i), TQuorEditCtrlIOUnitSignals::colOriginalLabel) ==
            QStringLiteral("Core.Mic 1")) {
            signalList->ClearSelection(true);
            selected = signalList->SelectByIndex(i);
        }
    ASSERT_TRUE(selected);
    Pump();
    QComboBox* levels = frame->IOOptionsFrame()->cbHeadroom250;
    ASSERT_TRUE(levels->isVisibleTo(frame));
    ASSERT_GT(levels->count(), 1);
    // The steps offered, -6 to 15, and before them the level the new device gave the microphone
    // (its own level 6 less 18), shown selected.
    EXPECT_EQ(levels->itemData(0).toInt(), -12);
    EXPECT_EQ(levels->currentIndex(), 0);
    EXPECT_EQ(levels->itemData(1).toInt(), -6);
    EXPECT_EQ(levels->itemData(levels->count() - 1).toInt(), 15);
    EXPECT_FALSE(levels->itemText(0).isEmpty());
}

namespace {

// The row of a signal in the list, by its original label; -1 when it is not listed.
int RowOf(TQuorEditCtrlIOUnitSignals* signalList, const QString& original)
{
    for (quint32 i = 0; i < quint32(signalList->GetRootObjectList()->Size()); ++i)
        if (signalList->GetCellText(signalList->GetObject(nullptr, i), TQuorEditCtrlIOUnitSignals::colOriginalLabel) ==
            original)
            return int(i);
    return -1;
}

QString LabelOf(TQuorEditCtrlIOUnitSignals* signalList, int row)
{
    return signalList->GetCellText(signalList->GetObject(nullptr, quint32(row)), TQuorEditCtrlIOUnitSignals::colLabel);
}

// What a user does to name a signal in the list: the row's "Label" cell made current, F2, the
// new text over the old, Enter. False when no line editor opened.
bool TypeLabel(TIOConfigFrm* frame, int row, const QString& text)
{
    TVTFilterableStringTree* tree = frame->VST_CTRL_SIGNALS;
    tree->setFocus();
    tree->selectionModel()->setCurrentIndex(tree->model()->index(row, TQuorEditCtrlIOUnitSignals::colLabel),
                                            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    QApplication::processEvents();
    const auto press = [](QWidget* target, int key) {
        QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &down);
        QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
        QApplication::sendEvent(target, &up);
    };
    press(tree, Qt::Key_F2);
    QApplication::processEvents();
    // The cell's editor lies on the tree (without a window manager the window need not have
    // the focus to give it).
    QLineEdit* editor = nullptr;
    for (QLineEdit* candidate : tree->findChildren<QLineEdit*>())
        if (candidate->isVisible())
            editor = candidate;
    if (!editor)
        return false;
    editor->selectAll();
    editor->insert(text);
    press(editor, Qt::Key_Return);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    return !tree->IsEditing();
}

// "Host A" typed into the first microphone's "Label" cell of the shown page, as a user types it.
void TypeHostAIntoTheFirstMicrophone(TWizKRIOConfigFrm* page, TQuorEditCtrlIOUnitSignals*& signalList, int& row)
{
    TIOConfigFrm* frame = page->IOConfig;
    signalList = frame->GetSignalsController();
    row = RowOf(signalList, QStringLiteral("Core.Mic 1"));
    ASSERT_GE(row, 0);
    ASSERT_EQ(LabelOf(signalList, row), QStringLiteral("Mic 1"));
    ASSERT_TRUE(TypeLabel(frame, row, QStringLiteral("Host A")));
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_EQ(LabelOf(signalList, row), QStringLiteral("Host A"));
}

} // namespace

// A label typed into the signal list's "Label" cell becomes the signal's label in one undo step,
// and the undo takes it back. The edit holds the list's GUI lock while it runs, so the rename
// must find the selection where the lock keeps it.
TEST_F(WizardIOSettings, ALabelTypedIntoTheSignalListRenamesTheSignalAndUndoTakesItBack)
{
    form->resize(1280, 800);
    form->show();
    TWizKRIOConfigFrm* page = ShowPage();
    ASSERT_NE(page, nullptr);
    Pump();
    TQuorEditCtrlIOUnitSignals* signalList = nullptr;
    int row = -1;
    ASSERT_NO_FATAL_FAILURE(TypeHostAIntoTheFirstMicrophone(page, signalList, row));
    // The main window names the step; taking it back is the project's undo (the window's own
    // Undo command does nothing in this program).
    EXPECT_EQ(form->Action(QStringLiteral("ActnUndo"))->text(), QStringLiteral("Undo: Rename IOUnit Signal"));
    device->AsKRO()->GetProject()->GetUndoManager()->Undo();
    Pump();
    EXPECT_EQ(LabelOf(signalList, row), QStringLiteral("Mic 1"));
}

// For people to look at: the page after "Host A" was typed into the first microphone's label
// cell: the list and the options beside it show the new label.
TEST_F(WizardIOSettings, ScreenshotOfThePageAfterALabelWasTypedIntoTheList)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    form->resize(1280, 800);
    form->show();
    TWizKRIOConfigFrm* page = ShowPage();
    ASSERT_NE(page, nullptr);
    Pump();
    TQuorEditCtrlIOUnitSignals* signalList = nullptr;
    int row = -1;
    ASSERT_NO_FATAL_FAILURE(TypeHostAIntoTheFirstMicrophone(page, signalList, row));
    SaveScreenshot("wizard-io-settings-label-typed.png");
}

// The page's IO configuration keeps the columns of its trees under the page's own layout, apart
// from the main window's IO configuration: a width set on the page is saved when the page goes
// and comes back when it is shown again.
TEST_F(WizardIOSettings, ThePagesTreeColumnsAreKeptUnderItsOwnLayout)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    ASSERT_NE(AddMicLineUnit(device, 40, QStringLiteral("Stage Mic")), nullptr);
    form->resize(1280, 800);
    form->show();
    const auto shownTree = [this]() -> TVTFilterableStringTree* {
        TWizKRIOConfigFrm* page = ShowPage();
        if (!page)
            return nullptr;
        Pump();
        for (auto* tree : page->IOConfig->findChildren<TVTFilterableStringTree*>())
            if (tree->isVisible() && tree->header()->count() > 1 && !tree->objectName().isEmpty())
                return tree;
        return nullptr;
    };
    TVTFilterableStringTree* tree = shownTree();
    ASSERT_NE(tree, nullptr);
    const QString name = tree->objectName();
    // The first column the user sees and sizes (a tree may hide its first).
    const int column = tree->header()->logicalIndexAt(0);
    ASSERT_GE(column, 0);
    tree->header()->resizeSection(column, 173);
    ShowTab(host, kMonitoringTab);
    Pump();

    platform::RegistryIniFile store(QString::fromUtf16(TKRConfig::kKeyPath));
    const QStringList widths =
        store.readString(QStringLiteral("SColumns8"), QStringLiteral("TWizKRIOIOCfg.") + name, QString()).split(u';');
    ASSERT_GT(widths.size(), column);
    EXPECT_EQ(widths[column], QStringLiteral("173"));
    EXPECT_FALSE(store.valueExists(QStringLiteral("SColumns8"), QStringLiteral("TIOConfigFrm.") + name));
    tree = shownTree();
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(tree->objectName(), name);
    EXPECT_EQ(tree->header()->sectionSize(column), 173);
}
