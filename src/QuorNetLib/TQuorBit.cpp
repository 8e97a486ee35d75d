/*
 * Reads and changes one named field of a shared state word, leaving the neighbouring bits as they
 * are.
 */
#include "TQuorBit.h"

#include "NetLog.h"
#include "TBAutoLock.h"

namespace Quornetlib_ns {

using Quorutil_ns::TBAutoLock;

// Size 3 at offset 4 gives mask 0x70. Sizes from 32 up are split off because shifting a 32-bit
// value by 32 is undefined.
TQuorBit::TQuorBit(const QString &name, int offset, std::atomic<std::uint32_t> *word, int size)
    : m_name(name), m_offset(offset), m_word(word),
      m_mask(size >= 32 ? 0xFFFFFFFFu << offset : ((1u << size) - 1u) << offset)
{
    if (offset + size > 32)
        netlog::Log(nmBitSize, u"Property %s exceeds field size. (Field: %d, Property: Ofs=%d, Size= %d", name, 32,
                    offset, size);
}

std::uint32_t TQuorBit::Get() const
{
    TBAutoLock lock(&m_lock, false, QUOR_LOCK_SITE("TQuorBit::Get"));
    return (*m_word & m_mask) >> m_offset;
}

bool TQuorBit::Set(std::uint32_t value)
{
    TBAutoLock lock(&m_lock, true, QUOR_LOCK_SITE("TQuorBit::Set"));
    // Excess bits are cut: 9 in that field becomes 0x90 & 0x70 = 0x10, so 1 is stored.
    const std::uint32_t wanted = (value << m_offset) & m_mask;
    std::uint32_t word = m_word->load();
    do {
        // Tested again on each retry, since a failed exchange reloads word.
        if ((word & m_mask) == wanted)
            return false;
    } while (!m_word->compare_exchange_weak(word, (word & ~m_mask) | wanted));
    const std::uint32_t old = (word & m_mask) >> m_offset;
    if (netlog::Level() > 5)
        netlog::Log(nmStateBits, u"%s: %d->%d", m_name, int(old), int(wanted >> m_offset));
    return true;
}

} // namespace Quornetlib_ns
