#pragma once
// A hardware database of the tests: versions, data sets, change texts,
// constants and part definitions set by the test; it is the process's
// database while it lives.
#include "HWDBStandin.h"
#include "ResourceValue.h"

#include "BlockObject.h"
#include "QuorMemoryStream.h"

#include <map>
#include <memory>
#include <set>

namespace krtest {

class TFakeDataSet : public Hwinfo_ns::IHWInfoRoot
{
public:
    void SetOrigin(quint32 o) override { origin = o; }
    Bo_ns::TQuorMemoryStream* GetStoredStream() override { return &stream; }
    Bo_ns::IBlockObject* AsBO() override { return nullptr; }
    quint32 origin = 0;
    Bo_ns::TQuorMemoryStream stream{256};
};

class TFakeHWDB : public Hwinfo_ns::IHWInfoDB
{
public:
    TFakeHWDB() { Hwinfo_ns::SetProcessHWInfoDB(this); }
    ~TFakeHWDB() { Hwinfo_ns::SetProcessHWInfoDB(nullptr); }

    Hwinfo_ns::TResourceValue GetPartDefine(quint32 type, quint32 mode, const QString& key) override
    {
        const auto it = partDefines.find(key);
        lastPart = {type, mode};
        return it == partDefines.end() ? Hwinfo_ns::TResourceValue() : it->second;
    }
    quint32 GetResourceID(const QString& key) override { return quint32(qHash(key)); }
    Hwinfo_ns::TResourceValue GetRootDefine(const QString& key) override
    {
        const auto it = rootDefines.find(key);
        return it == rootDefines.end() ? Hwinfo_ns::TResourceValue() : it->second;
    }
    QString GetTextSetting(const QString& name) override { return settings.value(name); }
    quint32 GetVersion() override { return version; }
    quint32 GetNewestDataSet() override { return sets.empty() ? version : *sets.rbegin(); }
    bool SelectDataSet(quint32 v) override
    {
        selected.push_back(v);
        const bool changed = v != version;
        version = v;
        return changed;
    }
    QStringList GetChangeList(quint32, quint32, int) override { return changes; }
    bool HasDataSet(quint32 v) override { return sets.count(v) != 0; }
    Hwinfo_ns::IHWInfoRoot* AddDataSet() override
    {
        added = std::make_unique<TFakeDataSet>();
        return added.get();
    }
    void DeleteDataSet(quint32 v) override { deleted.push_back(v); }
    Hwinfo_ns::IHWInfoRoot* GetDataSet(quint32 v) override { return sets.count(v) ? &stored : nullptr; }
    quint16 LoadDataSet(QIODevice* stream, Hwinfo_ns::IHWInfoRoot*, Bo_ns::TBlockFilter*) override
    {
        loadedBytes = stream->readAll();
        return loadStatus;
    }

    quint32 version = 0x08010028;
    std::set<quint32> sets;
    QStringList changes;
    QMap<QString, QString> settings;
    std::map<QString, Hwinfo_ns::TResourceValue> partDefines;
    std::map<QString, Hwinfo_ns::TResourceValue> rootDefines;
    std::pair<quint32, quint32> lastPart{0, 0};
    std::vector<quint32> selected;
    std::vector<quint32> deleted;
    std::unique_ptr<TFakeDataSet> added;
    TFakeDataSet stored;
    QByteArray loadedBytes;
    quint16 loadStatus = 0;
};

} // namespace krtest
