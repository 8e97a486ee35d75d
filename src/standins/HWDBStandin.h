#pragma once
// Stand-in for the hardware information database (subsystem 11) until it is
// built: the interface through which XML-defined classes take their class
// definitions, and the process database as the project core asks it for
// constants, texts, versions and data sets.
#include <QString>
#include <QStringList>
#include <QtGlobal>

class QIODevice;

namespace Bo_ns {

class IBlockObject;
class TBlockFilter;
class TGlobalDefBuffer;
class TQuorMemoryStream;

class IQuorXMLDefinitionProvider
{
public:
    // The definitions of the newest data set, or null without a data set.
    virtual TGlobalDefBuffer* GetXMLClassDefs() = 0;

protected:
    ~IQuorXMLDefinitionProvider() = default;
};

} // namespace Bo_ns

namespace Hwinfo_ns {

class TResourceValue; // defined with the project core (ResourceValue.h)

// One data set of the database.
class IHWInfoRoot
{
public:
    // Where the data set came from; 4 marks one loaded from a project.
    virtual void SetOrigin(quint32 origin) = 0;
    // The bytes the data set was loaded from (a 32-bit binary block stream).
    virtual Bo_ns::TQuorMemoryStream* GetStoredStream() = 0;
    virtual Bo_ns::IBlockObject* AsBO() = 0;

protected:
    ~IHWInfoRoot() = default;
};

// The process's hardware database. Versions are major byte, minor byte,
// 16-bit build. Main thread only.
class IHWInfoDB
{
public:
    virtual TResourceValue GetPartDefine(quint32 partType, quint32 mode, const QString& key) = 0;
    // The key without leading "$", upper case, as a 32-bit number.
    virtual quint32 GetResourceID(const QString& key) = 0;
    virtual TResourceValue GetRootDefine(const QString& key) = 0;
    virtual QString GetTextSetting(const QString& name) = 0;
    // The active data set's version.
    virtual quint32 GetVersion() = 0;
    virtual quint32 GetNewestDataSet() = 0;
    // True when the active data set changed.
    virtual bool SelectDataSet(quint32 version) = 0;
    // Texts of what changed between two versions.
    virtual QStringList GetChangeList(quint32 newVersion, quint32 oldVersion, int flag) = 0;
    virtual bool HasDataSet(quint32 version) = 0;
    virtual IHWInfoRoot* AddDataSet() = 0;
    virtual void DeleteDataSet(quint32 version) = 0;
    virtual IHWInfoRoot* GetDataSet(quint32 version) = 0;
    // Below 999 is success.
    virtual quint16 LoadDataSet(QIODevice* stream, IHWInfoRoot* dataSet, Bo_ns::TBlockFilter* filter) = 0;

protected:
    ~IHWInfoDB() = default;
};

namespace detail {
inline IHWInfoDB*& ProcessHWInfoDBSlot()
{
    static IHWInfoDB* db = nullptr;
    return db;
}
} // namespace detail

// The process's database: set while the database object lives, null otherwise.
inline IHWInfoDB* GetProcessHWInfoDB()
{
    return detail::ProcessHWInfoDBSlot();
}
inline void SetProcessHWInfoDB(IHWInfoDB* db)
{
    detail::ProcessHWInfoDBSlot() = db;
}

} // namespace Hwinfo_ns
