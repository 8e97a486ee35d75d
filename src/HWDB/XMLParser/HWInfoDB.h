#pragma once
// The hardware database object: the data sets with the active one, the
// language string lists and the process-wide dictionary of string hashes.
// Creating one makes it the process's database; destroying it clears that.
//
// Threads: main thread.
#include "HWDBObjectVector.h"
#include "HWInfoClassIDs.h"
#include "HWInfoObject.h"
#include "IHWFittingProvider.h"
#include "IHWInfoDB.h"
#include "IQuorLanguageProvider.h"

#include "IQuorXMLDefinitionProvider.h"
#include "ItemRegister.h"

#include "ListObject.h"

#include <QByteArray>

#include <map>

namespace Hwinfo_ns {

class THWInfoRoot;
class THWStringList;

class THWInfoDBImpl : public THWInfo,
                      public IHWInfoDB,
                      public IQuorLanguageProvider,
                      public Bo_ns::IQuorXMLDefinitionProvider,
                      public IHWFittingProvider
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
    // The database file image the program carries; empty when it has none.
    static QByteArray CompiledInImage();

    bool WriteBinary(const QString& file, bool compressed) override;
    // The whole database through the XML block filter, with the CRC.
    bool WriteXML(const QString& file) override;
    bool ReadExternalFile(const QString& file) override;
    bool ReImportXML() override;
    bool RemoveStaleXMLDataSets() override;
    bool SaveMessages(const QString& file) override;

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
    bool IsActiveDataSetReady() override;
    bool ClearImageCache() override;
    Bo_ns::IItemRegister* GetItemRegister() override { return &m_itemRegister; }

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

    // Parts and their elements, of the active data set.
    int ListParts(Bo_ns::TObjectsList* list) override;
    int ListWizardParts(quint32 wizardMode, Bo_ns::TObjectsList* list) override;
    IHWPartInfo* GetPartInfo(quint32 partType) override;
    int ListPartOptions(IHWPartInfo* part, quint32 mode, const QString& key, Bo_ns::TObjectsList* list) override;
    int ListInterfaceOptions(IHWInterface* hwInterface, const QString& key, Bo_ns::TObjectsList* list) override;
    int ListPatches(IHWPartInfo* part, Bo_ns::TObjectsList* list) override;
    using THWInfo::ListProperties;
    int ListProperties(IHWPartInfo* part, quint32 unused, Bo_ns::TObjectsList* list) override;
    IHWProperty* GetProperty(IHWPartInfo* part, quint32 id) override;
    int ListPartModes(IHWPartInfo* part, Bo_ns::TObjectsList* list) override;
    IHWPartMode* GetPartMode(IHWPartInfo* part, quint32 id) override;
    int ListFctBlocks(IHWPartInfo* part, Bo_ns::TObjectsList* list) override;
    IHWFctBlock* GetFctBlock(IHWPartInfo* part, quint32 id) override;
    int ListInterfaces(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list, IHWValueFilter* filter) override;
    int ListInterfaces(IHWPartInfo* part, quint32 mode, const QString& resourceName, Bo_ns::TObjectsList* list,
                       IHWInterfaceFilter* filter) override;
    int ListInterfacesOfType(IHWPartInfo* part, quint32 mode, const QString& pattern,
                             Bo_ns::TObjectsList* list) override;
    IHWInterface* FindInterface(IHWPartInfo* part, quint32 id, quint32 mode) override;
    int ListSignals(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list, quint32 directions) override;
    IHWSignal* FindSignal(IHWPartInfo* part, quint32 id, quint32 mode) override;
    int ListLogics(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list) override;
    IHWLogic* FindLogic(IHWPartInfo* part, quint32 id, quint32 mode) override;
    IHWChannel* GetChannel(IHWSignal* signal, quint32 id) override;
    int ListChannels(IHWSignal* signal, Bo_ns::TObjectsList* list, THWQChannels* query) override;
    int GetSignalChannels(IHWSignal* signal, Bo_ns::IBaseObjectVector** channels) override;
    int ListChannelsOfPart(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list, THWQChannels* query) override;
    IHWPartView* GetPartView(IHWPartInfo* part, quint32 id) override;
    int ListPartViews(IHWPartInfo* part, Bo_ns::TObjectsList* list) override;
    int ListViewPorts(IHWPartView* view, Bo_ns::TObjectsList* list, IHWValueFilter* filter) override;
    int ListPartCombis(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list) override;
    int ListComponents(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list) override;
    int ListRelatedParts(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list) override;
    IHWPartCombi* GetPartCombi(IHWPartInfo* part, quint32 id, quint32 mode) override;
    IHWPartCombi* FindPartCombiByPort2(IHWPartInfo* part, quint32 port, quint32 mode) override;
    IHWKey* GetKey(IHWPartInfo* part, quint32 number, quint32 mode) override;
    int ListKeys(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list) override;
    IHWDisplay* GetDisplay(IHWPartInfo* part, quint32 index, quint32 mode) override;
    int ListDisplays(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list) override;
    IHWEncoder* GetEncoder(IHWPartInfo* part, quint32 index, quint32 mode) override;
    int ListEncoders(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list) override;
    int ListDisplayLines(IHWDisplay* display, Bo_ns::TObjectsList* list) override;
    IHWDisplayLine* GetDisplayLine(IHWPartInfo* part, quint32 displayIndex, quint32 lineID) override;
    IHWRouting* FindRouting(IHWPartInfo* part, quint32 id, quint32 mode) override;
    int ListAutoConnects(IHWPartInfo* part, quint32 mode, quint32 interfaceNumber, Bo_ns::TObjectsList* list) override;
    TResourceValue GetPartResource(quint32 partType, quint32 fctBlockBits, const QString& key) override;
    TResourceValue GetPartDefine(quint32 partType, quint32 mode, const QString& key) override;
    quint32 GetPartElementTotal(IHWPartInfo* part) override;
    QString GetTextSetting(const QString& name) override;
    void FilterPartsByItemStatus(Bo_ns::TObjectsList* list, quint32 allowedStatus) override;
    quint32 GetRelation(const QString& key, const QString& term) override;
    int ListKeyTerms(const QString& key, Bo_ns::TObjectsList* list, IHWInfoRoot* dataSet) override;
    QString GetKeyTermText(const QString& key) override;
    bool ListNamedIDs(const QString& name, Bo_ns::TObjectsList* list, quint32* number) override;
    int ListWizardAudioTypes(quint32 wizardMode, std::vector<TAudioType>* types) override;
    qint32 GetKeyTermConst(const QString& key) override;
    qint32 GetIDConst(const QString& name, const QString& prefix) override;
    qint32 GetPortConst(const QString& name, const QString& prefix) override;
    qint32 GetMaxNumberConst(const QString& name, const QString& prefix) override;
    bool ImportArticleData(const QString& file) override;
    bool FindConfigControlAction(Quor_ctrls::IQuorConfigurableControl* control) override;
    bool LinkConfigControl(Quor_ctrls::IQuorConfigurableControl* control, Bo_ns::IQuorClass* context) override;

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

