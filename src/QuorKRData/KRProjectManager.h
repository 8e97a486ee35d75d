#pragma once
// The one owner of projects in the configuration program: the active
// project, one temporary project being read and the open sub-projects. It
// creates, opens, saves, backs up and closes projects and tells its single
// listener about every change of the active project with numbered events.
// Main thread; the re-entrant lock guards every replacement of a project.
#include "IHWFittingProvider.h"
#include "IKRProject.h"
#include "KRProjectFile.h"

#include "TQuorSyncObject.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <set>

class QIODevice;

namespace Bo_ns {
class TBlockFilterVersion;
}
namespace Hwinfo_ns {
class IHWInfoDB;
}

namespace Krd_ns {

class TKRProject;
class TKRProjectManager;
class ITFTExportData;
class ITFTImportExportControl;

// A callback as code and data; set when the code is not null.
struct TProjectChangeCallback
{
    void (*Code)(void* data, TKRProjectManager* manager, int event) = nullptr;
    void* Data = nullptr;
    bool operator==(const TProjectChangeCallback& other) const = default;
};

using Hwinfo_ns::IHWFittingProvider;
using Hwinfo_ns::TFittingProgressCallback;

class TKRProjectManager : public IKRProjectManager, public Quorutil_ns::TQuorSyncObject, public IHWFittingProvider
{
public:
    // Events sent to the change listener.
    enum : int {
        evReleasing = 1,
        evReleased = 2,
        evInstalling = 3,
        evInstalled = 4,
        evBusy = 5,
        evIdle = 6,
        evAttached = 7,
        evOpenBegins = 8,
        evOpenEnded = 9,
        evDetached = 10,
    };
    static constexpr quint32 MaxBackupCount = 20;
    static constexpr quint32 ActiveProjectID = 2;
    static constexpr quint32 TempProjectID = 3;
    static constexpr quint32 FirstSubProjectID = 255;
    // Auto-save mode that writes the recovery file.
    static constexpr quint8 AutoSaveRecovery = 2;

    // User messages the manager shows.
    static constexpr quint32 MsgNewerSpec = 0x21020004;
    static constexpr quint32 MsgFileTooOld = 0xA1020005;
    static constexpr quint32 MsgDataFormat = 0xA1020006;
    static constexpr quint32 MsgSoftwareTooOld = 0xA1020007;
    static constexpr quint32 MsgRenameBackups = 0xA1020008;
    static constexpr quint32 MsgDeviceTypes = 0xA102000C;
    static constexpr quint32 MsgCorrected = 0x21020032;
    static constexpr quint32 MsgBackupFailed = 0xA1020040;
    static constexpr quint32 MsgWizardConfigTool = 0xA102002D;
    static constexpr quint32 MsgWizardFileType = 0x61020041;
    static constexpr quint32 MsgHWDBUpdateOffer = 0x61020014;
    static constexpr quint32 MsgHWDBUpdated = 0x81020015;
    static constexpr quint32 MsgHWDBNotChanged = 0xA1020016;
    static constexpr quint32 MsgUnofficialHWDB = 0x21020034;
    static constexpr quint32 MsgUnofficialRestricted = 0x21020035;

    // Sees every user message the manager shows (id and text), beside the engine.
    using TMessageObserver = std::function<void(quint32 id, const QString& text)>;
    void SetMessageObserver(TMessageObserver observer) { m_observer = std::move(observer); }

    // Writes a file's bytes into an open device; false when it could not.
    using TFileWriter = std::function<bool(QIODevice& file, const QByteArray& bytes)>;

    explicit TKRProjectManager(bool start = false);
    virtual ~TKRProjectManager();
    TKRProjectManager(const TKRProjectManager&) = delete;
    TKRProjectManager& operator=(const TKRProjectManager&) = delete;

    // IKRProjectManager (the project's view)
    bool IsOpenInProgress() override { return m_openInProgress; }
    QString GetFileName() override { return m_fileName; }

    // Projects and flags.
    IKRProject* GetActiveProject();
    TKRProject* GetActive() { return m_active.get(); }
    TKRProject* GetTemp() { return m_temp.get(); }
    bool IsProjectReady() const { return m_ready; }
    bool IsIdle() const { return m_idle; }
    bool IsModified() const { return m_modified; }
    bool IsAutoSavePending() const { return m_autoSavePending; }
    int GetProjectFileKind() const { return m_fileKind; }
    void SetProjectFileKind(int kind) { m_fileKind = kind; }
    quint32 GetFileDataVersion() const { return m_fileDataVersion; }
    quint32 GetProgramVersion() const { return m_programVersion; }
    const Bo_ns::TBlockFilterVersion& GetVersionRecord() const;
    void SetProgramVersion(quint32 version);
    bool SetCustomFlag(bool on);
    bool GetCustomFlag() const { return m_customFlag; }
    bool SetRestrictedMode(bool on);
    bool IsRestrictedMode() const { return m_restricted; }
    bool CanEdit() const { return !m_restricted; }
    // Reads the DSP function catalogue, once per manager.
    void LoadMasterConfigs();
    bool AreMasterConfigsLoaded() const { return m_masterConfigsLoaded; }

