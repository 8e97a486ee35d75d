#pragma once
// The interface through which the rest of the program reaches the one
// hardware database object: its data sets, constants, language strings and
// string hashes.
#include "IHWDBMessageProvider.h"
#include "ResourceValue.h"

#include <QString>

#include <vector>

class QDomNode;
class QIODevice;

namespace Bo_ns {
class IBaseObjectVector;
class IItemRegister;
class IQuorClass;
class IQuorXMLDefinitionProvider;
class TBlockFilter;
class TObjectsList;
} // namespace Bo_ns

namespace Quor_ctrls {
class IQuorConfigurableControl;
}

namespace Hwinfo_ns {

class IHWChannel;
class IHWDisplay;
class IHWDisplayLine;
class IHWEncoder;
class IHWFctBlock;
class IHWFitter;
class IHWFittingProvider;
class IHWInfo;
class IHWInfoRoot;
class IHWInterface;
class IHWInterfaceFilter;
class IHWKey;
class IHWLogic;
class IHWPartCombi;
class IHWPartInfo;
class IHWPartMode;
class IHWPartView;
class IHWProperty;
class IHWRouting;
class IHWSignal;
class IHWValueFilter;
class IQuorLanguageProvider;
class THWQChannels;
enum class TAudioType : quint8;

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
    // Whether the active data set lends out no picture any more: every paint
    // command gives up its cached one (the test frees those) and no metafile's
    // picture is still held. The metafiles keep theirs. False without an active
    // data set.
    virtual bool IsActiveDataSetReady() { return false; }
    // Drops the cached pictures of the active data set, of its paint commands
    // and its metafiles; true when all went. False without an active data set.
    virtual bool ClearImageCache() { return false; }
    // The register of the item IDs inside the database (its fitters).
    virtual Bo_ns::IItemRegister* GetItemRegister() { return nullptr; }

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

    // Parts of the active data set and their elements. "mode" is the part's
    // mode or function-block selection, handed to the part unchanged. List
    // operations append {element, ID, label} and answer the list's count;
    // without an active data set or part they answer null, 0 or nothing.
    // The bodies here are those answers; the database object gives the real ones.
    virtual int ListParts(Bo_ns::TObjectsList* list) { return CountOf(list); }
    virtual int ListWizardParts(quint32 wizardMode, Bo_ns::TObjectsList* list);
    virtual IHWPartInfo* GetPartInfo(quint32 partType);
    virtual int ListPartOptions(IHWPartInfo* part, quint32 mode, const QString& key, Bo_ns::TObjectsList* list);
    virtual int ListInterfaceOptions(IHWInterface* hwInterface, const QString& key, Bo_ns::TObjectsList* list);
    virtual int ListPatches(IHWPartInfo* part, Bo_ns::TObjectsList* list);
    virtual int ListProperties(IHWPartInfo* part, quint32 unused, Bo_ns::TObjectsList* list);
    virtual IHWProperty* GetProperty(IHWPartInfo* part, quint32 id);
    virtual int ListPartModes(IHWPartInfo* part, Bo_ns::TObjectsList* list);
    virtual IHWPartMode* GetPartMode(IHWPartInfo* part, quint32 id);
    virtual int ListFctBlocks(IHWPartInfo* part, Bo_ns::TObjectsList* list);
    virtual IHWFctBlock* GetFctBlock(IHWPartInfo* part, quint32 id);
    virtual int ListInterfaces(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list, IHWValueFilter* filter);
    virtual int ListInterfaces(IHWPartInfo* part, quint32 mode, const QString& resourceName,
                               Bo_ns::TObjectsList* list, IHWInterfaceFilter* filter);
    virtual int ListInterfacesOfType(IHWPartInfo* part, quint32 mode, const QString& pattern,
                                     Bo_ns::TObjectsList* list);
    virtual IHWInterface* FindInterface(IHWPartInfo* part, quint32 id, quint32 mode);
    virtual int ListSignals(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list, quint32 directions);
    virtual IHWSignal* FindSignal(IHWPartInfo* part, quint32 id, quint32 mode);
    virtual int ListLogics(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list);
    virtual IHWLogic* FindLogic(IHWPartInfo* part, quint32 id, quint32 mode);
    virtual IHWChannel* GetChannel(IHWSignal* signal, quint32 id);
    virtual int ListChannels(IHWSignal* signal, Bo_ns::TObjectsList* list, THWQChannels* query);
    // Stores the signal's channel container in the out pointer; always 0.
    virtual int GetSignalChannels(IHWSignal* signal, Bo_ns::IBaseObjectVector** channels);
    virtual int ListChannelsOfPart(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list, THWQChannels* query);
    virtual IHWPartView* GetPartView(IHWPartInfo* part, quint32 id);
    virtual int ListPartViews(IHWPartInfo* part, Bo_ns::TObjectsList* list);
    virtual int ListViewPorts(IHWPartView* view, Bo_ns::TObjectsList* list, IHWValueFilter* filter);
    virtual int ListPartCombis(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list);
    virtual int ListComponents(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list);
    virtual int ListRelatedParts(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list);
    virtual IHWPartCombi* GetPartCombi(IHWPartInfo* part, quint32 id, quint32 mode);
    virtual IHWPartCombi* FindPartCombiByPort2(IHWPartInfo* part, quint32 port, quint32 mode);
    // Numbers count from 1 within a unit; display and encoder indexes from 0.
    virtual IHWKey* GetKey(IHWPartInfo* part, quint32 number, quint32 mode);
    virtual int ListKeys(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list);
    virtual IHWDisplay* GetDisplay(IHWPartInfo* part, quint32 index, quint32 mode);
    virtual int ListDisplays(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list);
    virtual IHWEncoder* GetEncoder(IHWPartInfo* part, quint32 index, quint32 mode);
    virtual int ListEncoders(IHWPartInfo* part, quint32 mode, Bo_ns::TObjectsList* list);
    virtual int ListDisplayLines(IHWDisplay* display, Bo_ns::TObjectsList* list);
    virtual IHWDisplayLine* GetDisplayLine(IHWPartInfo* part, quint32 displayIndex, quint32 lineID);
    virtual IHWRouting* FindRouting(IHWPartInfo* part, quint32 id, quint32 mode);
    virtual int ListAutoConnects(IHWPartInfo* part, quint32 mode, quint32 interfaceNumber, Bo_ns::TObjectsList* list);
    // {0x7FFFFFFA, 0} for a part type the active data set lacks.
    virtual TResourceValue GetPartResource(quint32 partType, quint32 fctBlockBits, const QString& key);
    // The same with the function blocks of the part's mode, or its default
    // ones when it lacks the mode; kind 4 when defined.
    virtual TResourceValue GetPartDefine(quint32 partType, quint32 mode, const QString& key);
    virtual quint32 GetPartElementTotal(IHWPartInfo* part);
    // Each element names a part type (value) and a mode (data); parts whose
    // item status is not allowed by the mask leave the list.
    virtual void FilterPartsByItemStatus(Bo_ns::TObjectsList* list, quint32 allowedStatus);

