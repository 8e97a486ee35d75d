// Console, version report, artefact table and dump file of the trace-message
// engine.

#include "TQuorInfoFormatter.h"

#include "Debugger.h"
#include "QuorArtifactInfo.h"
#include "TFileInfoProvider.h"
#include "TQuorDumpFile.h"

#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace Quorinfo_ns {

namespace {

enum ConsoleState : std::uint32_t {
    csTestFailed = 2,
    csOwnConsole = 4,
    csNewConsole = 5,
    csParentConsole = 6,
    csTrying = 7,
};

void writeOut(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

bool testOutput(int fd)
{
    return fd >= 0 && ::write(fd, "", 0) == 0;
}

std::uint32_t readU32(const QByteArray &b, std::size_t at)
{
    std::uint32_t v = 0;
    if (at + 4 <= std::size_t(b.size()))
        std::memcpy(&v, b.constData() + at, 4);
    return v;
}

} // namespace

QString TQuorInfoFormatter::ProgramFile() const
{
    if (!m_setup.ProgramFile.isEmpty())
        return m_setup.ProgramFile;
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
}

bool TQuorInfoFormatter::WriteLn()
{
    if (m_console >= 0)
        return true;
    m_consoleState = csTrying;
    for (int attempt = 0; attempt < 4; ++attempt) {
        const int fd = STDOUT_FILENO;
        if (testOutput(fd)) {
            m_console = fd;
            return true;
        }
        PrintWin32Error(0x102,
                        platform::WideFormat::sprintf(
                            u"TQuorInfoFormatter::WriteLn - test default console-handle(0x%08x) stdout after init(%u) failed",
                            fd, attempt),
                        std::uint32_t(errno));
        m_consoleState = csTestFailed;
        bool remedied = false;
        if (attempt == 0) {
            Print(0x104, u"TQuorInfoFormatter::WriteLn - Try to attached to console of parent process ...");
            // The terminal the program was started from, when it has one.
            const int tty = ::open("/dev/tty", O_WRONLY | O_CLOEXEC);
            remedied = tty >= 0 && ::dup2(tty, STDOUT_FILENO) >= 0;
            if (tty >= 0 && tty != STDOUT_FILENO)
                ::close(tty);
            if (remedied)
                m_consoleState = csParentConsole;
        } else if (attempt == 1) {
            Print(0x104, u"TQuorInfoFormatter::WriteLn - Try to attached to console of this process id(%u) ...",
                  std::uint32_t(::getpid()));
        } else if (attempt == 2) {
            Print(0x104, u"TQuorInfoFormatter::WriteLn - Allocated new Console for this process ...");
        }
        if (attempt == 3)
            break;
        if (!remedied) {
            PrintWin32Error(0x102,
                            platform::WideFormat::sprintf(u"TQuorInfoFormatter::WriteLn - console init(%u) failed", attempt),
                            std::uint32_t(errno ? errno : ENOTTY));
            continue;
        }
        Print(0x104, u"TQuorInfoFormatter::WriteLn - got a console, test it ...");
        if (!testOutput(STDOUT_FILENO)) {
            PrintWin32Error(0x102,
                            platform::WideFormat::sprintf(
                                u"TQuorInfoFormatter::WriteLn - test console-handle(0x%08x) stdout after init(%u) failed",
                                STDOUT_FILENO, attempt),
                            std::uint32_t(errno));
            m_consoleState = csTestFailed;
            continue;
        }
        Print(0x104, u"TQuorInfoFormatter::WriteLn - console tested ok, init c and c++ handles ...");
        m_console = STDOUT_FILENO;
        return true;
    }
    return false;
}

void TQuorInfoFormatter::ReleaseConsole()
{
    // Nothing is typed into the terminal on the way out: injecting input into
    // a shell is not something a program may do behind the user's back.
    m_console = -1;
}

bool TQuorInfoFormatter::HandleConsoleSwitches(const QStringList &arguments, bool processEngine)
{
    bool version = false;
    bool console = false;
    for (const QString &a : arguments) {
        if (a.size() < 2 || (a.at(0) != u'-' && a.at(0) != u'/'))
            continue;
        const QStringView name = QStringView(a).mid(1);
        version = version || name.compare(u"version", Qt::CaseInsensitive) == 0;
        console = console || name.compare(u"console", Qt::CaseInsensitive) == 0;
    }
    if (version) {
        WriteVersionReport();
        return true; // the caller ends the process with exit code 0
    }
    // Who asks for a console wants to see what a debugger would: the debugger output joins it.
    if (console && processEngine)
        platform::ShowDebugOutput(true);
    if (console && processEngine && WriteLn())
        writeOut(u'\n' + GetVersionText(ProgramFile()));
    return false;
}

void TQuorInfoFormatter::WriteVersionReport()
{
    if (!WriteLn())
        return;
    writeOut(u'\n' + GetVersionText(ProgramFile()));
    PrintQuorArtifactInfos();
}

void TQuorInfoFormatter::PrintQuorArtifactInfos()
{
    void *program = dlopen(nullptr, RTLD_NOW | RTLD_NOLOAD);
    auto entry = program ? reinterpret_cast<TQuorGetArtifactInfo>(dlsym(program, "QuorGetArtifactInfo")) : nullptr;
    if (program)
        dlclose(program);
    if (!entry) {
        PrintWin32Error(0x102, QStringLiteral("TQuorInfoFormatter::ReadArtifactInfos - GetProcAddress for(QuorGetArtifactInfo) failed"),
                        std::uint32_t(ENOENT));
        Print(0x104, u"TQuorInfoFormatter::PrintQuorArtifactInfos - Got NO \"QuorGetArtifactInfo\" proc-address from module.");
        return;
    }

    struct Row
    {
        QStringList cells;
        QString module;
        std::uint32_t version;
    };
    QList<Row> rows;
    for (int index = 0;; ++index) {
        std::uint32_t size = 0;
        if (entry(index, &size, nullptr) != ArtifactInfo::kSizeSet)
            break;
        if (size < ArtifactInfo::kHeaderSize || size > (1u << 24))
            break;
        QByteArray buffer(qsizetype(size), '\0');
        if (entry(index, &size, buffer.data()) != ArtifactInfo::kCopied)
            continue;
        const std::uint32_t lengths[3] = {readU32(buffer, ArtifactInfo::kNameLength),
                                          readU32(buffer, ArtifactInfo::kBuildTimeLength),
                                          readU32(buffer, ArtifactInfo::kPathLength)};
        quintptr textAddress = 0;
        std::memcpy(&textAddress, buffer.constData() + ArtifactInfo::kTextPointer, sizeof textAddress);
        const char *base = reinterpret_cast<const char *>(textAddress);
        const char *bufferEnd = buffer.constData() + buffer.size();
        QString texts[3];
        std::size_t offset = 0;
        for (int t = 0; t < 3; ++t) {
            std::size_t start = offset;
            if (start % 2)
                --start;
            // The texts must lie inside the record's own buffer.
            if (base && base >= buffer.constData() && base + start + lengths[t] <= bufferEnd)
                texts[t] = QString::fromUtf16(reinterpret_cast<const char16_t *>(base + start), lengths[t] / 2);
            offset += lengths[t];
        }
        Row row;
        row.module = texts[0];
        row.version = readU32(buffer, ArtifactInfo::kModuleVersion);
        row.cells = {QString::number(rows.size()),
                     texts[0],
                     platform::WideFormat::sprintf(u"0x%08X", row.version),
                     QString::fromLatin1(buffer.at(ArtifactInfo::kDebugBuild) ? "YES" : "NO"),
                     texts[1],
                     platform::WideFormat::sprintf(u"0x%08X", readU32(buffer, ArtifactInfo::kCompilerVersion)),
                     texts[2],
                     platform::WideFormat::sprintf(u"%u", readU32(buffer, ArtifactInfo::kRevision))};
        rows.append(row);
    }

    WriteLn();
    const QStringList titles = {QStringLiteral("ser. so."), QStringLiteral("mod name"),  QStringLiteral("mod vers."),
                                QStringLiteral("IsDebug"),  QStringLiteral("buildtime"), QStringLiteral("compiler vers."),
                                QStringLiteral("SCM-Path"), QStringLiteral("SCM LC")};
    QList<qsizetype> widths;
    for (int c = 0; c < titles.size(); ++c) {
        qsizetype w = titles.at(c).size();
        if (c > 0)
            for (const Row &r : rows)
                w = std::max(w, r.cells.at(c).size());
        widths.append(w + 2);
    }
    auto line = [&widths](const QStringList &cells) {
        QString out;
        for (int c = 0; c < cells.size(); ++c)
            out += cells.at(c).leftJustified(widths.at(c), u' ');
        return out;
    };
    qsizetype total = 0;
    for (qsizetype w : widths)
        total += w;
    writeOut(QStringLiteral("\n\n") + line(titles) + u'\n' + QString(total, u'-'));
    for (const Row &r : rows) {
        Print(0x104, u"TQuorInfoFormatter::PrintQuorArtifactInfos - for module(%s) version(%u)", r.module, r.version);
        writeOut(u'\n' + line(r.cells) + u'\n');
    }
}

TQuorDumpFile &TQuorInfoFormatter::DumpFile()
{
    if (!m_dumpFile.IsPrepared()) {
        const QString program = ProgramFile();
        const QString header = QString::fromLatin1(TQuorDumpFile::kSeparator) + QStringLiteral("\nApplication infos")
                               + QString::fromLatin1(TQuorDumpFile::kSeparator)
                               + QStringLiteral("\n\n[AppPath] %1\n\nVersion data:\n%2\n").arg(program, GetVersionText(program));
        m_dumpFile.Prepare(m_logFolder, program, m_processId ? m_processId : ::getpid(), header);
    }
    return m_dumpFile;
}

void TQuorInfoFormatter::WriteDumpText(const QString &text)
{
    TQuorDumpFile &file = DumpFile();
    if (file.Write(TimeStamp(0, false), text) == TQuorDumpFile::Outcome::Failed)
        DebugOut(text);
}

} // namespace Quorinfo_ns
