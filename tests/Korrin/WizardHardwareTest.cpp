// The set-up wizard's "Hardware" page on a seed network device: the editor's frame type and the
// preview per wizard mode, the unit the preview shows, the "Flat" option's writes, the IO
// configuration pop-up a module request opens, a failing preview, and a screenshot.
#include "WizardHostFixture.h"

#include "TEditControllerWizard.h"
#include "TIOConfigFrm.h"
#include "TPopupFrm.h"
#include "TUnitOptionsFrm.h"
#include "TQuorCheckBox.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorEditorContainer.h"
#include "TQuorUnitPainter.h"
#include "TWizKRHardwareFrm.h"
#include "TWizKRIOConfigFrm.h"

#include "IOUnit.h"
#include "IWizardConfigHelper.h"

#include "IHWInfoDB.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

// A unit whose part the painter cannot learn: what a broken unit does to the preview.
class TUnitWithoutPart : public Krd_ns::TIOUnit
{
public:
    using TIOUnit::TIOUnit;
    quint32 GetPartType() override { throw std::runtime_error("the unit has no part type"); }
};

class WizardHardware : public WizardHostFixture
{
protected:
    static constexpr int kHardwareTab = 0;
    static constexpr int kIOTab = 2;

    void SetUp() override
    {
        WizardHostFixture::SetUp();
        TFrameRegistry::Register<TWizKRHardwareFrm>();
        TFrameRegistry::Register<TWizKRIOConfigFrm>();
        host = ShowHost();
        ASSERT_TRUE(host);
    }
    void TearDown() override
    {
        if (host)
            host->WizardController().SetOnBeginElementAction({});
        TFrameRegistry::Unregister(TWizKRIOConfigFrm::staticMetaObject);
        TFrameRegistry::Unregister(TWizKRHardwareFrm::staticMetaObject);
        WizardHostFixture::TearDown();
    }
    // The page made afresh, as the host makes it when its tab is chosen.
    TWizKRHardwareFrm* ShowPage()
    {
        ShowTab(host, kIOTab);
        return qobject_cast<TWizKRHardwareFrm*>(ShowTab(host, kHardwareTab));
    }
    void SetMode(quint8 mode) { device->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("WizMode"), mode); }
    // Two units of the device made the set-up's desk unit and its first fader module.
    void MakePreviewUnits()
    {
        if (!desk)
            desk = device->AddUnit(41);
        if (!fader)
            fader = device->AddUnit(42);
        ASSERT_NE(desk, nullptr);
        ASSERT_NE(fader, nullptr);
        Data()->m_deskUnit = desk;
        Data()->m_faderModules = {fader};
    }
    // The device has none of the IO modules the page offers.
    void ClearModules()
    {
        for (auto module : {&Krd_ns::TWizardData::m_madiModule, &Krd_ns::TWizardData::m_gigabitModule,
                            &Krd_ns::TWizardData::m_danteModule, &Krd_ns::TWizardData::m_aes67Module})
            Data()->*module = nullptr;
    }
    // The captions of the editor rows the page shows.
    static QStringList EditorCaptions(TWizKRHardwareFrm* page)
    {
        QStringList texts;
        for (QWidget* control : page->PropertiesContainer->findChildren<QWidget*>()) {
            QString text;
            if (auto* label = qobject_cast<QLabel*>(control))
                text = label->text();
            else if (auto* box = qobject_cast<QAbstractButton*>(control))
                text = box->text();
            if (control->isVisibleTo(page) && !text.isEmpty())
                texts << text;
        }
        texts.sort();
        return texts;
    }
    // The values of the property writes the page asks of the wizard controller from now on.
    void RecordWrites()
    {
        host->WizardController().SetOnBeginElementAction(
            [this](TQuorEditControllerBase*, TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) {
                if (action == 58)
                    writes.push_back(GetActionParam<QString>(params, QStringLiteral("PropertyName")) + u'=' +
                                     QString::number(GetActionParam<bool>(params, QStringLiteral("PropertyValue"))) + u'/' +
                                     GetActionParam<QString>(params, QStringLiteral("PropertyValueStr")));
                return true;
            });
    }
    // The editor's request for the IO module of a code, as the controller receives it.
    intptr_t RequestModule(quintptr code)
    {
        return host->WizardController().HandleECMsg(TEditControllerWizard::kMsgWizardElement, code, 0);
    }
    // What the next modal window shows, and that it was closed.
    struct TSeenPopup
    {
        bool Seen = false;
        QString Layout;
        bool FrameVisible = false;
        QStringList Buttons;
        QList<bool> Enabled;
        QPointer<TIOConfigFrm> Frame;
        // The unit whose options the window shows, and those of its option panels that the
        // window shows whole (none cut off by the window's edge or the scroll box's).
        Krd_ns::IIOUnit* Unit = nullptr;
        QStringList WholePanels, CutPanels;
    };
    static void SeeUnitOptions(QWidget& window, TUnitOptionsFrm& options, TSeenPopup& seen)
    {
        if (!options.isVisibleTo(&window))
            return;
        seen.Unit = options.GetUnit();
        QWidget* viewport = options.ScrollBox1->viewport();
        const QRect shown = QRect(viewport->mapTo(&window, QPoint(0, 0)), viewport->size()) & window.rect();
        for (QWidget* panel : options.ScrollBox1->widget()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (panel->isVisibleTo(&options))
                (shown.contains(QRect(panel->mapTo(&window, QPoint(0, 0)), panel->size())) ? seen.WholePanels
                                                                                          : seen.CutPanels)
                    << panel->objectName();
    }
    // Closes the next modal window from the event loop it runs, after noting what it showed.
    void CloseNextModal(TSeenPopup& seen)
    {
        QTimer::singleShot(0, &closer, [&seen] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            seen.Seen = true;
            const QList<TIOConfigFrm*> frames = modal->findChildren<TIOConfigFrm*>();
            if (frames.size() == 1) {
                seen.Frame = frames.front();
                seen.Layout = frames.front()->GetLayoutName();
                seen.FrameVisible = frames.front()->isVisible();
                SeeUnitOptions(*modal, *frames.front()->UnitOptionsFrame(), seen);
            }
            QPushButton* enabled = nullptr;
            if (auto* popup = qobject_cast<Quor_ctrls::TPopupFrm*>(modal))
                for (QPushButton* button : popup->Buttons()) {
                    seen.Buttons << button->text();
                    seen.Enabled << button->isEnabled();
                    if (button->isEnabled())
                        enabled = button;
                }
            // The user's way out is the enabled button; the window's close box otherwise.
            if (enabled)
                enabled->click();
            else
                modal->close();
        });
    }
    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }

    TWizardFrm* host = nullptr;
    Krd_ns::TIOUnit* desk = nullptr;
    Krd_ns::TIOUnit* fader = nullptr;
    std::vector<QString> writes;
    // Owns the pending closers: none outlives the test.
    QObject closer;
};

} // namespace

