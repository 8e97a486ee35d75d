#pragma once
// One picture file kept inside a data set.
#include <QtGlobal>

class QIODevice;

namespace Bo_ns {
class TBlockStream;
}

namespace Hwinfo_ns {

class IHWInfo;

class IHWMetafile
{
public:
    virtual IHWInfo* GetHWInfo() = 0;
    // The file's bytes as a readable device; the metafile keeps it.
    virtual QIODevice* GetStreamAdapter() = 0;
    // Borrow and give back the cached picture; 0 and no change without one.
    virtual int AddImageRef() = 0;
    virtual int ReleaseImageRef() = 0;
    // False while the cached picture is borrowed.
    virtual bool ClearCachedImage() = 0;
    virtual Bo_ns::TBlockStream* GetStream() = 0;

protected:
    ~IHWMetafile() = default;
};

} // namespace Hwinfo_ns
