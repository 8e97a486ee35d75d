#pragma once
// The resource files of a project (in practice the pictures its TFT views
// show) as the rest of the program reaches them.
#include <QString>
#include <QtGlobal>

class QIODevice;

namespace Filedb {
class TQuorFileDBManager;
}

namespace Krd_ns {

class IKRObject;
class TKRFileRessourceContainer;
class TKRFileRessourceInfo;
class ITFTImportExportControl;

class IKRFileManager
{
public:
    virtual ~IKRFileManager() = default;
    virtual Filedb::TQuorFileDBManager* GetFileDB() = 0;
    virtual IKRObject* AsKRO() = 0;
    // Estimated stored size of the container's content in bytes.
    virtual int GetContentSize() = 0;
    virtual bool AddFile(const QString& fileName, TKRFileRessourceInfo** item) = 0;
    virtual bool RemoveFile(quint32 itemID) = 0;
    // Marks the file set as changed now.
    virtual void TouchContainer() = 0;
    // 1 accepted; otherwise one of the image check's codes.
    virtual int CheckFile(const QString& fileName) = 0;
    virtual int GetFileTypeOfFile(const QString& fileName) = 0;
    virtual int GetFileType(QIODevice* stream) = 0;
    virtual QString GetFileExtension(quint32 typeID) = 0;
    // Writes the given container, or the own one for null.
    virtual bool WriteContainer(TKRFileRessourceContainer* container, QIODevice* stream) = 0;
    virtual int ReadContainer(TKRFileRessourceContainer* container, QIODevice* stream) = 0;
    virtual bool MergeResources(IKRFileManager* other, ITFTImportExportControl* control) = 0;
};

} // namespace Krd_ns
