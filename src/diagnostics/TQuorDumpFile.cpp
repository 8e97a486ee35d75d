/*
 * Appends separated, stamped texts to one dump file per process. Prepare stores the path, the
 * header bytes and the offset from UTC beforehand, so that the signal path has nothing to convert
 * or allocate. Write and WriteSignalSafe both pass through openText, which counts the text, opens
 * the file and lets the first text put the header in front; they differ in how they build the
 * stamp.
 */
#include "TQuorDumpFile.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace Quorinfo_ns {

const char TQuorDumpFile::kSeparator[] =
    "\n----------------------------------------------------------\n";

namespace {

// An error other than an interruption ends the output without a report; callers answer Written
// once the file is open.
void writeAll(int fd, const char *data, std::size_t length)
{
    while (length > 0) {
        const ssize_t n = ::write(fd, data, length);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data += n;
        length -= std::size_t(n);
    }
}

// Writes value with at least `digits` digits into out; answers the characters.
int putNumber(char *out, long long value, int digits)
{
    // Digits are gathered from the last to the first, padded with zeros and then reversed: value 7
    // with 3 digits gives "007". A negative value is written as 0.
    char tmp[24];
    int n = 0;
    unsigned long long v = value < 0 ? 0ULL : (unsigned long long)value;
    do {
        tmp[n++] = char('0' + v % 10);
        v /= 10;
    } while (v && n < 20);
    while (n < digits)
        tmp[n++] = '0';
    for (int i = 0; i < n; ++i)
        out[i] = tmp[n - 1 - i];
    return n;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(long long z, long long &y, unsigned &m, unsigned &d)
{
    // The shift makes the count start at 1 March of year 0, which puts the leap day at a year's
    // end. For z = 0 this gives era 4, yoe 369, doy 306 and mp 10, hence day 1, month 1, and the
    // year 1969 raised to 1970.
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = unsigned(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = (long long)yoe + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    if (m <= 2)
        ++y;
}

} // namespace

QString TQuorDumpFile::FileName(const QString &programFile, qint64 processId)
{
    QString name = QFileInfo(programFile).fileName();
    const qsizetype exe = name.indexOf(QLatin1String(".EXE"), 0, Qt::CaseInsensitive);
    if (exe >= 0)
        name.remove(exe, 4);
    return QStringLiteral("%1-%2.DMP").arg(name).arg(processId);
}

void TQuorDumpFile::Prepare(const QString &folder, const QString &programFile, qint64 processId,
                            const QString &header)
{
    std::lock_guard lock(m_prepareMutex);
    QDir().mkpath(folder);
    const QByteArray path = QDir(folder).filePath(FileName(programFile, processId)).toLocal8Bit();
    const std::size_t n = std::min<std::size_t>(std::size_t(path.size()), sizeof m_path - 1);
    std::memcpy(m_path, path.constData(), n);
    m_path[n] = '\0';
    m_header = header.toUtf8();
    // The offset is taken here because localtime_r is not async-signal-safe; WriteSignalSafe only
    // adds the stored seconds.
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    m_gmtOffset = local.tm_gmtoff;
    // Set after path, header and offset, since openText lets no text through before it sees this
    // flag.
    m_prepared.store(true);
}

QString TQuorDumpFile::Path() const
{
    return QString::fromLocal8Bit(m_path);
}

int TQuorDumpFile::openForAppend() const
{
    // Only the user may read what a crash left behind.
    return ::open(m_path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
}

void TQuorDumpFile::writeHeaderOnce(int fd)
{
    bool expected = false;
    // The exchange succeeds for one caller only, so texts arriving together cannot write the
    // header twice.
    if (m_headerWritten.compare_exchange_strong(expected, true))
        writeAll(fd, m_header.constData(), std::size_t(m_header.size()));
}

int TQuorDumpFile::openText(Outcome &refused)
{
    refused = Outcome::Failed;
    if (!m_prepared.load())
        return -1;
    // fetch_add answers the old count: 0 to 15 pass and the 17th text is refused. The count rises
    // for refused texts and failed opens as well.
    if (m_count.fetch_add(1) >= kMaxTexts) {
        refused = Outcome::LimitReached;
        return -1;
    }
    const int fd = openForAppend();
    if (fd >= 0)
        writeHeaderOnce(fd);
    return fd;
}

TQuorDumpFile::Outcome TQuorDumpFile::Write(const QString &stamp, const QString &text)
{
    Outcome refused;
    const int fd = openText(refused);
    if (fd < 0)
        return refused;
    const QByteArray body = kSeparator + stamp.toUtf8() + '\n' + text.toUtf8();
    writeAll(fd, body.constData(), std::size_t(body.size()));
    ::close(fd);
    return Outcome::Written;
}

TQuorDumpFile::Outcome TQuorDumpFile::WriteSignalSafe(const char *text, std::size_t length)
{
    Outcome refused;
    const int fd = openText(refused);
    if (fd < 0)
        return refused;

    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const long long local = (long long)ts.tv_sec + m_gmtOffset;
    long long days = local / 86400;
    long long secs = local % 86400;
    // Division rounds toward zero, so a time before 1970 needs a correction: -1 becomes day -1,
    // second 86399.
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    long long year;
    unsigned month, day;
    civilFromDays(days, year, month, day);
    char stamp[64];
    int p = 0;
    p += putNumber(stamp + p, year, 4);
    stamp[p++] = '-';
    p += putNumber(stamp + p, month, 2);
    stamp[p++] = '-';
    p += putNumber(stamp + p, day, 2);
    stamp[p++] = ' ';
    p += putNumber(stamp + p, secs / 3600, 2);
    stamp[p++] = ':';
    p += putNumber(stamp + p, (secs / 60) % 60, 2);
    stamp[p++] = ':';
    p += putNumber(stamp + p, secs % 60, 2);
    stamp[p++] = '.';
    p += putNumber(stamp + p, ts.tv_nsec / 1000000, 3);
    stamp[p++] = '\n';

    // The array's closing zero is left out.
    writeAll(fd, kSeparator, sizeof kSeparator - 1);
    writeAll(fd, stamp, std::size_t(p));
    writeAll(fd, text, length);
    ::close(fd);
    return Outcome::Written;
}

} // namespace Quorinfo_ns
