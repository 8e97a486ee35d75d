// The set-up wizard's "Monitoring" page on a seed network device: the element keys and the
// buttons' links, the cue-split potentiometer's default, the controls the wizard mode hides, the
// place of " Additional Options ", the source pop-ups its buttons open, and a screenshot.
#include "WizardHostFixture.h"

#include "KRClasses.h"
#include "TQuorAudioFrm.h"
#include "TQuorAudioSources.h"
#include "TQuorLogicFrame.h"
#include "TQuorLogicSources.h"

#include "Colortools.h"
#include "TQuorEdit_Label.h"

#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOption>

#include <cstdio>
#include <map>
#include <set>

namespace {

class WizardMonitoring : public WizardHostFixture
{
protected:
    void SetUp() override
    {
        WizardHostFixture::SetUp();
        MakeMonitoringElements();
        host = ShowHost();
        ASSERT_TRUE(host);
        page = ShowMonitoring(host);
        ASSERT_TRUE(page);
    }
    // The page made again, reading the device.
    void ShowAgain()
    {
        ShowTab(host, 0);
        page = ShowMonitoring(host);
        ASSERT_TRUE(page);
    }
    qint8 PotValue() { return qint8(Data()->GetPropInt32(QStringLiteral("CUESPLIT_POT_VALUE"))); }

    TWizardFrm* host = nullptr;
    TWizKRMonitoringFrm* page = nullptr;
};

} // namespace

TEST_F(WizardMonitoring, KeysAreThePrefixAndTheControlsName)
{
    EXPECT_EQ(page->GetElementPrefix(), "WIZARD_MON");
    const char* names[] = {"SPK1_COND1", "TBSPK_SOURCE2", "HP2_TALK1_DIM2", "SPK1_CUESPLIT", "MON3_MONO"};
    for (const char* name : names) {
        QWidget* control = page->findChild<QWidget*>(QLatin1StringView(name));
        ASSERT_TRUE(control) << name;
        EXPECT_EQ(page->ElementKey(control), QStringLiteral("WIZARD_MON_") + QLatin1StringView(name));
    }
    // A key the seed holds shows the element: its condition, as the device holds it.
    const Krd_ns::TLogicID logic(SwitchValue(7), 0u);
    ASSERT_TRUE(Data()->SetLogicIDByKey(QStringLiteral("WIZARD_MON_SPK1_COND2"), logic));
    ShowAgain();
    EXPECT_EQ(Child<TQuorLogicLink>(page, "SPK1_COND2")->GetLogicID()->GetValue(), logic.GetValue());
    // One the seed does not hold (the fourth monitor's mono switch, which the mode hides) shows
    // nothing and writes nothing: clicked, it reads back unchecked.
    auto* unknown = Child<QCheckBox>(page, "MON4_MONO");
    EXPECT_FALSE(unknown->isChecked());
    unknown->click();
    EXPECT_FALSE(unknown->isChecked());
    EXPECT_FALSE(Data()->IsKeyBound(QStringLiteral("WIZARD_MON_MON4_MONO")));
}

// Every control the page shows for the seed device changes an element of it, as a user changes
// it: a condition field its condition, a source field its source, a box its switch, on and off
// again. A control whose key names nothing would read back empty.
TEST_F(WizardMonitoring, EveryShownControlWritesItsElement)
{
    const Krd_ns::TLogicID logic(SwitchValue(7), 0u);
    Krd_ns::TAudioID audio = DeviceAudio();
    int logics = 0;
    int sources = 0;
    for (TQuorLogicLink* link : page->findChildren<TQuorLogicLink*>()) {
        if (!link->isVisibleTo(page))
            continue;
        SCOPED_TRACE(link->objectName().toStdString());
        link->AssignLogicID(const_cast<Krd_ns::TLogicID*>(&logic), true);
        EXPECT_EQ(Data()->GetLogicIDByKey(page->ElementKey(link)).GetValue(), logic.GetValue());
        ++logics;
    }
    for (TQuorAudioLink* link : page->findChildren<TQuorAudioLink*>()) {
        if (!link->isVisibleTo(page))
            continue;
        SCOPED_TRACE(link->objectName().toStdString());
        link->AssignAudioID(&audio, true);
        EXPECT_EQ(Data()->GetAudioIDByKey(page->ElementKey(link)).GetValue(), audio.GetValue());
        ++sources;
    }
    // Every row's conditions and sources, and the first speaker's and the second's dim and mute.
    EXPECT_EQ(logics, 17);
    EXPECT_EQ(sources, 14);
    std::set<QString> switched;
    for (QCheckBox* box : page->findChildren<QCheckBox*>()) {
        if (!box->isVisibleTo(page))
            continue;
        const QString name = box->objectName();
        SCOPED_TRACE(name.toStdString());
        // Every row has its condition now, so its dim boxes are enabled.
        ASSERT_TRUE(box->isEnabled());
        ASSERT_FALSE(box->isChecked());
        box->click();
        EXPECT_TRUE(Data()->IsKeyBound(page->ElementKey(box)));
        EXPECT_TRUE(box->isChecked());
        box->click();
        EXPECT_FALSE(Data()->IsKeyBound(page->ElementKey(box)));
        switched.insert(name);
    }
    for (const char* name : {"SPK2_TALK1_DIM1", "HP1_TALK2_DIM2", "TBSPK_TALK2_DIM1", "MON2_MONO", "MON3_MONO",
                             "HP1_CUETO", "HP1_CUESPLIT", "SPK1_CUETO"})
        EXPECT_EQ(switched.count(QLatin1String(name)), 1u) << name;
}