TEST_F(WizardHardware, TheWizardModeChoosesTheEditorFrameAndWhetherThePreviewShows)
{
    struct TCase
    {
        quint8 Mode;
        const char* Frame;
        const char* Row;
        bool Preview;
    };
    const TCase cases[] = {
        {0, "WIZARD_KRHARDWARE", "MADI module", true},  {1, "WIZARD_KRHARDWARE", "MADI module", true},
        {2, "WIZARD_KRHARDWARE", "MADI module", true},  {3, "WIZARD_KRHARDWARE_PLEMORA", "Dante module", false},
        {4, "WIZARD_KRHARDWARE", "MADI module", true},  {5, "WIZARD_KRHARDWARE", "MADI module", true},
        {6, "WIZARD_KRHARDWARE", "MADI module", true},  {7, "WIZARD_KRHARDWARE_PLEMORA", "Dante module", false},
    };
    form->resize(1100, 750);
    form->show();
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Mode));
        SetMode(c.Mode);
        TWizKRHardwareFrm* page = ShowPage();
        ASSERT_NE(page, nullptr);
        TQuorEditorContainer* editor = page->GetEditorContainer();
        EXPECT_EQ(editor->GetGUIFrameType(), QLatin1StringView(c.Frame));
        EXPECT_TRUE(editor->IsActive());
        // The seed's frame of that name fills the top panel.
        EXPECT_TRUE(EditorCaptions(page).contains(QLatin1StringView(c.Row))) << qPrintable(EditorCaptions(page).join(u'|'));
        EXPECT_EQ(page->SubClientPanel->isVisibleTo(page), c.Preview);
        EXPECT_EQ(page->ckbFlatFaderFrame->isVisibleTo(page), c.Preview);
        EXPECT_EQ(page->ckbSplitFaderFrame->isVisibleTo(page), c.Preview);
        // The editor stays at the top of the page, with or without the preview below it.
        QCoreApplication::processEvents();
        EXPECT_LT(page->PropertiesContainer->mapTo(page, QPoint(0, 0)).y(), 10);
    }
}

