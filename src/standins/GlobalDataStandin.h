#pragma once
// Stand-in for the global data and audio (subsystem 6) until it is built: the
// project-wide data objects the project root owns and stores (global data with
// the hardware-information record, extra data with the result list,
// documentation data with the tag store, general data, history), the global
// ID providers and the constants table. Built into QuorKRData.
#include "KRDataHWInfo.h"
#include "KRObjectVec.h"

#include "BaseQuorDataTypeDef.h"
#include "QuorResultInfo.h"

#include <QBuffer>
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <map>
#include <vector>
#include <memory>

namespace Bo_ns {
class IIDSpace;
class IObjectTagManager;
class IUndoManager;
class TObjectTagManager;
} // namespace Bo_ns

namespace Krd_ns {

class IDeviceItem;
class IKRFileManager;
class TKRFileManager;

class IGlobalData
{
public:
    virtual IKRObject* AsKRO() = 0;
    virtual TKRDataHWInfo* GetHWInfo() = 0;
    // Gives a new project its default contents.
    virtual void InitNewProject() = 0;
    // Lets the talkback system re-initialise itself.
    virtual void ReinitTalkback() = 0;
    // Compares another project's global logics with these; the import's result.
    virtual int ImportGlobalLogics(IGlobalData* other, quint32 argument) = 0;
    // The device items of the global encoders.
    virtual std::vector<IDeviceItem*> GetEncoderItems() = 0;
    // The project's global logics in list order: logic-ID value and its description.
    virtual QList<QPair<quint32, QString>> GetGlobalLogicIDs() { return {}; }

protected:
    ~IGlobalData() = default;
};

// The project's global data (sibling ID 2, block "GlobalData").
class TGlobalData : public TKRObject, public IGlobalData
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    explicit TGlobalData(Bo_ns::IBlockObject* parent);
    ~TGlobalData() override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    IKRObject* AsKRO() override { return this; }
    TKRDataHWInfo* GetHWInfo() override { return m_hwInfo.get(); }
    void InitNewProject() override {}
    void ReinitTalkback() override {}
    int ImportGlobalLogics(IGlobalData*, quint32) override { return 0; }
    std::vector<IDeviceItem*> GetEncoderItems() override { return {}; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TGlobalData"); }

private:
    std::unique_ptr<TKRDataHWInfo> m_hwInfo;
};

class IExtraData
{
public:
    virtual Bo_ns::IQuorResultInfos* GetResultList() = 0;
    // Drops clipboard entries that are no longer valid.
    virtual void CleanUpClipboard() = 0;
    // The project's resource files.
    virtual IKRFileManager* GetFileManager() = 0;

protected:
    ~IExtraData() = default;
};

// The project's extra data (sibling ID 7, block "ExtraData"): the result list and the
// project's resource files.
class TExtraData : public TKRObject, public IExtraData
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    explicit TExtraData(Bo_ns::IBlockObject* parent);
    ~TExtraData() override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    Bo_ns::IQuorResultInfos* GetResultList() override { return m_results.get(); }
    void CleanUpClipboard() override {}
    IKRFileManager* GetFileManager() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TExtraData"); }

private:
    std::unique_ptr<Bo_ns::TQuorResultInfos> m_results;
    std::unique_ptr<TKRFileManager> m_files;
};

class IDocuData
{
public:
    virtual Bo_ns::IObjectTagManager* GetTagManager() = 0;

protected:
    ~IDocuData() = default;
};

// The project's documentation data (sibling ID 15, block "DocuData"): owns the tag store.
class TDocuData : public TKRObject, public IDocuData
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    TDocuData(Bo_ns::IBlockObject* parent, Bo_ns::IUndoManager* undo);
    ~TDocuData() override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    Bo_ns::IObjectTagManager* GetTagManager() override;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TDocuData"); }

private:
    std::unique_ptr<Bo_ns::TObjectTagManager> m_tags;
};

// The project's general data (sibling ID 0; not stored by the project).
class TGeneralData : public TKRObject
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    explicit TGeneralData(Bo_ns::IBlockObject* parent);
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
};

