#pragma once
// One paint command of a part view: its kind, coordinates, the port word
// (unit and link, or a port ID), the option word (style, LED, facing,
// embed), texts, colours, remote-control data and a condition. Identical
// commands are kept once in the data set's pool under their full hash.
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"
#include "IHWPaintCmd.h"

#include <QAtomicInt>

namespace Hwinfo_ns {

class THWMetafile;
class THWMetafiles;

class THWPaintCmd : public THWValuesEntry, public IHWPaintCmd
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWPaintCmd;

    // Command kinds that load a file.
    enum : quint32
    {
        pcImage = 23,
        pcView = 24,
        pcMetafile = 100,
    };

    explicit THWPaintCmd(Bo_ns::IBlockObject* parent);
    ~THWPaintCmd() override;

    QString GetLabel() override { return QStringLiteral("PaintCmd"); }

    // IHWPaintCmd.
    IHWInfo* AsHWInfo() override { return this; }
    QImage* GetImage(QPainter* reference, bool cache, const QRect* target) override;
    Quorutil_ns::TQuorSyncObject* GetImageLock() override;
    void ReleaseImage() override { m_imageUsers.deref(); }
    void AddImageRef() override { m_imageUsers.ref(); }
    bool FreeImage() override;
    quint32 ComputeHash() override;

    // The hash of the drawn shape only, kept in "Hash" when the command is
    // read; 0 for kinds without one, which is reported.
    quint32 ComputeImportHash();

    // The name of a command kind in messages: the table's name, "_NO_" for
    // 29 to 99, "UNKNOWN" beyond 100.
    static QString KindName(quint32 kind);

    // The standard CRC-32 of the upper-cased text in its 8-bit form.
    static quint32 TextHash(const QString& text);

    quint32 GetPortWord() const { return m_port; }
    quint32 GetOptionWord() const { return m_options; }
    int ImageUsers() const { return m_imageUsers.loadRelaxed(); }

private:
    // The picture store of the command's data set; null outside one.
    THWMetafiles* Store();

    quint32 m_port = 0;
    quint32 m_options = 0;
    QImage* m_cachedImage = nullptr;
    THWMetafile* m_metafile = nullptr;
    QAtomicInt m_imageUsers;
};

} // namespace Hwinfo_ns
