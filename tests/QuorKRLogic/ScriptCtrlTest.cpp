// The script list of a device's logic on a seed-database project: its caption, columns and
// limits, the checker text and its grading, Verify through a host's checker, Verify (Quor), the
// source selection, and the parse-only checker the host lends.
#include "SeedLogicDeviceTest.h"

#include "TQuorLogicFrame.h"
#include "TEditControllerScript.h"
#include "TKRCtrlFactory.h"
#include "TPHPScriptChecker.h"

#include "BaseDevice.h"
#include "LogicID.h"
#include "Script.h"

#include "IUndoManager.h"
#include "QuorPropertyManager.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

using namespace krlogictest;
using namespace Krd_ns;

namespace {

// What the host's checker was asked, in order.
struct THostChecker
{
    // All three callbacks log here, so one comparison checks both the number of calls and their
    // order; texts holds only the bytes given to the run.
    std::vector<QString> calls;
    std::vector<QByteArray> texts;
    bool prepareOk = true;
    // The answer of the run: the first key of the map found in the text, else "".
    std::vector<std::pair<QByteArray, QString>> answers;

    // The callbacks capture this, so the host has to outlive each controller that may call them.
    // The tests declare it before the controller, which is therefore destroyed first.
    void Lend(TQuorEditCtrlInitScript& init)
    {
        init.PrepareChecker = [this](QString& error) {
            calls.push_back(QStringLiteral("prepare"));
            if (!prepareOk)
                error = QStringLiteral("checker missing");
            return prepareOk;
        };
        init.RunChecker = [this](const QByteArray& text, QString& result) {
            calls.push_back(QStringLiteral("run"));
            texts.push_back(text);
            // The order of answers decides, not the position in the text. When no key matches,
            // result is left as the caller passed it.
            for (const auto& [key, answer] : answers)
                if (text.contains(key)) {
                    result = answer;
                    return;
                }
        };
        init.FinishChecker = [this] { calls.push_back(QStringLiteral("finish")); };
    }
};

class ScriptCtrl : public SeedLogicDeviceTest
{
protected:
    // Builds a controller that is ready for use: initialized, in edit mode, with the device's
    // script list as context and the undo manager attached. A null init means a host that lends
    // nothing, so Verify is off.
    std::unique_ptr<TEditControllerScript> Make(TQuorEditCtrlBaseInit* init)
    {
        auto c = std::make_unique<TEditControllerScript>(nullptr, init);
        c->Initialize();
        c->SetEditMode(cmEdit);
        c->SetContext(Scripts(), true, nullptr);
        c->AttachUndoManager();
        return c;
    }
    // Adds scripts with these texts through the list's Add.
    void AddScripts(TEditControllerScript& c, const QStringList& texts)
    {
        for (const QString& text : texts) {
            // Action 1 appends, so the new script is the one at Size() - 1. A failed assertion
            // leaves only this helper, not the calling test.
            ASSERT_TRUE(c.ExecuteAction(1, nullptr));
            Script(Scripts()->Size() - 1)->AsPropertyManager()->SetPropText(QStringLiteral("Script"), text);
        }
    }
    IKRObject* Script(quint32 index) { return Scripts()->GetKRObject(index); }
    static QString Status(IKRObject* script)
    {
        return script->AsPropertyManager()->GetPropertyText(QStringLiteral("Status"), nullptr, QString());
    }
    static bool Tested(IKRObject* script) { return script->AsPropertyManager()->GetPropUInt8(QStringLiteral("Tested")); }
    // Returns the active project's undo steps as text. Tests count a step's name in it, or compare
    // two dumps to show that nothing was recorded in between.
    QString Steps()
    {
        QString steps;
        active->GetUndoManager()->DumpSteps(steps, 0);
        return steps;
    }
};

} // namespace

TEST(ScriptChecking, CheckerTextEqualsTheHandMadeBytes)
{
    // Written out by hand: the wrapper around the script, the euro sign and e-acute as the
    // Windows-1252 bytes 0x80 and 0xE9, the carriage return turned into a blank.
    const char expected[] = "<?php\nfunction quor_test_function()\n{\n"
                            "echo '\x80\xE9'; \nreturn;"
                            "\n error_log(\"OK\", 0);\n}\n?>";
    // The apostrophe after \xE9 also ends the hex escape; a hex digit in that place would be read
    // as part of it.
    EXPECT_EQ(TEditControllerScript::CheckerText(QStringLiteral("echo '\u20AC\u00E9';\r\nreturn;")),
              QByteArray(expected));
}

