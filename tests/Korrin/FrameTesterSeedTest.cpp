// The frame tester on the set-up host of the start project's device, as "Starte Tests" runs it:
// the wizard controller edits the set-up data, whose references (talk sources, default views)
// are tried with the candidates their providers offer, and what the test changed is undone.
#include "WizardHostFixture.h"

#include "IUndoManager.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "TFrameTester.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"

#include "BlockFilterBinary32.h"
#include "QuorMemoryStream.h"


namespace {

class FrameTesterSeed : public WizardHostFixture
{
};

} // namespace

TEST_F(FrameTesterSeed, TriesTheItemIDCandidatesOfTheSetUpDataAndUndoesItsSteps)
{
    TWizardFrm* host = ShowHost();
    ASSERT_NE(host, nullptr);
    Bo_ns::IUndoManager* undo = form->GetKR5App()->GetUndoRecorder();
    ASSERT_NE(undo, nullptr);
    Bo_ns::TUndoStepLines before;
    undo->ListSteps(before, 0);

    QStringList lines;
    {
        TFrameTester tester(host, undo);
        tester.Log = [&lines](const QString& line) { lines << line; };
        tester.Wait = [](int) {};
        tester.Run();
    }
    ASSERT_FALSE(lines.isEmpty());
    // The default view, a reference, is tried with the first and the last view the project
    // offers for it, each once per state.
    const QStringList view =
        lines.filter(QStringLiteral("Running ID")).filter(QStringLiteral("PROPERTYNAME = TFT_DefaultMainView"));
    ASSERT_EQ(view.size(), 4) << qPrintable(lines.join(u'\n'));
    EXPECT_TRUE(view[0].contains(QStringLiteral("PROPERTYVALUESTR = (None)"))) << qPrintable(view[0]);
    EXPECT_TRUE(view[0].contains(QStringLiteral("State(>> RUN)")));
    EXPECT_TRUE(view[1].contains(QStringLiteral("State(>> REDO)")));
    EXPECT_FALSE(view[2].contains(QStringLiteral("PROPERTYVALUESTR = (None)"))) << qPrintable(view[2]);
    EXPECT_EQ(lines.filter(QStringLiteral("FAILED")).filter(QStringLiteral("TFT_DefaultMainView")), QStringList());

    // The test leaves the undo list as it found it.
    Bo_ns::TUndoStepLines after;
    undo->ListSteps(after, 0);
    EXPECT_EQ(after.size(), before.size());
}

// "Starte Tests" on the shown set-up: every step the tester made, and every step before it, is
// undone without a failure (the set-up data, which has no ID of its own, is found beside the
// device's key collector), and the project is the one it was, byte for byte.
TEST_F(FrameTesterSeed, TheMenuCommandLeavesTheProjectAsItFoundIt)
{
    QStringList shown;
    const Quorinfo_ns::TQuorMessagePresenter old = Quorinfo_ns::MessagePresenter();
    Quorinfo_ns::TQuorMessagePresenter presenter = old;
    presenter.ShowForm = [&shown](int, const QString& text, uint32_t, const QString&) {
        shown << text;
        return 1;
    };
    Quorinfo_ns::SetMessagePresenter(presenter);
    struct TRestore
    {
        Quorinfo_ns::TQuorMessagePresenter presenter;
        ~TRestore() { Quorinfo_ns::SetMessagePresenter(presenter); }
    } restore{old};

    // The edits stamp the devices they touch with the time: one moment for the whole test.
    constexpr quint32 kMoment = 0x7F000000;
    Krd_ns::TProjectEnvironment environment;
    environment.Now = [] { return time_t(kMoment); };
    Krd_ns::TKRProject::SetEnvironment(environment);
    struct TRestoreClock
    {
        ~TRestoreClock() { Krd_ns::TKRProject::SetEnvironment({}); }
    } restoreClock;
    device->AsKRO()->AsPropertyManager()->SetPropUInt32(QStringLiteral("LastChange"), kMoment);

    ASSERT_NE(ShowHost(), nullptr);
    Krd_ns::TKRProjectManager* manager = form->GetKR5App()->GetProjManager();
    const auto bytes = [manager] {
        Bo_ns::TQuorMemoryStream stream(8192, nullptr);
        {
            Bo_ns::TBinaryFilter32 filter(&stream, 0x4000, nullptr);
            filter.Write(u"BO", manager->GetActive()->AsKRO()->AsBO());
        }
        QByteArray written(static_cast<const char*>(stream.Memory()), qsizetype(stream.size()));
        // The stream's header says when it was written (bytes 8 to 11): the two writes may fall in
        // different seconds.
        if (written.size() >= 12)
            written.replace(8, 4, QByteArray(4, '\0'));
        return written;
    };
    const QByteArray before = bytes();
    const QString name = device->AsKRO()->GetLabelValue()->GetText();
    form->FrameTesterWait = [](int) {};
    form->StartFrameTestsExecute();
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    EXPECT_TRUE(shown.filter(QStringLiteral("Undo operation failed")).isEmpty()) << qPrintable(shown.join(u'\n'));
    EXPECT_EQ(form->GetKR5App()->GetUndoRecorder()->GetLastStep(), nullptr);
    EXPECT_TRUE(bytes() == before) << "the project differs after the test";
    EXPECT_EQ(device->AsKRO()->GetLabelValue()->GetText(), name);
}

