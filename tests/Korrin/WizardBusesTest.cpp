// The set-up wizard's "Buses" page on a seed network device: which bus each row shows, the
// handlers that write the row's own bus, the limiter and its threshold, the talkback attenuation
// and sources, and a screenshot.
#include "WizardHostFixture.h"

#include "TEditControllerWizard.h"
#include "TQuorLogicFrame.h"
#include "TQuorLogicSources.h"
#include "TQuorPotCtrl.h"
#include "TWizKRTalkbackFrm.h"

#include "Audio.h"
#include "CleanFeedBus.h"
#include "IKRProject.h"
#include "IVirtualMixer.h"
#include "IOUnit.h"
#include "IOChannel.h"
#include "KRRedirector.h"
#include "SelSourceList.h"
#include "SignalProvidingObject.h"
#include "SumBus.h"

#include "BVarString2.h"
#include "IUndoManager.h"
#include "UID.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QWheelEvent>

#include <cstdio>
#include <functional>
#include <vector>

namespace {

class WizardBuses : public WizardHostFixture
{
protected:
    static constexpr int kBusesTab = 4;

    void SetUp() override
    {
        WizardHostFixture::SetUp();
        TFrameRegistry::Register<TWizKRTalkbackFrm>();
        host = ShowHost();
        ASSERT_TRUE(host);
    }
    void TearDown() override
    {
        TFrameRegistry::Unregister(TWizKRTalkbackFrm::staticMetaObject);
        WizardHostFixture::TearDown();
    }
    // The page made afresh, reading the device.
    TWizKRTalkbackFrm* ShowPage()
    {
        ShowTab(host, 0);
        page = qobject_cast<TWizKRTalkbackFrm*>(ShowTab(host, kBusesTab));
        return page;
    }

    Krd_ns::TAudio* Audio() { return dynamic_cast<Krd_ns::TAudio*>(device->GetAudio()); }
    Krd_ns::TKRObjectVec* SumBuses() { return Audio()->GetVector(Krd_ns::TAudio::PgmBuses); }
    Krd_ns::TKRObjectVec* CleanFeeds() { return Audio()->GetVector(Krd_ns::TAudio::CleanFeeds); }
    Krd_ns::IVirtualMixer* Mixer() { return device->GetVirtualMixers().front(); }

    // The device's first mixer (the seed device has none: the surface's mixer is made) with
    // exactly these sum buses (by type, in list order) and clean feeds, as the mixer's own
    // operations make them.
    void MakeBuses(const std::vector<quint32>& types, quint32 cleanFeeds)
    {
        if (device->GetVirtualMixers().empty()) {
            ASSERT_NE(device->AddVirtualMixer(), nullptr);
        }
        ASSERT_FALSE(device->GetVirtualMixers().empty());
        while (SumBuses()->Size() > 0)
            ASSERT_TRUE(Mixer()->DeleteBus(SumBuses()->GetByIndex(SumBuses()->Size() - 1)->GetID(), 0));
        while (CleanFeeds()->Size() > 0)
            ASSERT_TRUE(Mixer()->DeleteBus(CleanFeeds()->GetByIndex(CleanFeeds()->Size() - 1)->GetID(), 3));
        for (quint32 type : types) {
            auto* bus = dynamic_cast<Krd_ns::ISumBus*>(Mixer()->InsertBus());
            ASSERT_NE(bus, nullptr);
            if (bus->GetBusType() != type) {
                ASSERT_TRUE(bus->SetBusType(type));
            }
        }
        for (quint32 i = 0; i < cleanFeeds; ++i)
            ASSERT_NE(Mixer()->InsertN1Bus(0, nullptr), nullptr);
        device->AsKRO()->AsBO()->UpdateAllUniqueNames();
        ASSERT_EQ(SumBuses()->Size(), types.size());
        ASSERT_EQ(CleanFeeds()->Size(), cleanFeeds);
    }
    static QString UIDOf(Bo_ns::IBlockObject* bus)
    {
        Bo_ns::TUID uid;
        return bus && bus->GetUID(uid) ? uid.ToUIDString() : QString();
    }
    static Bo_ns::IQuorPropertyManager* Props(Bo_ns::IBlockObject* bus)
    {
        return dynamic_cast<Krd_ns::IKRObject*>(bus)->AsPropertyManager();
    }
    template <class T> T* RowChild(const char* format, int row)
    {
        T* found = page->findChild<T*>(QString::asprintf(format, row));
        EXPECT_NE(found, nullptr) << format << row;
        return found;
    }
    // A user's choice of a list entry.
    static void Choose(QComboBox* list, int index)
    {
        list->setCurrentIndex(index);
        emit list->activated(index);
    }

