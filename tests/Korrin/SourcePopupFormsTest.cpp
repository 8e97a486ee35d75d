// The source pop-up windows: their shape, their window behaviour, and the main window's handling
// of the link fields' and controllers' source requests that reach it through the application
// window.
#include "AppTestSupport.h"
#include "WindowScreenshot.h"
#include "EnsureFormOnMonitor.h"
#include "KRClasses.h"
#include "MsgTarget.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"
#include "RegistryIniFile.h"
#include "TCtrlPotSourceTree.h"
#include "TKR5App.h"
#include "TKRConfig.h"
#include "TKRMainForm.h"
#include "TLinkCtrlNotify.h"
#include "TQuorAudioFrm.h"
#include "TQuorAudioLink.h"
#include "TQuorAudioSources.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorFctForm.h"
#include "TQuorFunctionFrm.h"
#include "TQuorLogicFrame.h"
#include "TQuorLogicLink.h"
#include "TQuorLogicSources.h"
#include "TQuorPorts.h"
#include "TQuorPortsFrm.h"
#include "TEditControllerDeviceLinkPortsTree.h"
#include "TQuorPotFrm.h"
#include "TQuorPotSourceFrm.h"
#include "TempRegistry.h"
#include "BOBaseVector.h"
#include "FaderCh.h"
#include "IKRObject.h"
#include "KRObject.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "LogicID.h"
#include "NetDevice.h"
#include "QuorPropertyManager.h"
#include "TVTFilterableStringTree.h"
#include "VirtualMixer.h"

#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QThread>
#include <cstdio>

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>

#include <gtest/gtest.h>

#include <memory>

namespace {

platform::RegistryIniFile Store()
{
    return platform::RegistryIniFile(QString::fromUtf16(TKRConfig::kKeyPath));
}

void SetSetting(TKR5App* app, const char* name, int value)
{
    Bo_ns::TQuorPropertyManager* settings = app->GetConfig()->GetPropertyManager();
    settings->SetPropInt32(QLatin1StringView(name), value);
    ASSERT_EQ(settings->GetPropInt32(QLatin1StringView(name)), value) << name;
}

// The main window started, with the five pop-ups made as the program entry makes them.
class SourcePopupForms : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = std::make_unique<TKRMainForm>();
        form->StartKorrin();
        app = form->GetKR5App();
        new TQuorLogicSources;
        new TQuorPorts;
        new TQuorFctForm;
        new TQuorPotSourceFrm;
        new TQuorAudioSources;
    }
    void TearDown() override
    {
        form->StopKorrin();
        form.reset();
    }
    // A request as a link field or a controller sends it to the application window.
    void Send(uint32_t message, const void* target, const void* id)
    {
        app->GetHandle()->send(message, quintptr(target), intptr_t(id));
    }

    TempRegistry registry;
    std::unique_ptr<TKRMainForm> form;
    TKR5App* app = nullptr;
};

} // namespace