// Level 2 is an error, 1 a warning and 0 everything else, including empty output. The highest
// level wins wherever it stands: "warning first, then a Fatal Error" is 2, although the warning
// comes first.
TEST(ScriptChecking, GradingTakesTheHighestKeyInAnyCase)
{
    const struct
    {
        const char* output;
        int level;
    } cases[] = {
        {"PHP Parse error:  syntax error, unexpected '}' in x.php on line 4", 2},
        {"PHP FATAL ERROR: Cannot redeclare quor_test_function()", 2},
        {"Warning: Undefined variable $a", 1},
        {"warning first, then a Fatal Error", 2},
        {"Content-type: text/html\n\nOK", 0},
        {"No syntax errors detected in x.php", 0},
        {"", 0},
        {"ok", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.output);
        EXPECT_EQ(TEditControllerScript::GradeResult(QString::fromLatin1(c.output)), c.level);
    }
    int count = 0;
    const TScriptResult* table = TEditControllerScript::ResultTable(count);
    ASSERT_EQ(count, 5);
    EXPECT_EQ(QString::fromUtf16(table[3].Key), QStringLiteral("Content-type: text/html"));
}

TEST_F(ScriptCtrl, KindCaptionColumnsAndLimitsOfTheDevicesScripts)
{
    TKRCtrlFactory factory;
    // The factory hands out a raw pointer and takes it back through ReleaseController, so it is
    // not put into a smart pointer here.
    IQuorEditController* made = factory.CreateController(nullptr, kCtrlKindScript, nullptr);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetControllerTypeID(), 0x0112002Au);
    EXPECT_TRUE(factory.ReleaseController(nullptr, made));

    auto c = Make(nullptr);
    EXPECT_EQ(c->GetElementName(), QStringLiteral("Script"));
    // The device's type text, its name in double quotes, then the list's closing words.
    auto* typed = dynamic_cast<TBaseDevice*>(device);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(c->GetContextCaption(), typed->GetDeviceTypeName() + QStringLiteral(" \"") +
                                          device->AsKRO()->GetDisplayName() + QStringLiteral("\", Scripts"));
    // The built-in constants of the seed's network device.
    EXPECT_EQ(c->GetScriptLimit(), 100u);
    EXPECT_EQ(c->GetLengthLimit(), 4096);
    EXPECT_TRUE(c->IsActionEnabled(1, nullptr));
    EXPECT_FALSE(c->IsActionEnabled(TEditControllerScript::kActionVerify, nullptr));

    AddScripts(*c, {QStringLiteral("a"), QStringLiteral("b")});
    Script(1)->AsEditObject()->SetName(QStringLiteral("Second"));
    // The script was renamed behind the controller's back, so its object list is refreshed before
    // the row is fetched.
    c->UpdateObjectsList();
    Bo_ns::IQuorEditObject* second = c->GetObject(nullptr, 1);
    ASSERT_NE(second, nullptr);
    // Column 0 counts from one: the script at index 1 shows "2".
    EXPECT_EQ(c->GetCellText(second, 0), QStringLiteral("2"));
    EXPECT_EQ(c->GetCellText(second, 1), QStringLiteral("Second"));
    EXPECT_EQ(c->GetCellText(second, 3), QString());
    // Column 2 shows the Tested flag as an image, with image 1 for untested and 0 for tested.
    // Column 1 has no image and answers -1.
    Script(1)->AsPropertyManager()->SetPropUInt8(QStringLiteral("Tested"), 0);
    EXPECT_EQ(c->GetImageIndex(second, 2), 1);
    Script(1)->AsPropertyManager()->SetPropUInt8(QStringLiteral("Tested"), 1);
    EXPECT_EQ(c->GetImageIndex(second, 2), 0);
    EXPECT_EQ(c->GetImageIndex(second, 1), -1);

    // The list's owner is the default context of one of its scripts.
    app.navigator.nodeObject = Script(0)->AsBO();
    Bo_ns::IBlockObject* context = nullptr;
    ASSERT_TRUE(c->GetDefaultContext(context, nullptr));
    EXPECT_EQ(context, static_cast<Bo_ns::IBlockObject*>(Scripts()));

    // Without a context nothing is offered and the caption is empty.
    c->SetContext(nullptr, true, nullptr);
    EXPECT_EQ(c->GetContextCaption(), QString());
    EXPECT_FALSE(c->IsActionEnabled(1, nullptr));
    EXPECT_FALSE(c->IsActionEnabled(4, nullptr));
}