    TWizardFrm* host = nullptr;
    TWizKRTalkbackFrm* page = nullptr;
};

} // namespace

// Seven sum buses whose first is a listening bus and four clean feeds: the other six sum buses in
// rows 0 to 5, the clean feeds in rows 6 to 9, each row named after its bus.
TEST_F(WizardBuses, SevenSumBusesAndFourCleanFeedsFillTheTenRows)
{
    MakeBuses({Krd_ns::TSumBus::PFL, Krd_ns::TSumBus::PGM, Krd_ns::TSumBus::PGM, Krd_ns::TSumBus::AUX,
               Krd_ns::TSumBus::AUX, Krd_ns::TSumBus::AUX, Krd_ns::TSumBus::AUX},
              4);
    ASSERT_TRUE(ShowPage());
    EXPECT_EQ(page->SumBusRows(), 6);
    EXPECT_EQ(page->CleanFeedRows(), 4);
    EXPECT_EQ(page->Rows(), 10);
    for (int row = 0; row < 10; ++row) {
        SCOPED_TRACE(row);
        Bo_ns::IBlockObject* bus = row < 6 ? SumBuses()->GetByIndex(quint32(row + 1)) : CleanFeeds()->GetByIndex(quint32(row - 6));
        EXPECT_EQ(page->RowBusUID(row), UIDOf(bus));
        EXPECT_EQ(RowChild<QLabel>("BusLabel%d", row)->text(), dynamic_cast<Krd_ns::IKRObject*>(bus)->GetDisplayName());
        EXPECT_TRUE(RowChild<QCheckBox>("ckbStereo%d", row)->isEnabled());
        // The clean-feed controls show on clean-feed rows only.
        if (auto* source = page->findChild<QComboBox*>(QString::asprintf("cbCFSource%d", row))) {
            EXPECT_EQ(source->isHidden(), row < 6);
        }
    }
}

