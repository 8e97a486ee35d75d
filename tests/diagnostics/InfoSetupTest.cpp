/*
 * Checks how an engine is configured and how its text gets to the log file. Settings come from the
 * switches, the stored registry values and one environment variable, and the tests pin down which
 * of them wins. An engine reads them while it is built, so the registry, the environment and the
 * TInfoSetup must be ready before the constructor runs. Afterwards the tests print, flush and read
 * the files back from disk. With the fixture's plain setup there is no writer thread, so a flush
 * has written its text when it returns.
 */
#include "InfoTestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <thread>

using Quorinfo_ns::TInfoSetup;
using Quorinfo_ns::TQuorInfoFormatter;
using platform::Registry;

namespace {

using InfoSetupTest = InfoEngineTest;

// A file that is missing or cannot be opened reads as empty, so the callers' content checks fail
// on it instead of crashing.
QByteArray readFile(const QString &name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces an existing file, since WriteOnly truncates, but creates no folders. A failed ASSERT
// leaves only this helper; the calling test goes on.
void writeFile(const QString &name, qint64 size)
{
    QFile f(name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(size, 'x'));
}

// Only a QVariant holding an int is stored as an integer; other types go in as text.
// RegistryFailureIsReportedAndKeepsWhatWasRead relies on this to put text where a number is
// expected.
void writeRegistry(Registry::Hive hive, const QString &key, const QString &name, const QVariant &value)
{
    Registry reg(hive);
    ASSERT_TRUE(reg.openKey(key, true));
    if (value.typeId() == QMetaType::Int)
        reg.writeInteger(name, value.toInt());
    else
        reg.writeString(name, value.toString());
}

TEST_F(InfoSetupTest, SwitchesAreParsedInOrder)
{
    // Must be set before the engines are built, and is removed at the end so that later tests in
    // this process do not see it.
    qputenv("QUOR_TEST_LOGNAME", "night");
    struct Case
    {
        const char *name;
        QStringList args;
        std::uint32_t mask;
        std::uint32_t depth;
        QString baseName;
    } cases[] = {
        {"hex", {"-debug:0x205"}, 0x205, 50, ""},
        {"dollar hex", {"-debug:$205"}, 0x205, 50, ""},
        {"x hex", {"-debug:x205"}, 0x205, 50, ""},
        {"decimal", {"-debug:517"}, 0x205, 50, ""},
        {"not a number", {"-debug:abc"}, 0, 50, ""},
        {"later replaces earlier", {"-debug:0x8004", "-debug:0x205"}, 0x205, 50, ""},
        {"depth keeps its low 8 bits", {"-csdepth:300"}, 0, 44, ""},
        {"depth in hex", {"-csdepth:0x10"}, 0, 16, ""},
        {"depth not a number", {"-csdepth:deep"}, 0, 0, ""},
        {"file name filtered, category added", {"-file:C:\\logs\\run.1"}, 0x100, 50, "C__logs_run_1"},
        {"last character too", {"-file:run."}, 0x100, 50, "run_"},
        {"allowed characters stay", {"-file:aZ9-#~$!"}, 0x100, 50, "aZ9-#~$!"},
        {"path separators cannot leave the folder", {"-file:../../etc/x"}, 0x100, 50, "______etc_x"},
        {"-file then -debug", {"-file:x", "-debug:0x205"}, 0x205, 50, "x"},
        {"-debug then -file", {"-debug:0x205", "-file:x"}, 0x305, 50, "x"},
        {"switch counted anywhere, value by position", {"x-debug:0x205"}, 0, 50, ""},
        {"environment expanded", {"-file:%QUOR_TEST_LOGNAME%"}, 0x100, 50, "night"},
        {"undefined variable stays", {"-file:%QUOR_NO_SUCH_VAR%"}, 0x100, 50, "_QUOR_NO_SUCH_VAR_"},
        {"argument too long is ignored", {"-file:" + QString(506, u'a')}, 0, 50, ""},
        {"longest argument kept", {"-file:" + QString(505, u'a')}, 0x100, 50, QString(505, u'a')},
        {"switch case matters", {"-DEBUG:0x205"}, 0, 50, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TQuorInfoFormatter engine(Setup(c.args));
        EXPECT_EQ(engine.MessageLevel(), c.mask);
        EXPECT_EQ(engine.CallTraceDepth(), c.depth);
        EXPECT_EQ(engine.LogBaseName(), c.baseName);
        EXPECT_EQ(engine.ProgramFolder(), QStringLiteral("/opt/quor/bin/"));
    }
    qunsetenv("QUOR_TEST_LOGNAME");
}

TEST_F(InfoSetupTest, DebugHelpRequestIsRecorded)
{
    TQuorInfoFormatter engine(Setup({"-debughelp"}));
    // The switch is only noted while the engine is built; unlike "-version", it does not end the
    // process.
    EXPECT_TRUE(engine.DebugHelpRequested());
}

TEST_F(InfoSetupTest, HelpTextLines)
{
    // The text is compared as a whole, so tabs, the spaces before some line ends and the blank
    // lines after the entries from 0x00002000 on are all part of what is checked.
    const QString expected = QStringLiteral(
        "Help on integrated debug message output engine\n"
        "\n"
        "Usage:\t <appname> -debug:<flags> [-csdepth:<depth>] [-file:<file>]\n"
        "\n"
        "<appname>:\t path and name of executable file\n"
        "<flags>:\t combination of flags and message level\n"
        "<depth>:\t max. call stack depth to display, 1-255\n"
        "\t if not available the message level will be used\n"
        "<file>:\t Save output to file <file>-<date>-<nr>.log\n"
        "\n"
        "Available flags:\n"
        "0x00000200\t enable call stack tracing\n"
        "0x00000400\t enable controls paint tracing\n"
        "0x00000800\t enable controls node/item selection tracing\n"
        "0x00001000\t enable data layer type cast debug messages\n"
        "0x00002000\t enable message generator debug messages \n\n"
        "0x00004000\t enable KX5710 device message translator tracing \n\n"
        "0x00008000\t enable communication tracing \n\n"
        "0x00010000\t enable thread management tracing\n\n"
        "0x00020000\t enable GUI tracing \n\n"
        "0x00040000\t enable plugin tracing\n\n"
        "0x00080000\t enable plugin external device extension tracing\n\n"
        "0x00100000\t enable script tracing \n\n"
        "0x00200000\t enable snmp tracing \n\n"
        "0x00400000\t enable profiling\n\n"
        "0x00800000\t enable print tracing \n\n"
        "0x01000000\t enable HWDB fitter tracing \n\n"
        "Message level range : 0-6, 0 = only most serious messages, 6 = all messages\n");
    EXPECT_EQ(TQuorInfoFormatter::DebugHelpText(), expected);
}

TEST_F(InfoSetupTest, RegistryValuesReplaceTheCommandLine)
{
    const QString key = QStringLiteral("Software\\Quor\\OSTREL Plemora");
    writeRegistry(Registry::Hive::CurrentUser, key, "debuglevel", 0x8004);
    {
        TQuorInfoFormatter engine(Setup({"-debug:0x205"}));
        EXPECT_EQ(engine.MessageLevel(), 0x8004u);
        // Only a level is stored under the key, so the base name stays empty.
        EXPECT_EQ(engine.LogBaseName(), QString());
    }
    {
        // A program given "-file:" does not read the registry.
        TQuorInfoFormatter engine(Setup({"-debug:0x205", "-file:x"}));
        // 0x205 from "-debug:" plus the 0x100 that "-file:" adds; the stored 0x8004 has no effect.
        EXPECT_EQ(engine.MessageLevel(), 0x305u);
    }
    // A stored name gets the same filter as "-file:" and adds no category.
    writeRegistry(Registry::Hive::CurrentUser, key, "debuglevel", 0);
    writeRegistry(Registry::Hive::CurrentUser, key, "debugfilename", QStringLiteral("/tmp/../evil.log"));
    {
        TQuorInfoFormatter engine(Setup({"-debug:0x205"}));
        // A stored level of 0 does not replace the one from the command line. The mask is also not
        // 0x305, which shows that a stored name, unlike "-file:", leaves the categories alone.
        EXPECT_EQ(engine.MessageLevel(), 0x205u);
        EXPECT_EQ(engine.LogBaseName(), QStringLiteral("_tmp____evil_log"));
    }
}

TEST_F(InfoSetupTest, RegistryKeyFallsBackToTheProgramFileAndSnmp)
{
    // No key for the product name: the program file's name is used.
    writeRegistry(Registry::Hive::CurrentUser, "Software\\Quor\\Plemora", "debuglevel", 0x2004);
    {
        TQuorInfoFormatter engine(Setup({}));
        EXPECT_EQ(engine.MessageLevel(), 0x2004u);
    }
    writeRegistry(Registry::Hive::CurrentUser, "Software\\Quor\\QUOROS\\SNMP", "debuglevel", 0x200004);
    TInfoSetup s = Setup({});
    // This product reads its level from the QUOROS\SNMP key, which matches neither its product
    // name nor its program file's name.
    s.ProductName = QStringLiteral("Quor SnmpAgent");
    s.ProgramFile = QStringLiteral("/opt/quor/bin/QuorSnmp");
    TQuorInfoFormatter engine(s);
    EXPECT_EQ(engine.MessageLevel(), 0x200004u);
}

TEST_F(InfoSetupTest, MachineKeyWinsAndNeedsWriteRightsInTheProgramBuild)
{
    const QString key = QStringLiteral("Software\\Quor\\OSTREL Plemora");
    // The machine hive has to be writable for the test to store its value there; the flag is then
    // turned off to see what an engine does without the right.
    Registry::setMachineHiveWritable(true);
    writeRegistry(Registry::Hive::LocalMachine, key, "debuglevel", 0x8003);
    writeRegistry(Registry::Hive::CurrentUser, key, "debuglevel", 0x8004);
    {
        TQuorInfoFormatter engine(Setup({}));
        EXPECT_EQ(engine.MessageLevel(), 0x8003u);
    }
    Registry::setMachineHiveWritable(false);
    {
        TQuorInfoFormatter engine(Setup({}));
        // The mask stays 0 although the user's key holds 0x8004: a machine key that exists but
        // cannot be written is not replaced by the user's key.
        EXPECT_EQ(engine.MessageLevel(), 0u);
    }
    TInfoSetup server = Setup({});
    // A server build reads the machine key without the right to write it.
    server.ServerBuild = true;
    TQuorInfoFormatter engine(server);
    EXPECT_EQ(engine.MessageLevel(), 0x8003u);
}

TEST_F(InfoSetupTest, RegistryFailureIsReportedAndKeepsWhatWasRead)
{
    // Text under a name that is read as a number makes the registry step fail.
    writeRegistry(Registry::Hive::CurrentUser, "Software\\Quor\\OSTREL Plemora", "debuglevel", QStringLiteral("abc"));
    TQuorInfoFormatter engine(Setup({"-debug:0x205"}));
    EXPECT_EQ(engine.MessageLevel(), 0x205u);
    ASSERT_FALSE(DebugLines().isEmpty());
    // The report comes first among the captured lines, and the level already taken from the switch
    // stays in force.
    EXPECT_TRUE(DebugLines()[0].startsWith(QStringLiteral("InitByRegistry - !!! Exception !!!!. MSG(")));
}

TEST_F(InfoSetupTest, EnvironmentVariableReadsTheRegistryAsAModuleDoes)
{
    qputenv(TQuorInfoFormatter::kUseRegistryVariable, "");
    writeRegistry(Registry::Hive::CurrentUser, "Software\\Quor\\Plemora", "debuglevel", 0x8004);
    // Both settings would normally lead elsewhere: "-file:" keeps a program from reading the
    // registry, and running without a debugger gives it a writer thread. With the variable set,
    // the stored level wins and no thread is started.
    TInfoSetup s = Setup({"-file:x", "-debug:0x105"});
    s.DebuggerAttached = false;
    TQuorInfoFormatter engine(s);
    EXPECT_EQ(engine.MessageLevel(), 0x8004u);
    EXPECT_EQ(engine.ModuleLabel(), QStringLiteral("Plemora:"));
    EXPECT_FALSE(engine.HasWriterThread());
}

TEST_F(InfoSetupTest, ModuleLabelInDebuggerLines)
{
    TInfoSetup s = Setup({"-debug:0x2005"});
    s.InModule = true;
    s.ModuleFile = QStringLiteral("/opt/quor/lib/libQuorTFT.so");
    TQuorInfoFormatter engine(s);
    engine.Print(0x2004, u"hello");
    // The mask 0x2005 holds neither 0x100 nor 0x200, so no start lines come before the printed
    // one.
    ASSERT_EQ(DebugLines().size(), 1);
    // The label is the module's file name without its folder, followed by a colon.
    EXPECT_EQ(DebugLines()[0], QStringLiteral("2026-03-04 15:16:17.123456 libQuorTFT.so: <0a1c> INFO   hello"));
}

TEST_F(InfoSetupTest, StartLinesOnlyWithTheGeneralCategory)
{
    {
        // Category 0x200 has its own three lines; the start lines need 0x100.
        TQuorInfoFormatter engine(Setup({"-debug:0x205"}));
        ASSERT_EQ(DebugLines().size(), 3);
        EXPECT_TRUE(DebugLines()[0].endsWith(QStringLiteral("<0a1c> COMMON Trace calls enabled.")));
    }
    {
        TQuorInfoFormatter engine(Setup({"-debug:0x205", "-file:x"}));
        engine.FlushLog();
        const QByteArray bytes = readFile(engine.LogFileName(0));
        ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
        // Skips the three bytes of the UTF-8 mark, which would otherwise be part of the first
        // line.
        const QString text = QString::fromUtf8(bytes.mid(3));
        const QStringList lines = text.split(u'\n');
        ASSERT_GE(lines.size(), 9) << text.toStdString();
        // Lines in the file have a single space after the stamp, as they carry no module label;
        // debugger lines have two when the label is empty.
        const QString prefix = QStringLiteral("2026-03-04 15:16:17.123456 <0a1c> COMMON ");
        EXPECT_EQ(lines[0], prefix + QStringLiteral("RUNTIME PROTOCOL STARTET"));
        EXPECT_EQ(lines[1], prefix + QStringLiteral("PROGRAM = OSTREL Plemora, VERSION = 8.1.37.0"));
        EXPECT_EQ(lines[2], prefix + QStringLiteral("MessageLevel = <00000305>"));
        // Only the start of this line is compared, because the handle in it differs from run to
        // run.
        EXPECT_TRUE(lines[3].startsWith(prefix + QStringLiteral("QuorInfo timechanged-wnd(0x")));
        EXPECT_EQ(lines[4], prefix + QStringLiteral("Current directory: \"%1\"").arg(QDir::currentPath()));
        EXPECT_EQ(lines[5], prefix + QStringLiteral("Logging to file: x"));
        EXPECT_EQ(lines[6], prefix + QStringLiteral("Trace calls enabled."));
        EXPECT_EQ(lines[7], prefix + QStringLiteral("Timer accuracy = 1.000 µs"));
        EXPECT_EQ(lines[8], prefix + QStringLiteral("Max. depth: 50"));
    }
}

TEST_F(InfoSetupTest, ServerStartLines)
{
    TInfoSetup s = Setup({"-debug:0x105", "-file:srv"});
    s.ServerBuild = true;
    // A fixed answer keeps the expected "Is-Elevated = NO" independent of the account that runs
    // the tests.
    s.IsElevated = [] { return false; };
    TQuorInfoFormatter engine(s);
    engine.FlushLog();
    const QString text = QString::fromUtf8(readFile(engine.LogFileName(0)));
    EXPECT_TRUE(text.contains(QStringLiteral("COMMON PROGRAM = OSTREL Plemora, VERSION = 8.1.37.0, Is-Elevated = NO\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("COMMON CmdLine: \"/opt/quor/bin/Plemora -debug:0x105 -file:srv\"\n")))
        << text.toStdString();
}

TEST_F(InfoSetupTest, LogFileNameAndLayout)
{
    // "-debug:" comes last and replaces the mask, so it has to name 0x100 itself; otherwise the
    // lines printed below would be filtered out.
    TQuorInfoFormatter engine(Setup({"-file:C:\\logs\\run.1", "-debug:0x105"}));
    EXPECT_EQ(engine.LogFileName(0), LogFolder() + QStringLiteral("/C__logs_run_1-2026-03-04-0000-1234.log"));
    // The file number is padded to four digits, so 12 becomes 0012.
    EXPECT_EQ(engine.LogFileName(12), LogFolder() + QStringLiteral("/C__logs_run_1-2026-03-04-0012-1234.log"));
    engine.Print(0x105, u"first");
    engine.Print(0x105, u"second");
    engine.FlushLog();
    engine.Print(0x105, u"third");
    engine.FlushLog();
    const QByteArray bytes = readFile(engine.LogFileName(0));
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    EXPECT_EQ(bytes.count("\xEF\xBB\xBF"), 1); // the mark once, at creation
    EXPECT_FALSE(bytes.contains('\r'));
    EXPECT_TRUE(bytes.endsWith("2026-03-04 15:16:17.123456 <0a1c> DEBUG  third\n"));
    EXPECT_TRUE(bytes.contains("<0a1c> DEBUG  first\n2026-03-04 15:16:17.123456 <0a1c> DEBUG  second\n"));
    // Neither the group nor other users may read the log.
    EXPECT_EQ(QFileInfo(engine.LogFileName(0)).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0);
}

TEST_F(InfoSetupTest, Utf16LogFileHasItsMarkAndCodeUnits)
{
    TInfoSetup s = Setup({"-file:w", "-debug:0x104"});
    s.Encoding = QStringConverter::Utf16LE;
    TQuorInfoFormatter engine(s);
    engine.Print(0x104, u"\u00C4");
    engine.FlushLog();
    const QByteArray bytes = readFile(engine.LogFileName(0));
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    // U+00C4 is stored as C4 00 and the line end as 0A 00. The length of 4 is given because the
    // literal contains zero bytes, at the first of which the array would otherwise end.
    EXPECT_TRUE(bytes.endsWith(QByteArray("\xC4\0\n\0", 4)));
}

TEST_F(InfoSetupTest, FilesRollOverAtTheLimitAndOldOnesAreDeletedFrom100On)
{
    TInfoSetup s = Setup({"-file:r", "-debug:0x104"});
    s.LogFileLimit = 100;
    TQuorInfoFormatter engine(s);
    // Nothing has been written yet, so the folder may not exist, and writeFile() does not create
    // it.
    QDir().mkpath(LogFolder());
    writeFile(engine.LogFileName(0), 100); // at the limit: still used
    engine.Print(0x104, u"a");
    engine.FlushLog();
    // The size is compared before a batch is written, and only a file larger than the limit is
    // left. At exactly 100 bytes, file 0 still takes the batch and then exceeds the limit.
    EXPECT_EQ(engine.LogFileNumber(), 0);
    // Now larger than the limit: the next batch starts file 1.
    engine.Print(0x104, u"b");
    engine.FlushLog();
    EXPECT_EQ(engine.LogFileNumber(), 1);
    EXPECT_TRUE(readFile(engine.LogFileName(1)).endsWith("INFO   b\n"));

    // File 0 is already too large; filling 1 to 99 with 101 bytes makes the search for a usable
    // file end at 100.
    for (int n = 1; n < 100; ++n)
        writeFile(engine.LogFileName(n), 101);
    engine.Print(0x104, u"c");
    engine.FlushLog();
    EXPECT_EQ(engine.LogFileNumber(), 100);
    // Reaching number 100 deletes nothing yet; the old files go with the next batch.
    EXPECT_TRUE(QFile::exists(engine.LogFileName(0)));
    // File 100 now holds 46 bytes, the mark and one line of 43, so this batch still fits the rule
    // and stays in it.
    engine.Print(0x104, u"d");
    engine.FlushLog();
    for (int n = 0; n < 20; ++n)
        EXPECT_FALSE(QFile::exists(engine.LogFileName(n))) << n;
    // Only the 20 oldest files go; 20 to 99 stay although they are over the limit.
    for (int n = 20; n <= 100; ++n)
        EXPECT_TRUE(QFile::exists(engine.LogFileName(n))) << n;
    EXPECT_TRUE(readFile(engine.LogFileName(100)).endsWith("INFO   d\n"));
}

TEST_F(InfoSetupTest, WithoutWriterThreadTextWaitsForTheLimitOrAnError)
{
    TQuorInfoFormatter engine(Setup({"-file:p", "-debug:0x104"}));
    const QString file = engine.LogFileName(0);
    engine.Print(0x104, u"short");
    // Without a writer thread, Print() only collects the text until enough has gathered or an
    // error line arrives.
    EXPECT_FALSE(QFile::exists(file));
    // An error line is written at once, without a call to FlushLog().
    engine.PrintWin32Error(0x102, QStringLiteral("open"), 2);
    EXPECT_TRUE(readFile(file).contains("ERROR  open : Error(0x00000002): No such file or directory, \n"));
    const qint64 before = QFileInfo(file).size();
    // Each line has 3042 characters with its stamp and line end, so 20 of them make 60840 and stay
    // in memory. The three lines printed next bring the total to 69966, and the file grows by more
    // than 65520 bytes.
    for (int i = 0; i < 20; ++i)
        engine.Print(0x104, u"%s", QString(3000, u'z'));
    EXPECT_EQ(QFileInfo(file).size(), before);
    for (int i = 0; i < 3; ++i)
        engine.Print(0x104, u"%s", QString(3000, u'z'));
    EXPECT_GT(QFileInfo(file).size(), before + 65520);
}

TEST_F(InfoSetupTest, DestructionWritesTheStopLineAndTheRest)
{
    QString file;
    {
        TQuorInfoFormatter engine(Setup({"-file:d", "-debug:0x104"}));
        // The name is taken while the engine lives, because the file is read after its
        // destruction.
        file = engine.LogFileName(0);
        engine.Print(0x104, u"pending");
    }
    const QByteArray bytes = readFile(file);
    EXPECT_TRUE(bytes.contains("INFO   pending\n"));
    // The stop line comes after the pending text, so it ends the file; the destructor writes both
    // without a flush.
    EXPECT_TRUE(bytes.endsWith("COMMON RUNTIME PROTOCOL STOPPED\n"));
}

TEST_F(InfoSetupTest, UnwritableLogFolderIsReportedAndTextDropped)
{
    // A plain file stands where a folder is needed, so creating the log folder fails for any
    // account, including one that ignores permission bits.
    const QString blocker = TempPath() + QStringLiteral("/blocker");
    writeFile(blocker, 1);
    TInfoSetup s = Setup({"-file:u", "-debug:0x104"});
    s.LogFolder = blocker + QStringLiteral("/logs");
    TQuorInfoFormatter engine(s);
    engine.Print(0x104, u"lost");
    engine.FlushLog();
    // The failure does not throw; it shows up in the debugger output, as the log file cannot take
    // it.
    EXPECT_TRUE(DebugLines().contains(QStringLiteral("TQuorInfoFormatter::SaveStrings Unable to write to Log File!")));
}

TEST_F(InfoSetupTest, WriterThreadWritesAfterFlush)
{
    TInfoSetup s = Setup({"-file:t", "-debug:0x104"});
    // Without a debugger attached the engine gets its writer thread.
    s.DebuggerAttached = false;
    TQuorInfoFormatter engine(s);
    ASSERT_TRUE(engine.HasWriterThread());
    engine.Print(0x104, u"from the writer");
    engine.FlushLog();
    const QString file = engine.LogFileName(0);
    // The other thread does the writing, so the text may reach the disk after FlushLog() returns.
    // The test looks again every 5 ms for at most 10 seconds, on a clock that changes to the
    // system time do not affect.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!readFile(file).contains("INFO   from the writer\n") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_TRUE(readFile(file).contains("INFO   from the writer\n"));
}

} // namespace
