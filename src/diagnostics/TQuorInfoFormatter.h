#pragma once

#include "IInfoClock.h"
#include "TQuorCrashLog.h"
#include "TQuorDumpFile.h"
#include "TQuorThreadStack.h"
#include "WideFormat.h"

#include <QString>
#include <QStringConverter>
#include <QStringList>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

namespace Quorinfo_ns {

class TQuorInfoWatchDog;

// One registered message text. Tables are static constants: the engine keeps the pointers.
struct TQuorMessageEntry
{
    std::uint32_t Id;
    const char16_t *Text;
};

// What the creator of an engine decides; every member left empty takes the process's own value.
// Tests set the clock, thread ids, debugger output and folders here.
struct TInfoSetup
{
    std::shared_ptr<IInfoClock> Clock;                      // default: TSystemInfoClock
    std::function<std::uint32_t()> ThreadId;                // default: the kernel's thread id
    std::function<void(const QString &)> DebugOutput;       // default: standard error
    std::optional<QStringList> Arguments;                   // default: the process's command line
    QStringConverter::Encoding Encoding = QStringConverter::Utf8;
    QString ProgramFile;                                    // default: the running program file
    QString LogFolder;                                      // default: the user's state folder
    QString ProductName;                                    // default: the program file's base name
    QString VersionText;                                    // default: the build's version
    bool ServerBuild = false;                               // start line with "Is-Elevated", "CmdLine"
    std::function<bool()> IsElevated;                       // server build only
    bool InModule = false;                                  // the engine lives in a loaded module
    QString ModuleFile;                                     // that module's file
    std::optional<bool> DebuggerAttached;                   // default: asked of the system
    std::optional<std::uint32_t> ProcessId;                 // default: the process's id
    std::int64_t LogFileLimit = 0x3200000;                  // bytes a log file may reach
    bool ProcessEngine = false;                             // the one engine of the process
};

// The process's trace-message engine: filters messages by their 32-bit id against the filter mask
// and writes each as one line with thread, level tag, call-depth indent and a microsecond stamp, to
// the debugger output or through a pending buffer to the log file. Every method may be called from
// any thread. Lock order: message lock, then log lock.
class TQuorInfoFormatter
{
public:
    static constexpr int kPrintLimit = 4095;             // characters of a Print text
    static constexpr int kPendingLimit = 65520;          // pending characters that force a write
    static constexpr std::int64_t kLogFileLimit = 0x3200000;
    static constexpr std::uint32_t kDefaultCallDepth = 50;
    static constexpr int kFileNameWaitMs = 1000;
    static constexpr std::uint32_t kGeneralCategory = 0x100;
    static constexpr std::uint32_t kCallTraceCategory = 0x200;
    static constexpr const char *kUseRegistryVariable = "QUOR_INFOFMTR_USEREG";
    static constexpr const char16_t *kBaseNameCharacters =
        u"0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-#~$!";

    // Level tags by the id's low three bits.
    static const std::array<QString, 8> &LevelTags();

    explicit TQuorInfoFormatter(TInfoSetup setup = {});
    ~TQuorInfoFormatter();
    TQuorInfoFormatter(const TQuorInfoFormatter &) = delete;
    TQuorInfoFormatter &operator=(const TQuorInfoFormatter &) = delete;

    // First filter test: shares a category with the mask and its level is not above the mask's.
    static bool PassesFilter(std::uint32_t id, std::uint32_t mask)
    {
        return (id & mask & 0xFFFFFFF0u) != 0 && (id & 0xFu) <= (mask & 0xFu);
    }
    // Second filter test, made by the line writer.
    static bool PassesLineFilter(std::uint32_t id, std::uint32_t mask)
    {
        return (id & mask & 0xFFFFFF00u) != 0 && (id & 0xFFu) <= (mask & 0xFFu);
    }

    // Filtered trace message; the format is printf-style, "%s" takes a wide text. Texts are cut at
    // 4095 characters. A message that does not pass costs no formatting.
    template <typename... Args>
    void Print(std::uint32_t id, const platform::FormatText &format, const Args &...args)
    {
        if (!PassesFilter(id, m_mask))
            return;
        const std::array<platform::FormatArg, sizeof...(Args)> a{platform::FormatArg(args)...};
        PrintArgs(id, format.view(), a);
    }

    // As Print for long texts, cut at maxLength - 1 characters; never forwarded to a host program.
    template <typename... Args>
    void PrintLong(std::uint64_t maxLength, std::uint32_t id, const platform::FormatText &format,
                   const Args &...args)
    {
        if (!PassesFilter(id, m_mask))
            return;
        const std::array<platform::FormatArg, sizeof...(Args)> a{platform::FormatArg(args)...};
        PrintLongArgs(maxLength, id, format.view(), a);
    }

