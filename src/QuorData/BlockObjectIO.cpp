// Reading, writing and copying of TBlockObject through the block filters.
#include "BlockObject.h"

#include "BlockFilter.h"
#include "BlockFilterBigBinary.h"
#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "InitFilter.h"
#include "OPMHub.h"
#include "BlockMsg.h"
#include "QuorDataTrace.h"
#include "QuorMemoryStream.h"

#include <QVariant>

#include <memory>

namespace Bo_ns {

qint16 TBlockObject::BeginIOBlock(TBlockFilter *&filter, const char16_t *name, quint32 id, quint32 blockOptions, int,
                                  bool large)
{
    m_ioFilter = filter;
    filter->BeginSubBlock(filter, name, id, blockOptions, false, -1, large);
    return filter->GetIOState();
}

void TBlockObject::EndIOBlock(TBlockFilter *&filter)
{
    TBlockFilter *outer = m_ioFilter;
    if (outer) {
        outer->EndSubBlock(filter, m_blockOptions);
        filter = outer;
        if (outer->GetMode() != bfmWrite && outer->GetMode() != TInitFilter::ifmBeforeDelete)
            outer->ReportProgress();
    }
    m_ioFilter = nullptr;
}

namespace {

// The filter of a binary format kind: 0 binary, 1 big binary, 2 32-bit binary.
std::unique_ptr<TBinaryFilter> MakeFilter(quint8 kind, QIODevice *stream, quint16 flags,
                                          const TBlockFilterVersion *version)
{
    switch (kind) {
    case 1:
        return std::make_unique<TBigBinaryFilter>(stream, flags, version);
    case 2:
        return std::make_unique<TBinaryFilter32>(stream, flags, version);
    default:
        return std::make_unique<TBinaryFilter>(stream, flags, version);
    }
}

QString WorstMessageText(TBlockFilter &filter)
{
    TBlockMsg *msg = filter.GetStatusMsg();
    return msg ? msg->GetText() : QString();
}

// The object as block "BO" of a 32-bit stream without header.
QByteArray BOBytes(IBlockObject *object, const TBlockFilterVersion *version)
{
    TQuorMemoryStream stream(8192);
    TBinaryFilter32 filter(&stream, bffNoStreamHeader, version);
    filter.Write(u"BO", object);
    return stream.ToByteArray();
}

} // namespace

void TBlockObject::CopyFrom(IBlockObject *source, const TBlockFilterVersion *version)
{
    if (!source) {
        internal::Trace(bmError, QStringLiteral("IBlockObject::CopyFrom - got INVALID Source, Dest: %1").arg(GetClassName()));
        return;
    }
    // Copying an object onto itself would read it back from its own cleared state.
    if (source == static_cast<IBlockObject *>(this))
        return;
    TQuorMemoryStream stream(8192);
    TBinaryFilter32 filter(&stream, 0x4000, version);
    filter.Write(u"BO", source);
    filter.Init(&stream, 0x4000, version);
    filter.Read(u"BO", this);
}

// Equal when both write the same bytes: a CRC match alone could hide a difference.
bool TBlockObject::IsEqualTo(IBlockObject *object, const TBlockFilterVersion *version)
{
    if (!object)
        return false;
    if (object == static_cast<IBlockObject *>(this))
        return true;
    return BOBytes(object, version) == BOBytes(this, version);
}

QString TBlockObject::DumpToText(const TBlockFilterVersion *version)
{
    TQuorMemoryStream stream(8192);
    {
        TXMLFilter filter(&stream, 9, version);
        filter.Write(u"DebugObject", this);
    }
    // UTF-16 little-endian behind its byte-order mark.
    const QByteArray bytes = stream.ToByteArray();
    if (bytes.size() < 2)
        return QString();
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(bytes.constData() + 2), (bytes.size() - 2) / 2);
}

void TBlockObject::DumpToFile(const QString &fileName, const TBlockFilterVersion *version)
{
    TXMLFilter filter(fileName, 0, version);
    filter.Write(u"DebugObject", this);
}

qint16 TBlockObject::FromBuffer(const void *bytes, quint32 count, const TBlockFilterVersion *version)
{
    TQuorMemoryStream stream(8192);
    if (bytes && count)
        stream.write(static_cast<const char *>(bytes), count);
    stream.seek(0);
    auto filter = MakeFilter(GetBinaryFormat(), &stream, bffNoStreamHeader, version);
    return filter->Read(u"BO", this);
}

