#pragma once
// The bytes of one resource file inside the resource container, with the
// CRC-32 of its content worked out once and kept until the content changes.
// Not a project object: a plain block object of the container's file set.
// Main thread only.
#include "BlockObject.h"
#include "QuorClass.h"

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;

namespace Bo_ns {
class TBlockStream;
}

namespace Krd_ns {

class IKRFileRessourceStream
{
public:
    virtual Bo_ns::TBlockStream* GetBlockStream() = 0;
    virtual Bo_ns::IBlockObject* AsBlockObject() = 0;
    // CRC-32 of the whole content.
    virtual quint32 GetCRC() = 0;
    virtual bool LoadFromFile(const QString& path) = 0;
    // False when the stream could not be read.
    virtual bool LoadFromStream(QIODevice* stream) = 0;

protected:
    ~IKRFileRessourceStream() = default;
};

class TKRFileRessourceStream : public Bo_ns::IQuorClass, public Bo_ns::TBlockObject, public IKRFileRessourceStream
{
public:
    // {72730525-F46A-4E75-B238-A62B83D065BB}
    static constexpr Bo_ns::TQuorClassID ClassID{0x72730525, 0xF46A, 0x4E75, 0xB2, 0x38,
                                                 0xA6, 0x2B, 0x83, 0xD0, 0x65, 0xBB};

    explicit TKRFileRessourceStream(Bo_ns::IBlockObject* parent);
    ~TKRFileRessourceStream() override;
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    Bo_ns::TBlockStream* GetBlockStream() override { return m_content.get(); }
    Bo_ns::IBlockObject* AsBlockObject() override { return this; }
    quint32 GetCRC() override;
    bool LoadFromFile(const QString& path) override;
    bool LoadFromStream(QIODevice* stream) override;

    QByteArray GetContent() const;
    qint64 GetContentSize() const;
    // Empties the content (its bytes live on disk then).
    void ClearContent();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRFileRessourceStream"); }

private:
    std::unique_ptr<Bo_ns::TBlockStream> m_content;
    // 0: not worked out yet.
    quint32 m_crc = 0;
};

} // namespace Krd_ns