TEST_F(WizardHardware, ThePageIsBuiltAsItsLayoutSays)
{
    TWizKRHardwareFrm* page = ShowPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetActionLinkName(), QStringLiteral("WizKRSystemFrm"));
    EXPECT_EQ(page->GetEditorParent(), page->PropertiesContainer);
    EXPECT_EQ(page->gbConsole->title(), QStringLiteral(" Console Preview "));
    EXPECT_EQ(page->ckbSplitFaderFrame->text(), QStringLiteral("Split"));
    EXPECT_EQ(page->ckbFlatFaderFrame->text(), QStringLiteral("Flat"));
    EXPECT_EQ(page->ckbFlatFaderFrame->GetActionLinkName(), QStringLiteral("WizConsoleFlat_CKB"));
    EXPECT_EQ(page->ckbSplitFaderFrame->property("HintKey").toString(), QStringLiteral("STR_CONSOLE_SPLIT_OPTION"));
    EXPECT_EQ(page->ckbFlatFaderFrame->property("HintKey").toString(), QStringLiteral("STR_CONSOLE_FLAT_OPTION"));
    // The preview: a grey picture that takes no input.
    EXPECT_EQ(page->Painter->parentWidget(), page->PainterPanel);
    EXPECT_FALSE(page->Painter->isEnabled());
    EXPECT_EQ(page->Painter->GetBackgroundColor(), 0x666666u);
    EXPECT_EQ(page->Painter->property("HintKey").toString(), QStringLiteral("STR_CONSOLE_PREVIEW"));
    EXPECT_EQ(page->Painter->GetDataBase(), Hwinfo_ns::GetHWInfoDB());
}

TEST_F(WizardHardware, ModeSixPreviewsTheFirstUnitAndTheOtherModesTheDeskUnit)
{
    struct TCase
    {
        quint8 Mode;
        bool First;
    };
    const TCase cases[] = {{0, false}, {1, false}, {2, false}, {4, false}, {5, false}, {6, true}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(int(c.Mode));
        SetMode(c.Mode);
        MakePreviewUnits();
        ASSERT_EQ(device->GetWizardConfigHelper()->GetDeskUnit(), static_cast<Krd_ns::IIOUnit*>(desk));
        TWizKRHardwareFrm* page = ShowPage();
        ASSERT_NE(page, nullptr);
        Krd_ns::TIOUnit* expected = c.First ? fader : desk;
        EXPECT_EQ(page->Painter->GetDrawUnit(), expected->AsKRO()->AsBO());
    }
}