bool TBlockObject::FromBinaryStream(QIODevice *stream, bool flag20, const TBlockFilterVersion *version,
                                    quint16 extraFlags)
{
    const quint8 kind = GetBinaryFormat();
    quint16 flags = kind == 2 ? 0x49 : 0x09;
    if (flag20)
        flags |= 0x20;
    flags |= extraFlags;
    auto filter = MakeFilter(kind, stream, flags, version);
    Quorutil_ns::TBAutoLock guard(this, true, "QuorData/BlockObject(TBlockObject::FromBinaryStream)");
    if (version && version->TraceObjects)
        filter->SetTraceObjects(true);
    const QString name = GetClassName();
    const qint16 status = filter->Read(reinterpret_cast<const char16_t *>(name.utf16()), this);
    if (status >= iosError)
        internal::Trace(bmError, QStringLiteral("Error: %1").arg(WorstMessageText(*filter)));
    return status < iosError;
}

bool TBlockObject::ToBinaryStream(QIODevice *stream, bool flag20, const TBlockFilterVersion *version)
{
    const quint8 kind = GetBinaryFormat();
    const quint16 flags = kind == 2 ? (flag20 ? 0x69 : 0x49) : (flag20 ? 0x29 : 0x09);
    auto filter = MakeFilter(kind, stream, flags, version);
    Quorutil_ns::TBAutoLock guard(this, false, "QuorData/BlockObject(TBlockObject::ToBinaryStream)");
    const QString name = GetClassName();
    const qint16 status = filter->Write(reinterpret_cast<const char16_t *>(name.utf16()), this);
    if (status >= iosError)
        internal::Trace(bmError, QStringLiteral("Error: %1").arg(WorstMessageText(*filter)));
    return status < iosError;
}

bool TBlockObject::FromVariant(QVariant &variant, const TBlockFilterVersion *version)
{
    const QByteArray bytes = variant.toByteArray();
    variant.clear();
    TQuorMemoryStream stream(8192);
    stream.write(bytes);
    stream.seek(0);
    return FromBinaryStream(&stream, false, version, 0);
}

bool TBlockObject::ToVariant(QVariant &variant, const TBlockFilterVersion *version)
{
    TQuorMemoryStream stream(8192);
    if (!ToBinaryStream(&stream, false, version))
        return false;
    variant = stream.ToByteArray();
    return true;
}

void TBlockObject::DoAfterLoading(TBlockFilter *filter)
{
    AfterLoading(filter);
    if (filter && filter->GetTraceObjects() && Quorinfo_ns::OPMIsAvailable()) {
        const QString unique = GetUniqueName();
        const QString name = unique.isEmpty() ? GetClassName() : unique;
        Quorinfo_ns::OPMStepDetail(QStringLiteral("Loaded object(%1/%2)").arg(name).arg(GetID()), 1);
    }
    // A leaf is done without its lock: the lock's atomic step on each of a large
    // tree's leaves, long out of the cache, held up the walk to the next one.
    if (!m_hasChildSet.load(std::memory_order_acquire))
        return;
    Quorutil_ns::TBAutoLock guard(this, false, "QuorData/BlockObject(TBlockObject::DoAfterLoading)");
    if (!m_children)
        return;
    // A large tree's children are long out of the cache when the walk comes
    // back to them: the ones a few steps ahead are on their way meanwhile. A
    // prefetch never faults, so a child that goes meanwhile does no harm.
    constexpr int Ahead = 8;
    auto ahead = m_children->begin();
    const auto end = m_children->end();
    for (int i = 0; i < Ahead && ahead != end; ++i)
        ++ahead;
    for (IBlockObject *child : *m_children) {
        if (ahead != end) {
            if (const IBlockObject *next = *ahead) {
                const char *bytes = reinterpret_cast<const char *>(next);
                __builtin_prefetch(bytes);
                __builtin_prefetch(bytes + 64);
                __builtin_prefetch(bytes + 128);
            }
            ++ahead;
        }
        child->DoAfterLoading(filter);
    }
}

} // namespace Bo_ns
