/*
 * Streams a short text through a buffer that lives from BeginIO to EndIO. BeginIO cuts the text
 * and lays it out behind its length byte; EndIO decodes the bytes if they are valid, frees the
 * buffer and cuts the text again.
 */
#pragma once
// Up to N characters behind a one-byte length: the 8-bit form counts
// characters, the wide form counts bytes and holds at most 127 characters.
#include "BBaseString.h"

#include <memory>

namespace Bo_ns {

template <int N>
class TBVarString : public TBBaseString<N, 0>
{
    using Base = TBBaseString<N, 0>;

public:
    TBVarString() = default;
    TBVarString(const QString &text) : Base(text) {}
    // Copies take only the base's state: the buffer belongs to one running transfer, and its
    // unique_ptr would otherwise delete the implicit copy.
    TBVarString(const TBVarString &other) : Base(other) {}
    TBVarString &operator=(const TBVarString &other)
    {
        Base::operator=(other);
        return *this;
    }
    TBVarString &operator=(const QString &text)
    {
        Base::operator=(text);
        return *this;
    }

    QString GetTypeName() const override { return QStringLiteral("TBVarString<%1>").arg(N); }
    int GetValueKind() const override { return vkBVarString; }

    // The wide form of a string whose 2N bytes fit the length byte is never cut.
    bool Truncate(bool wide) override
    {
        // With N = 127 the bytes come to 254 and the text stays; with N = 128 they come to 256 and
        // the base decides.
        if (wide && 2 * N <= 255)
            return false;
        return Base::Truncate(wide);
    }

    quint8 *BeginIO(TBlockFilter *, bool wide, bool &, quint8 *, int) override
    {
        m_buffer = std::make_unique<quint8[]>(257);
        Truncate(wide);
        if (wide) {
            // 127 characters give a length of 254; 128 would wrap the byte to 0.
            const int count = int(qMin<qsizetype>(this->m_text.size(), 127));
            m_buffer[0] = quint8(2 * count);
            PutWideChars(this->m_text, count, m_buffer.get() + 1);
        } else {
            this->m_shadow = platform::Windows1252::fromUnicode(this->m_text).left(255);
            m_buffer[0] = quint8(this->m_shadow.size());
            std::copy_n(this->m_shadow.constData(), this->m_shadow.size(), m_buffer.get() + 1);
        }
        return m_buffer.get();
    }
    void EndIO(TBlockFilter *, bool wide, bool, bool valid, quint8 *bytes) override
    {
        if (valid && bytes) {
            const int length = bytes[0];
            if (wide) {
                // An odd length drops its last byte: 7 gives 3 characters.
                this->m_text = GetWideChars(bytes + 1, length / 2);
            } else {
                this->m_text = platform::Windows1252::toUnicode(QByteArrayView(bytes + 1, length));
            }
        }
        // Decoding comes first because the bytes may lie in this buffer.
        m_buffer.reset();
        Truncate(wide);
    }
    int GetFixedSize(TBlockFilter *, bool) override { return -1; }

private:
    std::unique_ptr<quint8[]> m_buffer;
};

} // namespace Bo_ns
