#pragma once
// The interface through which the rest of the program reaches the one
// hardware database object: its data sets, constants, language strings and
// string hashes.
#include "IHWDBMessageProvider.h"
#include "ResourceValue.h"

#include <QString>

class QDomNode;
class QIODevice;

namespace Bo_ns {
class IQuorXMLDefinitionProvider;
class TBlockFilter;
class TObjectsList;
} // namespace Bo_ns

namespace Hwinfo_ns {

class IHWInfo;
class IHWInfoRoot;
class IQuorLanguageProvider;

class IHWInfoDB : public IHWDBMessageProvider
{
public:
    // Data sets (at most 32; the sibling ID of a data set is its version).
    virtual IHWInfoRoot* AddDataSet() = 0;
    virtual qint16 ReadDataSet(QIODevice* stream, IHWInfoRoot* dataSet, Bo_ns::TBlockFilter* source) = 0;
    virtual bool DeleteDataSet(quint32 id) = 0;
    virtual IHWInfoRoot* GetDataSet(const quint32& id) = 0;
    virtual IHWInfoRoot* GetNewestDataSetOfKind(quint32 sourceKind) = 0;
    virtual bool HasDataSet(quint32 id, quint32* proposedID) = 0;
    virtual int ListDataSets(Bo_ns::TObjectsList* list) = 0;
    virtual bool SetActiveDataSet(quint32 id) = 0;
    virtual quint32 GetActiveDataSetID() = 0;
    virtual quint32 GetNewestDataSet() = 0;
    virtual IHWInfoRoot* GetActiveDataSet() = 0;
    virtual int CountDataSetsOfKind(quint32 sourceKind) = 0;

    // Constants of the active data set.
    virtual int ListDefines(const QString& nameSpace, Bo_ns::TObjectsList* list) = 0;
    virtual bool HasDefine(const QString& name) = 0;
    virtual TResourceValue GetConstByName(const QString& name) = 0;
    virtual QString GetDefineName(const QString& nameSpace, qint32 value) = 0;
    virtual void DumpDefines() = 0;

    // Languages and string hashes.
    virtual bool SwitchLanguage(const QString& name) = 0;
    virtual bool HasStringID(quint32 id) = 0;
    virtual QString Translate(const QString& key) = 0;
    virtual QString TranslateByID(quint32 id) = 0;
    virtual quint32 GetStringHash(const QString& text) = 0;
    virtual QString GetHashText(quint32 hash) = 0;
    virtual void RegisterStringHash(quint32 hash, const QString& text) = 0;

    // Messages collected while loading.
    virtual void AddMessage(const QString& text) = 0;
    // A message of the XML import about a node: "File %s %s, XML: %s" with
    // the node's file name and XML text; the text alone for a null node.
    virtual void AddImportMessage(const QString& text, const QDomNode& node);
    virtual bool GetMessages(Bo_ns::TObjectsList* list) = 0;

    virtual IQuorLanguageProvider* AsLanguageProvider() = 0;
    virtual IHWInfo* AsHWInfo() = 0;
    // Where XML-defined objects take their class definitions.
    virtual Bo_ns::IQuorXMLDefinitionProvider* AsXMLDefinitionProvider() = 0;

protected:
    ~IHWInfoDB() = default;
};

// The process's one database; null while none exists.
IHWInfoDB* GetHWInfoDB();
void SetHWInfoDB(IHWInfoDB* database);

} // namespace Hwinfo_ns