TEST_F(WizardHardware, FlatWritesItsStateAndStartsUncheckedEachTime)
{
    SetMode(1);
    TWizKRHardwareFrm* page = ShowPage();
    ASSERT_NE(page, nullptr);
    RecordWrites();
    EXPECT_FALSE(page->ckbFlatFaderFrame->isChecked());
    page->ckbFlatFaderFrame->click();
    page->ckbFlatFaderFrame->click();
    EXPECT_EQ(writes, (std::vector<QString>{QStringLiteral("FaderFrameFlatMode=1/"), QStringLiteral("FaderFrameFlatMode=0/")}));
    // "Split" writes nothing.
    page->ckbSplitFaderFrame->click();
    EXPECT_EQ(writes.size(), 2u);

    page->ckbFlatFaderFrame->click();
    ASSERT_TRUE(page->ckbFlatFaderFrame->isChecked());
    page = ShowPage();
    ASSERT_NE(page, nullptr);
    EXPECT_FALSE(page->ckbFlatFaderFrame->isChecked());
}

TEST_F(WizardHardware, AModuleRequestShowsItsIOConfigurationInAPopupFreedOnClose)
{
    MakePreviewUnits();
    Data()->m_madiModule = desk;
    TWizKRHardwareFrm* page = ShowPage();
    ASSERT_NE(page, nullptr);
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        TSeenPopup seen;
        CloseNextModal(seen);
        // The editor still gets the module as its answer.
        EXPECT_EQ(RequestModule(1), intptr_t(static_cast<Bo_ns::IBlockObject*>(desk->AsKRO()->AsBO())));
        EXPECT_TRUE(seen.Seen);
        EXPECT_EQ(seen.Layout, QStringLiteral("TWizHWDefIOCfg"));
        EXPECT_TRUE(seen.FrameVisible);
        EXPECT_EQ(seen.Buttons, QStringList{QStringLiteral("&Close")});
        EXPECT_EQ(seen.Enabled, QList<bool>{true}) << "the frame offers its Close";
        // Closed and freed: nothing of it is left on the page.
        EXPECT_TRUE(seen.Frame.isNull());
        EXPECT_TRUE(page->findChildren<TIOConfigFrm*>().isEmpty());
    }
}

TEST_F(WizardHardware, EachModuleHasAButtonOnThePageThatOpensItsIOConfiguration)
{
    struct TCase
    {
        quint8 Mode;
        const char* Used;
        const char* Unused;
        Krd_ns::TIOUnitRef Krd_ns::TWizardData::*Module;
    };
    const TCase cases[] = {
        {1, "MADI I/O...", "Gigabit I/O...", &Krd_ns::TWizardData::m_madiModule},
        {1, "Gigabit I/O...", "MADI I/O...", &Krd_ns::TWizardData::m_gigabitModule},
        {7, "Dante I/O...", "AES67 I/O...", &Krd_ns::TWizardData::m_danteModule},
        {3, "AES67 I/O...", "Dante I/O...", &Krd_ns::TWizardData::m_aes67Module},
    };
    form->resize(1100, 750);
    form->show();
    MakePreviewUnits();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Used);
        SetMode(c.Mode);
        ClearModules();
        Data()->*c.Module = desk;
        TWizKRHardwareFrm* page = ShowPage();
        ASSERT_NE(page, nullptr);
        QCoreApplication::processEvents();
        auto button = [page](const char* text) -> QPushButton* {
            for (QPushButton* found : page->PropertiesContainer->findChildren<QPushButton*>())
                if (found->text() == QLatin1StringView(text))
                    return found;
            return nullptr;
        };
        QPushButton* used = button(c.Used);
        QPushButton* unused = button(c.Unused);
        ASSERT_NE(used, nullptr) << qPrintable(EditorCaptions(page).join(u'|'));
        ASSERT_NE(unused, nullptr);
        // Both are there to see, inside the page's top panel; only the module the device has can be pressed.
        EXPECT_TRUE(used->isVisibleTo(page));
        EXPECT_TRUE(unused->isVisibleTo(page));
        EXPECT_TRUE(page->PropertiesContainer->rect().contains(
            QRect(used->mapTo(page->PropertiesContainer, QPoint(0, 0)), used->size())));
        EXPECT_TRUE(used->isEnabled());
        EXPECT_FALSE(unused->isEnabled());

        TSeenPopup seen;
        CloseNextModal(seen);
        used->click();
        EXPECT_TRUE(seen.Seen);
        EXPECT_EQ(seen.Layout, QStringLiteral("TWizHWDefIOCfg"));
        EXPECT_TRUE(seen.FrameVisible);
        // The window shows the module's unit options as the device's IO configuration shows them
        // for that unit: every panel whole, none cut off by a window sized to nothing.
        EXPECT_EQ(seen.Unit, desk);
        EXPECT_TRUE(seen.WholePanels.contains(QStringLiteral("UOP_Info"))) << qPrintable(seen.WholePanels.join(u' '));
        EXPECT_TRUE(seen.WholePanels.contains(QStringLiteral("UOP_Name"))) << qPrintable(seen.WholePanels.join(u' '));
        EXPECT_EQ(seen.CutPanels.join(u' '), QString());
        EXPECT_TRUE(seen.Frame.isNull());
    }
    ClearModules();
}

