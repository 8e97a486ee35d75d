#pragma once
// The file database as its owner reaches it: a list of file items of a class the owner names.
#include <QString>
#include <QtGlobal>

namespace Bo_ns {
class IBlockObject;
class IBOBaseVector;
class IItemIDProviding;
class IItemRegister;
template <class T> class TBaseObjectVector;
} // namespace Bo_ns

namespace Filedb {

class IQuorFileDBItem;

class IQuorFileDBManager
{
public:
    virtual ~IQuorFileDBManager() = default;
    virtual Bo_ns::IBlockObject* AsBlockObject() = 0;
    virtual Bo_ns::IItemIDProviding* AsItemIDProviding() = 0;
    virtual Bo_ns::IItemRegister* GetItemRegister() = 0;
    virtual Bo_ns::TBaseObjectVector<Bo_ns::IBlockObject>* GetFileList() = 0;
    virtual Bo_ns::IBOBaseVector* GetFileContainer() = 0;
    // Bytes of the database's binary block stream, worked out by a statistics pass.
    virtual qint64 CalcStreamSize() = 0;
    // A new item at the end of the list; the caller names it.
    virtual IQuorFileDBItem* AddFile(const QString& name) = 0;
    // Removes and destroys the item with the sibling ID; false when there is none.
    virtual bool RemoveFile(quint32 siblingID) = 0;
};

} // namespace Filedb
