/*
 * Keeps a picture's path and bytes, writes and reads both as a block object, and holds at most one
 * rendering with a count of its users. The rendering can be cleared only at count zero, and a new
 * one is accepted only after that.
 */
#include "HWMetafile.h"

#include "BlockFilter.h"
#include "QuorDataTrace.h"
#include "TBAutoLock.h"

#include <QFile>

namespace Hwinfo_ns {

using namespace Bo_ns;

THWMetafile::THWMetafile(IBlockObject* parent)
    : THWInfo(parent), m_fileName(nullptr, FileNameMaxLength, QString()), m_data(this, 0, 0)
{
}

// The image is freed here whatever the count says, so no pointer from GetCachedImage may outlive
// this object.
THWMetafile::~THWMetafile()
{
    if (m_cachedImage)
        internal::Trace(0x405, QStringLiteral("HWMF: Delete cached Image(0x%1) from WMF/Image %2:")
                                   .arg(quintptr(m_cachedImage.get()), 8, 16, QLatin1Char('0'))
                                   .arg(GetFileName()));
}

qint16 THWMetafile::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"Filename", &m_fileName);
    EndIOBlock(values);
    // With this flag only the file name is passed through; the picture bytes are left out.
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* data = &m_data;
    return filter->DoIONamedBO(u"&MFData", data, 0);
}

QIODevice* THWMetafile::GetStreamAdapter()
{
    // The stored bytes are read in place: the memory stream is the device.
    Quorutil_ns::TBAutoLock guard(static_cast<TBlockObject*>(this), true, "THWMetafile::GetStreamAdapter");
    return m_data.GetStream();
}

int THWMetafile::AddImageRef()
{
    // Without a kept image the count stays untouched and the result is 0.
    return m_cachedImage ? ++m_imageRefs : 0;
}

int THWMetafile::ReleaseImageRef()
{
    return m_cachedImage ? --m_imageRefs : 0;
}

bool THWMetafile::ClearCachedImage()
{
    if (!m_cachedImage)
        return true;
    if (m_imageRefs.load() != 0)
        return false;
    m_cachedImage.reset();
    return true;
}

void THWMetafile::SetCachedImage(std::unique_ptr<QImage> image)
{
    // If an image is already kept, the new one is destroyed on return, so a caller must not go on
    // using a raw pointer to it.
    if (!m_cachedImage)
        m_cachedImage = std::move(image);
}

bool THWMetafile::LoadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // Read completely before the stream is cleared, so a failed read leaves the old bytes in
    // place.
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return false;
    TQuorMemoryStream* stream = m_data.GetStream();
    stream->Clear();
    stream->write(bytes);
    stream->seek(0);
    return true;
}

QByteArray THWMetafile::GetBytes() const
{
    return m_data.GetStream()->ToByteArray();
}

} // namespace Hwinfo_ns
