#pragma once
// A memory stream whose buffer grows in steps chosen by its creator, so that
// small streams stay tight and large temporary buffers reallocate rarely.

#include <QIODevice>

#include <cstring>
#include <stdexcept>

namespace Bo_ns {

// Raised when the stream cannot get memory for its buffer.
class EStreamError : public std::runtime_error
{
public:
    explicit EStreamError(const char* message) : std::runtime_error(message) {}
};

// Told after the stream moved its buffer to a new capacity.
class IQuorMemoryStreamCB
{
public:
    virtual void OnRealloc(qint64 newCapacity, qint64 oldCapacity) = 0;

protected:
    ~IQuorMemoryStreamCB() = default;
};

// Used by one thread at a time; owners that share it hold their own lock.
//
// ReadDirect and WriteDirect keep the position in the stream itself and
// leave QIODevice's own position behind (its seek costs more than copying a
// value). Every overridden entry QIODevice goes through first brings it up
// to date, so read, write, seek, skip, readAll and the rest see the right
// position. peek and ungetChar take QIODevice's position before any such
// entry: after direct transfers, call EndDirect first (the block filters do
// at the end of each pass, and peek through PeekDirect).
// Opened again without Unbuffered, QIODevice fills its own read buffer from
// readData, and the direct transfers go through QIODevice's position as well.
class TQuorMemoryStream : public QIODevice
{
public:
    // The growth step must be a power of two (256, 8192, 65536 are in use).
    explicit TQuorMemoryStream(qint32 growthStep = 8192, IQuorMemoryStreamCB* callback = nullptr);
    ~TQuorMemoryStream() override;

    TQuorMemoryStream(const TQuorMemoryStream&) = delete;
    TQuorMemoryStream& operator=(const TQuorMemoryStream&) = delete;

    bool isSequential() const override { return false; }
    bool open(OpenMode mode) override;
    void close() override;
    qint64 size() const override
    {
        SyncDevicePos();
        return m_size;
    }
    qint64 pos() const override { return m_direct ? m_pos : QIODevice::pos(); }
    bool seek(qint64 pos) override;
    qint64 bytesAvailable() const override;
    bool atEnd() const override;

    // No memory, size 0, position 0.
    void Clear();
    // Changes the size; the position is kept but never left past the end.
    void SetSize(qint64 size);
    qint64 Capacity() const { return m_capacity; }
    // The size, leaving direct transfers direct (size() hands the position back).
    qint64 DirectSize() const { return m_size; }
    const char* Memory() const { return m_memory; }
    char* Memory() { return m_memory; }
    QByteArray ToByteArray() const { return QByteArray(m_memory, m_size); }

    // What read() and write() do, without QIODevice's bookkeeping per call:
    // the block filters move every value through these.
    // Up to maxSize bytes at the position, which stays where it is.
    qint64 PeekDirect(char* data, qint64 maxSize) const
    {
        const qint64 at = TQuorMemoryStream::pos();
        const qint64 n = qMin(maxSize, m_size - at);
        if (n <= 0)
            return 0;
        std::memcpy(data, m_memory + at, size_t(n));
        return n;
    }
    // Hands the position back to QIODevice after direct transfers.
    void EndDirect() const
    {
        if (m_direct)
            LeaveDirect();
    }
    // The position while direct transfers are under way, else -1.
    qint64 DirectPos() const { return m_direct ? m_pos : -1; }
    // Copies the next n bytes and moves past them, during direct transfers
    // (DirectPos() not -1); false, with nothing done, when fewer are left.
    bool TakeDirect(char* data, qint64 n)
    {
        if (n > m_size - m_pos)
            return false;
        std::memcpy(data, m_memory + m_pos, size_t(n));
        m_pos += n;
        return true;
    }
    qint64 ReadDirect(char* data, qint64 maxSize)
    {
        if (!m_direct && !EnterDirect())
            return ReadAtDevicePos(data, maxSize);
        const qint64 n = qMin(maxSize, m_size - m_pos);
        if (n <= 0)
            return 0;
        std::memcpy(data, m_memory + m_pos, size_t(n));
        m_pos += n;
        return n;
    }
    qint64 WriteDirect(const char* data, qint64 maxSize)
    {
        if (!m_direct && !EnterDirect())
            return WriteAtDevicePos(data, maxSize);
        if (maxSize <= 0)
            return 0;
        std::memcpy(ExtendDirect(maxSize), data, size_t(maxSize));
        return maxSize;
    }
    // The next n bytes (n above 0), for the caller to fill at once, with the
    // position moved past them, during direct transfers (DirectPos() not -1).
    // Bytes put together in place need no copy: a header built on the stack
    // and copied out in one load stalls on its own stores.
    char* ExtendDirect(qint64 n)
    {
        const qint64 end = m_pos + n;
        if (end > m_capacity || m_pos > m_size)
            GrowTo(end);
        else if (end > m_size)
            m_size = end;
        char* at = m_memory + m_pos;
        m_pos = end;
        return at;
    }
    // Like ExtendDirect, but only where the n bytes fit in the capacity at
    // the end of the stream's bytes, without growing: null otherwise, or
    // outside direct transfers. A value written this way needs no call.
    char* RoomDirect(qint64 n)
    {
        const qint64 end = m_pos + n;
        if (!m_direct || end > m_capacity || m_pos > m_size)
            return nullptr;
        if (end > m_size)
            m_size = end;
        char* at = m_memory + m_pos;
        m_pos = end;
        return at;
    }
    qint32 GrowthStep() const { return m_growthStep; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

    // Moves the buffer to a capacity derived from the wanted one (the growth rule).
    virtual void Realloc(qint64 wantedCapacity);

private:
    // Takes the position over from QIODevice for the direct transfers; false
    // when QIODevice buffers reads and so keeps the position.
    bool EnterDirect();
    qint64 ReadAtDevicePos(char* data, qint64 maxSize);
    qint64 WriteAtDevicePos(const char* data, qint64 maxSize);
    void SyncDevicePos() const { EndDirect(); }
    void LeaveDirect() const;
    // Makes room up to `end`, zero-filling a gap between the size and the position.
    void GrowTo(qint64 end);

    char* m_memory = nullptr;
    qint64 m_size = 0;
    qint64 m_capacity = 0;
    qint64 m_allocated = 0; // bytes at m_memory: the capacity or more
    qint32 m_growthStep;
    IQuorMemoryStreamCB* m_callback;
    // While m_direct is set, m_pos is the position and QIODevice's is stale.
    mutable bool m_direct = false;
    qint64 m_pos = 0;
};

} // namespace Bo_ns