TEST_F(ScriptCtrl, AddAtTheLimitSaysSoAndAddsNothing)
{
    TShownTexts shown;
    auto c = Make(nullptr);
    // The list is filled directly, past the controller, so the context is set again afterwards to
    // make it take in the 100 scripts.
    for (quint32 i = 0; i < c->GetScriptLimit(); ++i)
        ASSERT_NE(Scripts()->InsertNew(i), nullptr);
    c->SetContext(Scripts(), true, nullptr);
    EXPECT_FALSE(c->IsActionEnabled(1, nullptr));
    EXPECT_FALSE(c->IsActionEnabled(4, nullptr));
    // Called directly although the action is disabled: AddScript has to check the limit itself,
    // show one message and leave the size at 100.
    c->AddScript(nullptr);
    EXPECT_EQ(Scripts()->Size(), 100u);
    ASSERT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(shown.shown[0].Id, TEditControllerScript::kMsgMaxScripts);
}

TEST_F(ScriptCtrl, VerifyGradesEachSelectedScriptInOneUndoStep)
{
    THostChecker host;
    host.answers = {{"broken", QStringLiteral("PHP Parse error: syntax error")},
                    {"careless", QStringLiteral("Warning: Undefined variable")},
                    {"fine", QStringLiteral("No syntax errors detected")}};
    TQuorEditCtrlInitScript init;
    host.Lend(init);
    auto c = Make(&init);
    // The last two texts sit on either side of the length limit: 4096 characters are refused, 4095
    // are still checked. The limit itself is thus already too long.
    AddScripts(*c, {QStringLiteral("fine();"), QStringLiteral("broken(;"), QStringLiteral("careless();"),
                    QString(4096, u'x'), QString(4095, u'y')});
    c->SelectAll();
    ASSERT_TRUE(c->IsActionEnabled(TEditControllerScript::kActionVerify, nullptr));

    c->Verify(nullptr);
    // The script at the length limit never reaches the checker.
    EXPECT_EQ(host.calls, (std::vector<QString>{"prepare", "run", "run", "run", "run", "finish"}));
    ASSERT_EQ(host.texts.size(), 4u);
    // The host receives the wrapped and encoded form of the script, not its bare text.
    EXPECT_EQ(host.texts[0], TEditControllerScript::CheckerText(QStringLiteral("fine();")));
    const struct
    {
        bool tested;
        QString status;
    } expected[] = {
        {true, QStringLiteral("No syntax errors detected")},
        {false, QStringLiteral("PHP Parse error: syntax error")},
        {true, QStringLiteral("Warning: Undefined variable")},
        {false, QStringLiteral("Script exeeds maximum size of 4096 bytes!")},
        {true, QString()}, // no key word: verified
    };
    // Only grade 2 or an excessive length leaves a script untested; a warning still counts as
    // tested, but its text is kept as the status.
    for (quint32 i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Tested(Script(i)), expected[i].tested);
        EXPECT_EQ(Status(Script(i)), expected[i].status);
    }
    // Five scripts are graded, yet the step name occurs once, so a single undo takes back the
    // whole run.
    EXPECT_EQ(Steps().count(QStringLiteral("Verify Script")), 1) << Steps().toStdString();
}

TEST_F(ScriptCtrl, APrepareThatRefusesShowsItsTextAndChecksNothing)
{
    TShownTexts shown;
    THostChecker host;
    host.prepareOk = false;
    TQuorEditCtrlInitScript init;
    host.Lend(init);
    auto c = Make(&init);
    AddScripts(*c, {QStringLiteral("a();")});
    // A marker text, so that an untouched status can be told from one that was cleared or
    // overwritten.
    Script(0)->AsPropertyManager()->SetPropText(QStringLiteral("Status"), QStringLiteral("before"));
    c->SelectAll();
    c->Verify(nullptr);
    // After a refused prepare not even finish is called; a host must clean up by itself whatever a
    // failed prepare has begun.
    EXPECT_EQ(host.calls, (std::vector<QString>{"prepare"}));
    ASSERT_EQ(shown.shown.size(), 1u);
    EXPECT_EQ(shown.shown[0].Id, TEditControllerScript::kMsgText);
    EXPECT_EQ(shown.shown[0].Text, QStringLiteral("checker missing"));
    EXPECT_EQ(Status(Script(0)), QStringLiteral("before"));
    EXPECT_FALSE(Steps().contains(QStringLiteral("Verify Script")));
}

