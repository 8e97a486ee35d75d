#include "TKestraOptionsBlock.h"

#include "BlockFilter.h"
#include "BlockFilterBinary.h"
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
        // Read into a scratch object: a stream that is no whole options object changes nothing.
        TKestraOptions scratch;
        TKestraOptionsBlock block(scratch);
        QByteArray copy = bytes;
        QBuffer buffer(&copy);
        buffer.open(QIODevice::ReadOnly);
        // The block stream's own reader in the form the options are written in; its warnings
        // (a block cut short or longer than what was read) count here as failures: an empty stream
        // or a pile of bare block headers would otherwise fill the options from header bytes.
        Bo_ns::TBinaryFilter filter(&buffer, 0x09, nullptr); // the block object's own stream flags
        const QString name = block.GetClassName();
        const qint16 status = filter.Read(reinterpret_cast<const char16_t *>(name.utf16()), &block);
        if (status != Bo_ns::iosOk || buffer.pos() != buffer.size())
            return false;
        options.AssignFrom(scratch);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}
