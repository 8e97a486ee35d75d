#pragma once
// Size, times and version record of one file, read at construction.

#include <QDateTime>
#include <QMap>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class TStringIniFile;

namespace Quorutil_ns {

struct TFileVersionInfos
{
    QString FileVersion;
    QString ProductVersion;
    QString InternalName;
    QString ProductName;
    QString Comments;
    QString FileDescription;
    uint16_t Language = 0;
    uint16_t CodePage = 0;
};

struct TFileInfos
{
    TFileVersionInfos VersionInfos;
    QString FileName;
    QString Directory;
    int64_t FileSize = -1;
    QDateTime CreationTime;
    QDateTime LastWriteTime;
};

// Fixed version numbers: major in the high word of the most significant half.
struct TFixedFileInfo
{
    uint32_t FileVersionMS = 0;
    uint32_t FileVersionLS = 0;
    uint32_t ProductVersionMS = 0;
    uint32_t ProductVersionLS = 0;
};

class TFileInfoProvider
{
public:
    enum Status {
        stReadBlockFailed = 0,
        stFileMissing = 1,
        stNoVersionBlock = 2,
        stValueMissing = 3,
        stOpenFailed = 4,
        stCloseFailed = 5,
        stSizeFailed = 6,
        stTimesFailed = 7,
        stOK = 8,
    };
    enum Flag {
        flBlockLoaded = 0x01,
        flFileVersion = 0x02,
        flProductVersion = 0x04,
        flInternalName = 0x08,
        flProductName = 0x10,
        flComments = 0x20,
        flFixedInfo = 0x40,
        flFileDescription = 0x80,
    };
    enum TimeFlag { tfCreation = 0x01, tfLastWrite = 0x02 };

    explicit TFileInfoProvider(const QString &path);
    ~TFileInfoProvider();

    int GetStatus() const { return FStatus; }
    int GetFlags() const { return FFlags; }
    int GetTimeFlags() const { return FTimeFlags; }
    int64_t GetFileSize() const { return FFileSize; }

    int GetPackedVersion(uint32_t &packed) const;
    int GetFileInfos(TFileInfos &infos) const;
    // Adds "key(L: 0x.... CP: 0x....);value" entries for the key to list.
    int QueryString(QStringList &list, const QString &key, bool clearFirst);

    const QStringList &FileVersionList() const { return FFileVersion; }

private:
    bool queryTranslated(uint16_t language, uint16_t codePage, const QString &key, QString &value) const;
    void parseBlock();

    int FStatus = stReadBlockFailed;
    int FFlags = 0;
    int FTimeFlags = 0;
    QString FFileName;
    int64_t FFileSize = -1;
    QDateTime FCreationTime;
    QDateTime FLastWriteTime;
    QByteArray FBlock;
    std::unique_ptr<TStringIniFile> FRecord;
    QStringList FFileVersion, FProductVersion, FInternalName, FProductName, FComments, FFileDescription;
    TFixedFileInfo FFixedInfo;
    bool FHasFixedInfo = false;
    QMap<QString, QMap<QString, QString>> FTables;
    QList<QPair<QString, QString>> FTranslations;
    bool FParsed = false;
};

} // namespace Quorutil_ns

// Packed version: major.minor.release.build, eight bits each, major highest.
uint32_t PackVersion(const Quorutil_ns::TFixedFileInfo &info);

// Packed file version of the file's version record, 0 without one.
uint32_t GetFileVersion(const QString &path);

// "[INFO] Number of found strings: %i" and one "[DATA]" line per entry of the
// twelve standard keys; empty without a version record.
QString GetVersionText(const QString &path, int *count = nullptr);
// Writes a line end and GetVersionText to the standard output.
int PrintVersionText(const QString &path);
