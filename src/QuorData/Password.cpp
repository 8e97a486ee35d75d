#include "Password.h"

#include "QuorClassBroker.h"

#include "Md5.h"
#include "Windows1252.h"

#include <QtEndian>

namespace Bo_ns {

const TQuorClassID TPassword::ClassID{0x7E8ED85C, 0xADD7, 0x429A, 0xB7, 0xAF, 0xF2, 0xB4, 0xC8, 0x2F, 0x7A, 0x72};

IQuorClass *TPassword::Create(IBlockObject *parent, TQuorClassInfo *&)
{
    return new TPassword(parent);
}

TPassword::TPassword(IBlockObject *) : THexNum<qint64>(0), IQuorClass(&ClassID) {}

TPassword::TPassword(const TPassword &other) : THexNum<qint64>(other), IQuorClass(other), IPassword() {}

qint64 TPassword::PasswordNumber(const QString &text)
{
    const QByteArray bytes = platform::Windows1252::fromUnicode(text);
    MD5_CTX context;
    MD5Init(&context);
    MD5Update(&context, bytes.constData(), size_t(bytes.size()));
    std::uint8_t d[16];
    MD5Final(d, &context);
    const quint32 w0 = qFromLittleEndian<quint32>(d);
    const quint32 w1 = qFromLittleEndian<quint32>(d + 4);
    const quint32 w2 = qFromLittleEndian<quint32>(d + 8);
    const quint32 w3 = qFromLittleEndian<quint32>(d + 12);
    return qint64((quint64(w1 ^ w3) << 32) | quint64(w0 ^ w2));
}

void TPassword::SetPassword(const QString &text)
{
    SetValue(PasswordNumber(text));
}

bool TPassword::CheckPassword(const QString &text) const
{
    const quint64 difference = quint64(PasswordNumber(text)) ^ quint64(GetValue());
    // Fold every bit into one without an early exit.
    volatile quint64 folded = difference;
    return (((folded | (0 - folded)) >> 63) & 1) == 0;
}

QString TPassword::GetHashText() const
{
    return HexNumText(GetValue());
}

bool TPassword::Assign(IQuorClass *source)
{
    auto *password = dynamic_cast<TPassword *>(source);
    return password ? SetValue(password->GetValue()) : false;
}

IQuorClass *TPassword::Clone()
{
    auto *info = new TQuorClassInfo(*GetClassInfo());
    IQuorClass *clone = GetQuorClassBroker()->CreateObject(&ClassID, nullptr, info, false);
    // The class's creation function makes its own class info.
    delete info;
    if (clone)
        clone->Assign(this);
    return clone;
}

} // namespace Bo_ns