TEST_F(ScriptCtrl, WithoutAHostCheckerVerifyIsOffAndDoesNothing)
{
    TShownTexts shown;
    auto c = Make(nullptr);
    AddScripts(*c, {QStringLiteral("a();")});
    Script(0)->AsPropertyManager()->SetPropUInt8(QStringLiteral("Tested"), 0);
    c->SelectAll();
    EXPECT_FALSE(c->IsVerifyAvailable());
    EXPECT_FALSE(c->IsActionEnabled(TEditControllerScript::kActionVerify, nullptr));
    // The direct call bypasses the disabled action: without a checker the script stays untested
    // and no message appears.
    c->Verify(nullptr);
    EXPECT_FALSE(Tested(Script(0)));
    EXPECT_TRUE(shown.shown.empty());
}

TEST_F(ScriptCtrl, VerifyQuorMarksTheSelectionOnceAndThenChangesNothing)
{
    auto c = Make(nullptr);
    AddScripts(*c, {QStringLiteral("a();"), QStringLiteral("b();")});
    // Only the second script is selected, so the first one has to stay untested below.
    c->SelectByIndex(1);
    ASSERT_TRUE(c->IsActionEnabled(TEditControllerScript::kActionVerifyOverride, nullptr));
    c->VerifyOverride(nullptr);
    EXPECT_FALSE(Tested(Script(0)));
    EXPECT_TRUE(Tested(Script(1)));
    EXPECT_EQ(Status(Script(1)), QStringLiteral("OK"));
    // The whole dump is kept because the second call must add no step of any name, not just no
    // further "Verify Script".
    const QString once = Steps();
    EXPECT_EQ(once.count(QStringLiteral("Verify Script")), 1) << once.toStdString();
    c->VerifyOverride(nullptr);
    EXPECT_EQ(Steps(), once);
}

TEST_F(ScriptCtrl, SourceAimsTheFrameAtTheSelectedScriptsSource)
{
    TQuorLogicFrame frame;
    QObject callback;
    TQuorEditCtrlInitScript init;
    // The init carries plain addresses, so frame and callback are declared before the controller
    // and outlive it.
    init.SourceFrame = &frame;
    init.FrameCallback = &callback;
    auto c = Make(&init);
    AddScripts(*c, {QStringLiteral("a();"), QStringLiteral("b();")});
    // With nothing selected, SelectSource must leave the frame alone: its mode flags stay 0 and it
    // stays hidden.
    c->ClearSelection(false);
    EXPECT_FALSE(c->IsActionEnabled(TEditControllerScript::kActionSourceSel, nullptr));
    c->SelectSource(nullptr);
    EXPECT_EQ(frame.Settings().ModeFlags, 0u);
    EXPECT_FALSE(frame.isVisible());

    c->SelectByIndex(1);
    c->SelectSource(nullptr);
    // The frame is given the script's own Source object rather than a copy, which is why the
    // addresses are compared.
    auto* source = dynamic_cast<TLogicID*>(Script(1)->AsPropertyManager()->GetPropObject(QStringLiteral("Source")));
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(frame.GetEditID(), static_cast<ILogicID*>(source));
    // The frame also needs the number of the device the script belongs to, which is its block
    // object's ID.
    EXPECT_EQ(frame.GetDeviceNumber(), device->AsKRO()->AsBO()->GetID());
    EXPECT_EQ(frame.GetTarget(), &callback);
    EXPECT_NE(frame.Settings().ModeFlags & TLogicTreeSettings::kModeUsed, 0u);
    EXPECT_TRUE(frame.isVisible());
}

TEST_F(ScriptCtrl, ACutNeverPastesBackIntoItsOwnList)
{
    auto c = Make(nullptr);
    AddScripts(*c, {QStringLiteral("a();")});
    c->SelectAll();
    // Without the program's clipboard nothing can be pasted.
    EXPECT_FALSE(c->CanPaste(c.get()));
    EXPECT_FALSE(c->IsActionEnabled(4, nullptr));
}

