#pragma once
// One picture file of a data set (a Windows metafile or an image file): its
// full path as it was added and all its bytes, so that a stored database
// carries its drawings; plus the one rendering a caller asked to keep. Its
// sibling ID is the key hash of the path.
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"
#include "IHWMetafile.h"

#include "BVarString2.h"
#include "BlockStream.h"

#include <QImage>

#include <atomic>
#include <memory>

namespace Hwinfo_ns {

class THWMetafile : public THWInfo, public IHWMetafile
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWMetafile;
    static constexpr quint16 FileNameMaxLength = 255;

    explicit THWMetafile(Bo_ns::IBlockObject* parent);
    ~THWMetafile() override;

    QString GetLabel() override { return QStringLiteral("Metafile"); }
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // IHWMetafile.
    IHWInfo* GetHWInfo() override { return this; }
    QIODevice* GetStreamAdapter() override;
    int AddImageRef() override;
    int ReleaseImageRef() override;
    bool ClearCachedImage() override;
    Bo_ns::TBlockStream* GetStream() override { return &m_data; }

    QString GetFileName() { return m_fileName.GetText(); }
    void SetFileName(const QString& name) { m_fileName.SetText(name); }
    // Reads the whole file into the stored bytes; false when it cannot be read.
    bool LoadFile(const QString& path);
    QByteArray GetBytes() const;

    // The kept rendering; null when none.
    QImage* GetCachedImage() const { return m_cachedImage.get(); }
    // Keeps a rendering (only while none is kept).
    void SetCachedImage(std::unique_ptr<QImage> image);
    int GetImageRefCount() const { return m_imageRefs.load(); }

private:
    Bo_ns::TBVarString2 m_fileName;
    Bo_ns::TBlockStream m_data;
    std::unique_ptr<QImage> m_cachedImage;
    std::atomic<int> m_imageRefs{0};
};

} // namespace Hwinfo_ns
