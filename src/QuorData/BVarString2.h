#pragma once
// The string value of the data model: maximum length, character filter and
// options chosen per instance. A registered class, so it can be created,
// cloned and described by class parameters (0 text, 1 maximum length,
// 2 option word, 3 character filter).
#include "BBaseStringIntf.h"
#include "BaseQuorDataTypeDef.h"
#include "BlockValue.h"
#include "QuorClass.h"

#include "WideFormat.h"

#include <memory>

namespace Bo_ns {

class ICharFilter;
class IBlockObject;
class IQuorPropertySource;

// Option bits of a variable string.
enum : quint32 {
    vsoIsObjectLabel = 4,
    vsoFixedSize = 8,
    vsoBigSize = 16,
    vsoNotifyOnChange = 32,
    vsoUTF8 = 64,
    vsoUTF8ByteLimit = 128 // server revision: the maximum length counts UTF-8 bytes
};

class TBVarString2 : public IQuorClass, public IBlockValue, public TBBaseStringIntf
{
public:
    static const TQuorClassID ClassID;
    static IQuorClass *Create(IBlockObject *parent, TQuorClassInfo *&info);

    TBVarString2(IBlockObject *owner, TQuorClassInfo *&info);
    explicit TBVarString2(IBlockObject *owner);
    TBVarString2(IBlockObject *owner, quint16 maxLength, const QString &text, quint32 options = 0,
                 const ICharFilter *filter = nullptr);
    TBVarString2(IBlockObject *owner, quint16 maxLength, const char16_t *text, quint32 options = 0,
                 const ICharFilter *filter = nullptr);
    TBVarString2(const QString &text, quint16 maxLength, quint32 options = 0);
    TBVarString2(const TBVarString2 &other);
    ~TBVarString2() override;

    // Class.
    bool Assign(IQuorClass *source) override;
    IQuorClass *Clone() override;
    bool CanClone() override { return true; }
    IBlockValue *GetBlockValue() { return this; }

    // Block value and string access.
    QString GetTypeName() const override;
    void InitValue() override { Clear(); }
    void ClearValue() override;
    void Clear() override;
    QString GetText(bool) override { return GetText(); }
    QString GetText() override;
    bool SetText(const QString &text) override;
    bool IsEqual(const IBlockValue *other) const override;
    quint8 *BeginIO(TBlockFilter *filter, bool wide, bool &allocated, quint8 *buffer, int length) override;
    void EndIO(TBlockFilter *filter, bool wide, bool allocated, bool valid, quint8 *bytes) override;
    void OnFilterPass(TBlockFilter *) override {}
    int GetFixedSize(TBlockFilter *filter, bool wide) override;
    bool IsBigSize() const override { return (m_options & vsoBigSize) != 0; }
    // Bytes the stored text may take: 2 per character for UTF-16, else 4 for
    // UTF-8 counted in characters, else 1; at most 0xFFFF with BigSize, else 255.
    virtual int GetByteLimit(bool utf16) const;
    // Fits a text to a limit of UTF-8 characters and of UTF-8 bytes (-1: none)
    // by removing whole characters from its end; true when it changed.
    static bool FitUtf8(QString &text, int characterLimit, int byteLimit);

    qint32 GetInt() override;
    bool TryGetInt(qint32 &value);
    qint32 EvaluateInt();
    bool AssignFrom(TBVarString2 *other);
    bool ApplyText(QString &text) override;
    QString AssignText(const QString &text) override;
    void SetChars(const char16_t *chars, int count) override;
    void SetAnsiChars(const char *chars, int count) override;
    QString CopyText() const override { return m_text; }
    const char16_t *GetChars() const override { return reinterpret_cast<const char16_t *>(m_text.utf16()); }
    QByteArray GetAnsiText() const override;
    int GetLength() const override { return int(m_text.size()); }
    QString &GetTextRef() override { return m_text; }
    const QString &GetTextRef() const override { return m_text; }
    bool IsObjectLabel() const override { return (m_options & vsoIsObjectLabel) != 0; }
    int GetMaxLength() const { return m_maxLength; }
    TBVarString2 &operator=(const QString &text);
    bool operator==(const TBVarString2 &other) const { return m_text == other.m_text; }
    bool operator!=(const TBVarString2 &other) const { return m_text != other.m_text; }

    // The text becomes the formatted result; it is neither cut nor announced.
    template <typename... Args> void Format(const platform::FormatText &format, const Args &...args)
    {
        m_text = platform::WideFormat::sprintf(format, args...);
    }

    const ICharFilter *GetCharFilter() const;
    quint32 GetOptions() const { return m_options; }
    IBlockObject *GetOwner() const { return m_owner; }
    // Cuts the text to the maximum length, or at its first NUL; true when its length changed.
    bool Truncate();

    // The string that serves callers needing an empty one.
    static TBVarString2 &EmptyString();

private:
    void Notify();
    QByteArray Encode8Bit(const QString &text) const;
    QString Decode8Bit(QByteArrayView bytes) const;

    const ICharFilter *m_filter = nullptr;
    quint16 m_maxLength = 255;
    quint32 m_options = 0;
    IBlockObject *m_owner = nullptr;
    QString m_text;
    std::unique_ptr<quint8[]> m_ioBuffer;
};

} // namespace Bo_ns