    // Listener and fitting callback.
    void SetChangeCallback(TProjectChangeCallback callback);
    int SetFittingProgressCallback(TFittingProgressCallback callback) override;
    TFittingProgressCallback GetFittingProgressCallback() override { return m_fittingCallback; }
    IHWFittingProvider* GetFittingProvider() { return this; }

    // Names.
    QString GetProjectName() const;
    bool HasFilePath() const;
    quint32 GetBackupCount() const { return m_backupCount; }
    void SetBackupCount(quint32 count);
    void SetBackupDir(const QString& folder) { m_backupDir = folder; }
    QString GetBackupDir(const QString& fileName) const;
    // Where a project without a file of its own is saved, and so its recovery file: the user's
    // documents folder (home when there is none), not the process's working folder, which may be
    // any folder or one the user cannot write. A folder set here (tests) takes their place.
    void SetUntitledFolder(const QString& folder) { m_untitledFolder = folder; }
    QString GetUntitledFolder() const;
    QString GetRecoveryFileName(const QString& fileName) const;
    // Why the last save could not write its file, as the system says it; empty after a save that
    // wrote, or one that failed before writing (its messages tell why).
    QString GetLastWriteError() const { return m_lastWriteError; }
    void DeleteRecoveryFile(const QString& fileName);

    // New, open and close.
    bool NewProject(int deviceKind);
    void CloseProject();
    TKRProject* CreateTemp(int fileKind);
    void DiscardTemp();
    bool BeginOpenProject(const QString& fileName, TOpenProgress progress = {});
    void DiscardOpenProject();
    bool FinishOpenProject(int expertMode);
    void ReportReadError(qint16 status, quint32 fileVersion, quint32 requiredVersion, const QString& text);
    TKRProject* CreateSubProject();
    // Reads a project stream of kind "QP8A" or "DVB" into a new sub-project; null when it cannot.
    TKRProject* LoadSubProject(QIODevice* stream, TOpenProgress progress = {});
    bool DiscardOpenSubProject(IKRProject* project);
    // Sub-projects in ascending root ID.
    struct TLessKRProject
    {
        bool operator()(const TKRProject* a, const TKRProject* b) const;
    };
    const std::set<TKRProject*, TLessKRProject>& GetSubProjects() const { return m_subProjects; }

    // Adds a new device of the kind to the project (the active one when none is given); null for
    // a kind without a device and for a guided set-up device whose base configuration did not load.
    IBaseDevice* AddDevice(quint32 kind, IKRProject* project, TOpenProgress progress = {});
    static constexpr quint32 WizardBaseConfigID = 64;
    // The guided set-up's base configuration (a project file of kind "DVB"); tests give others.
    virtual QByteArray GetWizardBaseConfig() const;
    // The hardware part an RB device's main unit is switched to.
    static constexpr quint32 RBMainUnitPartType = 7440;
    static constexpr quint32 RBMainUnitMode = 9;

    // Saving.
    bool SaveProject(const QString& fileName, bool saveCopy, bool untitled, bool archive, TOpenProgress progress = {});
    bool AutoSave(quint8 mode);
    // Saves the project together with the content of its resource files; the project takes the
    // archive's name. The save's own result (not always true).
    bool Archive(const QString& fileName, TOpenProgress progress = {});
    // Asks before a wizard-mode project is saved by the full editor; Yes makes it an ordinary
    // project. The caller passes the program's expert mode (0 for ordinary use).
    bool ConfirmSaveWizardProject(int expertMode);
    void SetModified();
    // Leaving the project without saving it: the recovery file is no longer needed.
    void DiscardChanges();
    bool BackupFile(QString& fileName, bool noRotation, bool& untitled, bool toFirstBackup);
    // The writer of saved files; tests replace it with one that fails.
    void SetFileWriter(TFileWriter writer);

