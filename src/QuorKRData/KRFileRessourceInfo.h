#pragma once
// A resource file of a project as the project knows it: its label, file type
// and hash, with the type's fixed facts from its XML class; the bytes lie in
// the resource container under the item's ID, or on disk in the resource
// folder. Main thread only.
#include "KRXMLObject.h"

#include "IQuorFileDBItem.h"

#include "IItemIDProviding.h"

#include <memory>

class QIODevice;

namespace Bo_ns {
class TBlockStream;
class TItemIDProvider;
} // namespace Bo_ns

namespace Krd_ns {

class TKRFileManager;
class TKRFileRessourceStream;

class IKRFileRessourceInfo
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual TKRFileManager* GetFileManager() = 0;
    // The file in the resource folder; empty when the label cannot name a file there.
    virtual QString GetDiskPath() = 0;
    virtual bool SetFromFile(const QString& path) = 0;
    virtual bool SetFromStream(QIODevice* stream) = 0;
    // True when "FileType" or "Hash" changed.
    virtual bool UpdateTypeAndHash() = 0;
    virtual bool SetFromFileAndUpdate(const QString& path) = 0;
    virtual bool SetFromStreamAndUpdate(QIODevice* stream) = 0;
    virtual bool LoadContentFromDisk() = 0;
    virtual bool SaveContentToDisk(bool checkHash) = 0;
    virtual Bo_ns::TBlockStream* GetMemoryStream() = 0;
    // The content as a stream to read and write; owned by the item.
    virtual QIODevice* GetStreamAdapter() = 0;

protected:
    ~IKRFileRessourceInfo() = default;
};

class TKRFileRessourceInfo : public TKRXMLObject,
                             public IKRFileRessourceInfo,
                             public Bo_ns::IItemIDProviding,
                             public Filedb::IQuorFileDBItem
{
public:
    // {A8625A3C-8456-491D-ABEE-AC4E9C486E02}
    static constexpr Bo_ns::TQuorClassID ClassID{0xA8625A3C, 0x8456, 0x491D, 0xAB, 0xEE,
                                                 0xAC, 0x4E, 0x9C, 0x48, 0x6E, 0x02};
    static constexpr const char* GenericClass = "FILEITEM_TYPE.GENERIC";
    // A label longer than this is cut where it becomes a file name.
    static constexpr int MaxFileNameLength = 200;

    explicit TKRFileRessourceInfo(Bo_ns::IBlockObject* parent);
    ~TKRFileRessourceInfo() override;

    // TKRObject
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    void BeforeIO(Bo_ns::TBlockFilter* filter) override;
    void InitNew() override;
    void BeforeDelete() override;
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;
    Bo_ns::TBVarString2* GetLabelValue() override { return &m_label; }
    QString GetLabel() const override;
    bool SetLabel(const QString& text) override;
    QString GetDefaultLabel() const override;
    QString GetTypeName() const override { return QStringLiteral("File"); }
    void AssignFrom(Bo_ns::IQuorEditObject*) override {}
    QString GetTypePropertyName() override { return QStringLiteral("FileType"); }

    // IKRFileRessourceInfo
    IKRObject* AsKRO() override { return this; }
    TKRFileManager* GetFileManager() override;
    QString GetDiskPath() override;
    bool SetFromFile(const QString& path) override;
    bool SetFromStream(QIODevice* stream) override;
    bool UpdateTypeAndHash() override;
    bool SetFromFileAndUpdate(const QString& path) override;
    bool SetFromStreamAndUpdate(QIODevice* stream) override;
    bool LoadContentFromDisk() override;
    bool SaveContentToDisk(bool checkHash) override;
    Bo_ns::TBlockStream* GetMemoryStream() override;
    QIODevice* GetStreamAdapter() override;

    // IItemIDProviding
    Bo_ns::IItemIDProvider* GetItemIDProvider() override;

    // The label as one plain file name: no folders, no "..", no control
    // characters, no leading dot, at most MaxFileNameLength characters; empty
    // when nothing usable is left.
    static QString FileNameOf(const QString& label);
    // The XML class of a file type.
    static QString XMLClassOfType(quint32 type);

    // The content stream in file set 0; with create set, made when missing.
    TKRFileRessourceStream* GetContentStream(bool create);
    QByteArray GetContent();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRFileRessourceInfo"); }

private:
    bool TakeContent(const std::function<bool(TKRFileRessourceStream&)>& load);
    void SelectXMLClass();
    bool GetStreamProperty(Bo_ns::TQuorPropertyData& value, const Bo_ns::TQuorVarParam& params);

    Bo_ns::TBVarString2 m_label;
    quint32 m_hash = 0;
    quint32 m_fileType = 0;
    std::unique_ptr<Bo_ns::TItemIDProvider> m_provider;
};

} // namespace Krd_ns
