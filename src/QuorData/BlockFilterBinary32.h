/*
 * Declares the binary filter variant that supplies the 32-bit header layout and its own cached
 * sub-filters, and leaves the rest of the block handling to its base class.
 */
#pragma once
// The 32-bit binary block stream: the binary format with 32-bit block IDs,
// options and sizes and no content limit. Project files, the databases and
// object copies use it.

#include "BlockFilterBinary.h"

namespace Bo_ns {

class TBinaryFilter32 : public TBinaryFilter
{
public:
    TBinaryFilter32(QIODevice* stream, quint32 flags, const TBlockFilterVersion* version);
    TBinaryFilter32(const QString& fileName, quint32 flags, const TBlockFilterVersion* version);
    explicit TBinaryFilter32(TBlockFilter* parent);
    TBinaryFilter32(TBlockFilter* parent, QIODevice* stream, quint32 flags);
    ~TBinaryFilter32() override;

    QString GetFilterName() const override { return QStringLiteral("TBinaryFilter32"); }
    quint32 PeekBlockID() override;
    void SkipBlock(quint32 id, bool flag) override;
    // ID and options take 4 bytes each, and a negative fixedSize adds 4 for a stored size.
    // DoBlockHeader and SkipBlock carry the same numbers themselves, so a change of layout has to
    // be made in all three.
    qint32 GetBlockHeaderSize(qint32 fixedSize) const override { return fixedSize < 0 ? 12 : 8; }
    bool GetCurrentBOStream(QIODevice* target, quint32 filterKind, bool withHeader) override;
    void OnRelease() override;
    void RenewFor(TBlockFilter* parent) override;
    void DoBlockHeader(TBFName name, quint32& id, quint32& options, bool idGiven, qint32 fixedSize,
                       bool large) override;
    void DoBlockFooter(quint32 options) override;
    void WriteSizeField(qint64 length) override;

protected:
    TBlockFilter* NewSubFilter() override;
    void ReturnToCache() override;
    TBinaryFilter* NewNestedFilter(QIODevice* stream, quint32 flags) override;
    void OnFailedBlockEnd(TBlockFilter* sub) override;
    const char* LogPrefix() const override { return "BF32"; }
    const char* LockSite() const override { return "QuorData/BlockFilterBinary32"; }
    const char* LogName() const override { return "TBinaryFilter32"; }

private:
    // Set by the first OnRelease and cleared by RenewFor, so the release step runs once per use of
    // the filter.
    bool m_released = false;
};

} // namespace Bo_ns