// A row edits the bus it shows, also where the listening bus is not first: the bus at the row's
// list index would be another one.
TEST_F(WizardBuses, ARowsHandlersEditTheBusTheRowShows)
{
    MakeBuses({Krd_ns::TSumBus::PGM, Krd_ns::TSumBus::AUX, Krd_ns::TSumBus::PFL, Krd_ns::TSumBus::AUX}, 1);
    ASSERT_TRUE(ShowPage());
    ASSERT_EQ(page->SumBusRows(), 3);
    // Row 1 shows the AUX bus at index 1; row 2 the one at index 3.
    Bo_ns::IBlockObject* second = SumBuses()->GetByIndex(1);
    Bo_ns::IBlockObject* fourth = SumBuses()->GetByIndex(3);
    ASSERT_EQ(page->RowBusUID(1), UIDOf(second));
    ASSERT_EQ(page->RowBusUID(2), UIDOf(fourth));

    std::vector<quint32> formats;
    for (quint32 i = 0; i < SumBuses()->Size(); ++i)
        formats.push_back(dynamic_cast<Krd_ns::ISumBus*>(SumBuses()->GetByIndex(i))->GetBusFormat());
    RowChild<QCheckBox>("ckbEnableLimiter%d", 1)->click();
    EXPECT_EQ(Props(second)->GetPropUInt8(QStringLiteral("LimiterOn")), 1);
    // The stereo box shows the format and turns it over.
    auto* stereo = RowChild<QCheckBox>("ckbStereo%d", 2);
    EXPECT_EQ(stereo->isChecked(), formats[3] == 1);
    stereo->click();
    formats[3] = stereo->isChecked() ? 1 : 0;
    for (quint32 i = 0; i < SumBuses()->Size(); ++i) {
        EXPECT_EQ(dynamic_cast<Krd_ns::ISumBus*>(SumBuses()->GetByIndex(i))->GetBusFormat(), formats[i]) << i;
        if (i != 1) {
            EXPECT_EQ(Props(SumBuses()->GetByIndex(i))->GetPropUInt8(QStringLiteral("LimiterOn")), 0) << i;
        }
    }

    // A talkback condition goes to the row's bus.
    const Krd_ns::TLogicID logic(DeviceLogic(), 0u);
    RowChild<TQuorLogicLink>("quorTB2Logic%d", 2)->AssignLogicID(const_cast<Krd_ns::TLogicID*>(&logic), true);
    EXPECT_EQ(Props(fourth)->GetPropUInt32(QStringLiteral("Talk2")), logic.GetValue());
    EXPECT_EQ(RowChild<TQuorLogicLink>("quorTB2Logic%d", 2)->GetLogicID()->GetValue(), logic.GetValue());

    // A bus the row showed that is gone makes its handlers do nothing.
    ASSERT_TRUE(Mixer()->DeleteBus(fourth->GetID(), 0));
    EXPECT_EQ(page->RowBus(2), nullptr);
    RowChild<QCheckBox>("ckbEnableLimiter%d", 2)->click();
    for (quint32 i = 0; i < SumBuses()->Size(); ++i)
        EXPECT_EQ(Props(SumBuses()->GetByIndex(i))->GetPropUInt8(QStringLiteral("LimiterOn")), i == 1 ? 1 : 0) << i;
}

// A talk condition's "..." button opens the logic pop-up at the row's field, given the bus's own
// condition, so that it offers the sources of the bus's device (the field's copy of the value
// belongs to no device, and the pop-up showed an empty tree).
TEST_F(WizardBuses, AConditionButtonOpensTheLogicPopUpAtTheBusesDevice)
{
    MakeBuses({Krd_ns::TSumBus::PGM, Krd_ns::TSumBus::AUX, Krd_ns::TSumBus::AUX}, 1);
    ASSERT_TRUE(ShowPage());
    QPointer<TQuorLogicSources> logicForm = new TQuorLogicSources;
    const quint32 number = device->AsKRO()->AsBO()->GetID();
    const struct
    {
        const char* button;
        const char* field;
        int row;
        const char* parameter;
    } cases[] = {{"btnTB1Cond%d", "quorTB1Logic%d", 0, "Talk1"},
                 {"btnTB2Cond%d", "quorTB2Logic%d", 1, "Talk2"},
                 {"btnTB1Cond%d", "quorTB1Logic%d", 2, "Talk1"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.button << " " << c.row);
        RowChild<QPushButton>(c.button, c.row)->click();
        EXPECT_TRUE(logicForm->isVisible());
        EXPECT_EQ(logicForm->Frame()->GetTarget(), RowChild<TQuorLogicLink>(c.field, c.row));
        Bo_ns::IQuorPropertyManager* bus = page->RowBus(c.row)->AsPropertyManager();
        auto* held = dynamic_cast<Krd_ns::TLogicID*>(bus->GetPropObject(QString::fromLatin1(c.parameter)));
        ASSERT_NE(held, nullptr);
        EXPECT_EQ(logicForm->Frame()->GetEditID(), static_cast<Krd_ns::ILogicID*>(held));
        EXPECT_EQ(logicForm->Frame()->GetDeviceNumber(), number);
    }
    delete logicForm.data();
}

