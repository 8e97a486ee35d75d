#pragma once
// The picture files of a data set, each found by the key hash of its path,
// and their renderings. Windows metafiles are kept as bytes and drawn as a
// placeholder frame: this platform has no decoder for them.
#include "HWDBObjectVector.h"
#include "IHWMetafiles.h"

namespace Hwinfo_ns {

class THWMetafile;

class THWMetafiles : public THWDBObjectVector, public IHWMetafiles
{
public:
    THWMetafiles(Bo_ns::IBlockObject* parent, quint32 id, const char16_t* elemName);
    ~THWMetafiles() override;

    Bo_ns::IBaseObjectVector* GetObjectVector() override { return this; }
    Bo_ns::TBlockStream* GetStream(const QString& fileName) override;
    QIODevice* GetStreamAdapter(const QString& fileName) override;
    IHWMetafile* AddMetafile(const QString& fileName) override;
    IHWMetafile* GetMetafile(const QString& fileName) override;
    QImage* GetFileImage(const QString& fileName, QPainter* reference, int width, int height,
                         bool cache) override;
    QImage* GetBitmapFileImage(const QString& fileName, QPainter* reference, int width, int height,
                               bool cache) override;
    int ReleaseCachedImage(const QString& fileName) override;
    bool ClearCachedImages() override;
    // Whether a cached picture of a metafile is still held by a caller; nothing is freed.
    bool HasImagesInUse();

    // The metafile of the path. A different path with the same hash is
    // reported and not taken for it.
    THWMetafile* Find(const QString& fileName);
    static quint32 KeyHash(const QString& fileName);
    // Whether the bytes begin like a Windows metafile (placeable or plain).
    static bool IsWindowsMetafile(const QByteArray& bytes);

private:
    enum class TKind
    {
        WindowsMetafile,
        ImageFile,
    };
    QImage* Render(TKind kind, const QString& fileName, QPainter* reference, int width, int height,
                   bool cache);
};

} // namespace Hwinfo_ns
