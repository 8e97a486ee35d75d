#pragma once
// The options object in its binary block stream form, the form in which the
// options cross the local RPC channel: every named option as a property.
#include "BlockObject.h"

#include <QByteArray>

class TKestraOptions;

class TKestraOptionsBlock : public Bo_ns::TBlockObject
{
public:
    explicit TKestraOptionsBlock(TKestraOptions &options);

    qint16 DoIOObject(Bo_ns::TBlockFilter *filter) override;

    // The stream's bytes; false when the options could not be written.
    static bool ToBytes(TKestraOptions &options, QByteArray &bytes);
    // Reads the options from the bytes; false, with the options unchanged, for a stream that is not
    // one whole options object.
    static bool FromBytes(const QByteArray &bytes, TKestraOptions &options);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("TKestraOptions"); }

private:
    TKestraOptions &m_options;
};