    // Device export files, the project as XML and the exports for other tools. Every file is
    // written beside its target and replaces it by a rename only when it is complete.
    struct TDeviceExportKind
    {
        quint8 DeviceType;
        int Kind;              // row of the file-kind table; its code tags the device's section
        const char* Extension; // offered by the dialogs
    };
    static const TDeviceExportKind DeviceExportKinds[3];
    static constexpr int GlobalDataExportKind = 11; // "QG6", the first section of every export
    static constexpr quint16 DeviceExportFlags = 0x46;
    static constexpr quint16 KVConfigFlags = 0x242;
    // The export kind of the device's type (0: none).
    static int GetDeviceExportKind(IBaseDevice* device);
    bool ExportDevice(IBaseDevice* device, const QString& fileName);
    bool ExportDevice(IBaseDevice* device, QIODevice& stream);
    bool SaveProjectXML(const QString& fileName);
    bool ExportKVConfig(IBaseDevice* device, const QString& fileName);
    bool ExportKVConfigOfDevice(IBaseDevice* device, const QString& fileName);
    bool ExportIDs(const QString& fileName);
    bool ExportGlobalLogics(const QString& fileName);
    // The lines of the two list exports.
    QStringList GetIDListLines();
    QStringList GetGlobalLogicsLines();
    // The device query ORed over the active project's devices; false without devices.
    bool AnyDeviceFlagged();
    bool AddClones(IBaseDevice* draft, quint32 count);
    // A new device of the same type with the source's data, copied through the temporary project
    // so that its references are resolved before it reaches the active one; null when none is made.
    IBaseDevice* DuplicateDevice(IBaseDevice* device);
    // Reads a device export file over the device (of the same kind), asking first when the file
    // comes from another project or device; the history notes where the data came from.
    bool ImportDevice(IBaseDevice* device, const QString& fileName);
    bool ReplaceDevice(QIODevice& stream, IBaseDevice* device, bool ask, const QString& source, bool forceFlags06);
    // Brings prepared TFT export data into the active project: analysis first, which may refuse
    // it with the import's message, then the import and a reference pass. True when the import
    // succeeded.
    bool ImportTFTData(ITFTImportExportControl& control, ITFTExportData& data);
    // The read flags of a stream header's version: 0x46, or 0x06 for the versions before the value mode.
    static quint16 DeviceReadFlags(quint32 fileVersion);
    static constexpr quint32 MsgWrongType = 0xA102000B;
    static constexpr quint32 MsgReplaceDevice = 0x6102000D;
    static constexpr quint32 MsgWizardMode = 0x21020024;

    // A title fit to be a file name: no separators, "..", control characters or leading dots.
    static QString FileNameOfTitle(const QString& title);

protected:
    // Copies the prepared device of the guided set-up's base configuration over the device; false
    // when the mode is no guided set-up's or the configuration does not read.
    virtual bool LoadWizardsBaseConfig(quint32 deviceID, IBaseDevice* device, TOpenProgress progress, quint32 mode);

private:
    void SendEvent(int event);
    // Writes the bytes to the file through a temporary file and a rename.
    bool WriteFileAtomically(const QString& fileName, const QByteArray& bytes);
    void ActivateTemp();
    // Offers the newest hardware-database data set; true when the project's link changed.
    bool OfferHWDBUpdate(Hwinfo_ns::IHWInfoDB& database, quint32 activeSet, quint32 newestSet, int expertMode);
    // A newest data set whose lower 16 bits are all set is no official database.
    void CheckUnofficialHWDB(quint32 newestSet, int expertMode);
    bool CopyBaseConfigDevice(TKRProject& temp, quint32 deviceID, IBaseDevice& device, const TOpenProgress& progress);
    void RegisterRoot(TKRProject* project);
    // Gives an active project without categories the other project's category list.
    void CopyCategoriesIfEmpty(IKRProject& from);
    bool DoSaveProject(const QString& fileName, bool saveCopy, bool untitled, int kind);
    // Steps of a save: the full name and the version backup; the numbered backups; the name written.
    bool PrepareSave(QString& fileName, bool& untitled);
    void RotateBackups(const QString& fileName, bool toFirstBackup, bool keepFile);
    QString NumberedBackup(const QString& fileName, quint32 number) const;
    QString FinalSaveName(const QString& fileName, bool toFirstBackup) const;
    template <typename... Args>
    int Show(quint32 id, const QString& letters, const Args&... args);
    std::unique_ptr<TKRProject> MakeProject(quint32 id);

    std::unique_ptr<TKRProject> m_active;
    std::unique_ptr<TKRProject> m_temp;
    QString m_fileName;
    quint32 m_fileDataVersion = 0;
    // What the read of the file being opened could not take in (the filter's messages), told
    // when the open finishes; empty for a read that took in everything.
    QString m_openReadLosses;
    quint32 m_programVersion = 0;
    quint32 m_backupCount = 0;
    bool m_modified = false;
    bool m_autoSavePending = false;
    bool m_openInProgress = false;
    std::set<TKRProject*, TLessKRProject> m_subProjects;
    TOpenProgress m_openProgress;
    int m_fileKind = 0;
    int m_activeFileKind = 0; // the kind of the active project while a file is read
    bool m_masterConfigsLoaded = false;
    bool m_customFlag = false;
    TProjectChangeCallback m_changeCallback;
    TFittingProgressCallback m_fittingCallback;
    bool m_ready = false;
    bool m_idle = false;
    bool m_restricted = false;
    QString m_backupDir;
    QString m_untitledFolder;
    QString m_lastWriteError;
    quint8 m_autoSaveMode = 0;
    TFileWriter m_writer;
    TMessageObserver m_observer;
};

} // namespace Krd_ns
