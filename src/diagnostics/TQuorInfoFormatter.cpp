/*
 * Turns trace calls into stamped, prefixed lines and brings them to a log file, a host program or
 * the debug output. The constructor fills the gaps in the setup, reads the clock and runs
 * Configure, which evaluates command line and registry and may start the writer thread. A line
 * goes from formatting through WriteText to WriteLine, which collects it in m_pending;
 * SaveStrings, on the writer thread or the caller's, moves that text to the file. m_msgLock guards
 * stamps and call stacks, m_logLock the pending text and m_fileLock the work on the file.
 */
#include "TQuorInfoFormatter.h"

#include "Debugger.h"
#include "PrivateFile.h"
#include "Registry.h"
#include "StackWalker.h"
#include "TextEncoding.h"
#include "TQuorInfoWatchDog.h"
#include "TSystemInfoClock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringEncoder>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Product name and version of the program, defined by programs that want their own in the log.
extern "C" {
// A weak function that no program defines has a null address, which the constructor tests before
// it calls.
__attribute__((weak)) const char *QuorProductName();
__attribute__((weak)) const char *QuorProductVersion();
}

namespace Quorinfo_ns {

std::atomic<bool> InfoFormatterReady{false};

namespace {

constexpr std::int64_t kMicrosPerSecond = 1'000'000;

QString readProgramFile()
{
    char buf[4096];
    // readlink adds no closing zero, so the length n has to be passed on.
    const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? QString::fromLocal8Bit(buf, n) : QString();
}

QStringList readProcessArguments()
{
    QFile f(QStringLiteral("/proc/self/cmdline"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> parts = f.readAll().split('\0');
    // Every argument ends with a zero byte, so the split leaves one empty part at the end. Only
    // that one is dropped; an empty argument further in front stays.
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList args;
    for (int i = 1; i < parts.size(); ++i) // the program itself is not an argument
        args << QString::fromLocal8Bit(parts[i]);
    return args;
}

QString defaultLogFolder()
{
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative value is passed over, as it would make the folder depend on the current
    // directory.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/Quor");
}

// "%NAME%" is replaced by the variable's value when it is defined, as the system's expansion does.
// Answers false when the result needs more than 511 characters.
bool expandEnvironment(const QString &in, QString &out)
{
    out.clear();
    qsizetype i = 0;
    while (i < in.size()) {
        const qsizetype open = in.indexOf(u'%', i);
        if (open < 0) {
            out += in.mid(i);
            break;
        }
        const qsizetype close = in.indexOf(u'%', open + 1);
        if (close < 0) {
            out += in.mid(i);
            break;
        }
        out += in.mid(i, open - i);
        const QString name = in.mid(open + 1, close - open - 1);
        if (!name.isEmpty() && qEnvironmentVariableIsSet(name.toLocal8Bit().constData())) {
            out += qEnvironmentVariable(name.toLocal8Bit().constData());
            i = close + 1;
        } else {
            // The name is unknown, so its text is kept and the search resumes at the closing '%'.
            // With A undefined and B set to "x", "%A%B%" first yields "%A", then "x", together
            // "%Ax".
            out += in.mid(open, close - open);
            i = close; // the closing '%' may open the next reference
        }
    }
    // The added 1 counts a closing zero within the 512.
    return out.size() + 1 <= 512;
}

// Decimal, or hexadecimal after "0x", "$" or "x"; anything else is 0.
std::uint32_t switchNumber(QStringView v)
{
    // The sign comes before the base prefix: "$1F" gives 31 and "-0x10" gives 0xFFFFFFF0.
    bool negative = false;
    if (v.startsWith(u'-') || v.startsWith(u'+')) {
        negative = v.startsWith(u'-');
        v = v.mid(1);
    }
    int base = 10;
    if (v.startsWith(u"0x", Qt::CaseInsensitive)) {
        base = 16;
        v = v.mid(2);
    } else if (v.startsWith(u'$') || v.startsWith(u'x', Qt::CaseInsensitive)) {
        base = 16;
        v = v.mid(1);
    }
    if (v.isEmpty())
        return 0;
    bool ok = false;
    if (base == 16) {
        const qulonglong u = v.toULongLong(&ok, 16);
        // The conversion itself would accept a sign or blanks after the prefix, as in "0x+5"; they
        // are refused here.
        if (!ok || u > 0xFFFFFFFFull || v.contains(u'+') || v.contains(u'-') || v.contains(u' '))
            return 0;
        return negative ? std::uint32_t(0u - std::uint32_t(u)) : std::uint32_t(u);
    }
    // isDigit also accepts the digits of other scripts, which the comparison with '9' shuts out.
    for (QChar c : v)
        if (!c.isDigit() || c.unicode() > u'9')
            return 0;
    const qlonglong s = v.toLongLong(&ok, 10);
    // Decimal values keep to the signed 32-bit range: "-1" gives 0xFFFFFFFF, while "4294967295"
    // gives 0.
    if (!ok || s > 0x7FFFFFFFll + (negative ? 1 : 0))
        return 0;
    return std::uint32_t(negative ? -s : s);
}


// The order is part of the meaning: DebugHelpText gives the first entry flag 0x200 and doubles it
// for each one after, so "profiling", the 14th, gets 0x400000. An entry put in between would shift
// the flags shown for all that follow.
const char16_t *const kHelpAreas[] = {
    u"call stack tracing",
    u"controls paint tracing",
    u"controls node/item selection tracing",
    u"data layer type cast debug messages",
    u"message generator debug messages",
    u"KX5710 device message translator tracing",
    u"communication tracing",
    u"thread management tracing",
    u"GUI tracing",
    u"plugin tracing",
    u"plugin external device extension tracing",
    u"script tracing",
    u"snmp tracing",
    u"profiling",
    u"print tracing",
    u"HWDB fitter tracing",
};

// The C library sets up its time zone on the first conversion to local time, under a lock of its
// own, and Qt sets it up again on each of its conversions under another lock: a first conversion
// of ours on the writer thread would meet Qt's on another thread. Set up once, before the writer
// thread starts (the process's engine is built before main), our conversions only read it. A
// year's months are converted so that the names of summer and winter time exist already too.
void PrepareLocalTime()
{
    static const bool prepared = [] {
        ::tzset();
        const time_t now = ::time(nullptr);
        for (int month = 0; month < 12; ++month) {
            const time_t t = now + time_t(month) * 31 * 24 * 3600;
            tm local{};
            ::localtime_r(&t, &local);
        }
        return true;
    }();
    (void)prepared;
}

} // namespace

const std::array<QString, 8> &TQuorInfoFormatter::LevelTags()
{
    // Indexed by the low three bits of a message id, so there must be eight entries; the blanks
    // pad the tags to six characters and keep the lines aligned.
    static const std::array<QString, 8> tags = {
        QStringLiteral("COMMON"), QStringLiteral("CRIT  "), QStringLiteral("ERROR "), QStringLiteral("WARN  "),
        QStringLiteral("INFO  "), QStringLiteral("DEBUG "), QStringLiteral("DEBUG "), QStringLiteral("DEBUG "),
    };
    return tags;
}

// Whatever the setup leaves out gets its default here, and given values stand. The order matters:
// SyncTimeBase needs m_clock, and Configure prints lines that need the thread id, the names, the
// folder and the time base.
TQuorInfoFormatter::TQuorInfoFormatter(TInfoSetup setup) : m_setup(std::move(setup))
{
    PrepareLocalTime();
    m_clock = m_setup.Clock ? m_setup.Clock : std::make_shared<TSystemInfoClock>();
    if (!m_setup.ThreadId)
        m_setup.ThreadId = [] { return static_cast<std::uint32_t>(platform::StackWalker::currentThreadId()); };
    if (!m_setup.Arguments)
        m_setup.Arguments = readProcessArguments();
    if (m_setup.ProgramFile.isEmpty())
        m_setup.ProgramFile = readProgramFile();
    if (m_setup.ProductName.isEmpty())
        m_setup.ProductName = QuorProductName ? QString::fromUtf8(QuorProductName())
                                              : QFileInfo(m_setup.ProgramFile).completeBaseName();
    if (m_setup.VersionText.isEmpty())
        m_setup.VersionText = QuorProductVersion ? QString::fromUtf8(QuorProductVersion())
                                                 : QStringLiteral(QUOR_VERSION_TEXT);
    m_processId = m_setup.ProcessId ? *m_setup.ProcessId : std::uint32_t(::getpid());
    m_logFolder = m_setup.LogFolder.isEmpty() ? defaultLogFolder() : QDir::cleanPath(m_setup.LogFolder);
    SyncTimeBase();
    RegisterEngineMessages();
    Configure();
}

TQuorInfoFormatter::~TQuorInfoFormatter()
{
    // The last line is printed and flushed while the writer still exists; ending the writer
    // afterwards leaves nobody to miss it.
    Print(kGeneralCategory, u"RUNTIME PROTOCOL STOPPED");
    FlushLog();
    {
        std::lock_guard lock(m_msgLock);
        m_callStacks.clear();
    }
    if (m_setup.ProcessEngine)
        InfoFormatterReady = false;
    m_writer.reset(); // its last run writes what is still pending
    ReleaseConsole();
}

// The command line is read first. Where the registry is used, its non-zero level and non-empty
// file name then replace those of the command line; otherwise it is asked only when no "-file:"
// was given. Everything the writer or the first lines need is set before either starts.
void TQuorInfoFormatter::Configure()
{
    ParseCommandLine(*m_setup.Arguments);

    const bool useRegistry = m_setup.InModule || qEnvironmentVariableIsSet(kUseRegistryVariable);
    bool startWriter = false;
    if (useRegistry) {
        const QFileInfo module(m_setup.InModule ? m_setup.ModuleFile : m_setup.ProgramFile);
        m_moduleLabel = module.fileName() + u':';
        const QString name = module.completeBaseName();
        InitByRegistry(name);
        // Base name "app" and module "tool" give "app_tool".
        if (m_setup.InModule && !m_logBaseName.isEmpty())
            m_logBaseName += u'_' + name; // every module writes a file of its own
        // When the host has a log, this module's lines go there and the host's mask takes the
        // place of its own.
        if (m_setup.InModule && HostHasLog()) {
            m_forward = true;
            m_mask = HostGetMsgFilter();
        }
    } else {
        // Under a debugger no writer thread is started, and FlushLog then saves on the calling
        // thread.
        const bool debugger = m_setup.DebuggerAttached ? *m_setup.DebuggerAttached : platform::DebuggerAttached();
        startWriter = !debugger;
        if (m_logBaseName.isEmpty())
            InitByRegistry(m_setup.ProductName);
    }

    m_encoding = m_setup.Encoding;
    // Only the low byte counts: a depth of 300 becomes 44 and 256 becomes 0.
    m_callTraceDepth &= 0xFF;
    // A crash before the first line is written still finds the file.
    if (!m_logBaseName.isEmpty())
        m_crashLog.SetFile(LogFileName(m_logFileNumber), m_encoding);
    // Started once the file's name, folder and encoding are set: its first run reads them.
    if (startWriter)
        m_writer = std::make_unique<TQuorInfoWatchDog>([this] { SaveStrings(); },
                                                       [this] { ReportPossibleDeadLock(); });

    if (m_mask != 0)
        PrintStartLines();
    if (m_mask & kCallTraceCategory) {
        Print(kCallTraceCategory, u"Trace calls enabled.");
        Print(kCallTraceCategory, u"Timer accuracy = %3.3f µs", 1'000'000.0 / double(m_clock->Frequency()));
        Print(kCallTraceCategory, u"Max. depth: %d", m_callTraceDepth);
    }
    if (HandleConsoleSwitches(*m_setup.Arguments, m_setup.ProcessEngine)
        && m_setup.ProcessEngine) {
        // Ended and joined here: its last run writes what is pending, and no thread of ours may
        // run on through the clean-up of the process's static objects.
        m_writer.reset();
        // With the writer gone this saves on the calling thread. The engine's constructor has not
        // finished, so exit will not run its destructor to do it.
        FlushLog();
        std::exit(0);
    }
    // Raised last, when file, mask and writer are settled.
    if (m_setup.ProcessEngine)
        InfoFormatterReady = true;
}

void TQuorInfoFormatter::PrintStartLines()
{
    Print(kGeneralCategory, u"RUNTIME PROTOCOL STARTET");
    if (m_setup.ServerBuild) {
        const bool elevated = m_setup.IsElevated && m_setup.IsElevated();
        Print(kGeneralCategory, u"PROGRAM = %s, VERSION = %s, Is-Elevated = %s", m_setup.ProductName,
              m_setup.VersionText, elevated ? u"YES" : u"NO");
    } else {
        Print(kGeneralCategory, u"PROGRAM = %s, VERSION = %s", m_setup.ProductName, m_setup.VersionText);
    }
    Print(kGeneralCategory, u"MessageLevel = <%08X>", m_mask);
    // The cast keeps the low 32 bits of the address, so the value is a mark in the log and not a
    // usable pointer.
    Print(kGeneralCategory, u"QuorInfo timechanged-wnd(0x%08X)", quint32(reinterpret_cast<quintptr>(this)));
    Print(kGeneralCategory, u"Current directory: \"%s\"", QDir::currentPath());
    if (m_setup.ServerBuild)
        Print(kGeneralCategory, u"CmdLine: \"%s\"", (QStringList{m_setup.ProgramFile} + *m_setup.Arguments).join(u' '));
    if (!m_logBaseName.isEmpty())
        Print(kGeneralCategory, u"Logging to file: %s", m_logBaseName);
}

QString TQuorInfoFormatter::FilterBaseName(QStringView name)
{
    const QStringView allowed(kBaseNameCharacters);
    QString out;
    out.reserve(name.size());
    // Characters are replaced one for one, so the name keeps its length; path separators count as
    // allowed only if kBaseNameCharacters lists them.
    for (QChar c : name)
        out += allowed.contains(c) ? c : QChar(u'_');
    return out;
}

void TQuorInfoFormatter::ParseCommandLine(const QStringList &arguments)
{
    m_programFolder = QFileInfo(m_setup.ProgramFile).absolutePath() + u'/';
    static const QString debug = QStringLiteral("-debug:");
    static const QString help = QStringLiteral("-debughelp");
    static const QString depth = QStringLiteral("-csdepth:");
    static const QString file = QStringLiteral("-file:");
    // Arguments take effect in order. "-debug:" replaces the whole mask while "-file:" adds the
    // general category to it, so "-file:a" alone is enough to log, and a "-debug:" after it sets
    // the mask anew.
    for (const QString &raw : arguments) {
        QString arg;
        // An argument that grows too long when expanded is skipped as a whole.
        if (!expandEnvironment(raw, arg))
            continue;
        // A switch counts wherever it stands; its value starts after as many characters as it has.
        if (arg.contains(debug))
            m_mask = switchNumber(QStringView(arg).mid(debug.size()));
        if (arg.contains(help))
            m_debugHelpRequested = true;
        if (arg.contains(depth))
            m_callTraceDepth = switchNumber(QStringView(arg).mid(depth.size()));
        if (arg.contains(file)) {
            m_logBaseName = FilterBaseName(QStringView(arg).mid(file.size()));
            m_mask |= kGeneralCategory;
        }
    }
    // This ends the program before Configure has started the writer, so there is no thread to join
    // and no text to save.
    if (m_debugHelpRequested && m_setup.ProcessEngine) {
        // Until the message form is there, the help goes to the terminal: it was asked for, so it
        // is shown even where debugger output is not.
        const QString text = DebugHelpText();
        if (m_setup.DebugOutput) {
            m_setup.DebugOutput(text);
        } else {
            const QByteArray utf8 = text.toUtf8() + '\n';
            (void)!::write(STDERR_FILENO, utf8.constData(), size_t(utf8.size()));
        }
        std::exit(0);
    }
}

// Reads level and file name from the key of the given name, or of the module or program file when
// that key is in neither hive. The machine's key wins over the user's. A missing key leaves the
// settings as they are, and an exception ends up in the debug output instead of stopping the start
// of the program.
void TQuorInfoFormatter::InitByRegistry(QString name)
{
    try {
        using platform::Registry;
        QString subKey;
        const auto keyOf = [](const QString &n) { return QStringLiteral("\\Software\\Quor\\") + n; };
        Registry machine(Registry::Hive::LocalMachine, Registry::Access::Read);
        Registry user(Registry::Hive::CurrentUser, Registry::Access::Read);
        if (!machine.keyExists(keyOf(name)) && !user.keyExists(keyOf(name)))
            name = QFileInfo(m_setup.InModule ? m_setup.ModuleFile : m_setup.ProgramFile).completeBaseName();
        // A name with "SNMP" in it, in any case, reads the SNMP key below QUOROS instead of a key
        // of its own.
        if (name.toUpper().contains(QStringLiteral("SNMP"))) {
            name = QStringLiteral("QUOROS");
            subKey = QStringLiteral("SNMP");
        }
        const Registry::Hive root =
            machine.keyExists(keyOf(name)) ? Registry::Hive::LocalMachine : Registry::Hive::CurrentUser;
        Registry probe(root, Registry::Access::Read);
        if (!probe.keyExists(keyOf(name)))
            return;
        // The configuration program opens its options with full access, so a machine key it cannot
        // write yields nothing; the server opens it for reading.
        const bool writable = Registry::isHiveWritable(root);
        Registry reg(root, m_setup.ServerBuild && !writable ? Registry::Access::Read : Registry::Access::All);
        const QString path = subKey.isEmpty() ? keyOf(name) : keyOf(name) + u'\\' + subKey;
        if (!reg.openKey(path, false))
            return;
        // The level may be stored as a number or as text. Zero leaves the mask from the command
        // line alone, and other value types are ignored.
        switch (reg.valueType(QStringLiteral("debuglevel"))) {
        case Registry::ValueType::Integer:
            if (const std::uint32_t level = std::uint32_t(reg.readInteger(QStringLiteral("debuglevel"))))
                m_mask = level;
            break;
        case Registry::ValueType::String: {
            const QString text = reg.readString(QStringLiteral("debuglevel")).trimmed();
            bool ok = false;
            const int level = text.toInt(&ok);
            // The exception leaves the function's try block, so after an unreadable level the file
            // name is not read either.
            if (!ok)
                throw platform::RegistryError("'" + text.toStdString() + "' is not a valid integer value");
            if (level != 0)
                m_mask = std::uint32_t(level);
            break;
        }
        default:
            break;
        }
        if (reg.valueType(QStringLiteral("debugfilename")) == Registry::ValueType::String) {
            // Filtered like "-file:", so a stored name cannot point the log elsewhere.
            const QString fileName = reg.readString(QStringLiteral("debugfilename"));
            if (!fileName.isEmpty())
                m_logBaseName = FilterBaseName(fileName);
        }
    } catch (const std::exception &e) {
        DebugOut(platform::WideFormat::sprintf(u"InitByRegistry - !!! Exception !!!!. MSG(%s)", e.what()));
    } catch (...) {
        DebugOut(QStringLiteral("InitByRegistry - !!! UnKnown Exception !!!!."));
    }
}

QString TQuorInfoFormatter::DebugHelpText()
{
    QStringList lines = {
        QStringLiteral("Help on integrated debug message output engine"),
        QString(),
        QStringLiteral("Usage:\t <appname> -debug:<flags> [-csdepth:<depth>] [-file:<file>]"),
        QString(),
        QStringLiteral("<appname>:\t path and name of executable file"),
        QStringLiteral("<flags>:\t combination of flags and message level"),
        QStringLiteral("<depth>:\t max. call stack depth to display, 1-255"),
        QStringLiteral("\t if not available the message level will be used"),
        QStringLiteral("<file>:\t Save output to file <file>-<date>-<nr>.log"),
        QString(),
        QStringLiteral("Available flags:"),
    };
    // Starts at the flag of the first area and doubles per entry, ending at 0x1000000 for the
    // 16th.
    std::uint32_t flag = 0x200;
    for (const char16_t *area : kHelpAreas) {
        QString line = platform::WideFormat::sprintf(u"0x%08X\t enable %s", flag, area);
        if (flag >= 0x2000) {
            const bool noBlank = flag == 0x10000 || flag == 0x40000 || flag == 0x80000 || flag == 0x400000;
            if (!noBlank)
                line += u' ';
            lines << line << QString();
        } else {
            lines << line;
        }
        flag <<= 1;
    }
    lines << QStringLiteral("Message level range : 0-6, 0 = only most serious messages, 6 = all messages")
          << QString();
    return lines.join(u'\n');
}

bool TQuorInfoFormatter::FormatArgs(QStringView format, std::span<const platform::FormatArg> args, QString &text)
{
    // A format that does not fit its arguments costs only this message; the exception does not
    // reach the traced code.
    try {
        text = platform::WideFormat::format(format, args);
        return true;
    } catch (...) {
        DebugOut(QStringLiteral("InfoFormatter:: Error while formatting the message!"));
        return false;
    }
}

bool TQuorInfoFormatter::TakesPrefix(QStringView text)
{
    // Call-trace lines carry their own prefix, marked by an arrow at position 13.
    return text.size() < 14 || (text[13] != u'<' && text[13] != u'>');
}

void TQuorInfoFormatter::PrintArgs(std::uint32_t id, QStringView format, std::span<const platform::FormatArg> args)
{
    QString text;
    if (!FormatArgs(format, args, text))
        return;
    // The cut comes after formatting, so long arguments are built in full first.
    if (text.size() > kPrintLimit)
        text.truncate(kPrintLimit);
    WriteText(id, text);
}

void TQuorInfoFormatter::PrintLongArgs(std::uint64_t maxLength, std::uint32_t id, QStringView format,
                                       std::span<const platform::FormatArg> args)
{
    // The cap keeps the later conversion to qsizetype within range for any 64-bit length.
    const std::uint64_t limit = std::min<std::uint64_t>(maxLength, std::uint64_t(std::numeric_limits<int>::max()));
    // Read before formatting, so the stamp tells when the call was made and not when its text was
    // ready.
    const std::int64_t counter = m_clock->Counter();
    QString text;
    if (!FormatArgs(format, args, text))
        return;
    // maxLength includes a closing zero: 100 keeps 99 characters, 1 and 0 keep none.
    const qsizetype keep = limit == 0 ? 0 : qsizetype(limit - 1);
    if (text.size() > keep)
        text.truncate(keep);
    // Here the format text tells whether the line is a call-trace line.
    WriteLine(id, text, TakesPrefix(format), counter);
}

void TQuorInfoFormatter::WriteText(std::uint32_t id, const QString &text)
{
    // The module's own mask is not tested on this way.
    if (m_forward) {
        ForwardToHost(id, text);
        return;
    }
    if (!PassesLineFilter(id, m_mask))
        return;
    const std::int64_t counter = m_clock->Counter(); // before waiting for the lock
    WriteLine(id, text, TakesPrefix(text), counter);
}

// LinePrefix and TimeStamp lock m_msgLock again, and FlushLog locks m_logLock again, while both
// are held here, so these locks must be recursive. They are taken in the order m_msgLock,
// m_logLock; code that holds m_logLock must not wait for m_msgLock.
void TQuorInfoFormatter::WriteLine(std::uint32_t id, const QString &text, bool prefixed, std::int64_t counter)
{
    try {
        std::lock_guard msg(m_msgLock);
        const QString line = prefixed ? LinePrefix(LevelTags()[id & 7], u' ') + text : text;
        const QString stamp = TimeStamp(counter, true);
        // Without a log file the line goes straight to the debug output, and only there does it
        // carry the module's label.
        if (m_logBaseName.isEmpty()) {
            DebugOut(stamp + u' ' + m_moduleLabel + u' ' + line);
            return;
        }
        std::lock_guard log(m_logLock);
        m_pending += stamp;
        m_pending += u' ';
        m_pending += line;
        m_pending += u'\n';
        // Bounds the memory in use: the text is handed over as soon as it passes the limit.
        if (m_pending.size() > kPendingLimit)
            FlushLog();
    } catch (...) {
        DebugOut(QStringLiteral("InfoFormatter:: Error while formatting the message!"));
    }
}


// Takes no lock itself. LinePrefix and the destructor reach m_callStacks under m_msgLock, so a
// caller should hold it for as long as it uses the reference.
TQuorThreadStack &TQuorInfoFormatter::StackOfCallingThread()
{
    return m_callStacks[m_setup.ThreadId()];
}

QString TQuorInfoFormatter::LinePrefix(QStringView text, QChar indent)
{
    std::lock_guard msg(m_msgLock);
    const std::uint32_t tid = m_setup.ThreadId();
    // One indent character is added per open entry. With the tag "DEBUG " and two entries the
    // prefix has 7 + 6 + 1 + 2 + 1 = 17 characters.
    const std::size_t entries = m_callStacks[tid].Items.size();
    QString prefix = platform::WideFormat::sprintf(u"<%04x> ", tid & 0xFFFF);
    prefix += text;
    prefix += u' ';
    if (entries > 0) {
        prefix += QString(qsizetype(entries), indent);
        prefix += u' ';
    }
    return prefix;
}

// Ties a counter value to the microseconds of the wall clock at that moment; TimeStamp counts on
// from this pair. At 10 MHz there are 10 ticks per microsecond and 10000 per millisecond.
void TQuorInfoFormatter::SyncTimeBase()
{
    std::lock_guard msg(m_msgLock);
    const std::int64_t frequency = m_clock->Frequency();
    m_ticksPerUs = frequency / 1'000'000;
    m_ticksPerMs = frequency / 1000;
    m_syncCounter = m_clock->Counter();
    const std::int64_t wall = m_clock->WallClockUs();
    // The second modulo brings a negative remainder into 0 to 999999: -1 becomes 999999.
    m_microOffset = std::uint32_t(((wall % kMicrosPerSecond) + kMicrosPerSecond) % kMicrosPerSecond);
}

std::int64_t TQuorInfoFormatter::GetTimeMs()
{
    if (m_ticksPerMs == 0)
        SyncTimeBase();
    const std::int64_t perMs = m_ticksPerMs;
    return perMs ? m_clock->Counter() / perMs : 0;
}

std::int64_t TQuorInfoFormatter::GetTimeUs()
{
    // Zero means not synchronised yet, or a counter slower than 1 MHz. If it is still zero after
    // the sync, the answer is 0 and not a division by zero.
    if (m_ticksPerUs == 0)
        SyncTimeBase();
    const std::int64_t perUs = m_ticksPerUs;
    return perUs ? m_clock->Counter() / perUs : 0;
}

// The date and seconds come from the wall clock as it is now, the fraction from the given counter.
// With an offset of 400000, 10 ticks per microsecond and a counter 7000000 ticks after the sync, u
// is 1100000 % 1000000 = 100000. A counter of 0 stands for the present moment.
QString TQuorInfoFormatter::TimeStamp(std::int64_t counter, bool microseconds)
{
    std::lock_guard msg(m_msgLock);
    if (counter == 0)
        counter = m_clock->Counter();
    if (m_clock->TimeChanged() || m_ticksPerUs == 0)
        SyncTimeBase();
    const std::int64_t perUs = m_ticksPerUs ? m_ticksPerUs.load() : 1;
    const std::int64_t wall = m_clock->WallClockUs();
    std::int64_t secs = wall / kMicrosPerSecond;
    // Rounds down for times before 1970, where the division would round toward zero.
    if (wall < 0 && wall % kMicrosPerSecond)
        --secs;
    const time_t t = time_t(secs);
    tm local{};
    ::localtime_r(&t, &local);
    std::int64_t u = ((counter - m_syncCounter) / perUs + m_microOffset) % kMicrosPerSecond;
    // A counter read before a new sync lies behind m_syncCounter: 10 microseconds earlier with an
    // offset of 5 gives -5, which becomes 999995.
    if (u < 0)
        u += kMicrosPerSecond;
    char buf[64];
    if (microseconds)
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%06lld", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<long long>(u));
    else
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d.%03lld", local.tm_year + 1900, local.tm_mon + 1,
                      local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, static_cast<long long>(u / 1000));
    return QString::fromLatin1(buf);
}

QString TQuorInfoFormatter::SystemErrorText(std::uint32_t code)
{
    char buf[8192];
    // This form of strerror_r answers a pointer that need not point into buf, so msg is what gets
    // read.
    const char *msg = ::strerror_r(int(code), buf, sizeof buf);
    QString text;
    if (!msg || std::strncmp(msg, "Unknown error", 13) == 0)
        text = platform::WideFormat::sprintf(u"Win32 ErrMsg Format Failed. Orig. ErrCode: 0x%08X", code);
    else
        text = QString::fromLocal8Bit(msg);
    DebugOut(text);
    return text;
}

void TQuorInfoFormatter::PrintWin32Error(std::uint32_t id, const QString &text, std::uint32_t code)
{
    // SystemErrorText also sends its text to the debug output, whatever the mask says about id.
    Print(id, u"%s : Error(0x%08X): %s, ", text, code, SystemErrorText(code));
    FlushLog();
}

void TQuorInfoFormatter::PrintSystemError(std::uint32_t id, std::uint32_t code)
{
    Print(id, u"%s", SystemErrorText(code));
}

void TQuorInfoFormatter::DebugOut(const QString &text)
{
    if (m_setup.DebugOutput) {
        m_setup.DebugOutput(text);
        return;
    }
    platform::DebugOutput(text);
}

int TQuorInfoFormatter::TimeChangeWindowText(char16_t *buffer, int size) const
{
    if (!buffer || size <= 0)
        return 0;
    const QString text =
        platform::WideFormat::sprintf(u"TQuorInfoFormatter(0x%08x)", reinterpret_cast<quintptr>(this));
    // One place is kept for the closing zero. The answer equals size exactly when the text was
    // cut: size 10 copies 9 characters and answers 10.
    const int copied = std::min<int>(int(text.size()), size - 1);
    std::memcpy(buffer, text.utf16(), sizeof(char16_t) * std::size_t(copied));
    buffer[copied] = 0;
    return std::min<int>(int(text.size()), size);
}

QString TQuorInfoFormatter::LogBaseName() const
{
    return m_logBaseName;
}

void TQuorInfoFormatter::FlushLog()
{
    if (m_logBaseName.isEmpty())
        return;
    std::lock_guard log(m_logLock);
    // With a writer this only wakes it, so the text may not be in the file yet on return. Without
    // one, SaveStrings runs here and the caller waits for the disk.
    if (m_writer)
        m_writer->WakeUp();
    else
        SaveStrings();
}

// The date is read anew on each call, so a new day changes the name while the number runs on. Base
// "app", number 3 and process 70000 give "app-<date>-0003-4464.log", since 70000 % 65536 is 4464.
QString TQuorInfoFormatter::LogFileName(int number)
{
    const std::int64_t wall = m_clock->WallClockUs();
    const time_t t = time_t(wall / kMicrosPerSecond);
    tm local{};
    ::localtime_r(&t, &local);
    char date[48];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    return m_logFolder + u'/' +
           platform::WideFormat::sprintf(u"%s-%s-%04d-%04d.log", m_logBaseName, date, number, m_processId % 65536);
}

QString TQuorInfoFormatter::CurrentLogFileName()
{
    std::lock_guard file(m_fileLock);
    // From number 100 on, a band of 20 older files is removed: at 120 these are 20 to 39. The
    // names carry the current date, so files of earlier days are not touched.
    if (m_logFileNumber >= 100)
        for (int n = m_logFileNumber - 100; n <= m_logFileNumber - 81; ++n)
            QFile::remove(LogFileName(n));
    const std::int64_t start = GetTimeMs();
    for (;;) {
        const QString name = LogFileName(m_logFileNumber);
        const QFileInfo info(name);
        // The size is tested before writing, so a file may end up larger than the limit by the
        // text of one save.
        if (!info.exists() || info.size() <= m_setup.LogFileLimit)
            return name;
        // Limits the time spent passing over full files; SaveStrings drops the pending text when
        // it gets the empty name.
        if (GetTimeMs() - start > kFileNameWaitMs)
            return {};
        ++m_logFileNumber;
    }
}

void TQuorInfoFormatter::SaveStrings()
{
    const QString name = CurrentLogFileName();
    // Keeps the crash log on the same file after a change of number or day; an empty name switches
    // it off.
    m_crashLog.SetFile(name, m_encoding);
    QString text;
    {
        std::lock_guard log(m_logLock);
        // The swap keeps m_logLock short: on the writer thread the file is written after it is
        // released, so threads that log need not wait for the disk.
        if (!name.isEmpty())
            text.swap(m_pending);
        m_pending.clear(); // text that has no file to go to is dropped
    }
    // Leaving here means that a save with nothing pending creates neither folder nor file.
    if (text.isEmpty())
        return;
    // Held to the end, so that two saves cannot mix their bytes in the file.
    std::lock_guard file(m_fileLock);
    if (!QDir().mkpath(m_logFolder)) {
        DebugOut(QStringLiteral("TQuorInfoFormatter::SaveStrings Unable to write to Log File!"));
        return;
    }
    QByteArray bytes;
    // A file planted under the name by somebody else is moved aside, not written to.
    bool created = false;
    const int fd = platform::PrivateFile::openForAppend(name, &created);
    // The encoding's mark belongs at the start of a file only, so text appended to an existing one
    // goes without it.
    if (created)
        bytes = platform::EncodingPreamble(m_encoding);
    if (fd < 0) {
        DebugOut(QStringLiteral("TQuorInfoFormatter::SaveStrings Unable to write to Log File!"));
        return;
    }
    QStringEncoder encoder(m_encoding, QStringConverter::Flag::Stateless);
    bytes += encoder.encode(text);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            DebugOut(QStringLiteral("TQuorInfoFormatter::SaveStrings Unable to write to Log File!"));
            break;
        }
        done += n;
    }
    ::close(fd);
}

namespace {

TInfoSetup processSetup()
{
    TInfoSetup s;
    s.ProcessEngine = true;
    s.InModule = EngineInLoadedModule(&s.ModuleFile);
    return s;
}

} // namespace

std::atomic<TQuorInfoFormatter *> ProcessInfoFormatter{nullptr};

TQuorInfoFormatter &BuildQuorInfo()
{
    // Built once, by the first caller; others wait until it is done. The engine's constructor must
    // not come back here, as entering the initialisation of a static again from within is
    // undefined.
    static TQuorInfoFormatter engine(processSetup());
    // Stored after construction, with release order, so a thread that loads the pointer with
    // acquire order sees a finished engine.
    ProcessInfoFormatter.store(&engine, std::memory_order_release);
    return engine;
}

namespace {
// The engine exists from the start of the program, before anything can trace.
[[maybe_unused]] const bool g_engineBuilt = (QuorInfo(), true);
} // namespace

} // namespace Quorinfo_ns
