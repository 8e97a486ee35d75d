#pragma once
// The resource files of a project: a file database (one item per file) and
// the container of their data streams. Adds files from disk or streams,
// recognises a file's type by its first bytes against the project's
// resource-file types, checks PNG images against their type's size limits,
// estimates the stored size, and merges another manager's files (TFT import).
// Main thread only.
#include "IKRFileManager.h"
#include "KRXMLObject.h"

#include <QByteArray>

#include <functional>
#include <memory>

namespace Bo_ns {
class IItemIDProvider;
}

namespace Krd_ns {

class TKRFileManager : public TKRXMLObject, public IKRFileManager
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    // The file database's class.
    static const Bo_ns::TQuorClassID* FileDBClassID();

    // What the usage text measures against.
    static constexpr int MaxFiles = 50;
    static constexpr int MaxContentBytes = 52428800;
    // Results of the image check.
    enum : int {
        CheckAccepted = 1,
        CheckNoImageType = -1000,
        CheckNoImageHeader = -999,
        CheckTooLarge = -995,
        CheckUnsupportedMethod = -994,
    };
    static constexpr quint32 PNGFileType = 1;
    // The resource-file type schema (values 1 to 100).
    static constexpr quint32 FileTypeSchema = 107;

    TKRFileManager(Bo_ns::IBlockObject* parent, quint32 id);
    ~TKRFileManager() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // IKRFileManager
    Filedb::TQuorFileDBManager* GetFileDB() override;
    IKRObject* AsKRO() override { return this; }
    int GetContentSize() override;
    bool AddFile(const QString& fileName, TKRFileRessourceInfo** item) override;
    bool RemoveFile(quint32 itemID) override;
    void TouchContainer() override;
    int CheckFile(const QString& fileName) override;
    int GetFileTypeOfFile(const QString& fileName) override;
    int GetFileType(QIODevice* stream) override;
    QString GetFileExtension(quint32 typeID) override;
    bool WriteContainer(TKRFileRessourceContainer* container, QIODevice* stream) override;
    int ReadContainer(TKRFileRessourceContainer* container, QIODevice* stream) override;
    bool MergeResources(IKRFileManager* other, ITFTImportExportControl* control) override;

    bool AddFileFromStream(QIODevice* stream, const QString& name, TKRFileRessourceInfo** item);
    int CheckImage(QIODevice* stream, quint32 typeID);
    // "%d of max. %d Files, Ressource memory usage: %3.1f%%".
    QString GetRessourceInfo();
    TKRFileRessourceContainer* GetContainer() { return m_container.get(); }
    TKRFileRessourceInfo* GetFile(quint32 index);
    TKRFileRessourceInfo* FindFile(quint32 itemID);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRFileManager"); }

private:
    Bo_ns::IItemIDProvider* FindFileType(quint32 typeID);
    bool AddItem(const QString& name, const std::function<bool(TKRFileRessourceInfo&)>& load, TKRFileRessourceInfo** item);
    bool GetInfoProperty(Bo_ns::TQuorPropertyData& value, const Bo_ns::TQuorVarParam& params);

    std::unique_ptr<Filedb::TQuorFileDBManager> m_fileDB;
    std::unique_ptr<TKRFileRessourceContainer> m_container;
};

} // namespace Krd_ns