    // Fitters: never stored, all deleted with any data set.
    IHWFitter* CreateFitter(const QString& name) override;
    bool DeleteFitter(quint32 id) override;
    IHWFittingProvider* AsFittingProvider() override { return this; }
    int SetFittingProgressCallback(TFittingProgressCallback callback) override;
    TFittingProgressCallback GetFittingProgressCallback() override { return m_fitCallback; }
    THWDBObjectVector& Fitters() { return m_fitters; }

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
    qint16 ReadImage(QIODevice* stream, const QString& task, QString* resultText);
    // Writes into memory, then through a temporary file renamed at the end.
    bool WriteImage(const QString& file, bool compressed, bool xml);
    QString SourcePath(const QString& name) const;
    THWInfoRoot* DataSetAt(quint32 index);
    THWInfoRoot* ActiveRoot();
    // The part's unique elements of a kind, appended to the list as
    // {element, ID, label}; the list's count.
    int AppendElems(IHWPartInfo* part, quint32 kind, quint32 mode, Bo_ns::TObjectsList* list);
    // The element of a kind with the ID; null when the part has none.
    IHWInfo* FindElem(IHWPartInfo* part, quint32 kind, quint32 id, quint32 mode);
    // The index-th element of a kind over the part's combinations, or of the
    // part itself when it has none.
    IHWInfo* CombinedElem(IHWPartInfo* part, quint32 kind, quint32 index, quint32 mode);
    THWStringList* CurrentStringList();
    void DeleteAllFitters();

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
    TFittingProgressCallback m_fitCallback;
    // Before the fitters: their item IDs leave it when they go.
    Bo_ns::TItemRegister m_itemRegister;
    // Last: the fitters go before the data sets they work on.
    THWDBObjectVector m_fitters;
};

// Registers the database classes and creates the process's database, loaded
// from the enabled sources (bits as for Init); answers the process pointer.
IHWInfoDB* CreateHWDB(quint32 sources, const QString& externalFile);
// Destroys the database CreateHWDB made and undoes the class registration;
// whether there was one.
bool DestroyHWDB();

} // namespace Hwinfo_ns
