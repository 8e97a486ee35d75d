#pragma once
// The hardware database object: the data sets with the active one, the
// language string lists and the process-wide dictionary of string hashes.
// Creating one makes it the process's database; destroying it clears that.
//
// Threads: main thread.
#include "HWDBObjectVector.h"
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"
#include "IHWInfoDB.h"
#include "IQuorLanguageProvider.h"

#include "IQuorXMLDefinitionProvider.h"

#include "ListObject.h"

#include <QByteArray>

#include <map>

namespace Hwinfo_ns {

class THWInfoRoot;
class THWStringList;

class THWInfoDBImpl : public THWInfo,
                      public IHWInfoDB,
                      public IQuorLanguageProvider,
                      public Bo_ns::IQuorXMLDefinitionProvider
{
public:
    static constexpr quint32 MaxDataSets = 32;

    // Source bits of Init.
    static constexpr quint32 SourceCompiledIn = 1u << 1;
    static constexpr quint32 SourceExternalFile = 1u << 2;
    static constexpr quint32 SourceXML = 1u << 3;

    THWInfoDBImpl();
    ~THWInfoDBImpl() override;

    // Loads from the first enabled source that works: the XML files, the
    // database file, the compiled-in copy; then the newest data set becomes
    // active. False when every enabled source failed (the database stays usable).
    bool Init(quint32 sources);
    // The folder that holds the folder "xml" and the database file; relative
    // names of the sources are taken from here, never from the current folder.
    void SetWorkingFolder(const QString& folder) { m_workingFolder = folder; }
    QString WorkingFolder() const { return m_workingFolder; }
    void SetExternalFileName(const QString& name) { m_externalFile = name; }
    // The compiled-in database file image; empty when the program carries none.
    void SetCompiledInImage(const QByteArray& image) { m_compiledIn = image; }

    bool WriteBinary(const QString& file, bool compressed);
    bool ReadExternalFile(const QString& file);
    bool ReImportXML();
    bool RemoveStaleXMLDataSets();
    bool SaveMessages(const QString& file);

    // IHWInfo.
    QString GetLabel() override { return QStringLiteral("HW Info database"); }
    IHWInfoRoot* GetDSRoot() override { return GetActiveDataSet(); }

    // Data sets.
    int ListChangeMessages(quint32 upper, quint32 lower, quint32 unused, Bo_ns::TObjectsList* list) override;
    IHWInfoRoot* AddDataSet() override;
    qint16 ReadDataSet(QIODevice* stream, IHWInfoRoot* dataSet, Bo_ns::TBlockFilter* source) override;
    bool DeleteDataSet(quint32 id) override;
    IHWInfoRoot* GetDataSet(const quint32& id) override;
    IHWInfoRoot* GetNewestDataSetOfKind(quint32 sourceKind) override;
    bool HasDataSet(quint32 id, quint32* proposedID) override;
    int ListDataSets(Bo_ns::TObjectsList* list) override;
    bool SetActiveDataSet(quint32 id) override;
    quint32 GetActiveDataSetID() override { return m_activeRoot; }
    quint32 GetNewestDataSet() override;
    IHWInfoRoot* GetActiveDataSet() override;
    int CountDataSetsOfKind(quint32 sourceKind) override;

    // Constants of the active data set.
    int ListDefines(const QString& nameSpace, Bo_ns::TObjectsList* list) override;
    bool HasDefine(const QString& name) override;
    TResourceValue GetConstByName(const QString& name) override;
    QString GetDefineName(const QString& nameSpace, qint32 value) override;
    void DumpDefines() override;

    // Languages and string hashes.
    bool SwitchLanguage(const QString& name) override;
    bool HasStringID(quint32 id) override;
    QString Translate(const QString& key) override;
    QString TranslateByID(quint32 id) override;
    quint32 GetStringHash(const QString& text) override;
    QString GetHashText(quint32 hash) override;
    void RegisterStringHash(quint32 hash, const QString& text) override;
    QString TranslateWithWildcard(const QString& key, const QString& part) override;

    void AddMessage(const QString& text) override;
    bool GetMessages(Bo_ns::TObjectsList* list) override;

    IQuorLanguageProvider* AsLanguageProvider() override { return this; }
    IHWInfo* AsHWInfo() override { return this; }
    Bo_ns::IQuorXMLDefinitionProvider* AsXMLDefinitionProvider() override { return this; }

    // XML classes of the active data set, found by the hash of their name.
    Bo_ns::IXMLClass* GetXMLClass(const QString& className) override;
    Bo_ns::TGlobalDefBuffer* GetXMLClassCache() override;
    int ListXMLClassItems(const QString& className, const QString& frameName, Bo_ns::TObjectsList* list) override;
    quint32 GetXMLClassValue(const QString& className, const QString& frameName) override;
    QString GetXMLClassText(const QString& className, const QString& frameName) override;

    // The string list of a language name (compared upper-cased), made with
    // the next free ID from 1 to 255 when there is none.
    THWStringList* AddStringList(const QString& name);
    THWStringList* GetCurrentStringList() const { return m_currentStringList; }

    THWDBObjectVector& DataSets() { return m_dataSets; }
    THWDBObjectVector& StringLists() { return m_stringLists; }

protected:
    // Set while the XML sources are imported again: HasDataSet then proposes
    // the newest version + 1 for an existing one.
    void SetReImporting(bool on) { m_reImporting = on; }

private:
    bool InitXML();
    bool InitExternal();
    bool InitInternal();
    // Reads a database file into fresh containers and takes them over only
    // when the whole file was read; the status of the reader.
    qint16 ReadImage(QIODevice* stream, QString* resultText);
    QString SourcePath(const QString& name) const;
    THWInfoRoot* DataSetAt(quint32 index);
    THWStringList* CurrentStringList();

    std::map<quint32, QString> m_hashToText;
    std::map<QString, quint32> m_textToHash;
    bool m_reImporting = false;
    THWStringList* m_currentStringList = nullptr;
    THWDBObjectVector m_stringLists;
    THWDBObjectVector m_dataSets;
    Bo_ns::TObjectsList m_messages;
    quint32 m_activeRoot = 0;
    QString m_workingFolder;
    QString m_externalFile = QStringLiteral("HWInfo.qhi");
    QByteArray m_compiledIn;
};

} // namespace Hwinfo_ns
