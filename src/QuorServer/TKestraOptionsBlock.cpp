#include "TKestraOptionsBlock.h"

#include "BlockFilter.h"
#include "TKestraOptions.h"

#include <QBuffer>

TKestraOptionsBlock::TKestraOptionsBlock(TKestraOptions &options) : TBlockObject(nullptr), m_options(options) {}

qint16 TKestraOptionsBlock::DoIOObject(Bo_ns::TBlockFilter *filter)
{
    return filter->DoIOProperties(&m_options);
}

bool TKestraOptionsBlock::ToBytes(TKestraOptions &options, QByteArray &bytes)
{
    try {
        TKestraOptionsBlock block(options);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        return block.ToBinaryStream(&buffer, false, nullptr);
    } catch (const std::exception &) {
        return false;
    }
}

bool TKestraOptionsBlock::FromBytes(const QByteArray &bytes, TKestraOptions &options)
{
    try {
        TKestraOptionsBlock block(options);
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        return block.FromBinaryStream(&buffer, false, nullptr, 0);
    } catch (const std::exception &) {
        return false;
    }
}