namespace {

// A stand-in checker program: a shell script that reports its arguments, the file's permissions
// and its content, or misbehaves as asked.
class PHPChecker : public ::testing::Test
{
protected:
    // Writes the body as an executable shell script. Each call overwrites the same checker.sh, so
    // only the program written last can be run within a test.
    QString Program(const QByteArray& body)
    {
        const QString path = dir.filePath(QStringLiteral("checker.sh"));
        QFile file(path);
        // An EXPECT, because the ASSERT forms return without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        // Closed before use: Linux refuses to execute a file that is still open for writing.
        file.close();
        file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        return path;
    }
    // Removed with its contents when the fixture is destroyed, so no program outlives its test.
    QTemporaryDir dir;
};

} // namespace

TEST_F(PHPChecker, ParsesAPrivateCopyWithAnArgumentListAndRemovesIt)
{
    TPHPScriptChecker checker(Program("echo \"args: $1 $2\"\nstat -c %a \"$3\"\necho \"$3\"\ncat \"$3\"\n"));
    QString error;
    ASSERT_TRUE(checker.Prepare(error)) << error.toStdString();
    // Shell words in the text stay text: nothing of it is run.
    const QByteArray text = TEditControllerScript::CheckerText(QStringLiteral("$(touch pwned); `id`"));
    QString result;
    checker.Run(text, result);
    QStringList lines = result.split(QLatin1Char('\n'));
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("args: -n -l"));
    // Mode 600 means that only the owner can read or write the copy of the script.
    EXPECT_EQ(lines[1], QStringLiteral("600"));
    EXPECT_TRUE(result.contains(QStringLiteral("$(touch pwned); `id`"))) << result.toStdString();
    const QString file = lines[2];
    // The copy stays on disk after Run, ready for the next one; Finish removes it, as the last
    // check shows.
    EXPECT_TRUE(QFile::exists(file)) << file.toStdString();
    // Had a shell expanded the text, touch would have left this file in the working directory.
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("pwned"))));
    EXPECT_EQ(TEditControllerScript::GradeResult(result), 0);

    // A second, shorter text replaces the first completely.
    checker.Run("<?php ?>", result);
    // The result string is replaced as well: it still held the first output when it was passed in
    // again.
    EXPECT_TRUE(result.contains(QStringLiteral("<?php ?>")));
    EXPECT_FALSE(result.contains(QStringLiteral("pwned")));
    checker.Finish();
    EXPECT_FALSE(QFile::exists(file));
}

// None of these programs prints a key word, and an empty result would grade 0 and count as
// verified. The checker therefore has to put a text of its own into the result that grades 2.
TEST_F(PHPChecker, FailuresOfTheCheckerNeverPassAScript)
{
    const struct
    {
        const char* name;
        QByteArray body;
        int timeoutMs;
    } cases[] = {
        {"a silent failure", "exit 3\n", 5000},
        {"a hanging checker", "sleep 30\n", 300},
        {"a crash", "kill -9 $$\n", 5000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The short limit of 300 ms applies to the hanging program, which would otherwise sleep
        // for 30 seconds; the other two end by themselves.
        TPHPScriptChecker checker(Program(c.body), {QStringLiteral("-l")}, c.timeoutMs);
        QString error;
        ASSERT_TRUE(checker.Prepare(error));
        QString result;
        checker.Run("<?php ?>", result);
        EXPECT_EQ(TEditControllerScript::GradeResult(result), 2) << result.toStdString();
        checker.Finish();
    }
    // Braces, because with parentheses this line would declare a function. A checker that is not
    // available refuses Prepare with a text, and its Lend leaves RunChecker unset, so the
    // controller offers no Verify.
    TPHPScriptChecker missing{QString()};
    QString error;
    EXPECT_FALSE(missing.IsAvailable());
    EXPECT_FALSE(missing.Prepare(error));
    EXPECT_FALSE(error.isEmpty());
    TQuorEditCtrlInitScript init;
    missing.Lend(init);
    EXPECT_FALSE(init.RunChecker);
    TEditControllerScript c(nullptr, &init);
    EXPECT_FALSE(c.IsVerifyAvailable());
}

// Lending is enough to make Verify available; Prepare has not been called and the program has not
// been run at this point.
TEST_F(PHPChecker, ALentCheckerMakesVerifyAvailable)
{
    TPHPScriptChecker checker(Program("echo OK\n"));
    TQuorEditCtrlInitScript init;
    checker.Lend(init);
    TEditControllerScript c(nullptr, &init);
    EXPECT_TRUE(c.IsVerifyAvailable());
}
