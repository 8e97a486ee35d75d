#pragma once
// One file that a program carries in its installer database: its bytes with label, description,
// file name, destination, version, CRC-32 and file type.

#include "BVarString2.h"
#include "BlockObject.h"
#include "BlockStream.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QIODevice;

namespace Bo_ns {
class IQuorPropertyManager;
class TQuorPropertyManager;
} // namespace Bo_ns

namespace Inst_ns {

class TQuorInstallItemPM;

enum TQuorInstallFileType : int32_t {
    qft_ProgrammDLL = 1,
    qft_InnoSetupExe = 2,
    qft_Exe = 3,
    qft_COMSvrExe = 4,
    // Known only to the server program's build.
    qft_BinRessource = 5,
    qft_OCX = 6,
};

// "qft_…" for a known type (the server program's build: "dft_…", with its two more kinds), else
// "<UNKNOWN enum value>"; the description text of a type.
QString InstallFileTypeName(int32_t type);
QString InstallFileTypeText(int32_t type);

class IQuorInstallItem
{
public:
    // Writes the file data to path; raises EQuorInstallItemErr.
    virtual void CreateInstallFile(const QString &path) = 0;
    virtual QString GetFileName() const = 0;
    virtual QString GetSourcePath() const = 0;
    virtual QString GetDestination(bool expand) const = 0;
    virtual uint32_t GetVersion() const = 0;
    virtual uint32_t GetCRC() const = 0;
    virtual uint32_t GetItemID() const = 0;
    virtual int32_t GetFileType() const = 0;
    // 1 when the value changed, else 0.
    virtual int SetFileType(int32_t type) = 0;
    virtual QIODevice *GetFileData() = 0;
    virtual QString GetDescription() const = 0;
    // The properties the destination's placeholders name: "Version" and "V1" to "V4".
    virtual Bo_ns::TQuorPropertyManager *GetPropertyManager() = 0;

protected:
    ~IQuorInstallItem() = default;
};

class TQuorInstallItem : public Bo_ns::TBlockObject, public IQuorInstallItem
{
public:
    explicit TQuorInstallItem(Bo_ns::IBlockObject *parent = nullptr);
    ~TQuorInstallItem() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter *filter) override;

    void CreateInstallFile(const QString &path) override;
    QString GetFileName() const override { return FileName.CopyText(); }
    QString GetSourcePath() const override { return m_sourcePath; }
    QString GetDestination(bool expand) const override;
    uint32_t GetVersion() const override { return m_version; }
    uint32_t GetCRC() const override { return m_crc; }
    uint32_t GetItemID() const override { return GetID(); }
    int32_t GetFileType() const override { return m_fileType; }
    int SetFileType(int32_t type) override;
    QIODevice *GetFileData() override;
    QString GetDescription() const override { return Description.CopyText(); }
    Bo_ns::TQuorPropertyManager *GetPropertyManager() override;
    QString GetLabel() const { return Label.CopyText(); }

    // Loads a file into the item (made absolute against the current folder); raises
    // EQuorInstallItemErr. A version set before stays; else the file's own version is taken.
    void LoadFile(const QString &path);
    bool SetVersion(uint32_t version);
    void SetLabel(const QString &text) { Label.SetText(text); }
    void SetDescription(const QString &text) { Description.SetText(text); }
    void SetDestination(const QString &text) { Destination.SetText(text); }
    // The file data is read by the loader when it is first needed (asked for, written out or
    // streamed); the loader fills this item's data. An empty loader reads nothing later.
    using TFileDataLoader = std::function<void()>;
    void DeferFileData(TFileDataLoader loader) { m_fileDataLoader = std::move(loader); }
    bool IsFileDataDeferred() const { return bool(m_fileDataLoader); }
    // Takes the other item's data, leaving it without any.
    void TakeFileData(TQuorInstallItem &other);

    Bo_ns::TBVarString2 Description;
    Bo_ns::TBVarString2 Label;
    Bo_ns::TBVarString2 FileName;
    Bo_ns::TBVarString2 Destination;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Inst_ns::TQuorInstallItem"); }

private:
    Bo_ns::TQuorMemoryStream *FileData();

    uint32_t m_version = 0;
    Bo_ns::TBlockStream m_data;
    QString m_sourcePath;
    uint32_t m_crc = 0;
    int32_t m_fileType = 0;
    std::unique_ptr<TQuorInstallItemPM> m_properties;
    TFileDataLoader m_fileDataLoader;
};

// Replaces "${name}" by the value of the property of that name (letter case ignored; an unknown
// name stays as written) and, with expand, "%NAME%" by the environment's value; backslashes
// become slashes.
QString ExpandInstallDestination(const QString &text, Bo_ns::IQuorPropertyManager &properties, bool expand);

} // namespace Inst_ns
