#pragma once
// The typed value of the property system: a type code, a flag word and an
// 8-byte value laid out like an automation VARIANT.
#include <QString>
#include <cstdint>
#include <cstring>
#include "Exception.h"

namespace Bo_ns {

class IQuorClass;

// Raised when a typed value is assigned a value of another type.
class EQuorPropDataTypeErr : public platform::Exception
{
public:
    using platform::Exception::Exception;
};

class TQuorPropertyData
{
public:
    // Automation type codes in use.
    enum : quint16 {
        VT_EMPTY = 0, VT_I2 = 2, VT_I4 = 3, VT_R4 = 4, VT_R8 = 5, VT_BSTR = 8, VT_BOOL = 11, VT_I1 = 16,
        VT_UI1 = 17, VT_UI2 = 18, VT_UI4 = 19, VT_PTR = 26, VT_USERDEFINED = 29, VT_LPWSTR = 31
    };
    // Flag word bits.
    enum : quint16 {
        pdTyped = 0x0001, pdOwnsObject = 0x0080, pdCloneable = 0x0100, pdNoEvents = 0x4000,
        pdInitialising = 0x8000
    };

    TQuorPropertyData() = default;
    TQuorPropertyData(bool v);
    TQuorPropertyData(char v);
    TQuorPropertyData(unsigned char v);
    TQuorPropertyData(short v);
    TQuorPropertyData(unsigned short v);
    TQuorPropertyData(int v);
    TQuorPropertyData(unsigned int v);
    TQuorPropertyData(float v);
    TQuorPropertyData(double v);
    TQuorPropertyData(IQuorClass *object);
    TQuorPropertyData(void *pointer);
    TQuorPropertyData(const char16_t *text);
    TQuorPropertyData(const QString &text);
    TQuorPropertyData(const TQuorPropertyData &source) { Assign(source, false); }
    ~TQuorPropertyData() { Reset(); }
    // A text of type 8: it refers to the characters and owns none of them, so
    // its copies share them; the caller keeps the text alive while it is used.
    static TQuorPropertyData TextReference(const char16_t *text);
    // Either kind of text: an owned one (type 31) or a reference (type 8).
    bool IsText() const { return m_type == VT_LPWSTR || m_type == VT_BSTR; }

    TQuorPropertyData &operator=(bool v);
    TQuorPropertyData &operator=(unsigned char v);
    TQuorPropertyData &operator=(char v);
    TQuorPropertyData &operator=(short v);
    TQuorPropertyData &operator=(unsigned short v);
    TQuorPropertyData &operator=(int v);
    TQuorPropertyData &operator=(unsigned int v);
    TQuorPropertyData &operator=(IQuorClass *object);
    TQuorPropertyData &operator=(const QString &text);
    TQuorPropertyData &operator=(const TQuorPropertyData &source);

    // The values made and dropped by the million, numbers nearly all of them, take the inline path
    // here; a text or an object takes the rest out of line.
    void Assign(const TQuorPropertyData &source, bool clone)
    {
        if (&source == this)
            return;
        if (!OwnsNothing() || source.m_type == VT_LPWSTR || source.m_type == VT_USERDEFINED) {
            AssignHeld(source, clone);
            return;
        }
        Clear();
        m_type = source.m_type;
        m_flags = source.m_flags;
        std::memcpy(m_value.bytes, source.m_value.bytes, sizeof(m_value.bytes));
    }
    void Reset()
    {
        if (!OwnsNothing())
            Release();
        Clear();
    }
    void Clear()
    {
        m_type = 0;
        m_flags = 0;
        m_reserved1 = 0;
        m_reserved2 = 0;
        std::memset(m_value.bytes, 0, sizeof(m_value.bytes));
    }

    quint16 GetType() const { return m_type; }
    quint16 GetFlags() const { return m_flags; }
    void SetFlag(quint16 bits, bool on)
    {
        if (on)
            m_flags |= bits;
        else
            m_flags &= quint16(~bits);
    }

    operator char() const;
    operator unsigned char() const;
    operator short() const;
    operator unsigned short() const;
    operator int() const;
    operator unsigned int() const;
    operator bool() const;
    operator double() const;

    const char16_t *AsWideChars() const;
    QString AsText() const;
    IQuorClass *GetObject() const { return m_type == VT_USERDEFINED ? static_cast<IQuorClass *>(m_value.ptr) : nullptr; }
    // Where the value's bytes lie (numbers from the first byte on), so that
    // bit-field properties can be stored in another property's value.
    void *ValueAddress() { return &m_value; }
    // The pointer of a type-26 value (a character filter among class parameters), else null.
    void *GetPointer() const { return m_type == VT_PTR ? m_value.ptr : nullptr; }

    bool operator==(const TQuorPropertyData &other) const;
    bool operator!=(const TQuorPropertyData &other) const { return !(*this == other); }

    static const char16_t *TypeName(quint16 code);
    // The whole-number types, bool among them.
    static bool IsIntegralType(quint16 code)
    {
        switch (code) {
        case VT_I2: case VT_I4: case VT_BOOL: case VT_I1:
        case VT_UI1: case VT_UI2: case VT_UI4:
            return true;
        default:
            return false;
        }
    }
    // The process-wide empty value that parameter lists hand out past their end.
    static const TQuorPropertyData &Empty();

    // Throws EQuorPropDataTypeErr when this value is typed, not empty and of
    // another type than the one about to be assigned.
    void CheckType(quint16 type) const;

private:
    // Neither a text nor an object of its own to free.
    bool OwnsNothing() const
    {
        return m_type != VT_LPWSTR && !(m_type == VT_USERDEFINED && (m_flags & pdOwnsObject));
    }
    // Frees the text or the object the value owns.
    void Release();
    // Assign where either side holds a text or an object.
    void AssignHeld(const TQuorPropertyData &source, bool clone);
    void SetText(const char16_t *text, qsizetype length);
    quint32 ReadNumber(int width) const;
    template <typename T> void StoreSmall(quint16 type, T v);

    quint16 m_type = 0;
    quint16 m_flags = 0;
    quint16 m_reserved1 = 0;
    quint16 m_reserved2 = 0;
    union {
        quint8 bytes[8];
        double dbl;
        void *ptr;
    } m_value{};
};

// A before-change handler refuses a change by putting the old value back into the working copy
// it was handed (which the property system passes as const).
inline void RefuseChange(const TQuorPropertyData& oldValue, const TQuorPropertyData& newValue)
{
    const_cast<TQuorPropertyData&>(newValue) = oldValue;
}

} // namespace Bo_ns