    // Relations and constants they name, of the active data set.
    virtual quint32 GetRelation(const QString& key, const QString& term);
    // The key's terms in the data set given, or the active one for null.
    virtual int ListKeyTerms(const QString& key, Bo_ns::TObjectsList* list, IHWInfoRoot* dataSet);
    virtual QString GetKeyTermText(const QString& key);
    // A named list of IDs of the active data set: its terms that name a
    // defined value (entry value: the define's value, caption: the term, no
    // object) and, through number, the list's number (the hash of
    // its upper-cased name). False when the data set has no such list.
    virtual bool ListNamedIDs(const QString& name, Bo_ns::TObjectsList* list, quint32* number);
    virtual int ListWizardAudioTypes(quint32 wizardMode, std::vector<TAudioType>* types);
    virtual qint32 GetKeyTermConst(const QString& key);
    virtual qint32 GetIDConst(const QString& name, const QString& prefix);
    virtual qint32 GetPortConst(const QString& name, const QString& prefix);
    // 0x7FFFFFFF when the constant is not defined.
    virtual qint32 GetMaxNumberConst(const QString& name, const QString& prefix);

    // A text of the database's text table in the current language; empty
    // when the table has none under the name.
    virtual QString GetTextSetting(const QString& name);

    // Configuration-control actions of the active data set, by the control's link name.
    virtual bool FindConfigControlAction(Quor_ctrls::IQuorConfigurableControl* control);
    // Links the control to its action, with the object the form edits as context.
    virtual bool LinkConfigControl(Quor_ctrls::IQuorConfigurableControl* control, Bo_ns::IQuorClass* context);

    // Writes delivery state, 48 V power and weight of the ARX article file's
    // lines into the matching function blocks of the active data set. False
    // only for a missing file; problems go to the message list.
    virtual bool ImportArticleData(const QString& file);

    // The database file (compressed or not) and its XML form; reading a
    // database file replaces the content only when the whole file was read.
    virtual bool WriteBinary(const QString&, bool) { return false; }
    virtual bool WriteXML(const QString&) { return false; }
    virtual bool ReadExternalFile(const QString&) { return false; }
    // The XML sources imported again as a further data set; refused while one runs.
    virtual bool ReImportXML() { return false; }
    // Deletes the data sets imported from XML except the active one.
    virtual bool RemoveStaleXMLDataSets() { return false; }
    // Writes the collected messages into the file and clears them; false when there are none.
    virtual bool SaveMessages(const QString&) { return false; }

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

    // Fitters on the active data set, each handed the fitting handler; a
    // database that makes none answers null.
    virtual IHWFitter* CreateFitter(const QString&) { return nullptr; }
    virtual bool DeleteFitter(quint32) { return false; }
    virtual IHWFittingProvider* AsFittingProvider() { return nullptr; }

protected:
    ~IHWInfoDB() = default;
    static int CountOf(const Bo_ns::TObjectsList* list);
};

// The process's one database; null while none exists.
IHWInfoDB* GetHWInfoDB();
void SetHWInfoDB(IHWInfoDB* database);

} // namespace Hwinfo_ns
