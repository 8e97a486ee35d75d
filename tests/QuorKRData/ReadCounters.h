#pragma once
// What a test reads: the bytes the process read from files so far (Linux's
// /proc/self/io "rchar", page-cache reads included), and a stream of a given
// length that makes its content up and counts what is read from it.
#include <QFile>
#include <QIODevice>

#include <optional>

namespace krtest {

inline std::optional<quint64> ProcessReadBytes()
{
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toULongLong();
    }
    return std::nullopt;
}

// A file of the size whose first bytes are the head; the rest is a hole that takes no disk space.
inline bool WriteSparseFile(const QString& name, const QByteArray& head, qint64 size)
{
    QFile file(name);
    if (!file.open(QIODevice::WriteOnly) || file.write(head) != head.size())
        return false;
    return file.resize(size);
}

class TCountingStream : public QIODevice
{
public:
    TCountingStream(QByteArray head, qint64 size) : m_head(std::move(head)), m_size(size) {}
    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override { return m_size - m_offset + QIODevice::bytesAvailable(); }
    // The bytes handed out so far.
    qint64 served = 0;

protected:
    qint64 readData(char* data, qint64 max) override
    {
        const qint64 left = m_size - m_offset;
        const qint64 count = std::min(max, left);
        for (qint64 i = 0; i < count; ++i) {
            const qint64 index = m_offset + i;
            data[i] = index < m_head.size() ? m_head[index] : '\0';
        }
        m_offset += count;
        served += count;
        return count;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    QByteArray m_head;
    qint64 m_size;
    qint64 m_offset = 0;
};

} // namespace krtest