// Fewer sum buses than rows leave the rest disabled; a bus the mode disables is a disabled row at
// its place, and the following buses keep their rows.
TEST_F(WizardBuses, RowsWithoutABusAreDisabled)
{
    MakeBuses({Krd_ns::TSumBus::PFL, Krd_ns::TSumBus::PGM, Krd_ns::TSumBus::PGM, Krd_ns::TSumBus::AUX}, 0);
    // The seed device's mode disables the bus named in its list.
    ASSERT_EQ(device->AsKRO()->AsPropertyManager()->GetPropUInt8(QStringLiteral("WizMode")), 3);
    auto* off = dynamic_cast<Krd_ns::IKRObject*>(SumBuses()->GetByIndex(2));
    off->GetLabelValue()->SetText(QStringLiteral("OFFBUS"));
    ASSERT_EQ(off->GetDisplayName(), "OFFBUS");
    ASSERT_TRUE(ShowPage());
    ASSERT_EQ(page->SumBusRows(), 3);
    EXPECT_EQ(page->RowBusUID(0), UIDOf(SumBuses()->GetByIndex(1)));
    EXPECT_TRUE(page->RowBusUID(1).isEmpty());
    EXPECT_FALSE(RowChild<QCheckBox>("ckbStereo%d", 1)->isEnabled());
    EXPECT_FALSE(RowChild<TQuorLogicLink>("quorTB1Logic%d", 1)->isEnabled());
    EXPECT_EQ(page->RowBusUID(2), UIDOf(SumBuses()->GetByIndex(3)));
    EXPECT_TRUE(RowChild<QCheckBox>("ckbStereo%d", 2)->isEnabled());
    // The mode hides the output selection's titles.
    EXPECT_TRUE(page->Label3->isHidden());
    EXPECT_TRUE(page->Label11->isHidden());
    EXPECT_TRUE(page->Label12->isHidden());
}

