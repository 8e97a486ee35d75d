/*
 * Checks the assertion handler, the texts made from exception records, the stack dumps and the
 * guarded call. The assertion tests go through one helper that turns a thrown assertion into its
 * text, so a call that throws and one that returns are compared in the same way. The handler's
 * kind decides the outcome, and for one kind the calling thread does too. The presenter and the
 * ready flag are shared by the whole program, so the test that replaces them sets them again
 * before its checks.
 */
#include "AssertHandler.h"
#include "QuorDebug.h"
#include "StackWalker.h"
#include "TQuorExceptionStruct.h"
#include "TQuorInfoFormatter.h"
#include "TQuorMessagePresenter.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <future>
#include <thread>

namespace {

// Gives the message of the assertion that fn throws, or a marker text when fn returns. Another
// exception type is not caught here and fails the test that called it.
QString throwText(const std::function<void()> &fn)
{
    try {
        fn();
    } catch (const EQuorAssertion &e) {
        return e.Message();
    }
    return QStringLiteral("<nothing thrown>");
}

} // namespace

TEST(AssertHandler, KindOneThrowsTheComposedText)
{
    // The throw is expected of a run without a debugger, so the test stops here when one is
    // attached.
    ASSERT_FALSE(QuorDebuggerAttached());
    EXPECT_EQ(throwText([] { AssertHandler("unit.cpp", "TUnit::Load", 12, "p != nullptr", nullptr, akBreak); }),
              QStringLiteral("\n\nAssertion failed:\nFile: unit.cpp\nFunction: TUnit::Load\nLine: 12\n"
                             "Condition: p != nullptr\n\n"));
    // A message adds its own paragraph before the File line. With a null message, as above, the
    // File line follows the heading directly.
    EXPECT_EQ(throwText([] { AssertHandler("unit.cpp", "TUnit::Load", 12, "n < 4", "too many ports", akBreak); }),
              QStringLiteral("\n\nAssertion failed:\n\nMessage: too many ports\n\nFile: unit.cpp\n"
                             "Function: TUnit::Load\nLine: 12\nCondition: n < 4\n\n"));
    // The macro fills in file, function and line from this place, so only the condition is
    // compared. The closing line feed proves that the condition's text ends there.
    EXPECT_EQ(throwText([] { QUOR_ASSERT(1 + 1 == 3, "arithmetic"); }).contains(QStringLiteral("Condition: 1 + 1 == 3\n")),
              true);
    // This kind returns to the caller, so the helper's marker comes back.
    EXPECT_EQ(throwText([] { AssertHandler("f", "g", 1, "c", nullptr, akReport); }), QStringLiteral("<nothing thrown>"));
}

TEST(AssertHandler, KindTwoAddsTheStackAndThrowsOffTheMainThread)
{
    QString text;
    // The join comes before text is read, so the thread has finished writing it.
    std::thread([&] { text = throwText([] { AssertHandler("w.cpp", "Work", 3, "ok", nullptr, akShow); }); }).join();
    EXPECT_TRUE(text.startsWith(QStringLiteral("\n\nAssertion failed:\nFile: w.cpp\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Condition: ok\n\nStack: \n\n")));
    EXPECT_TRUE(text.contains(QStringLiteral(" Stack trace for thread(")));
    EXPECT_TRUE(text.contains(QStringLiteral("CallStack 00: ")));
}

TEST(AssertHandler, KindTwoOnTheMainThreadBeforeTheEngineIsReadyUsesThePlainBox)
{
    // QCoreApplication keeps references to argc and argv, so both are declared before it and
    // outlive it.
    int argc = 1;
    char name[] = "QuorUtil_tests";
    char *argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    QStringList boxes;
    Quorinfo_ns::TQuorMessagePresenter presenter;
    // One call appends two entries, caption and text, so the size of 2 checked below means exactly
    // one box. The lambda refers to the local list and must be replaced before the test ends.
    presenter.ShowSimpleBox = [&](const QString &caption, const QString &text) { boxes << caption << text; };
    Quorinfo_ns::SetMessagePresenter(presenter);
    Quorinfo_ns::InfoFormatterReady = false;
    EXPECT_EQ(throwText([] { AssertHandler("m.cpp", "Main", 9, "ready", nullptr, akShow); }),
              QStringLiteral("<nothing thrown>"));
    // Both globals are set before the first ASSERT, which would leave the function and pass the
    // test's settings on to later tests.
    Quorinfo_ns::InfoFormatterReady = true;
    Quorinfo_ns::SetMessagePresenter({});
    ASSERT_EQ(boxes.size(), 2);
    EXPECT_TRUE(boxes.at(1).contains(QStringLiteral("Condition: ready\n\nStack: \n\n")));
}

