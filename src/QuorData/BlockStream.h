#pragma once
// A block of raw bytes inside an object tree (a stored file, a cloned
// device's configuration, a drawing): the bytes are the content of the block
// object's own block, up to 16 MiB even where block sizes have 16 bits.

#include "BlockObject.h"
#include "QuorClass.h"
#include "QuorMemoryStream.h"

#include <memory>

namespace Bo_ns {

extern const TQuorClassID BlockStreamClassID;

// Owners that share a block stream between threads hold its lock around the stream.
class TBlockStream : public IQuorClass, public TBlockObject
{
public:
    TBlockStream(IBlockObject* parent, quint32 id = 0, quint32 options = 0);
    ~TBlockStream() override;

    TQuorMemoryStream* GetStream() const { return m_stream.get(); }
    void ClearWithoutNotify() override;
    qint16 DoIOObject(TBlockFilter* filter) override;

    static IQuorClass* Create(IBlockObject* parent, TQuorClassInfo*& info);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Bo_ns::TBlockStream"); }

private:
    std::unique_ptr<TQuorMemoryStream> m_stream;
};

} // namespace Bo_ns
