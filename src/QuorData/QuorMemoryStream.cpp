#include "QuorMemoryStream.h"

#include <cstdlib>
#include <cstring>

namespace Bo_ns {

TQuorMemoryStream::TQuorMemoryStream(qint32 growthStep, IQuorMemoryStreamCB* callback)
    : m_growthStep(growthStep > 0 ? growthStep : 8192), m_callback(callback)
{
    // Unbuffered: the bytes already live in memory, a second buffer only costs.
    QIODevice::open(QIODevice::ReadWrite | QIODevice::Unbuffered);
}

TQuorMemoryStream::~TQuorMemoryStream()
{
    std::free(m_memory);
}

bool TQuorMemoryStream::seek(qint64 pos)
{
    if (pos < 0)
        return false;
    if (m_direct) {
        // QIODevice catches up at its next use.
        m_pos = pos;
        return true;
    }
    return QIODevice::seek(pos);
}

qint64 TQuorMemoryStream::bytesAvailable() const
{
    SyncDevicePos();
    return QIODevice::bytesAvailable();
}

bool TQuorMemoryStream::atEnd() const
{
    SyncDevicePos();
    return QIODevice::atEnd();
}

bool TQuorMemoryStream::open(OpenMode mode)
{
    m_direct = false;
    return QIODevice::open(mode);
}

void TQuorMemoryStream::close()
{
    m_direct = false;
    QIODevice::close();
}

bool TQuorMemoryStream::EnterDirect()
{
    // Syncing from inside readData would pull the buffer from under a buffered read.
    if (!(openMode() & QIODevice::Unbuffered))
        return false;
    // A peek leaves QIODevice's device position apart from its position, and
    // its next read would seek back by the (then stale) position: make the two agree first.
    m_pos = QIODevice::pos();
    QIODevice::seek(m_pos);
    m_direct = true;
    return true;
}

qint64 TQuorMemoryStream::ReadAtDevicePos(char* data, qint64 maxSize)
{
    const qint64 n = readData(data, maxSize);
    if (n > 0)
        QIODevice::seek(QIODevice::pos() + n);
    return n;
}

qint64 TQuorMemoryStream::WriteAtDevicePos(const char* data, qint64 maxSize)
{
    const qint64 n = writeData(data, maxSize);
    if (n > 0)
        QIODevice::seek(QIODevice::pos() + n);
    return n;
}

void TQuorMemoryStream::LeaveDirect() const
{
    m_direct = false;
    const_cast<TQuorMemoryStream*>(this)->QIODevice::seek(m_pos);
}

void TQuorMemoryStream::GrowTo(qint64 end)
{
    if (end > m_capacity)
        Realloc(end);
    if (m_pos > m_size)
        std::memset(m_memory + m_size, 0, size_t(m_pos - m_size));
    m_size = qMax(m_size, end);
}

void TQuorMemoryStream::Clear()
{
    SyncDevicePos();
    Realloc(0);
    m_size = 0;
    QIODevice::seek(0);
}

void TQuorMemoryStream::SetSize(qint64 size)
{
    if (size < 0)
        size = 0;
    SyncDevicePos();
    const qint64 oldPos = pos();
    Realloc(size);
    if (size > m_size)
        std::memset(m_memory + m_size, 0, size_t(size - m_size));
    m_size = size;
    if (oldPos > size)
        QIODevice::seek(size);
}

void TQuorMemoryStream::Realloc(qint64 wantedCapacity)
{
    qint64 capacity = wantedCapacity;
    if (capacity > 0 && capacity != m_size)
        capacity = (capacity + m_growthStep - 1) & ~qint64(m_growthStep - 1);
    if (capacity == m_capacity)
        return;
    if (capacity == 0) {
        std::free(m_memory);
        m_memory = nullptr;
        m_capacity = 0;
        m_allocated = 0;
        return;
    }
    const qint64 oldCapacity = m_capacity;
    // The capacity follows the rule above; the memory under it grows by half
    // at least, so that a stream written step by step (a tree of 11 MB in
    // 64 KiB steps) moves its bytes a few times, not once per step. Less
    // capacity gives the memory back.
    qint64 allocate = capacity;
    if (capacity > m_allocated)
        allocate = qMax(capacity, m_allocated + m_allocated / 2);
    else if (capacity == m_allocated || capacity > oldCapacity)
        allocate = m_allocated;
    if (allocate != m_allocated) {
        char* memory = static_cast<char*>(std::realloc(m_memory, size_t(allocate)));
        if (!memory)
            throw EStreamError("SMemoryStreamError");
        m_memory = memory;
        m_allocated = allocate;
    }
    m_capacity = capacity;
    if (oldCapacity != 0 && m_callback)
        m_callback->OnRealloc(capacity, oldCapacity);
}

qint64 TQuorMemoryStream::readData(char* data, qint64 maxSize)
{
    SyncDevicePos();
    const qint64 p = pos();
    const qint64 n = qMin(maxSize, m_size - p);
    if (n <= 0)
        return 0;
    std::memcpy(data, m_memory + p, size_t(n));
    return n;
}

qint64 TQuorMemoryStream::writeData(const char* data, qint64 maxSize)
{
    SyncDevicePos();
    if (maxSize <= 0)
        return 0;
    const qint64 p = pos();
    const qint64 end = p + maxSize;
    if (end > m_size) {
        if (end > m_capacity)
            Realloc(end);
        if (p > m_size)
            std::memset(m_memory + m_size, 0, size_t(p - m_size));
        m_size = end;
    }
    std::memcpy(m_memory + p, data, size_t(maxSize));
    return maxSize;
}

} // namespace Bo_ns