// One line of the project's history: "Message", "Hidden" and "KRVersion".
class THistoryItem : public TKRObject
{
public:
    static const Bo_ns::TQuorClassID* ClassID();
    static Bo_ns::IQuorClass* Create(Bo_ns::IBlockObject* parent, Bo_ns::TQuorClassInfo*& info);
    explicit THistoryItem(Bo_ns::IBlockObject* parent);
    ~THistoryItem() override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    QString GetMessage() { return m_message.GetText(); }
    bool IsHidden() const { return m_flags & 1; }
    quint32 GetKRVersion() const { return m_version; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::THistoryItem"); }

private:
    Bo_ns::TBVarString2 m_message;
    quint8 m_flags = 0;
    quint32 m_version = 0;
};

class IKRHistory
{
public:
    virtual quint32 GetCount() = 0;
    virtual THistoryItem* GetItem(quint32 index) = 0;
    virtual THistoryItem* AppendItem() = 0;

protected:
    ~IKRHistory() = default;
};

// The project's history (sibling ID 11, block "History").
class TKRHistory : public TKRObjectVec, public IKRHistory
{
public:
    explicit TKRHistory(Bo_ns::IBlockObject* parent);
    quint32 GetCount() override { return Size(); }
    THistoryItem* GetItem(quint32 index) override;
    THistoryItem* AppendItem() override;
};

// The project-wide ID providers; rebuilding them from the database does nothing yet.
class TGlobalIDProvider
{
public:
    explicit TGlobalIDProvider(IKRProject* project) : m_project(project) {}
    void Rebuild() { ++m_rebuilds; }
    int GetRebuildCount() const { return m_rebuilds; }

private:
    IKRProject* m_project;
    int m_rebuilds = 0;
};

// The process's constants table (the constants file): sections of keys.
class TConstants
{
public:
    // The key after its first "."; section "Default", or the section of the
    // object's device's logic-controller type when that holds the key; 0 when absent.
    static quint32 Lookup(const QString& key, IKRObject* object);
    static void SetValue(const QString& section, const QString& key, quint32 value);
    static void Clear();
};

// Fader channel: its channel number.
class IFaderCh
{
public:
    virtual quint32 GetChannelNumber() = 0;

protected:
    virtual ~IFaderCh() = default;
};

// Global resource: its own number.
class IGlobalResource
{
public:
    virtual quint32 GetResourceNumber() = 0;

protected:
    virtual ~IGlobalResource() = default;
};

// Colour palette: the ID space of its list of colour codes.
class IColorPalette
{
public:
    virtual Bo_ns::IIDSpace* GetColorCodeIDSpace() = 0;

protected:
    virtual ~IColorPalette() = default;
};

// Fixed processing: whether it has a function kind (22 and 23 are delays).
class IFixedProc
{
public:
    virtual bool HasFunctionKind(quint32 kind) = 0;

protected:
    virtual ~IFixedProc() = default;
};

// The audio part of a device.
class IAudio
{
public:
    // Whether the fader channel is the "CFSource" of one of the device's clean-feed buses.
    virtual bool IsCleanFeedSource(quint32 channel) = 0;

protected:
    virtual ~IAudio() = default;
};

// Colour reference: its parent is the object that holds it.
class IColorRef
{
protected:
    virtual ~IColorRef() = default;
};

// Type definition of the audio references (value class TAudioID).
class TQuorAudioIDDef : public Bo_ns::TBaseQuorDataTypeDef
{
public:
    // {79344FFD-4B82-4E16-BF72-FF0FA00CC3FA}
    static constexpr Bo_ns::TQuorClassID ValueClassID{0x79344FFD, 0x4B82, 0x4E16, 0xBF, 0x72,
                                                      0xFF, 0x0F, 0xA0, 0x0C, 0xC3, 0xFA};
    TQuorAudioIDDef() : TBaseQuorDataTypeDef(&ValueClassID, 29) {}
};

// {7A560B0D-9471-4AAA-A627-1940B7E4D7FA}
inline constexpr Bo_ns::TQuorClassID ColorRefClassID{0x7A560B0D, 0x9471, 0x4AAA, 0xA6, 0x27,
                                                     0x19, 0x40, 0xB7, 0xE4, 0xD7, 0xFA};

// A file of a project's resource files: its name as label, "Hash" and "FileType". The
// content is held in memory; the resource container stores it.
class TKRFileRessourceInfo : public TKRObject
{
public:
    explicit TKRFileRessourceInfo(Bo_ns::IBlockObject* parent);
    ~TKRFileRessourceInfo() override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    bool LoadFromFile(const QString& fileName);
    // Reads the stream from its start; false when it cannot be read.
    bool LoadFromStream(QIODevice* stream);
    // The content as a stream at its start; the item owns it.
    QIODevice* GetDataStream();
    const QByteArray& GetContent() const { return m_content; }
    void SetContent(const QByteArray& content) { m_content = content; }
    // Sets "Hash" to the CRC-32 of the content and answers it.
    quint32 ComputeHash();
    // A file's name is longer than an object label.
    Bo_ns::TBVarString2* GetLabelValue() override { return &m_name; }
    bool SetLabel(const QString& text) override { return m_name.SetText(text); }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRFileRessourceInfo"); }

private:
    Bo_ns::TBVarString2 m_name;
    quint32 m_hash = 0;
    quint32 m_fileType = 0;
    QByteArray m_content;
    QBuffer m_stream;
};

class TQuorFileDBManager;

// The data streams of the files of its owner's file database (block "FILEDBContent"). With the
// project it is stored only while its owner's "WithContent" is set; on a stream of its own
// (with a version number) it always carries the content.
class TKRFileRessourceContainer : public TKRObject
{
public:
    TKRFileRessourceContainer(Bo_ns::IBlockObject* parent, quint32 id);
    ~TKRFileRessourceContainer() override;
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    // The file database whose files' content this container stores.
    void SetFiles(TQuorFileDBManager* files) { m_files = files; }
    bool WriteContainer(QIODevice* stream, quint32 version);
    qint16 ReadContainer(QIODevice* stream);
    quint32 GetVersion() const { return m_version; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRFileRessourceContainer"); }

private:
    bool CarriesContent(Bo_ns::TBlockFilter* filter);
    qint16 DoIOContent(Bo_ns::TBlockFilter* filter);

    TQuorFileDBManager* m_files = nullptr;
    quint32 m_containerID = 0;
    quint32 m_version = 0;
    bool m_ownStream = false;
};

} // namespace Krd_ns