// Each form's caption, size, window kind, hosted frame and published reference.
TEST_F(SourcePopupForms, EachFormHostsItsFrameWithItsCaptionAndSize)
{
    struct Case
    {
        QWidget* form;
        const char* caption;
        int width;
        int height;
        QWidget* frame;
        const char* frameName;
        bool onTop;
    };
    const Case cases[] = {
        {TQuorAudioSources::Instance(), "Audio Sources", 242, 434, TQuorAudioSources::Instance()->Frame(),
         "QuorAudioFrm", true},
        {TQuorLogicSources::Instance(), "Logic Sources", 259, 438, TQuorLogicSources::Instance()->Frame(),
         "QuorLogicFrame", true},
        {TQuorPotSourceFrm::Instance(), "Potentiometers/Encoders", 268, 540, TQuorPotSourceFrm::Instance()->Frame(),
         nullptr, false},
        {TQuorPorts::Instance(), "Select link source", 242, 416, TQuorPorts::Instance()->Frame(), "QuorPortsFrm",
         true},
        {TQuorFctForm::Instance(), "Key Functions", 242, 416, TQuorFctForm::Instance()->Frame(), "FunctionFrm", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(c.form);
        EXPECT_TRUE(c.form->isWindow());
        EXPECT_FALSE(c.form->isVisible()) << "hidden until asked for";
        EXPECT_EQ(c.form->windowTitle(), c.caption);
        EXPECT_TRUE(c.form->windowFlags() & Qt::Tool);
        EXPECT_EQ(bool(c.form->windowFlags() & Qt::WindowStaysOnTopHint), c.onTop);
        ASSERT_TRUE(c.frame);
        EXPECT_EQ(c.frame->parentWidget(), c.form);
        if (c.frameName) {
            EXPECT_EQ(c.frame->objectName(), c.frameName);
        }
        EXPECT_EQ(c.frame->focusPolicy(), Qt::TabFocus);
    }
    // The pot form takes no place before it is shown; the others the default place.
    EXPECT_EQ(TQuorPotSourceFrm::Instance()->size(), QSize(268, 540));
    EXPECT_EQ(TQuorAudioSources::Instance()->size(), QSize(TQuorSourcePopupForm::kDefaultWidth,
                                                           TQuorSourcePopupForm::kDefaultHeight));
    EXPECT_EQ(TQuorAudioFrm::Global(), TQuorAudioSources::Instance()->Frame());
    EXPECT_EQ(TQuorLogicFrame::Global(), TQuorLogicSources::Instance()->Frame());
}

// A focus request aims the frame without showing its form; a select request also shows it.
TEST_F(SourcePopupForms, AFocusRequestAimsTheFrameAndASelectRequestAlsoShowsTheForm)
{
    struct Case
    {
        const char* what;
        uint32_t message;
        QWidget* form;
        bool shown;
    };
    TQuorAudioLink audioLink;
    TQuorLogicLink logicLink;
    const Case cases[] = {
        {"audio focus", TKR5App::kMsgSelectAudioSource, TQuorAudioSources::Instance(), false},
        {"audio select", TKR5App::kMsgSelectAudioSource2, TQuorAudioSources::Instance(), true},
        {"logic focus", TKR5App::kMsgSelectLogicSource, TQuorLogicSources::Instance(), false},
        {"logic select", TKR5App::kMsgSelectLogicSource2, TQuorLogicSources::Instance(), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.form->hide();
        const bool audio = c.form == TQuorAudioSources::Instance();
        if (audio)
            Send(c.message, &audioLink, Krd_ns::EmptyAudioID());
        else
            Send(c.message, &logicLink, Krd_ns::EmptyLogicID());
        QObject* target = audio ? TQuorAudioSources::Instance()->Frame()->GetTarget()
                                : TQuorLogicSources::Instance()->Frame()->GetTarget();
        EXPECT_EQ(target, audio ? static_cast<QObject*>(&audioLink) : static_cast<QObject*>(&logicLink));
        EXPECT_EQ(c.form->isVisible(), c.shown);
    }
    // A minimised form comes back restored.
    TQuorAudioSources::Instance()->showMinimized();
    Send(TKR5App::kMsgSelectAudioSource2, &audioLink, Krd_ns::EmptyAudioID());
    EXPECT_FALSE(TQuorAudioSources::Instance()->isMinimized());
}

// A controller's request carries its drag object in the same word: the frame drops into that
// controller instead of calling a control.
TEST_F(SourcePopupForms, AControllersDragObjectIsToldApartFromALinkControl)
{
    TQuorEditCtrlDragObject drag(nullptr, nullptr);
    EXPECT_TRUE(TQuorEditCtrlDragObject::IsDragObject(&drag));
    TQuorAudioLink link;
    EXPECT_FALSE(TQuorEditCtrlDragObject::IsDragObject(&link));
    EXPECT_FALSE(TQuorEditCtrlDragObject::IsDragObject(nullptr));
    const void* address = nullptr;
    {
        TQuorEditCtrlDragObject gone(nullptr, nullptr);
        address = &gone;
        EXPECT_TRUE(TQuorEditCtrlDragObject::IsDragObject(address));
    }
    EXPECT_FALSE(TQuorEditCtrlDragObject::IsDragObject(address)) << "a destroyed one is forgotten";

    Send(TKR5App::kMsgSelectAudioSource, &link, Krd_ns::EmptyAudioID());
    TQuorAudioFrm* audio = TQuorAudioSources::Instance()->Frame();
    ASSERT_EQ(audio->GetTarget(), &link);
    Send(TKR5App::kMsgSelectAudioSource, &drag, Krd_ns::EmptyAudioID());
    EXPECT_EQ(audio->GetTarget(), nullptr) << "a drag object is no control";

    TQuorLogicFrame* logic = TQuorLogicSources::Instance()->Frame();
    TQuorLogicLink logicLink;
    Send(TKR5App::kMsgSelectLogicSource, &logicLink, Krd_ns::EmptyLogicID());
    ASSERT_EQ(logic->GetTarget(), &logicLink);
    Send(TKR5App::kMsgSelectLogicSource, &drag, Krd_ns::EmptyLogicID());
    EXPECT_EQ(logic->GetTarget(), nullptr);
}

// The link-gone notice reaches the frame of its kind, which lets go only of its own target; a
// notice without a record (a controller that names none) changes nothing.
TEST_F(SourcePopupForms, TheLinkGoneNoticeReleasesTheTargetOfItsKindOnly)
{
    TQuorAudioLink audioLink;
    TQuorAudioLink otherLink;
    TQuorLogicLink logicLink;
    TQuorAudioFrm* audio = TQuorAudioSources::Instance()->Frame();
    TQuorLogicFrame* logic = TQuorLogicSources::Instance()->Frame();
    struct Case
    {
        const char* what;
        QObject* control;
        intptr_t kind;
        bool audioReleased;
        bool logicReleased;
        bool withRecord;
    };
    const Case cases[] = {
        {"the audio target, audio kind", &audioLink, TLinkCtrlNotify::kLinkAudio, true, false, true},
        {"the audio target, logic kind", &audioLink, TLinkCtrlNotify::kLinkLogic, false, false, true},
        {"another link, audio kind", &otherLink, TLinkCtrlNotify::kLinkAudio, false, false, true},
        {"the logic target, logic kind", &logicLink, TLinkCtrlNotify::kLinkLogic, false, true, true},
        {"the pot kind", &audioLink, TLinkCtrlNotify::kLinkPot, false, false, true},
        {"an unknown kind", &audioLink, 7, false, false, true},
        {"no record", &audioLink, TLinkCtrlNotify::kLinkAudio, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Send(TKR5App::kMsgSelectAudioSource, &audioLink, Krd_ns::EmptyAudioID());
        Send(TKR5App::kMsgSelectLogicSource, &logicLink, Krd_ns::EmptyLogicID());
        TLinkCtrlNotify notice;
        notice.Control = c.control;
        app->GetHandle()->send(TLinkCtrlNotify::kMsgLinkControlGone, c.withRecord ? quintptr(&notice) : 0, c.kind);
        EXPECT_EQ(audio->GetTarget() == nullptr, c.audioReleased);
        EXPECT_EQ(logic->GetTarget() == nullptr, c.logicReleased);
    }
}

// The frames take "AutoSelectNext" and "HideUnlabeled" from the settings with each request.
TEST_F(SourcePopupForms, RequestsApplyTheAutoSelectAndHideUnlabeledSettings)
{
    TQuorAudioLink link;
    TQuorAudioFrm* audio = TQuorAudioSources::Instance()->Frame();
    TQuorLogicFrame* logic = TQuorLogicSources::Instance()->Frame();
    for (int value : {1, 0}) {
        SCOPED_TRACE(value);
        SetSetting(app, "AutoSelectNext", value);
        SetSetting(app, "HideUnlabeled", value);
        Send(TKR5App::kMsgSelectAudioSource, &link, Krd_ns::EmptyAudioID());
        Send(TKR5App::kMsgSelectLogicSource, &link, Krd_ns::EmptyLogicID());
        EXPECT_EQ(audio->AutoSelectNext, value != 0);
        EXPECT_EQ(audio->GetHideUnlabeled(), value != 0);
        EXPECT_EQ(logic->GetAutoSelectNext(), value != 0);
        EXPECT_EQ(logic->GetHideUnlabeled(), value != 0);
    }
}

// Esc hides a form and keeps its frame's target; closing it lets the target go.
TEST_F(SourcePopupForms, EscHidesAndKeepsTheTargetClosingDropsIt)
{
    TQuorAudioLink link;
    TQuorAudioSources* form = TQuorAudioSources::Instance();
    Send(TKR5App::kMsgSelectAudioSource2, &link, Krd_ns::EmptyAudioID());
    ASSERT_TRUE(form->isVisible());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(form, &escape);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Frame()->GetTarget(), &link);

    form->show();
    form->close();
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->Frame()->GetTarget(), nullptr);
    EXPECT_EQ(TQuorAudioSources::Instance(), form) << "closing keeps the form";
}

// A search typed into a source tree ends when its form goes, by Esc or by closing: shown again,
// the tree is no longer filtered.
TEST_F(SourcePopupForms, ClosingASourceFormEndsItsSearch)
{
    TQuorAudioLink link;
    TQuorAudioSources* form = TQuorAudioSources::Instance();
    Send(TKR5App::kMsgSelectAudioSource2, &link, Krd_ns::EmptyAudioID());
    ASSERT_TRUE(form->isVisible());
    TVTFilterableStringTree* tree = form->QuorAudioFrm->GetTree();
    ASSERT_NE(tree, nullptr);
    for (const bool byClose : {false, true}) {
        SCOPED_TRACE(byClose ? "closed" : "Esc");
        form->show();
        tree->SetFilterText(QStringLiteral("Mic"));
        ASSERT_EQ(tree->FilterText(), QStringLiteral("Mic"));
        if (byClose) {
            form->close();
        } else {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(form, &escape);
        }
        EXPECT_FALSE(form->isVisible());
        EXPECT_TRUE(tree->FilterText().isEmpty());
    }
}

// Hiding a form stores its place under the form's name; showing it takes the place again.
TEST_F(SourcePopupForms, HidingStoresThePlaceAndShowingRestoresIt)
{
    TQuorAudioSources* form = TQuorAudioSources::Instance();
    form->show();
    form->setGeometry(140, 120, 300, 380);
    const QRect placed = form->geometry();
    form->hide();
    EXPECT_EQ(Store().readInteger("Windows8", "QuorAudioSourcesLeft", -1), placed.left());
    form->setGeometry(10, 10, 250, 450);
    form->show();
    EXPECT_EQ(form->geometry(), placed);
}

// A select request of a link field opens a form that has no place of its own stored beside that
// field, not over it at the screen's corner; once the user has left it somewhere it opens there.
TEST_F(SourcePopupForms, AFormWithoutAStoredPlaceOpensBesideTheFieldThatAsked)
{
    QWidget page;
    page.setGeometry(200, 150, 700, 400);
    auto* audioLink = new TQuorAudioLink(&page);
    audioLink->setGeometry(40, 60, 170, 21);
    auto* logicLink = new TQuorLogicLink(&page);
    logicLink->setGeometry(40, 120, 170, 21);
    page.show();
    struct Case
    {
        const char* what;
        QWidget* form;
        QWidget* field;
    };
    const Case cases[] = {
        {"audio", TQuorAudioSources::Instance(), audioLink},
        {"logic", TQuorLogicSources::Instance(), logicLink},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_FALSE(Store().valueExists("Windows8", c.form->objectName() + QStringLiteral("Left")));
        if (c.form == TQuorAudioSources::Instance())
            Send(TKR5App::kMsgSelectAudioSource2, c.field, Krd_ns::EmptyAudioID());
        else
            Send(TKR5App::kMsgSelectLogicSource2, c.field, Krd_ns::EmptyLogicID());
        ASSERT_TRUE(c.form->isVisible());
        const QRect field(c.field->mapToGlobal(QPoint(0, 0)), c.field->size());
        const QRect shown = c.form->geometry();
        EXPECT_GE(shown.left(), field.right()) << "right of the field";
        EXPECT_EQ(shown.top(), field.top()) << "on its line";
        // Hidden where the user moved it, it opens there again.
        c.form->move(shown.left() + 30, shown.top() + 40);
        const QRect moved = c.form->geometry();
        c.form->hide();
        if (c.form == TQuorAudioSources::Instance())
            Send(TKR5App::kMsgSelectAudioSource2, c.field, Krd_ns::EmptyAudioID());
        else
            Send(TKR5App::kMsgSelectLogicSource2, c.field, Krd_ns::EmptyLogicID());
        EXPECT_EQ(c.form->geometry(), moved);
        c.form->hide();
    }
}

// A window found off every monitor is brought back; one that still shows its inner part, and a
// maximised one, stay where they are.
TEST(EnsureFormOnMonitor, BringsBackOnlyAWindowWhoseInnerPartMeetsNoMonitor)
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    struct Case
    {
        const char* what;
        QPoint at;
        bool moved;
    };
    const Case cases[] = {
        {"on screen", screen.topLeft() + QPoint(20, 20), false},
        {"far off to the right", QPoint(screen.right() + 2000, screen.top() + 10), true},
        {"only its outer margin on screen", QPoint(screen.right() - 40, screen.top() + 10), true},
        {"its inner part just on screen", QPoint(screen.right() - 60, screen.top() + 10), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget window;
        window.resize(200, 150);
        window.move(c.at);
        EXPECT_EQ(Quor_ctrls::EnsureFormOnMonitor(&window), c.moved);
        if (c.moved)
            EXPECT_TRUE(screen.contains(window.frameGeometry().center()));
        else
            EXPECT_EQ(window.pos(), c.at);
    }
    EXPECT_FALSE(Quor_ctrls::EnsureFormOnMonitor(nullptr));
}

// Closing the pot form switches its frame's controller off; the requests of a kind do nothing
// once its form is gone.
TEST_F(SourcePopupForms, ThePotFormSwitchesItsControllerOffAndRequestsWithoutAFormAreIgnored)
{
    TQuorPotSourceFrm* pot = TQuorPotSourceFrm::Instance();
    pot->show();
    pot->Frame()->SetEnabled(true);
    pot->close();
    EXPECT_EQ(pot->Frame()->GetController()->GetEditMode(), cmOff);

    delete TQuorAudioSources::Instance();
    delete TQuorLogicSources::Instance();
    delete pot;
    EXPECT_EQ(TQuorAudioSources::Instance(), nullptr);
    EXPECT_EQ(TQuorAudioFrm::Global(), nullptr);
    EXPECT_EQ(TQuorLogicFrame::Global(), nullptr);
    TQuorAudioLink link;
    TLinkCtrlNotify notice;
    notice.Control = &link;
    for (uint32_t message : {TKR5App::kMsgSelectAudioSource2, TKR5App::kMsgSelectLogicSource2,
                             TKR5App::kMsgSelectPotSource2})
        Send(message, &link, nullptr);
    for (intptr_t kind : {1, 2, 3})
        app->GetHandle()->send(TLinkCtrlNotify::kMsgLinkControlGone, quintptr(&notice), kind);
}

// The stop frees every pop-up, also one that was shown on the project closed before it: the ports
// tree lets go of that project when the project goes, not when the form is freed.
TEST_F(SourcePopupForms, TheStopFreesThePopups)
{
    TQuorPorts::Instance()->show();
    QCoreApplication::processEvents();
    ASSERT_EQ(TQuorPorts::Instance()->Frame()->GetController()->GetEditMode(), cmEdit);
    form->FileNewExecute();
    EXPECT_EQ(TQuorPorts::Instance()->Frame()->GetController()->GetEditMode(), cmOff);
    TQuorPorts::Instance()->show();
    QCoreApplication::processEvents();
    EXPECT_EQ(TQuorPorts::Instance()->Frame()->GetController()->GetEditMode(), cmEdit);
    // The pop-ups go while the project still stands: it is closed after them.
    Krd_ns::TKRProjectManager* manager = app->GetProjManager();
    std::vector<bool> projectThere;
    for (QWidget* popup : std::initializer_list<QWidget*>{TQuorLogicSources::Instance(), TQuorAudioSources::Instance(),
                                                          TQuorPorts::Instance(), TQuorPotSourceFrm::Instance(),
                                                          TQuorFctForm::Instance()})
        QObject::connect(popup, &QObject::destroyed, [&projectThere, manager] {
            projectThere.push_back(manager->GetActive() != nullptr);
        });
    form->StopKorrin();
    EXPECT_EQ(projectThere, std::vector<bool>(5, true));
    EXPECT_EQ(TQuorAudioSources::Instance(), nullptr);
    EXPECT_EQ(TQuorLogicSources::Instance(), nullptr);
    EXPECT_EQ(TQuorPorts::Instance(), nullptr);
    EXPECT_EQ(TQuorPotSourceFrm::Instance(), nullptr);
    EXPECT_EQ(TQuorFctForm::Instance(), nullptr);
}

namespace {

// A created project's device: the first fader channel of its mixer, whose source and the mixer's
// ready signal the requests of the screenshots edit.
class SourcePopupScreenshot : public SourcePopupForms
{
protected:
    void SetUp() override
    {
        SourcePopupForms::SetUp();
        form->FileNewExecute();
        Krd_ns::TKRProject* project = app->GetProjManager()->GetActive();
        ASSERT_TRUE(project);
        Bo_ns::IBOBaseVector* devices = project->GetNetDevices();
        ASSERT_TRUE(devices && devices->GetByIndex(0));
        device = dynamic_cast<Krd_ns::TNetDevice*>(devices->GetByIndex(0));
        ASSERT_TRUE(device);
        mixer = dynamic_cast<Krd_ns::TVirtualMixer*>(device->GetVirtualMixerByKey(0));
        ASSERT_TRUE(mixer);
        channel = dynamic_cast<Krd_ns::TFaderCh*>(mixer->GetFaderChannels()->GetItem(0));
        ASSERT_TRUE(channel);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(11);
        QApplication::setFont(font);
    }
    // The first row below the root row of the text, expanded.
    static QModelIndex Open(QTreeView* tree, const QString& text)
    {
        QAbstractItemModel* model = tree->model();
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            if (index.data().toString().startsWith(text)) {
                tree->expand(index);
                return index;
            }
        }
        return {};
    }
    static void Save(QWidget* window, const char* name) { SaveWindowScreenshot(window, name); }

    Krd_ns::TNetDevice* device = nullptr;
    Krd_ns::TVirtualMixer* mixer = nullptr;
    Krd_ns::TFaderCh* channel = nullptr;
};

} // namespace