// The threshold list runs from 20dB down to -30dB; an entry writes its 8-bit value, a stored
// threshold selects its entry again while the limiter is on, else 0dB shows.
TEST_F(WizardBuses, TheLimiterWritesItsThresholdAsAByte)
{
    MakeBuses({Krd_ns::TSumBus::PFL, Krd_ns::TSumBus::PGM}, 0);
    ASSERT_TRUE(ShowPage());
    Bo_ns::IBlockObject* bus = SumBuses()->GetByIndex(1);
    auto* list = RowChild<QComboBox>("cbLimiterValue%d", 0);
    ASSERT_EQ(list->count(), 51);
    EXPECT_EQ(list->itemText(0), "20dB");
    EXPECT_EQ(list->itemText(50), "-30dB");
    EXPECT_FALSE(list->isEnabled()) << "the limiter is off";

    RowChild<QCheckBox>("ckbEnableLimiter%d", 0)->click();
    EXPECT_TRUE(list->isEnabled());
    const struct
    {
        const char* Text;
        int Stored;
    } cases[] = {{"-30dB", 226}, {"20dB", 20}, {"0dB", 0}, {"-1dB", 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        ASSERT_TRUE(ShowPage());
        list = RowChild<QComboBox>("cbLimiterValue%d", 0);
        Choose(list, list->findText(QLatin1StringView(c.Text)));
        EXPECT_EQ(quint8(Props(bus)->GetPropInt32(QStringLiteral("Threshold"))), c.Stored);
        ASSERT_TRUE(ShowPage());
        EXPECT_EQ(RowChild<QComboBox>("cbLimiterValue%d", 0)->currentText(), c.Text);
    }

    // "On" unchecked writes 0 and disables the list, which shows 0dB the next time.
    list = RowChild<QComboBox>("cbLimiterValue%d", 0);
    Choose(list, list->findText(QStringLiteral("-30dB")));
    RowChild<QCheckBox>("ckbEnableLimiter%d", 0)->click();
    EXPECT_EQ(Props(bus)->GetPropUInt8(QStringLiteral("LimiterOn")), 0);
    EXPECT_FALSE(RowChild<QComboBox>("cbLimiterValue%d", 0)->isEnabled());
    ASSERT_TRUE(ShowPage());
    EXPECT_EQ(RowChild<QComboBox>("cbLimiterValue%d", 0)->currentText(), "0dB");
    EXPECT_FALSE(RowChild<QCheckBox>("ckbEnableLimiter%d", 0)->isChecked());
}

// The attenuation runs from -101 ("Off") to 0 and stores its negation.
TEST_F(WizardBuses, TheAttenuationStoresItsNegationAndShowsOffAtTheLeft)
{
    MakeBuses({Krd_ns::TSumBus::PFL, Krd_ns::TSumBus::PGM}, 0);
    ASSERT_TRUE(ShowPage());
    TQuorPotCtrl* pot = page->TalkAttenuation;
    EXPECT_EQ(pot->Min(), -101);
    EXPECT_EQ(pot->Max(), 0);
    const struct
    {
        int Position;
        int Stored;
        const char* Text;
    } cases[] = {{-101, 101, "Off"}, {-30, 30, nullptr}, {0, 0, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Position);
        // The user turns the knob and lets go (Enter commits as a release does).
        pot->SetPosition(c.Position);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(pot, &enter);
        EXPECT_EQ(Data()->GetPropUInt8(QStringLiteral("TalkAttenuation")), c.Stored);
        QString text = pot->ValueText();
        page->TalkAttenuationGetValueStr(text);
        if (c.Text)
            EXPECT_EQ(text, c.Text);
        else
            EXPECT_NE(text, "Off");
    }
    ASSERT_TRUE(Data()->SetPropUInt8(QStringLiteral("TalkAttenuation"), 40) >= 0);
    ASSERT_TRUE(ShowPage());
    EXPECT_EQ(page->TalkAttenuation->Position(), -40);
    EXPECT_EQ(Data()->GetPropUInt8(QStringLiteral("TalkAttenuation")), 40) << "reading writes nothing";
}

// Each step of a turn by the wheel or the keys is written as the user sees it, with no release,
// Enter or focus change after it; the end of the turn then adds no second change.
TEST_F(WizardBuses, EveryStepOfTheAttenuationIsWrittenAsItIsShown)
{
    MakeBuses({Krd_ns::TSumBus::PFL, Krd_ns::TSumBus::PGM}, 0);
    ASSERT_TRUE(Data()->SetPropUInt8(QStringLiteral("TalkAttenuation"), 30) >= 0);
    form->show();
    ASSERT_TRUE(ShowPage());
    TQuorPotCtrl* pot = page->TalkAttenuation;
    ASSERT_EQ(pot->Position(), -30);
    const auto wheel = [pot](int notches) {
        const QPointF at(pot->PotX(), pot->PotY());
        QWheelEvent event(at, pot->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(pot, &event);
    };
    const auto key = [pot](int code) {
        QKeyEvent event(QEvent::KeyPress, code, Qt::NoModifier);
        QApplication::sendEvent(pot, &event);
    };
    const struct
    {
        const char* What;
        std::function<void()> Turn;
        int Stored;
    } cases[] = {
        {"wheel up a notch", [&] { wheel(1); }, 29},
        {"wheel down three notches", [&] { wheel(-3); }, 32},
        {"arrow right", [&] { key(Qt::Key_Right); }, 31},
        {"arrow down", [&] { key(Qt::Key_Down); }, 32},
        {"page up (5% of the range)", [&] { key(Qt::Key_PageUp); }, 27},
        {"home", [&] { key(Qt::Key_Home); }, 101},
        {"end", [&] { key(Qt::Key_End); }, 0},
    };
    Bo_ns::IUndoManager* undo = device->AsKRO()->GetProject()->GetUndoManager();
    ASSERT_NE(undo, nullptr);
    const auto steps = [undo] {
        Bo_ns::TUndoStepLines lines;
        undo->ListSteps(lines, 0);
        return lines.size();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        const size_t before = steps();
        c.Turn();
        EXPECT_EQ(pot->Position(), -c.Stored);
        EXPECT_EQ(Data()->GetPropUInt8(QStringLiteral("TalkAttenuation")), c.Stored);
        EXPECT_EQ(steps(), before + 1);
        // Enter ends the turn: the value is written already.
        key(Qt::Key_Return);
        EXPECT_EQ(steps(), before + 1);
    }
    // Reading the page again shows what was written and writes nothing.
    const size_t before = steps();
    ASSERT_TRUE(ShowPage());
    EXPECT_EQ(page->TalkAttenuation->Position(), 0);
    EXPECT_EQ(steps(), before);
}

// A talk source chosen in its field is the guided set-up data's, and shown again.
TEST_F(WizardBuses, ATalkSourceIsWrittenToTheSetUpData)
{
    MakeBuses({Krd_ns::TSumBus::PFL, Krd_ns::TSumBus::PGM}, 0);
    ASSERT_TRUE(ShowPage());
    Krd_ns::TAudioID source = DeviceAudio();
    page->quorTB2SrcLink->AssignAudioID(&source, true);
    auto* held = dynamic_cast<Krd_ns::TAudioID*>(Data()->GetPropObject(QStringLiteral("TalkSource2")));
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(held->GetValue(), source.GetValue());
    ASSERT_TRUE(ShowPage());
    EXPECT_EQ(page->quorTB2SrcLink->GetAudioID()->GetValue(), source.GetValue());
    EXPECT_EQ(page->quorTB1SrcLink->GetAudioID()->GetValue(), 0u);
}

// The selector list boxes add the bus's signal to the list and take it out again; the seed device
// has one list, so the second list's box writes nothing.
TEST_F(WizardBuses, TheSelectorListBoxesAddTheBusSignal)
{
    MakeBuses({Krd_ns::TSumBus::PFL, Krd_ns::TSumBus::PGM}, 1);
    ASSERT_TRUE(ShowPage());
    auto* signal = dynamic_cast<Krd_ns::ISignalProvidingObject*>(CleanFeeds()->GetByIndex(0));
    ASSERT_NE(signal, nullptr);
    const Krd_ns::TAudioID id = signal->GetAudioID(0, 0)->Detached();
    Krd_ns::TKRObjectVec* lists = Audio()->GetVector(Krd_ns::TAudio::SelSourceLists);
    ASSERT_EQ(lists->Size(), 1u);
    auto* list = dynamic_cast<Krd_ns::ISelSourceList*>(lists->GetByIndex(0));
    const quint32 before = list->GetSources()->Size();
    RowChild<QCheckBox>("ckbSelSrcList1Bus%d", 1)->click();
    EXPECT_NE(list->FindSourceEntry(id), nullptr);
    ASSERT_TRUE(ShowPage());
    EXPECT_TRUE(RowChild<QCheckBox>("ckbSelSrcList1Bus%d", 1)->isChecked());
    EXPECT_FALSE(RowChild<QCheckBox>("ckbSelSrcList2Bus%d", 1)->isChecked());
    RowChild<QCheckBox>("ckbSelSrcList2Bus%d", 1)->click();
    EXPECT_EQ(list->GetSources()->Size(), before + 1);
    RowChild<QCheckBox>("ckbSelSrcList1Bus%d", 1)->click();
    EXPECT_EQ(list->FindSourceEntry(id), nullptr);
    EXPECT_EQ(list->GetSources()->Size(), before);
}

// A clean feed's output selection writes its "SelectorList" choice 2, and 0 when unchecked; modes
// other than 3 and 7 show the box.
TEST_F(WizardBuses, TheCleanFeedOutputSelectionWritesItsChoice)
{
    device->AsKRO()->AsPropertyManager()->SetPropUInt8(QStringLiteral("WizMode"), 1);
    MakeBuses({Krd_ns::TSumBus::PFL, Krd_ns::TSumBus::PGM, Krd_ns::TSumBus::PGM, Krd_ns::TSumBus::AUX,
               Krd_ns::TSumBus::AUX},
              1);
    ASSERT_TRUE(ShowPage());
    ASSERT_EQ(page->SumBusRows(), 4);
    Bo_ns::IBlockObject* feed = CleanFeeds()->GetByIndex(0);
    ASSERT_EQ(page->RowBusUID(4), UIDOf(feed));
    auto* box = RowChild<QCheckBox>("ckbSelSourceBus%d", 4);
    EXPECT_FALSE(box->isHidden());
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(page->Label3->isHidden());
    box->click();
    EXPECT_EQ(Props(feed)->GetPropUInt32(QStringLiteral("SelectorList")), 2u);
    ASSERT_TRUE(ShowPage());
    box = RowChild<QCheckBox>("ckbSelSourceBus%d", 4);
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_EQ(Props(feed)->GetPropUInt32(QStringLiteral("SelectorList")), 0u);
    // A sum bus's row has no clean-feed controls shown.
    EXPECT_TRUE(RowChild<QCheckBox>("ckbSelSourceBus%d", 5)->isHidden());
}

// For people to look at: the Buses page of the seed device with four named sum buses and a clean
// feed; the first bus's limiter is on at -6dB, the clean feed is mono and has a talkback condition.
TEST_F(WizardBuses, ScreenshotOfTheBusesPage)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    MakeBuses({Krd_ns::TSumBus::PFL, Krd_ns::TSumBus::PGM, Krd_ns::TSumBus::PGM, Krd_ns::TSumBus::AUX,
               Krd_ns::TSumBus::AUX},
              1);
    const char* names[] = {"PFL", "PGM A", "PGM B", "AUX 1", "AUX 2"};
    for (quint32 i = 0; i < SumBuses()->Size(); ++i)
        dynamic_cast<Krd_ns::IKRObject*>(SumBuses()->GetByIndex(i))->GetLabelValue()->SetText(QLatin1StringView(names[i]));
    dynamic_cast<Krd_ns::IKRObject*>(CleanFeeds()->GetByIndex(0))->GetLabelValue()->SetText(QStringLiteral("N-1 Studio"));
    Props(SumBuses()->GetByIndex(1))->SetPropUInt8(QStringLiteral("LimiterOn"), 1);
    Props(SumBuses()->GetByIndex(1))->SetPropInt32(QStringLiteral("Threshold"), -6);
    ASSERT_TRUE(dynamic_cast<Krd_ns::ISumBus*>(CleanFeeds()->GetByIndex(0))->SetBusFormat(0));
    Props(CleanFeeds()->GetByIndex(0))->SetPropUInt32(QStringLiteral("Talk1"), DeviceLogic());
    ASSERT_TRUE(Data()->SetPropUInt8(QStringLiteral("TalkAttenuation"), 20) >= 0);
    form->resize(1280, 800);
    form->show();
    ASSERT_TRUE(ShowPage());
    EXPECT_EQ(RowChild<QLabel>("BusLabel%d", 0)->text(), "PGM A");
    SaveScreenshot("wizard-buses.png");
}

// A clean feed's source list offers the fader channels of the device and shows the bus's own
// source; choosing another one makes it the bus's source, and the page shows it when read again.
TEST_F(WizardBuses, ACleanFeedsSourceListOffersTheFaderChannelsAndWritesTheChoice)
{
    MakeBuses({Krd_ns::TSumBus::PFL, Krd_ns::TSumBus::PGM, Krd_ns::TSumBus::PGM, Krd_ns::TSumBus::AUX,
               Krd_ns::TSumBus::AUX},
              1);
    Krd_ns::IFaderCh* first = Mixer()->AddFaderChannel(0);
    Krd_ns::IFaderCh* second = Mixer()->AddFaderChannel(1);
    ASSERT_TRUE(first && second);
    Bo_ns::IBlockObject* feed = CleanFeeds()->GetByIndex(0);
    const quint32 secondID = dynamic_cast<Bo_ns::IBlockObject*>(second)->GetID();
    ASSERT_TRUE(ShowPage());
    const int row = page->SumBusRows();
    ASSERT_EQ(page->RowBusUID(row), UIDOf(feed));
    ASSERT_EQ(row, 4);
    auto* list = RowChild<QComboBox>("cbCFSource%d", row);
    ASSERT_NE(list, nullptr);
    ASSERT_GE(list->count(), 2);
    const int index = list->findData(secondID);
    ASSERT_GE(index, 0) << "the second fader channel is offered";
    Choose(list, index);
    EXPECT_EQ(Props(feed)->GetPropUInt32(QStringLiteral("CFSource")), secondID);
    // The handler read the page again: the list shows the new source.
    list = RowChild<QComboBox>("cbCFSource%d", row);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->currentData().toUInt(), secondID);
}