// The 31 "..." buttons and the fields they serve.
TEST_F(WizardMonitoring, EachButtonServesTheLinkNamedByItsParts)
{
    const std::map<QString, QString> expected = {
        {"btn_MON1_SPK_TB1_Cond", "SPK1_COND1"},    {"btn_MON1_SPK_TB2_Cond", "SPK1_COND2"},
        {"btn_MON1_SPK_TB1_Src", "SPK1_SOURCE1"},   {"btn_MON1_SPK_TB2_Src", "SPK1_SOURCE2"},
        {"btn_MON1_SPK_DIM_Cond", "SPK1_DIM"},      {"btn_MON1_SPK_MUTE_Cond", "SPK1_MUTE"},
        {"btn_MON1_HP_TB1_Cond", "HP1_COND1"},      {"btn_MON1_HP_TB2_Cond", "HP1_COND2"},
        {"btn_MON1_HP_TB1_Src", "HP1_SOURCE1"},     {"btn_MON1_HP_TB2_Src", "HP1_SOURCE2"},
        {"btn_MON2_SPK_TB1_Cond", "SPK2_COND1"},    {"btn_MON2_SPK_TB2_Cond", "SPK2_COND2"},
        {"btn_MON2_SPK_TB1_Src", "SPK2_SOURCE1"},   {"btn_MON2_SPK_TB2_Src", "SPK2_SOURCE2"},
        {"btn_MON2_SPK_DIM_Cond", "SPK2_DIM"},      {"btn_MON2_HP_TB1_Cond", "HP2_COND1"},
        {"btn_MON2_HP_TB2_Cond", "HP2_COND2"},      {"btn_MON2_HP_TB1_Src", "HP2_SOURCE1"},
        {"btn_MON2_HP_TB2_Src", "HP2_SOURCE2"},     {"btn_MON3_TB1_Cond", "MON3_COND1"},
        {"btn_MON3_TB2_Cond", "MON3_COND2"},        {"btn_MON3_TB1_Src", "MON3_SOURCE1"},
        {"btn_MON3_TB2_Src", "MON3_SOURCE2"},       {"btn_MON4_TB1_Cond", "MON4_COND1"},
        {"btn_MON4_TB2_Cond", "MON4_COND2"},        {"btn_MON4_TB1_Src", "MON4_SOURCE1"},
        {"btn_MON4_TB2_Src", "MON4_SOURCE2"},       {"btn_TBSPK_TB1_Cond", "TBSPK_COND1"},
        {"btn_TBSPK_TB2_Cond", "TBSPK_COND2"},      {"btn_TBSPK_TB1_Src", "TBSPK_SOURCE1"},
        {"btn_TBSPK_TB2_Src", "TBSPK_SOURCE2"},
    };
    std::map<QString, QString> found;
    for (QPushButton* button : page->findChildren<QPushButton*>()) {
        TQuorLinkEdit* link = page->GetLinkForButton(button);
        ASSERT_TRUE(link) << button->objectName().toStdString();
        found[button->objectName()] = link->objectName();
        EXPECT_EQ(button->size(), QSize(21, 21));
    }
    EXPECT_EQ(found, expected);
    // Every field is a read-only source field without a tab stop.
    for (TQuorLinkEdit* link : page->findChildren<TQuorLinkEdit*>()) {
        EXPECT_TRUE(link->isReadOnly()) << link->objectName().toStdString();
        EXPECT_FALSE(link->focusPolicy() & Qt::TabFocus) << link->objectName().toStdString();
    }
}

