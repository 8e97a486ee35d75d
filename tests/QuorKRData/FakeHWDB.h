/*
 * Answers database queries from public containers that a test fills beforehand, and records some
 * calls for later checks. Constructing TFakeHWDB makes it the process-wide database through
 * SetHWInfoDB and destroying it clears that pointer, so it has to outlive the code that queries
 * it. Constants and the wizard lookups read rootDefines, part queries read partDefines, and texts
 * come from maps with a fallback. Data sets exist merely as version numbers in sets, with one
 * shared TFakeDataSet behind them, while AddDataSet hands out a separate object.
 */
#pragma once
// A hardware database of the tests: versions, data sets, change texts,
// constants and part definitions set by the test; it is the process's
// database while it lives.
#include "HWInfoDefs.h"
#include "HWInfoRootInfo.h"
#include "IHWInfoDB.h"
#include "IHWInfoRoot.h"
#include "ResourceValue.h"

#include "ListObject.h"
#include "QuorMemoryStream.h"

#include <QMap>
#include <QStringList>

#include <map>
#include <memory>
#include <set>

namespace krtest {

// Carries a root info and a small stream that tests can reach directly; its lookups answer with
// empty values.
class TFakeDataSet final : public Hwinfo_ns::IHWInfoRoot
{
public:
    int ListChangeMessages(quint32, quint32, quint32, Bo_ns::TObjectsList*) override { return 0; }
    Hwinfo_ns::IHWInfo* AsHWInfo() override { return nullptr; }
    Hwinfo_ns::TResourceValue GetConstByName(const QString&) override { return {}; }
    Hwinfo_ns::TResourceValue GetConstByID(const quint32&) override { return {}; }
    Hwinfo_ns::THWInfoRootInfo* GetRootInfo() override { return &info; }
    QIODevice* GetCachedStream() override { return &stream; }
    bool HasDefine(const QString&) override { return false; }
    Hwinfo_ns::IHWDefines* GetDefines() override { return nullptr; }
    Bo_ns::TGlobalDefBuffer* GetXMLClassDefs() override { return nullptr; }
    Hwinfo_ns::THWInfoRootInfo info;
    Bo_ns::TQuorMemoryStream stream{256};
};

class TFakeHWDB final : public Hwinfo_ns::IHWInfoDB
{
public:
    TFakeHWDB()
    {
        Hwinfo_ns::SetHWInfoDB(this);
    }
    ~TFakeHWDB()
    {
        // Clears the pointer whoever set it last, so a second instance living at the same time
        // would lose its registration here.
        Hwinfo_ns::SetHWInfoDB(nullptr);
    }

    // Part queries.
    Hwinfo_ns::TResourceValue GetPartDefine(quint32 type, quint32 mode, const QString& key) override
    {
        // The key alone selects the value. Type and mode do not affect the result; they are kept
        // in lastPart, also on a miss, so a test can check what was asked.
        const auto it = partDefines.find(key);
        lastPart = {type, mode};
        return it == partDefines.end() ? Hwinfo_ns::TResourceValue() : it->second;
    }
    QString GetTextSetting(const QString& name) override { return settings.value(name); }

    // Change messages between the versions, as the database lists them.
    int ListChangeMessages(quint32 upper, quint32, quint32, Bo_ns::TObjectsList* list) override
    {
        // No version filtering takes place: each text is listed under the upper version, whatever
        // the lower bound is.
        for (const QString& text : changes)
            list->Add(Bo_ns::TListObject(qint32(upper), text));
        return int(changes.size());
    }

