#pragma once
// A password kept only as a 64-bit number: the fold of the MD5 digest of the
// text's Windows-1252 bytes. As a block value it is a 64-bit number.
#include "HexNum.h"
#include "QuorClass.h"

namespace Bo_ns {

class IBlockObject;

class IPassword
{
public:
    virtual void SetPassword(const QString &text) = 0;
    virtual bool CheckPassword(const QString &text) const = 0;
    virtual QString GetHashText() const = 0;

protected:
    ~IPassword() = default;
};

class TPassword : public THexNum<qint64>, public IQuorClass, public IPassword
{
public:
    static const TQuorClassID ClassID;
    static IQuorClass *Create(IBlockObject *parent, TQuorClassInfo *&info);

    explicit TPassword(IBlockObject *parent = nullptr);
    TPassword(const TPassword &other);
    ~TPassword() override = default;

    int GetValueKind() const override { return vkPassword; }

    void SetPassword(const QString &text) override;
    // Compares in constant time, so the answer takes as long for any text.
    bool CheckPassword(const QString &text) const override;
    // The stored number as text ("0x" and 16 hexadecimal digits); never the password text.
    QString GetHashText() const override;
    // What a user is shown in place of a password: neither its text nor its number.
    static constexpr const char16_t *MaskText = u"********";

    bool Assign(IQuorClass *source) override;
    IQuorClass *Clone() override;
    bool CanClone() override { return true; }

    static qint64 PasswordNumber(const QString &text);
};

} // namespace Bo_ns
