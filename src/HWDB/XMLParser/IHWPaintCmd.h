#pragma once
// One drawing command of a part view: a primitive or a drawn element of the
// hardware, possibly bound to a port, a unit and link, or an LED.
#include <QtGlobal>

class QImage;
class QPainter;
class QRect;

namespace Quorutil_ns {
class TQuorSyncObject;
}

namespace Hwinfo_ns {

class IHWInfo;

class IHWPaintCmd
{
public:
    virtual IHWInfo* AsHWInfo() = 0;
    // The picture of an image or metafile command rendered for the painter,
    // scaled to the target when one is given; null for other kinds or on
    // failure. With the cache flag the command keeps the picture and the
    // caller borrows it (give it back with ReleaseImage); without it the
    // caller owns it.
    virtual QImage* GetImage(QPainter* reference, bool cache, const QRect* target) = 0;
    // The lock of the command's picture file; null when it has none.
    virtual Quorutil_ns::TQuorSyncObject* GetImageLock() = 0;
    virtual void ReleaseImage() = 0;
    virtual void AddImageRef() = 0;
    // True when no image is cached or the cached one could be released;
    // false while it is in use.
    virtual bool FreeImage() = 0;
    // The identity of everything the command draws.
    virtual quint32 ComputeHash() = 0;

protected:
    ~IHWPaintCmd() = default;
};

} // namespace Hwinfo_ns