    Hwinfo_ns::IHWInfoRoot* AddDataSet() override
    {
        // A further call destroys the data set handed out before, so pointers to it end there. The
        // version is not entered in sets.
        added = std::make_unique<TFakeDataSet>();
        return added.get();
    }
    qint16 ReadDataSet(QIODevice* stream, Hwinfo_ns::IHWInfoRoot*, Bo_ns::TBlockFilter*) override
    {
        // Reads from the stream's current position to its end. The bytes are kept even when
        // loadStatus makes the load report an error.
        loadedBytes = stream->readAll();
        return loadStatus;
    }
    bool DeleteDataSet(quint32 v) override
    {
        // Records the request and leaves sets as it is, so HasDataSet still finds the version
        // afterwards.
        deleted.push_back(v);
        return true;
    }
    // Each known version yields the same stored object; an unknown one yields null.
    Hwinfo_ns::IHWInfoRoot* GetDataSet(const quint32& v) override { return sets.count(v) ? &stored : nullptr; }
    Hwinfo_ns::IHWInfoRoot* GetNewestDataSetOfKind(quint32) override { return nullptr; }
    bool HasDataSet(quint32 v, quint32*) override { return sets.count(v) != 0; }
    int ListDataSets(Bo_ns::TObjectsList*) override { return 0; }
    bool SetActiveDataSet(quint32 v) override
    {
        // Logged before the comparison, so a repeated selection appears in the list too. The
        // result is true just for a real change: selecting 0x08010028 first returns false, as that
        // is the starting version.
        selected.push_back(v);
        const bool changed = v != version;
        version = v;
        return changed;
    }
    quint32 GetActiveDataSetID() override { return version; }
    // The set is ordered, so its last element is the highest version: {3, 7, 5} gives 7. With no
    // sets, the active version counts as the newest.
    quint32 GetNewestDataSet() override { return sets.empty() ? version : *sets.rbegin(); }
    Hwinfo_ns::IHWInfoRoot* GetActiveDataSet() override { return nullptr; }
    int CountDataSetsOfKind(quint32) override { return 0; }
    int ListDefines(const QString&, Bo_ns::TObjectsList*) override { return 0; }
    bool HasDefine(const QString& name) override { return rootDefines.count(name) != 0; }
    Hwinfo_ns::TResourceValue GetConstByName(const QString& key) override
    {
        const auto it = rootDefines.find(key);
        return it == rootDefines.end() ? Hwinfo_ns::TResourceValue() : it->second;
    }
    // The wizard label lookups, as the database joins their names.
    qint32 GetIDConst(const QString& name, const QString& prefix) override { return Define(prefix, name, "_ID", 0); }
    qint32 GetPortConst(const QString& name, const QString& prefix) override
    {
        return Define(prefix, name, "_Port", 0);
    }
    qint32 GetMaxNumberConst(const QString& name, const QString& prefix) override
    {
        return Define(prefix, name, "_MAXNUMBER", 0x7FFFFFFF);
    }
    // Joins prefix, name and ending into one key: prefix "A", name "B" and "_Port" look up
    // "A.B_Port". The missing value depends on the caller: 0 for IDs and ports, the largest qint32
    // for a maximum, so an undefined maximum does not limit anything.
    qint32 Define(const QString& prefix, const QString& name, const char* ending, qint32 missing)
    {
        const auto it = rootDefines.find(prefix + u'.' + name + QLatin1String(ending));
        return it == rootDefines.end() ? missing : it->second.Value;
    }
    QString GetDefineName(const QString& nameSpace, qint32 value) override
    {
        // Value 5 in namespace "N" is looked up as "N/5".
        return defineNames.value(nameSpace + u'/' + QString::number(value), QStringLiteral("<undefined>"));
    }
    void DumpDefines() override {}
    bool SwitchLanguage(const QString&) override { return false; }
    bool HasStringID(quint32) override { return false; }
    // A key without a translation comes back unchanged.
    QString Translate(const QString& key) override { return translations.value(key, key); }
    int ListKeyTerms(const QString& key, Bo_ns::TObjectsList* list, Hwinfo_ns::IHWInfoRoot*) override
    {
        if (!list)
            return 0;
        for (const auto& [value, text] : keyTerms.value(key))
            list->Add(Bo_ns::TListObject(value, text));
        // Returns the size of the whole list, so entries that the caller already had in it are
        // counted as well.
        return list->Size();
    }
    QString TranslateByID(quint32) override { return QString(); }
    quint32 GetStringHash(const QString& text) override { return Hwinfo_ns::HWStrToID(text); }
    QString GetHashText(quint32 hash) override { return hashTexts.value(hash); }
    Bo_ns::IItemRegister* GetItemRegister() override { return itemRegister; }
    void RegisterStringHash(quint32, const QString&) override {}
    void AddMessage(const QString&) override {}
    bool GetMessages(Bo_ns::TObjectsList*) override { return false; }
    Hwinfo_ns::IQuorLanguageProvider* AsLanguageProvider() override { return nullptr; }
    Hwinfo_ns::IHWInfo* AsHWInfo() override { return nullptr; }
    Bo_ns::IQuorXMLDefinitionProvider* AsXMLDefinitionProvider() override { return xmlProvider; }

    // The name ID the lookups use for a key.
    static quint32 GetResourceID(const QString& key) { return Hwinfo_ns::HWStrToID(key); }

    Bo_ns::IQuorXMLDefinitionProvider* xmlProvider = nullptr;
    Bo_ns::IItemRegister* itemRegister = nullptr;
    // Define names by "namespace/value", and texts in the user's language by key.
    QMap<QString, QString> defineNames;
    QMap<QString, QString> translations;
    QMap<quint32, QString> hashTexts;
    QMap<QString, std::vector<std::pair<qint32, QString>>> keyTerms;
    quint32 version = 0x08010028;
    std::set<quint32> sets;
    QStringList changes;
    QMap<QString, QString> settings;
    std::map<QString, Hwinfo_ns::TResourceValue> partDefines;
    std::map<QString, Hwinfo_ns::TResourceValue> rootDefines;
    std::pair<quint32, quint32> lastPart{0, 0};
    std::vector<quint32> selected;
    std::vector<quint32> deleted;
    // Owns the latest result of AddDataSet; null until the first call.
    std::unique_ptr<TFakeDataSet> added;
    TFakeDataSet stored;
    QByteArray loadedBytes;
    qint16 loadStatus = 0;
};

} // namespace krtest