namespace {

// The width a line edit gives its text: its contents less its text margins and the two pixels it
// keeps on either side.
int TextRoom(const QLineEdit* field)
{
    QStyleOptionFrame option;
    option.initFrom(field);
    option.rect = field->rect();
    option.lineWidth = field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field) : 0;
    option.midLineWidth = 0;
    const QRect contents = field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
    return contents.marginsRemoved(field->textMargins()).width() - 2 * 2;
}

} // namespace

// A condition of the device's own system functions ("Plemora.Device Running", the longest the
// seed offers) shows whole in every condition field the page shows, the speakers' dim and mute
// conditions included, and a source whole in every source field; no field reaches past the
// panel or group that holds it.
TEST_F(WizardMonitoring, EveryFieldShowsItsConditionOrSourceWhole)
{
    const Krd_ns::TLogicID running(SwitchValue(4), 0u);
    Krd_ns::TAudioID audio = DeviceAudio();
    for (TQuorLogicLink* link : page->findChildren<TQuorLogicLink*>())
        if (link->isVisibleTo(page))
            link->AssignLogicID(const_cast<Krd_ns::TLogicID*>(&running), true);
    for (TQuorAudioLink* link : page->findChildren<TQuorAudioLink*>())
        if (link->isVisibleTo(page))
            link->AssignAudioID(&audio, true);
    int fields = 0;
    for (TQuorLinkEdit* field : page->findChildren<TQuorLinkEdit*>()) {
        if (!field->isVisibleTo(page))
            continue;
        SCOPED_TRACE((field->objectName() + QStringLiteral(": ") + field->text()).toStdString());
        if (qobject_cast<TQuorLogicLink*>(field))
            EXPECT_TRUE(field->text().endsWith(QStringLiteral(".Device Running")));
        else
            EXPECT_NE(field->text(), QStringLiteral("(not assigned)"));
        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), TextRoom(field));
        EXPECT_TRUE(field->parentWidget()->rect().contains(field->geometry()));
        ++fields;
    }
    EXPECT_EQ(fields, 31);
}

