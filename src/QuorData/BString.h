#pragma once
#include "BBaseString.h"

namespace Bo_ns {

// Exactly N characters in the binary form, padded with NUL.
template <int N>
class TBString : public TBBaseString<N, 0>
{
    using Base = TBBaseString<N, 0>;

public:
    using Base::Base;
    TBString &operator=(const QString &text)
    {
        Base::operator=(text);
        return *this;
    }

    QString GetTypeName() const override { return QStringLiteral("TBString<%1>").arg(N); }
    int GetValueKind() const override { return vkBString; }

    quint8 *BeginIO(TBlockFilter *, bool wide, bool &, quint8 *buffer, int length) override
    {
        Pad(N);
        if (wide) {
            // N UTF-16 code units, least significant byte first.
            PutWideChars(this->m_text, qBound(0, length / 2, N), buffer);
        } else {
            this->m_shadow = platform::Windows1252::fromUnicode(this->m_text).leftJustified(N, '\0', true);
            std::copy_n(this->m_shadow.constData(), qMin(N, length), buffer);
        }
        return buffer;
    }
    void EndIO(TBlockFilter *, bool wide, bool, bool valid, quint8 *bytes) override
    {
        if (valid) {
            if (wide) {
                this->m_text = GetWideChars(bytes, N);
            } else {
                this->m_shadow = QByteArray(reinterpret_cast<const char *>(bytes), N);
                this->m_text = platform::Windows1252::toUnicode(this->m_shadow);
            }
        }
        this->Truncate(false);
    }
    int GetFixedSize(TBlockFilter *, bool wide) override { return wide ? 2 * N : N; }

    // Fills text and shadow with NUL up to count, then cuts both to exactly count.
    virtual void Pad(int count)
    {
        this->m_text = this->m_text.leftJustified(count, QChar(u'\0'), true);
        this->m_shadow = this->m_shadow.leftJustified(count, '\0', true);
    }
};

} // namespace Bo_ns
