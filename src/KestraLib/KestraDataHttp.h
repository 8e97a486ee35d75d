#pragma once
// The data blocks of the HTTP command of the version-5 command entry: the
// request a client sends and the result the server answers. Their whole
// content is a set of named properties, exchanged as block streams.

#include "BlockObject.h"
#include "QuorPropertyManager.h"

#include <QString>
#include <QVariant>

namespace Kestralib_ns {

// Command number of an HTTP request through the command entry.
inline constexpr int kKestraCommandHttp = 2;

// A block object that owns a property manager and streams all its properties.
class TKestraDataBlock : public Bo_ns::TBlockObject, public Bo_ns::TQuorPropertyManager
{
public:
    qint16 DoIOObject(Bo_ns::TBlockFilter *filter) override;

    QString GetText(const QString &name, const QString &fallback = QString());
    bool SetText(const QString &name, const QString &text);
    bool SetNumber(const QString &name, uint32_t value);
    uint32_t GetNumber(const QString &name);

    // The block in a VARIANT byte array, and back (the VARIANT is cleared).
    bool ToVariant(QVariant &variant);
    bool FromVariant(QVariant &variant);

protected:
    TKestraDataBlock();
};

// "HttpUri", "HttpBody", "HttpCmd".
class TKestraDataHttpReq : public TKestraDataBlock
{
public:
    TKestraDataHttpReq();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Kestralib_ns::TKestraDataHttpReq"); }
};

// "HttpReqUri", "HttpReqCmd", "HttpResCode", "HttpResData".
class TKestraDataHttpRes : public TKestraDataBlock
{
public:
    TKestraDataHttpRes();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Kestralib_ns::TKestraDataHttpRes"); }
};

} // namespace Kestralib_ns
