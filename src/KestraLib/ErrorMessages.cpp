/*
 * Loads a text file of device errors into a table keyed by hexadecimal code and turns CAN error
 * blocks into readable lines. CB2ErrorString takes the code and two parameters from the block,
 * GetErrorString finds the line, rereading a changed file first, and FormatLine puts the
 * parameters in. Public entry points that touch the table take the lock, and ReadLocked relies on
 * its caller holding it.
 */
#include "ErrorMessages.h"

#include "QuorDataTrace.h"
#include "TQuorFI.h"
#include "WideFormat.h"
#include "Windows1252.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <array>

namespace Kestralib_ns {

namespace {

constexpr uint32_t kCodeModuleType = 0x110;
constexpr uint32_t kCodeParameterMemory = 0x311;

// Parameter 2 of error 0x110 names a module by a key of the device's
// configuration; the table gives the module type number the hardware uses
// for it. Keys 100 and 101 name the same module type.
constexpr std::array<std::pair<int, int>, 11> kModuleTypeOfKey = {{
    {0, 0}, {1, 1}, {50, 50}, {70, 70}, {102, 102}, {103, 103}, {104, 104}, {100, 100}, {101, 100}, {150, 150},
    {11, 11},
}};

int ModuleType(int key)
{
    // A key missing from the table gives 0, the same result as key 0; key 101 gives 100.
    for (const auto &[k, type] : kModuleTypeOfKey)
        if (k == key)
            return type;
    return 0;
}

void Log(uint32_t id, const QString &text)
{
    Bo_ns::internal::Trace(id, text);
}

bool IsHexDigit(QChar c)
{
    return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

// The leading hexadecimal number of a piece, read as "%X" reads it: blanks
// skipped, an optional 0x; false when no digit follows.
bool LeadingCode(const QString &piece, uint32_t &code)
{
    qsizetype i = 0;
    while (i < piece.size() && piece.at(i).isSpace())
        ++i;
    // The prefix is skipped only when a hexadecimal digit follows it. In "0xZ" the leading 0 is
    // itself the number, and reading stops at the x.
    if (i + 2 < piece.size() && piece.at(i) == u'0' && (piece.at(i + 1) == u'x' || piece.at(i + 1) == u'X') &&
        IsHexDigit(piece.at(i + 2)))
        i += 2;
    if (i >= piece.size() || !IsHexDigit(piece.at(i)))
        return false;
    uint32_t value = 0;
    // Reading stops at the first other character, so "0110: text" gives 0x110. More than eight
    // significant digits wrap, keeping the low 32 bits.
    for (; i < piece.size() && IsHexDigit(piece.at(i)); ++i) {
        const char16_t c = piece.at(i).toLower().unicode();
        value = value * 16 + uint32_t(c <= u'9' ? c - u'0' : c - u'a' + 10);
    }
    code = value;
    return true;
}

} // namespace

ErrorMessages::ErrorMessages(const QString &path) : m_path(path) {}

ErrorMessages &ErrorMessages::Instance()
{
    static ErrorMessages instance(QDir(QCoreApplication::applicationDirPath()).filePath(QLatin1String(kFileName)));
    return instance;
}

void ErrorMessages::ReadMessageFile()
{
    Quorinfo_ns::TQuorFI trace(u"ErrorMessages::ReadMessageFile");
    std::lock_guard guard(m_lock);
    ReadLocked();
}

// The caller must hold m_lock, since the table is emptied and refilled in place.
void ErrorMessages::ReadLocked()
{
    // Emptied before the file is checked, so a missing or unreadable file leaves no old texts
    // behind.
    m_table.clear();
    if (!QFileInfo::exists(m_path)) {
        Log(0x4003, QStringLiteral("No err.err file available!"));
        return;
    }
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        Log(0x4002, QStringLiteral("Failed to open err.err file from(%1)!").arg(m_path));
        return;
    }
    // Text mode: line ends read as a single line feed.
    QString text = platform::Windows1252::toUnicode(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Kept across pieces: a piece without a leading number is stored under the code read before
    // it.
    uint32_t code = 0;
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype end = text.indexOf(u'\n', pos);
        end = end < 0 ? text.size() : end + 1;
        // The piece includes its line feed if that falls within the limit. A line of 200
        // characters, feed included, becomes pieces of 79, 79 and 42.
        end = std::min(end, pos + kPieceLength);
        const QString piece = text.mid(pos, end - pos);
        pos = end;
        LeadingCode(piece, code);
        // A code that appears again replaces the earlier text.
        m_table[code] = piece;
    }
}

QString ErrorMessages::GetErrorString(uint32_t code)
{
    Quorinfo_ns::TQuorFI trace(u"ErrorMessages::GetErrorString");
    std::lock_guard guard(m_lock);
    const QFileInfo info(m_path);
    // If the file has disappeared since the last load, the table in memory goes on answering.
    if (info.exists()) {
        const QDateTime modified = info.lastModified();
        if (modified != m_fileTime) {
            ReadLocked();
            // Recorded even when the reread failed to open the file, so the next attempt waits for
            // another change of the modification time.
            m_fileTime = modified;
        }
    }
    const auto it = m_table.find(code);
    return it == m_table.end() ? QString() : it->second;
}

QString ErrorMessages::CB2ErrorString(const QuorCANBlock &block)
{
    Quorinfo_ns::TQuorFI trace(u"ErrorMessages::CB2ErrorString");
    const uint32_t code = GetErrorCode(block);
    // Both parameters are big-endian 16-bit values: bytes 01 02 give 258.
    const int parameter1 = block.Data[4] * 256 + block.Data[5];
    int parameter2 = block.Data[6] * 256 + block.Data[7];
    // Translated before the lookup, so the formatted line and the fallback text both show the
    // module type instead of the key.
    if (code == kCodeModuleType)
        parameter2 = ModuleType(parameter2);
    // Both parameter bytes at FF mark this message, which is answered without consulting the file.
    if (code == kCodeParameterMemory && parameter1 == 0xFFFF)
        return QStringLiteral("0311: Message: Parameter memory loaded");
    const QString line = GetErrorString(code);
    if (line.isEmpty()) {
        Log(0x4001, QString::asprintf("Err Code: %04x - UNKNOWN", code));
        return QString::asprintf("%4.4x: Parameter1 %d Parameter2 %d", code, parameter1, parameter2);
    }
    QString result = FormatLine(line, parameter1, parameter2);
    // A stored line still carries the line feed it was split at, so the last character is dropped
    // before logging and returning.
    result.chop(1);
    Log(0x4001, QString::asprintf("Err Code: %04x - Length: %d - Translated String: [", code, int(line.size())) +
                    result + QStringLiteral("] "));
    return result;
}

QString ErrorMessages::FormatLine(const QString &line, int parameter1, int parameter2)
{
    // The file is outside input: only integer conversions with plain flags,
    // width and precision take a parameter, at most two of them; anything
    // else is copied as it stands, so no placeholder can read what was not
    // passed.
    const int parameters[2] = {parameter1, parameter2};
    // Counts parameters used so far; "%%" and rejected conversions do not use one up.
    int used = 0;
    QString out;
    qsizetype i = 0;
    while (i < line.size()) {
        const QChar c = line.at(i);
        if (c != u'%') {
            out += c;
            ++i;
            continue;
        }
        if (i + 1 < line.size() && line.at(i + 1) == u'%') {
            out += u'%';
            i += 2;
            continue;
        }
        qsizetype j = i + 1;
        while (j < line.size() && QStringView(u"-+ #0").contains(line.at(j)))
            ++j;
        // At most three digits are accepted for the width, and likewise for the precision. In
        // "%1234d" the fourth digit stands where the conversion letter should be, so the text is
        // copied unchanged.
        for (int digits = 0; j < line.size() && line.at(j).isDigit() && digits < 3; ++digits)
            ++j;
        if (j < line.size() && line.at(j) == u'.') {
            ++j;
            for (int digits = 0; j < line.size() && line.at(j).isDigit() && digits < 3; ++digits)
                ++j;
        }
        while (j < line.size() && (line.at(j) == u'h' || line.at(j) == u'l'))
            ++j;
        const bool integer = j < line.size() && QStringView(u"diuxXo").contains(line.at(j));
        // Only the percent sign is copied here, and scanning resumes right after it. The rest
        // follows as ordinary text, so "%s %d" with a first parameter of 5 gives "%s 5".
        if (!integer || used >= 2) {
            out += c;
            ++i;
            continue;
        }
        QString conversion = line.mid(i, j + 1 - i);
        // The parameters are passed as plain int, so size letters must go: "%ld" becomes "%d", and
        // a leftover l would make the formatter expect another argument type.
        conversion.remove(u'h');
        conversion.remove(u'l');
        out += platform::WideFormat::sprintf(conversion, parameters[used++]);
        i = j + 1;
    }
    return out;
}

} // namespace Kestralib_ns
