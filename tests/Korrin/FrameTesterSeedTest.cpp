// The frame tester on the set-up host of the start project's device, as "Starte Tests" runs it:
// the wizard controller edits the set-up data, whose references (talk sources, default views)
// are tried with the candidates their providers offer, and what the test changed is undone.
#include "WizardHostFixture.h"

#include "IUndoManager.h"
#include "TFrameTester.h"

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