TEST_F(WizardHardware, ARequestForNoModuleOrAfterThePageWentOpensNothing)
{
    MakePreviewUnits();
    Data()->m_madiModule = desk;
    ASSERT_NE(ShowPage(), nullptr);
    TSeenPopup seen;
    CloseNextModal(seen);
    EXPECT_EQ(RequestModule(6), 0);
    Pump();
    EXPECT_FALSE(seen.Seen);

    // The page left: the controller answers as before, and no pop-up comes.
    ShowTab(host, kIOTab);
    TSeenPopup after;
    CloseNextModal(after);
    EXPECT_EQ(RequestModule(1), intptr_t(static_cast<Bo_ns::IBlockObject*>(desk->AsKRO()->AsBO())));
    Pump();
    EXPECT_FALSE(after.Seen);
}

TEST_F(WizardHardware, APainterFailureLeavesTheEnablingAsAnExceptionCarryingTheReport)
{
    SetMode(1);
    auto broken = std::make_unique<TUnitWithoutPart>(device->AsKRO()->AsBO(), 43);
    Data()->m_deskUnit = broken.get();
    ShowTab(host, kIOTab);
    auto* page = qobject_cast<TWizKRHardwareFrm*>(TFrameRegistry::Create(QStringLiteral("TWizKRHardwareFrm"),
                                                                          host->WMainPanel));
    ASSERT_NE(page, nullptr);
    host->InitSubFrame(page);
    std::string report;
    try {
        page->EnableFrame();
    } catch (const std::exception& e) {
        report = e.what();
    }
    EXPECT_NE(report.find("TWizKRHardwareFrm::UpdatePreview"), std::string::npos) << report;
    EXPECT_NE(report.find("Painter->SetPartView(showUnit, NULL, 1)"), std::string::npos) << report;
    EXPECT_NE(report.find("the unit has no part type"), std::string::npos) << report;
    // The page still takes the user's choices.
    RecordWrites();
    page->ckbFlatFaderFrame->click();
    EXPECT_EQ(writes.size(), 1u);
    host->ReleaseSubFrame(page);
    TBaseFrame::Destroy(page);
    Data()->m_deskUnit = nullptr;
}

TEST_F(WizardHardware, ScreenshotOfTheHardwarePageWithItsConsolePreview)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    SetMode(6);
    Krd_ns::IIOUnit* shown = device->GetWizardConfigHelper()->GetFirstFaderModule();
    ASSERT_NE(shown, nullptr) << "the seed device has no fader module";
    form->resize(1280, 800);
    form->show();
    TWizKRHardwareFrm* page = ShowPage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->Painter->GetDrawUnit(), shown->AsKRO()->AsBO());
    // The module's part has a view to show.
    EXPECT_FALSE(page->Painter->GetExtent().isEmpty());
    // The preview draws on its own thread: it is given a moment to finish its picture.
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 500) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    SaveScreenshot("wizard-hardware.png");
}

