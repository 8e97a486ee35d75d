/*
 * Receives files in blocks, checks and keeps them, and sends kept files back on request. A single
 * transfer is open at a time: a start block opens it, data blocks fill it, and the end block
 * closes it with a verdict. For a file being read, the start block queues the whole content at
 * once and the client's end block closes the transfer. Take is the way in and holds the mutex
 * throughout, so the private steps and the notice, check and delayed-send callbacks run under that
 * lock.
 */
#include "SimFileStore.h"

#include "BigBinaryReader.h"

#include <QDir>
#include <QSaveFile>

namespace DevSim {

namespace {

std::uint32_t Be32(const QByteArray &data, int at)
{
    return krtest::TBigBinaryReader::BE32(data, at);
}

QByteArray Be32Bytes(std::uint32_t v)
{
    QByteArray out(4, '\0');
    out[0] = char(v >> 24);
    out[1] = char(v >> 16);
    out[2] = char(v >> 8);
    out[3] = char(v);
    return out;
}

// The data is cut at 255 bytes. The largest block of a sent file, 5 bytes of header and 250 of
// content, just fits.
SimBlock Reply(std::uint32_t id, const QByteArray &data, std::uint8_t handle)
{
    SimBlock b = SimBlock::Make(id, data.left(255));
    b.Handle = handle;
    return b;
}

// An empty file has checksum 0 by definition here, both when it is sent and when it is received.
std::uint32_t Crc(const QByteArray &content)
{
    return content.isEmpty() ? 0 : krtest::TBigBinaryReader::Crc32(content.constData(), content.size());
}

} // namespace

// An empty folder name keeps files in memory only.
SimFileStore::SimFileStore(QString folder) : m_folder(std::move(folder))
{
    if (!m_folder.isEmpty())
        QDir().mkpath(m_folder);
}

// Turns a file name from the link into one plain file name without path separators: "#Config"
// becomes "_Config", "a/b" becomes "a_b" and ".." becomes "_..".
QString SimFileStore::FolderName(const QByteArray &name)
{
    QString safe;
    for (char ch : name) {
        const bool plain = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                           ch == '.' || ch == '-' || ch == '_';
        safe += plain ? QChar(ch) : QChar(u'_');
    }
    // Neither "." nor "..": a name of dots only gets a mark in front.
    if (!safe.isEmpty() && safe.count(u'.') == safe.size())
        safe.prepend(u'_');
    return safe;
}

// False means that the block is none of the three file blocks and nothing was done with it, so the
// caller can deal with it.
bool SimFileStore::Take(const SimBlock &block, QList<SimBlock> &replies)
{
    std::lock_guard lock(m_mutex);
    switch (block.Id) {
    case kStart:
        Start(block, replies);
        return true;
    case kData:
        Data(block);
        return true;
    case kEnd:
        End(block, replies);
        return true;
    default:
        return false;
    }
}

void SimFileStore::Start(const SimBlock &block, QList<SimBlock> &replies)
{
    const QByteArray &d = block.Data;
    // 0-3 zero, 4 the handle (none yet), 5 the direction, 6-9 the size, 10 n, then n name bytes.
    const int n = d.size() >= 11 ? quint8(d[10]) : -1;
    const char mode = d.size() >= 6 ? d[5] : '\0';
    // The length must match exactly: "#Config" has 7 characters, so its start block has 18 bytes.
    // A block too short to hold the name length has n = -1 and fails here as well.
    if (n <= 0 || d.size() != 11 + n || (mode != 'w' && mode != 'r')) {
        Tell(QStringLiteral("file: refused a start block of %1 bytes").arg(d.size()));
        QByteArray answer = Be32Bytes(kBadBlock) + QByteArray(7, '\0');
        const QByteArray text("Start block not understood");
        answer.append(char(text.size()));
        replies << Reply(kStart, answer + text, block.Handle);
        return;
    }
    if (m_transfer.Open)
        Tell(QStringLiteral("file: '%1' given up for a new start").arg(QString::fromLatin1(m_transfer.Name)));
    // A fresh Transfer drops the content, block count and broken mark of the one before.
    m_transfer = Transfer{};
    m_transfer.Open = true;
    m_transfer.Writing = mode == 'w';
    // Skips 0 when the counter wraps, because 0 stands for no handle in a start block.
    m_transfer.Handle = ++m_nextHandle == 0 ? ++m_nextHandle : m_nextHandle;
    m_transfer.Name = d.mid(11, n);
    const QString name = QString::fromLatin1(m_transfer.Name);
    if (m_transfer.Writing) {
        // The announced size is a promise: Data refuses to go beyond it and End refuses to stop
        // short of it.
        m_transfer.Size = Be32(d, 6);
        Tell(QStringLiteral("file: receiving '%1' (%2 bytes)").arg(name).arg(m_transfer.Size));
        QByteArray answer = Be32Bytes(0);
        answer.append(char(m_transfer.Handle));
        answer.append('w');
        answer += Be32Bytes(m_transfer.Size);
        answer.append('\0');
        replies << Reply(kStart, answer, block.Handle);
        return;
    }
    // Files are served from memory alone; the folder is written to but not read back.
    const auto file = m_files.find(m_transfer.Name);
    if (file == m_files.end()) {
        Tell(QStringLiteral("file: '%1' asked for, the device has none").arg(name));
        m_transfer.Open = false;
        QByteArray answer = Be32Bytes(kNoSuchFile);
        answer.append(char(m_transfer.Handle));
        answer.append('r');
        answer += Be32Bytes(0);
        // The name is cut at 200 bytes so that the text stays within the block: 11 bytes before
        // it, 8 for "No file " and 200 make 219.
        const QByteArray text = "No file " + m_transfer.Name.left(200);
        answer.append(char(text.size()));
        replies << Reply(kStart, answer + text, block.Handle);
        return;
    }
    const QByteArray &content = file->second;
    Tell(QStringLiteral("file: sending '%1' (%2 bytes)").arg(name).arg(content.size()));
    QByteArray answer = Be32Bytes(0);
    answer.append(char(m_transfer.Handle));
    answer.append('r');
    answer += Be32Bytes(std::uint32_t(content.size()));
    answer.append('\0');
    replies << Reply(kStart, answer, block.Handle);
    // A file of 600 bytes goes out at offsets 0, 250 and 500, the last block with 100 bytes. An
    // empty file sends no data block, just the end block.
    for (qsizetype at = 0; at < content.size(); at += 250) {
        QByteArray data = Be32Bytes(std::uint32_t(at));
        data.append(char(m_transfer.Handle));
        replies << Reply(kData, data + content.mid(at, 250), block.Handle);
    }
    QByteArray end = Be32Bytes(0);
    end.append(char(m_transfer.Handle));
    end += Be32Bytes(Crc(content));
    replies << Reply(kEnd, end, block.Handle);
    // The client's verdict closes the transfer.
}

// Data blocks get no answer. An error is remembered in the transfer and reported when the end
// block comes.
void SimFileStore::Data(const SimBlock &block)
{
    const QByteArray &d = block.Data;
    if (!m_transfer.Open || !m_transfer.Writing || d.size() < 5 || quint8(d[4]) != m_transfer.Handle) {
        Tell(QStringLiteral("file: a data block outside a transfer"));
        return;
    }
    // Counted before the broken test, so the count covers each block that belongs to the transfer,
    // used or not.
    ++m_transfer.DataBlocks;
    // Later blocks are ignored so that the first reason is the one reported.
    if (m_transfer.Broken)
        return;
    const std::uint32_t offset = Be32(d, 0);
    const QByteArray payload = d.mid(5);
    // The offset must equal the bytes already held, so a lost, repeated or swapped block breaks
    // the file: with 250 bytes held, a block at 500 is refused.
    if (offset != std::uint32_t(m_transfer.Content.size()) || payload.size() > 250 ||
        m_transfer.Content.size() + payload.size() > qsizetype(m_transfer.Size)) {
        m_transfer.Broken = true;
        m_transfer.BrokenWhy = "Data block at offset " + QByteArray::number(offset) + " of " +
                               QByteArray::number(payload.size()) + " bytes does not follow byte " +
                               QByteArray::number(m_transfer.Content.size());
        Tell(QStringLiteral("file: %1").arg(QString::fromLatin1(m_transfer.BrokenWhy)));
        return;
    }
    m_transfer.Content += payload;
}

SimBlock SimFileStore::EndAnswer(std::uint8_t requestHandle, std::uint32_t status, const QByteArray &text) const
{
    // 0-3 the status, 4 the file handle, 9 the length of the error text, which follows from 10 on.
    QByteArray answer = Be32Bytes(status);
    answer.append(char(m_transfer.Handle));
    answer += QByteArray(4, '\0');
    // 10 bytes stand before the text, so 245 fill the 255 bytes of a block.
    const QByteArray shown = text.left(245);
    answer.append(char(shown.size()));
    return Reply(kEnd, answer + shown, requestHandle);
}

void SimFileStore::End(const SimBlock &block, QList<SimBlock> &replies)
{
    const QByteArray &d = block.Data;
    if (!m_transfer.Open || d.size() < 5 || quint8(d[4]) != m_transfer.Handle) {
        Tell(QStringLiteral("file: an end block outside a transfer"));
        return;
    }
    const QString name = QString::fromLatin1(m_transfer.Name);
    if (!m_transfer.Writing) {
        // The client's verdict on a file it read: 0, or its checksum error.
        const std::uint32_t verdict = d.size() >= 4 ? Be32(d, 0) : 0;
        Tell(QStringLiteral("file: '%1' sent, the client's verdict 0x%2").arg(name).arg(verdict, 8, 16, QChar(u'0')));
        m_transfer.Open = false;
        return;
    }
    // Closed before the checks, so a refused file also needs a new start block. The handle stays
    // readable for the answers below.
    m_transfer.Open = false;
    Verdict verdict;
    // A device says what it kept: a broken file is never stored over the one it had.
    if (d.size() != 9) {
        verdict = {kBadBlock, "End block of " + QByteArray::number(d.size()) + " bytes; the file is not stored"};
    } else if (m_transfer.Broken) {
        verdict = {kBadBlock, m_transfer.BrokenWhy + "; the file is not stored"};
    } else if (m_transfer.Content.size() != qsizetype(m_transfer.Size)) {
        verdict = {kBadBlock, "File incomplete: " + QByteArray::number(m_transfer.Content.size()) + " of " +
                                  QByteArray::number(m_transfer.Size) + " bytes received; the file is not stored"};
    } else if (Be32(d, 5) != Crc(m_transfer.Content)) {
        verdict = {kBadChecksum, "Checksum error: the file is not stored"};
    } else if (m_check) {
        verdict = m_check(m_transfer.Name, m_transfer.Content);
    }
    if (verdict.Status != 0) {
        Tell(QStringLiteral("file: '%1' refused (0x%2): %3")
                 .arg(name)
                 .arg(verdict.Status, 8, 16, QChar(u'0'))
                 .arg(QString::fromLatin1(verdict.Text)));
        // Returns before Keep, so an earlier file of that name stays as it was.
        replies << EndAnswer(block.Handle, verdict.Status, verdict.Text);
        return;
    }
    Keep(m_transfer.Name, m_transfer.Content);
    Tell(QStringLiteral("file: '%1' complete, CRC right%2; stored")
             .arg(name)
             .arg(verdict.Text.isEmpty() ? QString() : QStringLiteral("; ") + QString::fromLatin1(verdict.Text)));
    // With no store time, or no way to send later, the final answer goes out at once.
    if (m_storeMs == 0 || !m_later) {
        replies << EndAnswer(block.Handle, 0, {});
        return;
    }
    replies << EndAnswer(block.Handle, kStoring, {});
    // The final answer is built now and not when it is sent, because a new start block could have
    // changed the transfer's handle by then. With a negative time it never follows.
    if (m_storeMs > 0)
        m_later(EndAnswer(block.Handle, 0, {}), m_storeMs);
}

void SimFileStore::Keep(const QByteArray &name, const QByteArray &content)
{
    // Memory comes first: if writing to the folder fails, that is only told, and the file can
    // still be read back over the link.
    m_files[name] = content;
    if (m_folder.isEmpty())
        return;
    // QSaveFile replaces the old file only on commit, so a failed write leaves the earlier one
    // whole.
    QSaveFile file(QDir(m_folder).filePath(FolderName(name)));
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit())
        Tell(QStringLiteral("file: '%1' could not be written into %2").arg(QString::fromLatin1(name), m_folder));
}

std::optional<QByteArray> SimFileStore::File(const QByteArray &name) const
{
    std::lock_guard lock(m_mutex);
    const auto file = m_files.find(name);
    if (file == m_files.end())
        return std::nullopt;
    // Built from pointer and size to copy the bytes, so the caller shares no buffer with the store
    // once the lock is released.
    return QByteArray(file->second.constData(), file->second.size());
}

// Takes the lock itself, so it has to be called outside Take and its callbacks.
int SimFileStore::DataBlocksOfTransfer() const
{
    std::lock_guard lock(m_mutex);
    return m_transfer.Open ? m_transfer.DataBlocks : 0;
}

void SimFileStore::Tell(const QString &line) const
{
    if (m_notice)
        m_notice(line);
}

} // namespace DevSim
