/*
 * Stores picture files under a hash of their path and renders them to images on request. Lookups
 * by path go through Find, which also compares the name, and both image getters end in Render. A
 * rendering is either kept by its metafile and counted, or handed over to the caller. Counted ones
 * are given back with ReleaseCachedImage, and ClearCachedImages frees those that nobody uses.
 */
#include "HWMetafiles.h"

#include "HWInfoDefs.h"
#include "HWMetafile.h"

#include "QuorDataTrace.h"
#include "TBAutoLock.h"
#include "TQuorFI.h"

#include <QPainter>
#include <QThread>
#include <QtEndian>

#include <memory>

namespace Hwinfo_ns {

using namespace Bo_ns;

namespace {

// At least eight digits, padded with zeros, so a null pointer reads "00000000" in the trace.
QString Pointer(const void* pointer)
{
    return QStringLiteral("%1").arg(quintptr(pointer), 8, 16, QLatin1Char('0')).toUpper();
}

// A frame with both diagonals: what a picture this platform cannot decode shows.
void DrawPlaceholder(QPainter& painter, int width, int height)
{
    painter.fillRect(0, 0, width, height, Qt::white);
    painter.setPen(Qt::gray);
    // A one-pixel outline reaches one pixel beyond the given size, hence the minus 1: for 100 x 50
    // the frame covers columns 0 to 99 and rows 0 to 49 and stays inside the image.
    painter.drawRect(0, 0, width - 1, height - 1);
    painter.drawLine(0, 0, width - 1, height - 1);
    painter.drawLine(0, height - 1, width - 1, 0);
}

} // namespace

THWMetafiles::THWMetafiles(IBlockObject* parent, quint32 id, const char16_t* elemName)
    : THWDBObjectVector(&THWMetafile::ClassID, parent, id, elemName)
{
}

THWMetafiles::~THWMetafiles() = default;

// Upper-casing first gives paths that differ only in case the same ID, which matches the
// case-insensitive comparison in Find.
quint32 THWMetafiles::KeyHash(const QString& fileName)
{
    return HWUtf16Crc32(fileName.toUpper());
}

THWMetafile* THWMetafiles::Find(const QString& fileName)
{
    const quint32 hash = KeyHash(fileName);
    auto* metafile = dynamic_cast<THWMetafile*>(GetByID(hash));
    // A null entry is returned as it is; otherwise the name decides, since two different paths can
    // share one 32-bit hash.
    if (!metafile || metafile->GetFileName().compare(fileName, Qt::CaseInsensitive) == 0)
        return metafile;
    internal::Trace(0x102, QStringLiteral("Metafile %1 has the hash(0x%2) of %3: not used for it.")
                               .arg(fileName)
                               .arg(hash, 8, 16, QLatin1Char('0'))
                               .arg(metafile->GetFileName()));
    return nullptr;
}

TBlockStream* THWMetafiles::GetStream(const QString& fileName)
{
    THWMetafile* metafile = Find(fileName);
    return metafile ? metafile->GetStream() : nullptr;
}

QIODevice* THWMetafiles::GetStreamAdapter(const QString& fileName)
{
    THWMetafile* metafile = Find(fileName);
    return metafile ? metafile->GetStreamAdapter() : nullptr;
}

IHWMetafile* THWMetafiles::GetMetafile(const QString& fileName)
{
    return Find(fileName);
}

IHWMetafile* THWMetafiles::AddMetafile(const QString& fileName)
{
    Quorinfo_ns::TQuorFI trace(u"THWMetafiles::AddMetafile");
    const quint32 hash = KeyHash(fileName);
    // The path's ID is already taken: the file is not read again. The result is the existing
    // entry, or null when the ID belongs to a different path.
    if (GetByID(hash))
        return Find(fileName);
    auto* metafile = dynamic_cast<THWMetafile*>(InsertNew(BO_END_POS));
    if (!metafile)
        return nullptr;
    // Loaded before the entry gets its ID and name, so Find cannot meet an entry without its bytes
    // under this hash; on failure the new entry is taken out again.
    if (!metafile->LoadFile(fileName)) {
        internal::Trace(
            0x102, QStringLiteral("Failed to load new metafile(%1), remove it from list.").arg(fileName));
        Delete(static_cast<IBlockObject*>(metafile));
        return nullptr;
    }
    metafile->SetID(hash, sidNormal);
    metafile->SetFileName(fileName);
    internal::Trace(0x105, QStringLiteral("Added new metafile(%1), hash(0x%2) to global hw-dataset list.")
                               .arg(fileName)
                               .arg(hash, 8, 16, QLatin1Char('0')));
    return metafile;
}

QImage* THWMetafiles::GetFileImage(const QString& fileName, QPainter* reference, int width, int height,
                                   bool cache)
{
    return Render(TKind::WindowsMetafile, fileName, reference, width, height, cache);
}

QImage* THWMetafiles::GetBitmapFileImage(const QString& fileName, QPainter* reference, int width, int height,
                                         bool cache)
{
    return Render(TKind::ImageFile, fileName, reference, width, height, cache);
}

// Finds the file, returns the kept rendering if there is one, and otherwise decodes, draws and
// hands out a new one. Each failure leaves result empty, so the code after the drawing serves both
// outcomes and traces either word. The reference painter is not drawn on; it must be active, and
// it supplies the pixel format.
QImage* THWMetafiles::Render(TKind kind, const QString& fileName, QPainter* reference, int width, int height,
                             bool cache)
{
    Quorutil_ns::TBAutoLock guard(this, true, "THWMetafiles::Render");
    const bool wmf = kind == TKind::WindowsMetafile;
    const QString source = wmf ? QStringLiteral("WMF") : QStringLiteral("ImageFile");
    const quint32 thread = quint32(quintptr(QThread::currentThreadId()));
    THWMetafile* metafile = Find(fileName);
    if (!metafile)
        return nullptr;
    // A hit ignores width and height: the rendering keeps the size of the first cached request
    // until it is cleared. Each hit adds a reference that the caller has to give back.
    if (cache && metafile->GetCachedImage()) {
        internal::Trace(0x105, QStringLiteral("Bitmap from %1 %2: exists").arg(source, fileName));
        metafile->AddImageRef();
        return metafile->GetCachedImage();
    }

    std::unique_ptr<QImage> result;
    bool drawn = false;
    quint32 bytes = 0;
    QIODevice* adapter = metafile->GetStreamAdapter();
    QImage picture;
    bool decoded = false;
    if (!adapter) {
        internal::Trace(0x102,
                        QStringLiteral("Failed to create Bitmap from %1 %2, failed to create streamadapter!")
                            .arg(source, fileName));
    } else {
        adapter->seek(0);
        const QByteArray data = metafile->GetBytes();
        if (wmf) {
            // For a metafile only the header is checked, since nothing but a placeholder is drawn
            // for it.
            decoded = IsWindowsMetafile(data);
        } else {
            picture = QImage::fromData(data);
            decoded = !picture.isNull();
        }
    }
    if (decoded) {
        if (!reference || !reference->isActive()) {
            internal::Trace(0x102,
                            QStringLiteral("Failed to create Bitmap from %1 %2, got none or invalid state "
                                           "gdi-graphics instance!")
                                .arg(source, fileName));
        } else {
            // A painter that works on a QImage passes on that image's format; for other devices
            // the bitmap is 32-bit premultiplied ARGB.
            const auto* device = dynamic_cast<const QImage*>(reference->device());
            const QImage::Format format = device && device->format() != QImage::Format_Invalid
                                              ? device->format()
                                              : QImage::Format_ARGB32_Premultiplied;
            // A zero or negative size makes no bitmap and ends in the same trace as a failed
            // allocation.
            auto bitmap = width > 0 && height > 0 ? std::make_unique<QImage>(width, height, format) : nullptr;
            if (!bitmap || bitmap->isNull()) {
                internal::Trace(0x102,
                                QStringLiteral("Create new Bitmap failed, for %1 %2!").arg(source, fileName));
            } else {
                QPainter painter;
                if (painter.begin(bitmap.get())) {
                    if (wmf) {
                        // Used for the trace only: 200 x 100 at 32 bits per pixel gives 80000. For
                        // image files it stays 0 and is not printed.
                        bytes = quint32(width) * quint32(height) * quint32(bitmap->depth() / 8);
                        DrawPlaceholder(painter, width, height);
                    } else {
                        painter.drawImage(QRect(0, 0, width, height), picture);
                    }
                    // The drawing counts only if the painter both began and ended without failure;
                    // otherwise the bitmap is dropped with its scope.
                    drawn = painter.end();
                }
                if (drawn) {
                    result = std::move(bitmap);
                } else {
                    internal::Trace(0x102,
                                    QStringLiteral("Failed to create Bitmap from %1 %2, DRAW-image failed!")
                                        .arg(source, fileName));
                }
            }
        }
    }

    QImage* image = result.get();
    const QString word = image ? QStringLiteral("Success") : QStringLiteral("Failed");
    const QString pointer = Pointer(image);
    if (cache) {
        // File name and result word go in with one arg call, so a "%" sequence in the name is not
        // replaced by the word.
        internal::Trace(0x105,
                        wmf ? QStringLiteral("Created cached Bitmap(0x%1) tid(%2), bytes(%3) from WMF %4: %5")
                                  .arg(pointer)
                                  .arg(thread)
                                  .arg(bytes)
                                  .arg(fileName, word)
                            : QStringLiteral("Created cached Bitmap(0x%1) from ImageFile %2: %3")
                                  .arg(pointer, fileName, word));
        if (!result)
            return nullptr;
        // The raw pointer stays valid after the move because no image was kept at the check above,
        // so SetCachedImage accepts this one. The reference is added afterwards, as AddImageRef
        // does not count without an image.
        metafile->SetCachedImage(std::move(result));
        metafile->AddImageRef();
        return image;
    }
    internal::Trace(
        0x105, wmf ? QStringLiteral("Created Bitmap(0x%1) (not cached) tid(%2), bytes(%3) from WMF %4: %5")
                         .arg(pointer)
                         .arg(thread)
                         .arg(bytes)
                         .arg(fileName, word)
                   : QStringLiteral("Created Bitmap(0x%1) (not cached) from ImageFile %2: %3")
                         .arg(pointer, fileName, word));
    // Ownership passes to the caller, who must delete the image; no reference is counted for it.
    return result.release();
}

// Lowers the count and returns what is left; the image itself stays until ClearCachedImages. An
// unknown file gives 0 as well.
int THWMetafiles::ReleaseCachedImage(const QString& fileName)
{
    Quorutil_ns::TBAutoLock guard(this, false, "THWMetafiles::ReleaseCachedImage");
    THWMetafile* metafile = Find(fileName);
    return metafile ? metafile->ReleaseImageRef() : 0;
}

// Stops at the first image still in use, so on false the entries before it have already lost their
// images. HasImagesInUse answers the same question without freeing.
bool THWMetafiles::ClearCachedImages()
{
    Quorutil_ns::TBAutoLock guard(this, false, "THWMetafiles::ClearCachedImages");
    for (quint32 i = 0; i < Size(); ++i) {
        auto* metafile = dynamic_cast<THWMetafile*>(At(i));
        if (!metafile || metafile->ClearCachedImage())
            continue;
        internal::Trace(0x102,
                        QStringLiteral("THWMetafiles::ClearCachedImages - image(%1/0x%2) cache could not be "
                                       "cleared, RefCnt(%3)")
                            .arg(metafile->GetFileName())
                            .arg(quintptr(metafile->GetCachedImage()), 8, 16, QLatin1Char('0'))
                            .arg(metafile->GetImageRefCount()));
        return false;
    }
    return true;
}

bool THWMetafiles::HasImagesInUse()
{
    Quorutil_ns::TBAutoLock guard(this, false, "THWMetafiles::HasImagesInUse");
    for (quint32 i = 0; i < Size(); ++i) {
        auto* metafile = dynamic_cast<THWMetafile*>(At(i));
        if (metafile && metafile->GetCachedImage() && metafile->GetImageRefCount() != 0)
            return true;
    }
    return false;
}

bool THWMetafiles::IsWindowsMetafile(const QByteArray& bytes)
{
    // The key that opens a placeable metafile; four bytes are enough to tell.
    if (bytes.size() >= 4 && qFromLittleEndian<quint32>(bytes.constData()) == 0x9AC6CDD7u)
        return true;
    // A plain header: type 1 (memory) or 2 (disk), a header of 9 words, version 0x100 or 0x300.
    if (bytes.size() < 18)
        return false;
    // Read as little-endian on every host: the bytes 01 00 09 00 00 03 give type 1, 9 words and
    // version 0x300, which is accepted.
    const quint16 type = qFromLittleEndian<quint16>(bytes.constData());
    const quint16 words = qFromLittleEndian<quint16>(bytes.constData() + 2);
    const quint16 version = qFromLittleEndian<quint16>(bytes.constData() + 4);
    return (type == 1 || type == 2) && words == 9 && (version == 0x100 || version == 0x300);
}

} // namespace Hwinfo_ns