// For people to look at: a fader channel's source field asks for a source; the "Audio Sources"
// form comes up for the channel's device with "Mixing Functions" open and a bus selected.
TEST_F(SourcePopupScreenshot, ScreenshotOfTheAudioSourcesForAFaderChannel)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    TQuorAudioLink link;
    link.SetAudioID(&channel->Source());
    Send(TKR5App::kMsgSelectAudioSource2, &link, &channel->Source());
    TQuorAudioSources* sources = TQuorAudioSources::Instance();
    ASSERT_TRUE(sources->isVisible());
    TQuorAudioFrm* frame = sources->Frame();
    EXPECT_EQ(sources->windowTitle(), "Audio - " + dynamic_cast<Krd_ns::TKRObject*>(device->AsKRO())->GetLabel());
    const QModelIndex mixing = Open(frame->GetTree(), QStringLiteral("Mixing Functions"));
    ASSERT_TRUE(mixing.isValid());
    ASSERT_GT(frame->GetTree()->model()->rowCount(mixing), 0);
    frame->GetTree()->setCurrentIndex(frame->GetTree()->model()->index(0, 0, mixing));
    EXPECT_TRUE(frame->GetAssignButton()->isEnabled());
    Save(sources, "source-popup-audio.png");
}

// For people to look at: the mixer's "Extend Channel On" asks for a logic source; the "Logic
// Sources" form comes up once its tree is built, with a category open and a source selected.
TEST_F(SourcePopupScreenshot, ScreenshotOfTheLogicSourcesForAFaderChannel)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    auto* ready = dynamic_cast<Krd_ns::TLogicID*>(
        mixer->AsPropertyManager()->GetPropObject(QStringLiteral("ExtendChOn")));
    ASSERT_TRUE(ready);
    TQuorLogicLink link;
    link.SetLogicID(ready);
    Send(TKR5App::kMsgSelectLogicSource2, &link, static_cast<Krd_ns::ILogicID*>(ready));
    TQuorLogicSources* sources = TQuorLogicSources::Instance();
    ASSERT_TRUE(sources->isVisible());
    TQuorLogicFrame* frame = sources->Frame();
    QTreeView* tree = frame->findChild<TVTFilterableStringTree*>();
    ASSERT_TRUE(tree);
    // The build runs on the frame's executor; its end fills the tree on this thread.
    for (int i = 0; i < 200 && !sources->windowTitle().startsWith(u"Logic - "); ++i) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    ASSERT_TRUE(sources->windowTitle().startsWith(u"Logic - ")) << sources->windowTitle().toStdString();
    QModelIndex open;
    for (int row = 0; row < tree->model()->rowCount() && !open.isValid(); ++row) {
        const QModelIndex index = tree->model()->index(row, 0);
        if (tree->model()->rowCount(index) > 0) {
            tree->expand(index);
            open = index;
        }
    }
    ASSERT_TRUE(open.isValid()) << "some category holds sources";
    tree->setCurrentIndex(tree->model()->index(0, 0, open));
    Save(sources, "source-popup-logic.png");
}