    void PrintArgs(std::uint32_t id, QStringView format, std::span<const platform::FormatArg> args);
    void PrintLongArgs(std::uint64_t maxLength, std::uint32_t id, QStringView format,
                       std::span<const platform::FormatArg> args);

    // The line writer for a ready text: no formatting, no length limit.
    void WriteText(std::uint32_t id, const QString &text);

    // The filter mask. Read by anybody; set only while the engine is configured.
    std::uint32_t &MessageLevel() { return m_mask; }

    // Monotonic time for durations, unrelated to the wall clock.
    std::int64_t GetTimeMs();
    std::int64_t GetTimeUs();

    void PrintWin32Error(std::uint32_t id, const QString &text, std::uint32_t code);
    // The system's text for an error number (errno here).
    QString SystemErrorText(std::uint32_t code);
    void PrintSystemError(std::uint32_t id, std::uint32_t code);

    // "yyyy-mm-dd hh:nn:ss." and six digits of microseconds (or three of milliseconds) for a counter
    // value; 0 means now.
    QString TimeStamp(std::int64_t counter, bool microseconds);
    // "<tttt> TEXT " for the calling thread, with one indent character per entry on its call stack.
    QString LinePrefix(QStringView text, QChar indent);

    // Log file (set-up and writer thread).
    void FlushLog();
    void SaveStrings();
    QString LogFileName(int number);
    QString CurrentLogFileName();
    void ParseCommandLine(const QStringList &arguments);
    void InitByRegistry(QString name);

    // The help text of "-debughelp", message 0x81000004.
    static QString DebugHelpText();
    static constexpr std::uint32_t kDebugHelpMessage = 0x81000004u;

    // The time-change watcher's name for a text request of a buffer of `size` characters: copies at
    // most size - 1 characters and a terminating zero, answers the text's length (at most size).
    int TimeChangeWindowText(char16_t *buffer, int size) const;
    // Re-reads the counter frequency and the microsecond within the wall-clock second.
    void SyncTimeBase();

    // The call-trace stack of a thread, created empty on first use; the owning thread changes it.
    TQuorThreadStack &CallStackOf(std::uint32_t threadId)
    {
        std::lock_guard lock(m_msgLock);
        return m_callStacks[threadId];
    }

    std::uint32_t CallTraceDepth() const { return m_callTraceDepth; }
    QString LogBaseName() const;
    QString ModuleLabel() const { return m_moduleLabel; }
    QString ProgramFolder() const { return m_programFolder; }
    QString LogFolder() const { return m_logFolder; }
    int LogFileNumber() const { return m_logFileNumber; }
    bool HasWriterThread() const { return m_writer != nullptr; }
    bool DebugHelpRequested() const { return m_debugHelpRequested; }
    bool NoDialog() const { return m_noDialog.load(); }

    // Registered message texts and the message form. Shown-message ids carry their kind in bits
    // 29-31 and are never filtered.
    static constexpr std::uint32_t kEmptyMessageList = 0xA1000005u;
    static constexpr std::uint32_t kFormNotCreated = 0xA1000006u;
    static constexpr std::uint32_t kDuplicateMessage = 0xA1000007u;

    // A later registration of an id replaces its text; another text for a known id is reported.
    bool RegisterMessages(const TQuorMessageEntry *table, int count);
    // The registered text of the id formatted with the arguments ("Unknown error" without one),
    // shown with the buttons the answer letters ask for.
    template <typename... Args>
    int ShowMessageById(std::uint32_t id, const QString &letters, const Args &...args)
    {
        const std::array<platform::FormatArg, sizeof...(Args)> a{platform::FormatArg(args)...};
        return ShowMessageByIdArgs(id, letters, a);
    }
    int ShowMessageByIdArgs(std::uint32_t id, const QString &letters, std::span<const platform::FormatArg> args);
    // The message form on the main thread (worker threads wait until it has been answered), or
    // the answer from the letters while dialogs are off.
    int ShowMsg(std::uint32_t id, const QString &text, const QString &letters);
    int AnswerFromLetters(std::uint32_t id, const QString &text, const QString &letters);
    void EnableMessageDialogs(bool on);
    // "%08X: " and the formatted registered text, for texts that are logged instead of shown.
    template <typename... Args>
    QString FormatMessageText(std::uint32_t id, const Args &...args)
    {
        const std::array<platform::FormatArg, sizeof...(Args)> a{platform::FormatArg(args)...};
        return FormatMessageTextArgs(id, a);
    }
    QString FormatMessageTextArgs(std::uint32_t id, std::span<const platform::FormatArg> args);
    // The registered text of the id formatted with the arguments ("Unknown error" without one), for
    // a message that shows it with more of its own.
    template <typename... Args>
    QString MessageText(std::uint32_t id, const Args &...args)
    {
        const std::array<platform::FormatArg, sizeof...(Args)> a{platform::FormatArg(args)...};
        return MessageTextArgs(id, a);
    }

