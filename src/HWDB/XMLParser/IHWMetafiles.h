#pragma once
// The picture files of a data set, found by their path, rendered on demand.
#include <QString>

class QIODevice;
class QImage;
class QPainter;

namespace Bo_ns {
class IBaseObjectVector;
class TBlockStream;
} // namespace Bo_ns

namespace Hwinfo_ns {

class IHWMetafile;

class IHWMetafiles
{
public:
    virtual Bo_ns::IBaseObjectVector* GetObjectVector() = 0;
    // Null for a path the list does not hold.
    virtual Bo_ns::TBlockStream* GetStream(const QString& fileName) = 0;
    virtual QIODevice* GetStreamAdapter(const QString& fileName) = 0;
    // Reads the file once; null when it cannot be read.
    virtual IHWMetafile* AddMetafile(const QString& fileName) = 0;
    virtual IHWMetafile* GetMetafile(const QString& fileName) = 0;
    // A rendering of width x height for the painter's device. With the cache
    // flag the metafile keeps it and the caller borrows it (give it back with
    // ReleaseCachedImage); without it the caller owns it. Null on failure.
    virtual QImage* GetFileImage(const QString& fileName, QPainter* reference, int width, int height,
                                 bool cache) = 0;
    virtual QImage* GetBitmapFileImage(const QString& fileName, QPainter* reference, int width, int height,
                                       bool cache) = 0;
    // The metafile's borrow count afterwards; 0 when nothing is kept.
    virtual int ReleaseCachedImage(const QString& fileName) = 0;
    // Drops every kept rendering, stopping at the first one still borrowed.
    virtual bool ClearCachedImages() = 0;

protected:
    ~IHWMetafiles() = default;
};

} // namespace Hwinfo_ns
