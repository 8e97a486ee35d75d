#pragma once
// A named bit field inside a shared 32-bit state word, with a lock of its own.
// The word itself is atomic: bits of one word are changed under different
// locks, and a plain read-modify-write would lose a neighbour's change.
#include "TQuorSyncObject.h"

#include <QString>

#include <atomic>
#include <cstdint>

namespace Quornetlib_ns {

class TQuorBit
{
public:
    TQuorBit(const QString &name, int offset, std::atomic<std::uint32_t> *word, int size = 1);

    std::uint32_t Get() const;
    // False (and nothing changed) when the field already holds the value.
    bool Set(std::uint32_t value);
    const QString &Name() const { return m_name; }

private:
    QString m_name;
    int m_offset;
    std::atomic<std::uint32_t> *m_word;
    mutable Quorutil_ns::TQuorSyncObject m_lock;
    std::uint32_t m_mask;
};

} // namespace Quornetlib_ns