TEST(ExceptionCodeText, TextsByCode)
{
    using namespace ExceptionCodes;
    struct Case
    {
        std::uint32_t code;
        quintptr address;
        // For an access violation p0 selects the wording: 0 is READ, 1 is WRITE, 8 is the DEP text
        // and 3 stands for a value without a name. p1 is the address that was touched, while the
        // field address is where it happened.
        quintptr p0, p1;
        const char *text;
    } cases[] = {
        {kAccessViolation, 0x00401234, 1, 0x10, "Access Violation at 0x00401234: WRITE to address 0x00000010"},
        {kAccessViolation, 0x00401234, 0, 0x20, "Access Violation at 0x00401234: READ from address 0x00000020"},
        {kAccessViolation, 0x7f0000001234, 8, 0x7f0000001234,
         "Access Violation at 0x7f0000001234: User mode DEP violation on address 0x7f0000001234"},
        {kAccessViolation, 1, 3, 2, "Access Violation at 0x00000001: UNKNOWN operation type on address 0x00000002"},
        {kMisaligned, 0, 0, 0, "Datatype misaligned"},
        {kPageError, 0, 0, 0, "Memory page error"},
        {kIllegalInstruction, 0, 0, 0, "Illegal instruction"},
        {kArrayBounds, 0, 0, 0, "Array bounds exceeded"},
        {kFloatDenormal, 0, 0, 0, "Invalid floating point operand"},
        {kFloatDivideByZero, 0, 0, 0, "Floating point division by zero"},
        {kFloatInexact, 0, 0, 0, "Result of floating point operation cannot be mapped to decimal fraction"},
        {kFloatInvalid, 0, 0, 0, "Invalid floating point operation"},
        {kFloatOverflow, 0, 0, 0, "Floating point overflow"},
        {kIntDivideByZero, 0, 0, 0, "Integer division by zero"},
        {kPrivileged, 0, 0, 0, "Privileged instruction"},
        {kStackOverflow, 0, 0, 0, "Stack overflow"},
        {0xE06D7363, 0, 0, 0, "UNKNOWN exception code 0xE06D7363!"},
        {kLanguage, 0, 0x401000, 0, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        TQuorExceptionRecord r;
        r.Code = c.code;
        r.Address = c.address;
        r.Parameters[0] = c.p0;
        r.Parameters[1] = c.p1;
        char buffer[512];
        // The result is the length without the terminating zero.
        EXPECT_EQ(ExceptionCodeText(r, buffer, sizeof buffer), std::strlen(c.text));
        EXPECT_STREQ(buffer, c.text);
    }
    // A language exception with a message: the address in the text comes from the first parameter,
    // as this test sets no Address.
    TQuorExceptionRecord language;
    language.Code = kLanguageOther;
    language.Parameters[0] = 0x401000;
    language.Parameters[1] = 1;
    std::strcpy(language.Message, "List index out of bounds (3)");
    char buffer[512];
    ExceptionCodeText(language, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "ExceptionCode 0x0EEDFACE at 0x00401000:\n\nList index out of bounds (3)");
    // Cut to the buffer, terminated.
    char small[8];
    // Of 8 bytes one is kept for the terminator, so 7 characters fit. The result counts what was
    // written, not the length of the full text.
    EXPECT_EQ(ExceptionCodeText(language, small, sizeof small), 7u);
    EXPECT_STREQ(small, "Excepti");
}

TEST(StackDump, OfTheCallingThreadAnotherThreadAndAMissingOne)
{
    QString own;
    // Thread id 0 stands for the calling thread. The heading shows the id in decimal and its low
    // 16 bits as four hex digits: 70000 gives "70000,0x1170".
    QuorDebug_GetStackDump(own, 0, false);
    const pid_t self = platform::StackWalker::currentThreadId();
    EXPECT_TRUE(own.startsWith(QStringLiteral(" Stack trace for thread(%1,0x%2)\nCallStack 00: ")
                                   .arg(self)
                                   .arg(self & 0xFFFF, 4, 16, QLatin1Char('0'))))
        << own.toStdString();

    // The first promise brings the thread's id over once it runs, the second keeps it alive until
    // the dumps are taken.
    std::promise<pid_t> started;
    std::promise<void> release;
    std::thread other([&] {
        started.set_value(platform::StackWalker::currentThreadId());
        release.get_future().wait();
    });
    const pid_t otherId = started.get_future().get();
    QString dump;
    QuorDebug_GetStackDump(dump, otherId, true);
    EXPECT_TRUE(dump.contains(QStringLiteral(" Stack trace for thread(%1,").arg(otherId))) << dump.toStdString();
    EXPECT_TRUE(dump.contains(QStringLiteral("CallStack 00: ")));

    const QString all = QuorDebug_GetAllStackDumps();
    EXPECT_TRUE(all.contains(QStringLiteral("Stack trace for thread(%1,").arg(self)));
    EXPECT_TRUE(all.contains(QStringLiteral("Stack trace for thread(%1,").arg(otherId)));
    // Must come before the join, since the thread waits for it and the join would never return.
    release.set_value();
    other.join();

    QString missing;
    // The id is far above those Linux hands out, so no such thread exists. The failure comes back
    // as text in the output string.
    QuorDebug_GetStackDump(missing, 0x7FFFFFF0, false);
    EXPECT_EQ(missing, QStringLiteral("QuorDebug_GetStackDump - OpenThread failed!"));
}

TEST(GuardedCall, ReturnsTheValueAndPassesExceptionsOn)
{
    EXPECT_EQ(QUOR_GUARDED_CALL(6 * 7), 42);
    EXPECT_EQ(TQuorExceptionStruct::Current(), nullptr);
    bool passed = false;
    try {
        // Calls the function behind the guard with chosen names. The flag stays false if nothing
        // is thrown or the message has changed, and another type would escape the catch.
        QuorGuardedCall(__FILE__, "Outer", 1, "fail()", [] { throw platform::EReadError(QStringLiteral("short read")); });
    } catch (const platform::EReadError &e) {
        passed = e.Message() == QStringLiteral("short read");
    }
    EXPECT_TRUE(passed);
    // No exception record may stay current after the exception has left the guarded call.
    EXPECT_EQ(TQuorExceptionStruct::Current(), nullptr);
}
