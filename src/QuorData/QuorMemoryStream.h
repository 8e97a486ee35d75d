#pragma once
// A memory stream whose buffer grows in steps chosen by its creator, so that
// small streams stay tight and large temporary buffers reallocate rarely.

#include <QIODevice>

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
class TQuorMemoryStream : public QIODevice
{
public:
    // The growth step must be a power of two (256, 8192, 65536 are in use).
    explicit TQuorMemoryStream(qint32 growthStep = 8192, IQuorMemoryStreamCB* callback = nullptr);
    ~TQuorMemoryStream() override;

    TQuorMemoryStream(const TQuorMemoryStream&) = delete;
    TQuorMemoryStream& operator=(const TQuorMemoryStream&) = delete;

    bool isSequential() const override { return false; }
    qint64 size() const override { return m_size; }
    bool seek(qint64 pos) override;

    // No memory, size 0, position 0.
    void Clear();
    // Changes the size; the position is kept but never left past the end.
    void SetSize(qint64 size);
    qint64 Capacity() const { return m_capacity; }
    const char* Memory() const { return m_memory; }
    char* Memory() { return m_memory; }
    QByteArray ToByteArray() const { return QByteArray(m_memory, m_size); }

    // What read() and write() do, without QIODevice's bookkeeping per call:
    // the block filters move every value through these.
    qint64 ReadDirect(char* data, qint64 maxSize);
    qint64 WriteDirect(const char* data, qint64 maxSize);
    qint32 GrowthStep() const { return m_growthStep; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 maxSize) override;

    // Moves the buffer to a capacity derived from the wanted one (the growth rule).
    virtual void Realloc(qint64 wantedCapacity);

private:
    char* m_memory = nullptr;
    qint64 m_size = 0;
    qint64 m_capacity = 0;
    qint32 m_growthStep;
    IQuorMemoryStreamCB* m_callback;
};

} // namespace Bo_ns