// Fader channels of two units share their label, as the boxes' "In 1" do: the clean feed's source
// list tells them apart by their units, as the signal lists name a channel; a channel that no
// unit's channel feeds keeps its own name. The choice still writes the channel it names.
TEST_F(WizardBuses, ACleanFeedsSourceListNamesChannelsOfAUnitWithTheUnit)
{
    MakeBuses({Krd_ns::TSumBus::PFL, Krd_ns::TSumBus::PGM, Krd_ns::TSumBus::PGM, Krd_ns::TSumBus::AUX,
               Krd_ns::TSumBus::AUX},
              1);
    std::vector<std::pair<Krd_ns::TIOUnit*, Krd_ns::TIOChannel*>> fed;
    for (Krd_ns::IIOUnit* unit : device->GetIOUnits()) {
        auto* io = dynamic_cast<Krd_ns::TIOUnit*>(unit);
        auto* channel = io && io->GetChannels() && io->GetChannels()->Size()
                            ? dynamic_cast<Krd_ns::TIOChannel*>(io->GetChannels()->GetKRObject(0))
                            : nullptr;
        if (channel && !io->GetUnitName().isEmpty() && fed.size() < 2)
            fed.emplace_back(io, channel);
    }
    ASSERT_EQ(fed.size(), 2u) << "two named units with channels";
    std::vector<quint32> ids;
    for (const auto& [unit, channel] : fed) {
        auto* made = dynamic_cast<Krd_ns::IKRObject*>(Mixer()->AddFaderChannel(Bo_ns::BO_END_POS));
        ASSERT_NE(made, nullptr);
        made->GetLabelValue()->SetText(QStringLiteral("In 1"));
        auto* source = dynamic_cast<Krd_ns::TAudioID*>(made->AsPropertyManager()->GetPropObject(QStringLiteral("Source")));
        ASSERT_NE(source, nullptr);
        ASSERT_TRUE(source->SetFromAudioID(channel->GetAudioID(0)));
        ids.push_back(made->AsBO()->GetID());
    }
    auto* lone = dynamic_cast<Krd_ns::IKRObject*>(Mixer()->AddFaderChannel(Bo_ns::BO_END_POS));
    ASSERT_NE(lone, nullptr);
    lone->GetLabelValue()->SetText(QStringLiteral("Phone"));
    const quint32 loneID = lone->AsBO()->GetID();
    ASSERT_TRUE(ShowPage());
    const int row = page->SumBusRows();
    auto* list = RowChild<QComboBox>("cbCFSource%d", row);
    ASSERT_NE(list, nullptr);
    const struct
    {
        quint32 ID;
        QString Text;
    } cases[] = {
        {ids[0], fed[0].first->GetUnitName() + QStringLiteral(".In 1")},
        {ids[1], fed[1].first->GetUnitName() + QStringLiteral(".In 1")},
        {loneID, QStringLiteral("Phone")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        const int index = list->findData(c.ID);
        ASSERT_GE(index, 0);
        EXPECT_EQ(list->itemText(index), c.Text);
    }
    EXPECT_NE(cases[0].Text, cases[1].Text);
    Choose(list, list->findData(ids[1]));
    EXPECT_EQ(Props(CleanFeeds()->GetByIndex(0))->GetPropUInt32(QStringLiteral("CFSource")), ids[1]);
    list = RowChild<QComboBox>("cbCFSource%d", row);
    EXPECT_EQ(list->currentText(), cases[1].Text);
}