// The cue-split potentiometer's default: typed texts are held to -101 .. 0 (a text that is no
// number counts as 0); the page shows the device's value when it is made.
TEST_F(WizardMonitoring, ThePotentiometerDefaultIsHeldToItsRange)
{
    const struct
    {
        const char* Text;
        int Written;
    } cases[] = {{"-150", -101}, {"5", 0}, {"-40", -40}, {"abc", 0}, {"-101", -101}, {"", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        ASSERT_TRUE(Data()->SetPropInt32(QStringLiteral("CUESPLIT_POT_VALUE"), -7) != 0);
        ASSERT_EQ(PotValue(), -7);
        page->EditDefault->setText(QLatin1StringView(c.Text));
        EXPECT_EQ(PotValue(), c.Written);
    }
    // The up-down steps the value too.
    page->UDDefault->setValue(-60);
    EXPECT_EQ(page->EditDefault->text(), "-60");
    EXPECT_EQ(PotValue(), -60);

    ASSERT_TRUE(Data()->SetPropInt32(QStringLiteral("CUESPLIT_POT_VALUE"), -20) != 0);
    ShowAgain();
    EXPECT_EQ(page->EditDefault->text(), "-20");
    EXPECT_EQ(PotValue(), -20) << "reading writes nothing";
    EXPECT_EQ(page->EditDefault->maxLength(), 4);
    EXPECT_EQ(page->UDDefault->minimum(), -101);
    EXPECT_EQ(page->UDDefault->maximum(), 0);
}

// The seed device's wizard mode hides exactly the controls its list names (a name the page does
// not have is skipped; the database lists names in capitals): the fourth monitor's mono switch,
// the TB speaker's cue and the cue-split default. Without the height constant the talkback group
// keeps its height and " Additional Options " starts 10 pixels below it.
TEST_F(WizardMonitoring, TheModeHidesItsListedControlsAndPlacesTheOptionsBelowTheGroup)
{
    ASSERT_EQ(device->AsKRO()->AsPropertyManager()->GetPropUInt8(QStringLiteral("WizMode")), 3);
    const std::set<QString> hidden = {"MON4_MONO", "TBSPK_CUETO"};
    for (QWidget* control : page->findChildren<QWidget*>()) {
        if (control->objectName().isEmpty() || !control->parentWidget())
            continue;
        const QString name = control->objectName();
        if (name.contains(u'_') && !name.startsWith(QStringLiteral("qt_"))) {
            EXPECT_EQ(control->isHidden(), hidden.count(name) == 1) << name.toStdString();
        }
    }
    // Every monitor's block is shown; the cue-split default goes with its group.
    const std::map<QString, bool> blocks = {{"PanelMonitor1", false}, {"PanelMonitor2", false},
                                            {"PanelMonitor3", false}, {"Panel2", false},
                                            {"PanelMonitors", false}, {"GroupBox3", true}};
    for (const auto& [name, gone] : blocks)
        EXPECT_EQ(Child<QWidget>(page, name.toLatin1().constData())->isHidden(), gone) << name.toStdString();
    EXPECT_EQ(page->PanelMainOptions->title(), " Talkback Options ");
    EXPECT_EQ(page->GroupBox3->title(), " Additional Options ");
    EXPECT_EQ(page->PanelMainOptions->height(), 498);
    EXPECT_EQ(page->GroupBox3->y(), page->PanelMainOptions->y() + 498 + 10);
}

// A "..." button opens the pop-up of its field's kind, aimed at the field, the element's value in
// the device and so at the element's device.
TEST_F(WizardMonitoring, AButtonOpensTheSourcePopUpAimedAtItsField)
{
    QPointer<TQuorLogicSources> logicForm = new TQuorLogicSources;
    QPointer<TQuorAudioSources> audioForm = new TQuorAudioSources;
    const quint32 number = device->AsKRO()->AsBO()->GetID();

    Child<QPushButton>(page, "btn_MON1_SPK_TB1_Cond")->click();
    auto* condition = Child<TQuorLogicLink>(page, "SPK1_COND1");
    EXPECT_TRUE(logicForm->isVisible());
    EXPECT_EQ(logicForm->Frame()->GetTarget(), condition);
    EXPECT_EQ(logicForm->Frame()->GetEditID(), &Data()->GetLogicIDByKey(QStringLiteral("WIZARD_MON_SPK1_COND1")))
        << "the element's own value, which knows its device";
    EXPECT_EQ(logicForm->Frame()->GetDeviceNumber(), number);

    Child<QPushButton>(page, "btn_MON1_SPK_TB1_Src")->click();
    auto* source = Child<TQuorAudioLink>(page, "SPK1_SOURCE1");
    EXPECT_TRUE(audioForm->isVisible());
    EXPECT_EQ(audioForm->Frame()->GetTarget(), source);
    EXPECT_EQ(audioForm->Frame()->GetDeviceNumber(), int(number));

    delete logicForm.data();
    delete audioForm.data();
}

// For people to look at: the main window with the wizard host on the Monitoring page of the seed
// device; the first monitor's first talkback has a condition without a source (its source field
// waits in the info colour), the headphones' first talkback a source without a condition; the
// first speaker's dim and mute conditions are the device running.
TEST_F(WizardMonitoring, ScreenshotOfTheMonitoringPage)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    for (const char* key : {"WIZARD_MON_SPK1_DIM", "WIZARD_MON_SPK1_MUTE"})
        ASSERT_TRUE(Data()->SetLogicIDByKey(QLatin1StringView(key), Krd_ns::TLogicID(SwitchValue(4), 0u)));
    ASSERT_TRUE(Data()->SetLogicIDByKey(QStringLiteral("WIZARD_MON_SPK1_COND1"), Krd_ns::TLogicID(DeviceLogic(), 0u)));
    ASSERT_TRUE(Data()->SetAudioIDByKey(QStringLiteral("WIZARD_MON_HP1_SOURCE1"), DeviceAudio()));
    ASSERT_TRUE(Data()->BindKey(QStringLiteral("WIZARD_MON_SPK1_CUETO"), true));
    ASSERT_TRUE(Data()->BindKey(QStringLiteral("WIZARD_MON_SPK1_TALK1_DIM1"), true));
    ASSERT_TRUE(Data()->SetPropInt32(QStringLiteral("CUESPLIT_POT_VALUE"), -12) != 0);
    form->resize(1280, 800);
    form->show();
    ShowAgain();
    for (int i = 0; i < 10; ++i)
        QApplication::processEvents();
    EXPECT_EQ(EditBackground(Child<TQuorAudioLink>(page, "SPK1_SOURCE1")), Quorpaint_ns::clInfoBk);
    EXPECT_EQ(EditBackground(Child<TQuorLogicLink>(page, "HP1_COND1")), Quorpaint_ns::clInfoBk);
    const QImage shot = form->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    const QString path = QDir::current().absoluteFilePath(QStringLiteral("wizard-monitoring.png"));
    ASSERT_TRUE(shot.save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}
