/*
 * Stores one value under a type code in eight bytes and converts, compares and frees it according
 * to that code. Numbers lie in the bytes themselves; a text is a buffer of its own or a borrowed
 * reference, and an object is borrowed unless pdOwnsObject is set. Typed assignments check the
 * type, release the old content and then store the new one, while AssignHeld serves copies that
 * involve a text or an object. Integer and bool conversions go through ReadNumber.
 */
#include "QuorPropertyData.h"
#include "CachedCast.h"

#include "BVarString2.h"
#include "BlockObjectLinks.h"
#include "HexNum.h"
#include "QuorClass.h"
#include "QuorEditObject.h"

#include <cstring>

namespace Bo_ns {

namespace {

// The position of a name is its type code: entry 8 is VT_BSTR and entry 31 is VT_LPWSTR. Entry 15
// fills a gap; removing it would shift the names behind it.
const char16_t *const baseTypeNames[32] = {
    u"VT_EMPTY", u"VT_NULL", u"VT_I2", u"VT_I4", u"VT_R4", u"VT_R8", u"VT_CY", u"VT_DATE",
    u"VT_BSTR", u"VT_DISPATCH", u"VT_ERROR", u"VT_BOOL", u"VT_VARIANT", u"VT_UNKNOWN", u"VT_DECIMAL",
    u"!!NOT USED!!", u"VT_I1", u"VT_UI1", u"VT_UI2", u"VT_UI4", u"VT_I8", u"VT_UI8", u"VT_INT", u"VT_UINT",
    u"VT_VOID", u"VT_HRESULT", u"VT_PTR", u"VT_SAFEARRAY", u"VT_CARRAY", u"VT_USERDEFINED", u"VT_LPSTR",
    u"VT_LPWSTR"};

struct ExtendedTypeName
{
    quint16 code;
    const char16_t *name;
};

// Searched from the front, so order matters for a repeated code: 0xFFF stands here three times and
// gives VT_BSTR_BLOB, the first.
const ExtendedTypeName extendedTypeNames[21] = {
    {0x24, u"VT_RECORD"}, {0x25, u"VT_INT_PTR"}, {0x26, u"VT_UINT_PTR"}, {0x40, u"VT_FILETIME"},
    {0x41, u"VT_BLOB"}, {0x42, u"VT_STREAM"}, {0x43, u"VT_STORAGE"}, {0x44, u"VT_STREAMED_OBJECT"},
    {0x45, u"VT_STORED_OBJECT"}, {0x46, u"VT_BLOB_OBJECT"}, {0x47, u"VT_CF"}, {0x48, u"VT_CLSID"},
    {0x49, u"VT_VERSIONED_STREAM"}, {0xFFF, u"VT_BSTR_BLOB"}, {0x1000, u"VT_VECTOR"}, {0x2000, u"VT_ARRAY"},
    {0x4000, u"VT_BYREF"}, {0x8000, u"VT_RESERVED"}, {0xFFFF, u"VT_ILLEGAL"}, {0xFFF, u"VT_ILLEGALMASKED"},
    {0xFFF, u"VT_TYPEMASK"}};

} // namespace

// Expects a value that owns nothing and whose bytes are zero, as a new or just reset one is. It
// writes sizeof(T) bytes and the rest stay zero, which operator== needs because it compares all
// eight. A short 5 fills two bytes and leaves six at zero.
template <typename T> void TQuorPropertyData::StoreSmall(quint16 type, T v)
{
    m_type = type;
    std::memcpy(m_value.bytes, &v, sizeof(T));
}

TQuorPropertyData::TQuorPropertyData(bool v) { StoreSmall<quint16>(VT_BOOL, v ? 1 : 0); }
TQuorPropertyData::TQuorPropertyData(char v) { StoreSmall(VT_I1, v); }
TQuorPropertyData::TQuorPropertyData(unsigned char v) { StoreSmall(VT_UI1, v); }
TQuorPropertyData::TQuorPropertyData(short v) { StoreSmall(VT_I2, v); }
TQuorPropertyData::TQuorPropertyData(unsigned short v) { StoreSmall(VT_UI2, v); }
TQuorPropertyData::TQuorPropertyData(int v) { StoreSmall(VT_I4, v); }
TQuorPropertyData::TQuorPropertyData(unsigned int v) { StoreSmall(VT_UI4, v); }
TQuorPropertyData::TQuorPropertyData(float v) { StoreSmall(VT_R4, v); }
TQuorPropertyData::TQuorPropertyData(double v) { StoreSmall(VT_R8, v); }

// The object is borrowed: the flag word starts at zero, and Release deletes an object only when
// pdOwnsObject is set.
TQuorPropertyData::TQuorPropertyData(IQuorClass *object)
{
    m_type = VT_USERDEFINED;
    m_value.ptr = object;
}

TQuorPropertyData::TQuorPropertyData(void *pointer)
{
    m_type = VT_PTR;
    m_value.ptr = pointer;
}

TQuorPropertyData::TQuorPropertyData(const char16_t *text)
{
    const char16_t *t = text ? text : u"";
    SetText(t, std::char_traits<char16_t>::length(t));
}

TQuorPropertyData::TQuorPropertyData(const QString &text)
{
    *this = text;
}

TQuorPropertyData TQuorPropertyData::TextReference(const char16_t *text)
{
    TQuorPropertyData value;
    value.m_type = VT_BSTR;
    value.m_value.ptr = const_cast<char16_t *>(text ? text : u"");
    return value;
}

void TQuorPropertyData::SetText(const char16_t *text, qsizetype length)
{
    // The extra element, zeroed by the parentheses, ends the text: 3 characters take a buffer of
    // 4. An old buffer is not freed here, so the value must be reset first.
    auto *buffer = new char16_t[length + 1]();
    std::copy_n(text, length, buffer);
    m_type = VT_LPWSTR;
    m_value.ptr = buffer;
}

// Only a value with pdTyped set and a type other than VT_EMPTY refuses: a typed VT_I4 accepts an
// int and throws for a short. Assignments call this before Reset, so a value that refuses keeps
// its old content.
void TQuorPropertyData::CheckType(quint16 type) const
{
    if (m_type != VT_EMPTY && (m_flags & pdTyped) && m_type != type)
        throw EQuorPropDataTypeErr(
            QStringLiteral("operator TQuorPropertyData::= - invalid sourcetype(%1), expected(%2)")
                .arg(QString::fromUtf16(TypeName(type)), QString::fromUtf16(TypeName(m_type))));
}

TQuorPropertyData &TQuorPropertyData::operator=(bool v)
{
    CheckType(VT_BOOL);
    Reset();
    StoreSmall<quint16>(VT_BOOL, v ? 1 : 0);
    return *this;
}

// The order matters: the check may throw and must come before Reset, and StoreSmall needs the
// bytes that Reset has zeroed.
#define QUOR_PD_ASSIGN(Type, Code)                                                                      \
    TQuorPropertyData &TQuorPropertyData::operator=(Type v)                                             \
    {                                                                                                   \
        CheckType(Code);                                                                                \
        Reset();                                                                                        \
        StoreSmall(Code, v);                                                                            \
        return *this;                                                                                   \
    }
QUOR_PD_ASSIGN(unsigned char, VT_UI1)
QUOR_PD_ASSIGN(char, VT_I1)
QUOR_PD_ASSIGN(short, VT_I2)
QUOR_PD_ASSIGN(unsigned short, VT_UI2)
QUOR_PD_ASSIGN(int, VT_I4)
QUOR_PD_ASSIGN(unsigned int, VT_UI4)
#undef QUOR_PD_ASSIGN

TQuorPropertyData &TQuorPropertyData::operator=(IQuorClass *object)
{
    CheckType(VT_USERDEFINED);
    Reset();
    m_type = VT_USERDEFINED;
    m_value.ptr = object;
    return *this;
}

TQuorPropertyData &TQuorPropertyData::operator=(const QString &text)
{
    CheckType(VT_LPWSTR);
    Reset();
    SetText(reinterpret_cast<const char16_t *>(text.utf16()), text.size());
    return *this;
}

// Takes the source's type and flags along with the value. An object is shared, not cloned, so one
// owned by the source must not be used here after the source is gone.
TQuorPropertyData &TQuorPropertyData::operator=(const TQuorPropertyData &source)
{
    Assign(source, false);
    return *this;
}

// The source must be another value, which Assign checks first; Reset would otherwise wipe it
// before it is read.
void TQuorPropertyData::AssignHeld(const TQuorPropertyData &source, bool clone)
{
    Reset();
    m_type = source.m_type;
    m_flags = source.m_flags;
    std::memcpy(m_value.bytes, source.m_value.bytes, sizeof(m_value.bytes));
    // The byte copy above took the address of the source's buffer. A buffer of its own replaces
    // it, or both values would free the same one.
    if (m_type == VT_LPWSTR) {
        const auto *text = static_cast<const char16_t *>(source.m_value.ptr);
        const char16_t *t = text ? text : u"";
        SetText(t, std::char_traits<char16_t>::length(t));
    } else if (m_type == VT_USERDEFINED) {
        auto *object = static_cast<IQuorClass *>(source.m_value.ptr);
        if (clone && object) {
            IQuorClass *copy = object->Clone();
            m_value.ptr = copy;
            // The copy is owned only when Clone returned a new object. With null or the same
            // object there is nothing extra to delete.
            SetFlag(pdOwnsObject, copy && copy != object);
        } else {
            // The flag came along with the source's flags; it is cleared so that the object is not
            // deleted twice.
            SetFlag(pdOwnsObject, false);
        }
    }
}

void TQuorPropertyData::Release()
{
    if (m_type == VT_LPWSTR)
        delete[] static_cast<char16_t *>(m_value.ptr);
    else if (m_type == VT_USERDEFINED && (m_flags & pdOwnsObject))
        delete static_cast<IQuorClass *>(m_value.ptr);
}

// The width is 1, 2 or 4 bytes, as the conversion operators pass it.
quint32 TQuorPropertyData::ReadNumber(int width) const
{
    if (m_type == VT_USERDEFINED) {
        auto *object = static_cast<IQuorClass *>(m_value.ptr);
        if (auto *n = CachedCast<THexNum<unsigned int>>(object))
            return n->GetValue();
        if (auto *n = CachedCast<THexNum<unsigned short>>(object))
            return n->GetValue();
        if (auto *n = CachedCast<THexNum<unsigned char>>(object))
            return n->GetValue();
        if (auto *s = CachedCast<TBVarString2>(object))
            return quint32(s->EvaluateInt());
    }
    // A text reads as the value of its expression, like a text value object;
    // its bytes are a buffer address, never a number.
    if (IsText()) {
        // A text that cannot be evaluated reads as 0.
        qint32 value = 0;
        return internal::EvaluateIntExpression(AsText(), value) ? quint32(value) : 0u;
    }
    // A signed 8- or 16-bit value keeps its sign when read wider: -9 in 8 bits
    // is -9 in 32, not 247.
    if (m_type == VT_I1 && width > 1) {
        qint8 narrow = 0;
        std::memcpy(&narrow, m_value.bytes, 1);
        return quint32(qint32(narrow));
    }
    // The same widening for 16 bits: -2 is held as 0xFFFE and would read as 65534 without it.
    if (m_type == VT_I2 && width > 2) {
        qint16 narrow = 0;
        std::memcpy(&narrow, m_value.bytes, 2);
        return quint32(qint32(narrow));
    }
    // The bytes above a narrow unsigned value are zero, so 200 in VT_UI1 reads as 200 at width 4.
    // On a little-endian machine a narrower read keeps the low bytes: 300 in VT_I4 is 0x12C and
    // gives 0x2C, or 44, at width 1.
    quint32 value = 0;
    std::memcpy(&value, m_value.bytes, size_t(width));
    return value;
}

TQuorPropertyData::operator char() const { return char(ReadNumber(1)); }
TQuorPropertyData::operator unsigned char() const { return quint8(ReadNumber(1)); }
TQuorPropertyData::operator short() const { return qint16(ReadNumber(2)); }
TQuorPropertyData::operator unsigned short() const { return quint16(ReadNumber(2)); }
TQuorPropertyData::operator int() const { return qint32(ReadNumber(4)); }
TQuorPropertyData::operator unsigned int() const { return ReadNumber(4); }
TQuorPropertyData::operator bool() const { return quint16(ReadNumber(2)) != 0; }

TQuorPropertyData::operator double() const
{
    return m_value.dbl;
}

// The characters are lent, not copied: the pointer to an owned text ends with the next assignment
// or Reset.
const char16_t *TQuorPropertyData::AsWideChars() const
{
    if (IsText())
        return static_cast<const char16_t *>(m_value.ptr);
    if (m_type == VT_USERDEFINED)
        if (auto *s = CachedCast<TBVarString2>(static_cast<IQuorClass *>(m_value.ptr)))
            return s->GetChars();
    return nullptr;
}

QString TQuorPropertyData::AsText() const
{
    if (IsText())
        return QString::fromUtf16(static_cast<const char16_t *>(m_value.ptr));
    if (m_type == VT_USERDEFINED)
        if (auto *value = CachedCast<IBlockValue>(static_cast<IQuorClass *>(m_value.ptr)))
            return value->GetText(false);
    return QString();
}

// Flags do not count, but types do: 5 as VT_I2 and 5 as VT_I4 differ, and so do an owned text and
// a reference with the same characters.
bool TQuorPropertyData::operator==(const TQuorPropertyData &other) const
{
    if (m_type != other.m_type)
        return false;
    if (IsText())
        return QStringView(static_cast<const char16_t *>(m_value.ptr)) ==
               QStringView(static_cast<const char16_t *>(other.m_value.ptr));
    if (m_type == VT_USERDEFINED) {
        auto *a = static_cast<IQuorClass *>(m_value.ptr);
        auto *b = static_cast<IQuorClass *>(other.m_value.ptr);
        auto *va = dynamic_cast<IBlockValue *>(a);
        auto *vb = dynamic_cast<IBlockValue *>(b);
        if (va && vb)
            return va->IsEqual(vb);
        auto *ea = dynamic_cast<IQuorEditObject *>(a);
        auto *eb = dynamic_cast<IQuorEditObject *>(b);
        if (ea && eb)
            return ea->IsSame(eb);
        return true;
    }
    // Numbers are compared by their bits, so the doubles 0.0 and -0.0 differ.
    return std::memcmp(m_value.bytes, other.m_value.bytes, sizeof(m_value.bytes)) == 0;
}

const char16_t *TQuorPropertyData::TypeName(quint16 code)
{
    if (code < 32)
        return baseTypeNames[code];
    // The code must match an entry exactly. Combined codes are not taken apart, so 0x2003 gives
    // the fallback name.
    for (const ExtendedTypeName &entry : extendedTypeNames)
        if (entry.code == code)
            return entry.name;
    return u"Unknown Datatype";
}

const TQuorPropertyData &TQuorPropertyData::Empty()
{
    static const TQuorPropertyData empty;
    return empty;
}

} // namespace Bo_ns
