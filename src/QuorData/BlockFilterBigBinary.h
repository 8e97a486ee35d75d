/*
 * Declares a TBinaryFilter whose overrides change how block headers are read, written, peeked at
 * and skipped, while the base class keeps the order of the steps. The header length given here,
 * the fields in DoBlockHeader and the position used by WriteSizeField describe one layout and have
 * to change together.
 */
#pragma once
// The big-binary block stream of device configurations and exports: 16-bit
// block IDs, and block options with a 24-bit content length in one word.

#include "BlockFilterBinary.h"

namespace Bo_ns {

class TBigBinaryFilter : public TBinaryFilter
{
public:
    TBigBinaryFilter(QIODevice* stream, quint32 flags, const TBlockFilterVersion* version);
    TBigBinaryFilter(const QString& fileName, quint32 flags, const TBlockFilterVersion* version);
    explicit TBigBinaryFilter(TBlockFilter* parent);
    TBigBinaryFilter(TBlockFilter* parent, QIODevice* stream, quint32 flags);

    QString GetFilterName() const override { return QStringLiteral("TBigBinaryFilter"); }
    void BeginSubBlock(TBlockFilter*& sub, TBFName name, quint32& id, quint32& options, bool idGiven,
                       qint32 fixedSize, bool large) override;
    quint32 PeekBlockID() override;
    void SkipBlock(quint32 id, bool flag) override;
    // ID and options take three bytes; a negative fixedSize means the length is stored as well,
    // which adds three more.
    qint32 GetBlockHeaderSize(qint32 fixedSize) const override { return fixedSize < 0 ? 6 : 3; }
    void DoBlockHeader(TBFName name, quint32& id, quint32& options, bool idGiven, qint32 fixedSize,
                       bool large) override;
    void DoBlockFooter(quint32 options) override;
    void WriteSizeField(qint64 length) override;

protected:
    TBlockFilter* NewSubFilter() override;
    void ReturnToCache() override;
    // Creates the filter for a compressed block's content, so headers inside it have this layout
    // too.
    TBinaryFilter* NewNestedFilter(QIODevice* stream, quint32 flags) override;
    const char* LogPrefix() const override { return "BBF"; }
    const char* LockSite() const override { return "QuorData/BlockFilterBigBinary"; }
    const char* LogName() const override { return "TBigBinaryFilter"; }
};

} // namespace Bo_ns