    // Call tracing (category 0x200): the calling thread's call stack.
    void EnterFunction(const char16_t *name);
    void LeaveFunction();
    // The open calls of every thread, one line per thread.
    void DumpThreadStates();
    // The writer's dead-lock watch fired: the warning and the open calls of every thread.
    void ReportPossibleDeadLock();

    // Console, version report, artefact table and dump file.
    bool WriteLn();
    void ReleaseConsole();
    void WriteVersionReport();
    void PrintQuorArtifactInfos();
    void WriteDumpText(const QString &text);
    // The dump file, ready for the crash handler once this has been called.
    TQuorDumpFile &DumpFile();
    // The log file as the crash handler finds it: named whenever the engine chooses one.
    const TQuorCrashLog &CrashLog() const { return m_crashLog; }
    QString ProgramFile() const;
    std::uint32_t ConsoleState() const { return m_consoleState; }
    // The switches "version" and "console"; true when the process is to end ("version").
    bool HandleConsoleSwitches(const QStringList &arguments, bool processEngine);

    // Host logging, module side.
    bool Forwarding() const { return m_forward; }
    void HostLog(const char16_t *source, std::uint32_t id, const QString &text);

private:
    // Forwarding to a host program's engine; inactive until the host exports are present.
    void ForwardToHost(std::uint32_t id, const QString &text);
    bool HostHasLog();
    std::uint32_t HostGetMsgFilter();
    void RegisterEngineMessages();
    QString MessageTextArgs(std::uint32_t id, std::span<const platform::FormatArg> args);

    // Steps 3 to 6 of the line writer; `prefixed` says whether the line gets the prefix.
    void WriteLine(std::uint32_t id, const QString &text, bool prefixed, std::int64_t counter);
    // The formatted text, or false once the failure is reported.
    bool FormatArgs(QStringView format, std::span<const platform::FormatArg> args, QString &text);
    // False for a call-trace line, which carries its own prefix.
    static bool TakesPrefix(QStringView text);
    TQuorThreadStack &StackOfCallingThread();
    void DebugOut(const QString &text);
    void Configure();
    void PrintStartLines();
    static QString FilterBaseName(QStringView name);

    TInfoSetup m_setup;
    std::atomic<bool> m_noDialog{false}; // set on the main thread, read by every thread that shows a message
    std::uint32_t m_mask = 0;
    std::map<std::uint32_t, const char16_t *> m_messageTexts;
    std::map<std::uint32_t, TQuorThreadStack> m_callStacks;
    std::atomic<std::int64_t> m_ticksPerMs{0}; // read without the lock by GetTimeMs / GetTimeUs
    std::atomic<std::int64_t> m_ticksPerUs{0};
    std::uint32_t m_callTraceDepth = kDefaultCallDepth;
    std::uint32_t m_microOffset = 0;
    QStringConverter::Encoding m_encoding = QStringConverter::Utf8;
    QString m_pending;
    QString m_moduleLabel;
    QString m_programFolder;
    std::int64_t m_syncCounter = 0;
    std::recursive_mutex m_msgLock;
    std::recursive_mutex m_logLock;
    std::recursive_mutex m_fileLock; // choosing and writing the log file, one thread at a time
    std::unique_ptr<TQuorInfoWatchDog> m_writer;
    QString m_logBaseName;
    bool m_forward = false;

    std::shared_ptr<IInfoClock> m_clock;
    QString m_logFolder;
    int m_logFileNumber = 0;
    bool m_debugHelpRequested = false;
    std::uint32_t m_processId = 0;
    int m_console = -1;
    std::uint32_t m_consoleState = 0;
    TQuorDumpFile m_dumpFile;
    TQuorCrashLog m_crashLog;
};

// True from the end of the construction of the process's engine to the start of its destruction.
// Code that may run while global objects are built or destroyed tests it before tracing.
extern std::atomic<bool> InfoFormatterReady;

// True when the engine's code lives in a loaded module rather than in the program file; the
// module's file is stored when asked.
bool EngineInLoadedModule(QString *moduleFile = nullptr);

// The process's engine once it is built, null before; every trace site asks for it.
extern std::atomic<TQuorInfoFormatter *> ProcessInfoFormatter;

// Builds the process's engine on first use and gives it.
TQuorInfoFormatter &BuildQuorInfo();

// The process's engine, built during start-up (or on first use) from the process's command line.
inline TQuorInfoFormatter &QuorInfo()
{
    if (TQuorInfoFormatter *engine = ProcessInfoFormatter.load(std::memory_order_acquire))
        return *engine;
    return BuildQuorInfo();
}

} // namespace Quorinfo_ns
