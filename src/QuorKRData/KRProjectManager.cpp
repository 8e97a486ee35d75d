/*
 * Owns the active project, a temporary one and any sub-projects, and carries them through
 * creating, opening, saving, backing up and adding devices. Opening has two halves:
 * BeginOpenProject reads a file into the temporary project beside the active one, then
 * FinishOpenProject makes it active and corrects it, or DiscardOpenProject drops it. File name,
 * file kind, data version and the modified flags are state of the manager, so code that swaps or
 * saves a project has to update them too. A save builds the file's bytes in memory, writes them
 * beside the old file and rotates the backups before the new file takes its place. Listeners
 * follow the swaps through events.
 */
#include "KRProjectManager.h"
#include "IBaseDevice.h"

#include "KeyFunctionsConfig.h"

#include "KRProject.h"
#include "KRProjectFile.h"
#include "LogicProviderIndex.h"

#include "BlockFilter.h"
#include "ByteOrder.h"
#include "CachedCast.h"
#include "QuorDataObjectsProvider.h"
#include "QuorResultInfo.h"
#include "TBAutoLock.h"
#include "TQuorInfoFormatter.h"
#include "UndoManager.h"
#include "IKRFileManager.h"
#include "IKRClipboardNotify.h"
#include "IQuorAppService.h"
#include "QuorAppComponents.h"
#include "WizardBaseConfig.h"

#include "BlockFilterRefSystem.h"
#include "BlockObject.h"
#include "UID.h"
#include "WideFormat.h"
#include "ColorPalette.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "TFTExportData.h"
#include "TFTImportExportControl.h"
#include "DSPFunctionsInfo.h"
#include "TQuorFI.h"
#include "TOPMRunable.h"
#include "IIOUnit.h"
#include <memory>
#include <optional>
#include "ExtraData.h"
#include "GlobalData.h"
#include "Administration.h"
#include "IHWInfoDB.h"
#include "IQuorApp.h"
#include "KRDataHWInfo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace Krd_ns {

using namespace Bo_ns;
using Quorinfo_ns::QuorInfo;
using Quorutil_ns::TBAutoLock;

namespace {

constexpr quint32 LogError = 0x2001;
constexpr quint32 LogSummary = 0x2002;
constexpr quint32 LogWarning = 0x2003;
constexpr quint32 LogInfo = 0x2004;

// The placeholders are filled in order by the arguments given to Show, so number and type of the
// arguments at a call must fit the text here. The table's size is taken with std::size when it is
// registered, so a new row needs no count to be changed.
constexpr Quorinfo_ns::TQuorMessageEntry Messages[] = {
    {0xA1020001, u"%s"},
    {0xA1020002, u"This file was saved by an OLDER version of the Quor Korrin.\n\nIf you save the file, it will be converted to the new file format."},
    {0xA1020003, u"This file was saved by a NEWER version of the Quor Korrin.\n\nThis Korrin version doesn't support all the items which may be \ncontained in the file.\nIf you save the file, it will be converted to the old format, and \nyou will LOSE any unsupported items in the file."},
    {0x21020004, u"The selected project file is based on data version %s while this application uses only the older version %s.\nThe file will be read but not all functions may be supported."},
    {0xA1020007, u"This software is too old to be used with this file.\nAt least version %s is needed to open this file."},
    {0xA1020005, u"The file format is too old to be used with this software.\n Possible solutions: \n- use software version %s to edit this file. \n- contact Quor support to get a newer version of Korrin and learn how to convert the file to the new file format."},
    {0xA1020006, u"Error in data format.\nPlease contact Quor support.\n\nError: %s"},
    {0xA1020008, u"Errors ocurred during rename of project file backups. \nPlease check the project file directory."},
    {0xA1020009, u"Couldn't write file."},
    {0xA102000A, u"An error ocured while reading from Korrin 4 QDP file. Importing the data failed!"},
    {0xA102000B, u"The selected file has the wrong type."},
    {0xA102000C, u"Device types are different.\n\nStandard and router device configurations\nare not interchangeable."},
    {0x6102000D, u"%s"},
    {0x2102000E, u"Some conflicts occured during import. \nThe imported data for the conflicting items was discarded. \nYou should carefully check all ocurrences of the following items in the imported object. \n\n"},
    {0x2102000F, u"%s"},
    {0xA1020010, u"Korrin 5 file saved, \nbut couldn't export data to linked Korrin 4 QDP file.\n\nThe korrin 4 file may not represent the newest project state now.\n\nCheck that the korrin 4 file is not write protected and you have sufficient access rights."},
    {0xA1020011, u"The linked Korrin 4 QDP file has changed.\nReimport Korrin 4 project data?"},
    {0xA1020012, u"TFT Views could not be imported because number of views would exceed limit of %d (Master+Fader Views)!"},
    {0x61020013, u"Do you want to remove the selected data set from the database?"},
    {0x61020014, u"An updated hardware information file is available for this project.\n\nDo you want to apply the file to this project?"},
    {0x81020015, u"Hardware description info was successfully updated"},
    {0xA1020016, u"HWInfo Dataset was not changed for unknown reason.\n\nThe project file was not touched. You may continue with you work."},
    {0xA1020017, u"This project requires a hardware database which is not available to this korrin version!\n Please use a newer Korrin version!\n\nThe project file may not be successfully read!"},
    {0x61020018, u"The currently selected core type supports maximum 8 faders.\nDo you want to change the core type to 2917?"},
    {0x61020019, u"No Splitting for 4 Faders possible.\nUnsplit before changing Fader number?"},
    {0x61020030, u"Do you want to import Hardware Database from XML-sources as new active!"},
    {0xA1020031, u"Failed to import Hardware Database from \"%s\"!\nError message/s:\n%s"},
    {0x21020020, u"The current number of faders is not compatible with the changed Core type.\n\nPlease decrease the number of faders!"},
    {0x21020021, u"The current number of Multi-IO units is not compatible with the Core unit.\nPlease reduce the I/O modules!"},
    {0x61020023, u"Do you want to remove the related cleanfeed bus?"},
    {0x21020024, u"The wizard mode of current device is not compatible with the loaded device!\n"},
    {0x6102001A, u"You are trying to connect a stereo to a mono channel. \nTo continue, the destination has to be changed to stereo."},
    {0x6102001B, u"You are trying to connect a mono to a stereo channel. \nTo continue, the destination has to be changed to stereo."},
    {0x6102001C, u"You are trying to connect a 64 channel MADI port with a 56 channel MADI port. \nTo continue, the destination has to be changed to 64 channels."},
    {0x6102001D, u"You are trying to connect a 56 channel MADI port with a 64 channel MADI port. \nTo continue, the destination has to be changed to 56 channels."},
    {0x8102001E, u"Operation done OK."},
    {0x21020025, u"This object cannot be inserted. There are no more logic addresses available."},
    {0x2102002B, u"Warning!\n\nThe Logic addresses of Buttons in this view will change in most cases.\n\n.Logics inside this project will be updated automatically,\n\n but external systems (like playout) may stop working and have to updated to the new logic adresses!"},
    {0xA102002C, u"The TFT Views could not be imported.\n\nThere are not enough continous logic addresses left.\n\nSolution: Reduce the number of max. buttons per view before exporting all views into a file."},
    {0x21020026, u"Maximum of Clean Feed Buses count reached."},
    {0x21020027, u"The maximum number of buses has already been reached."},
    {0x21020028, u"There is not enough DSP capacity left to add %d more cleanfeeds."},
    {0x21020029, u"There is not enough DSP capacity left to add %d more buses."},
    {0x2102002A, u"There are not enough logic addresses left to insert %d %s."},
    {0xA102002D, u"This project was created with KVConfig or MZConfig.\nIf you save the file with the Korrin now, you will not be able to edit this file with KVConfig or MZConfig anymore.\n\nDo you want to continue?"},
    {0x61020041, u"[Quor Internal Message - there is another official variant! Disable QuorMode for testing.]\n\nThis project was created with a wizard. Do you want to change the file type?\n\nYES: New file is HX8, unusable for wizards\nNO: keep current file type with editings causing risk of defective wizard"},
    {0x6102002F, u"If you continue, the number of Talkback Members \nwill be reduced to %d. \n\nAll further Talkback Members will be deleted."},
    {0x21020032, u"Korrin corrected some configuration issues during the file load process.\n\nSome of them may need your attention. See the message log below for more details"},
    {0x21020033, u"DEBUG: Projects contained HWDB version(%08x) does not match the used version(%08x)!\n\nShould i use the current selected HWDB (Ver%08x) to read the file?"},
    {0x21020034, u"Attention: Project is linked to inofficial HWDB!\n\n- Do not provide this file to customers. \n- Close Korrin before editing official projects!"},
    {0x21020035, u"You received a project file which contains an inofficial data base.\nIn order to protect other project files from beeing modified with such a data base, Korrin is set to a restricted mode now.\nYou need to restart Korrin for editing other projects again.\n\nPlease contact Quor Support to correct the current project.\n\n"},
    {0xA1020036, u"Cannot import. The selected file provides too many views."},
    {0xA1020037, u"Cannot import. The selected file provides too many userdefined colors."},
    {0xA1020038, u"Cannot import. The selected file provides too many picture resources."},
    {0xA1020039, u"Cannot import. The selected file contains too much picture data. This would exceed configuration limit."},
    {0xA102003A, u"Cannot import. The selected file contains too many button elements."},
    {0xA102003B, u"Cannot import. The selected file contains too many encoder/potentiometer elements."},
    {0xA1020049, u"Cannot import. The selected file contains too many color palettes."},
    {0xA1020070, u"Cannot import. The selected file contains too many fonts."},
    {0xA1020071, u"Cannot import. There is no device to import the TFT configuration into."},
    {0x6102003C, u"The new number of KV-Fadermodules are not compatible with the current PT-Core unit.\nChange PTCore to the compatible PT-Core: 61-2935 ?\n\nHint:\nYou could keept this core but use a PC TFT View to reach the required Fadernumber.\nMove your first MultiIO module to freed TFT port."},
    {0x6102003D, u"All APC ports are already used. The selected number of 61/KV fader modules can not be connected.\nRemove one I/O Box or use 61-9436 PC TFT View Software instead of a hardware TFT."},
    {0x6102003E, u"IO-module will be deleted from %s!\nDo you want to continue?"},
    {0x6102003F, u"Do you want to auto move IO-module from %s to %s?"},
    {0xA1020040, u"The backup file could not be created.\n\nPlease save the file using a different name.\n\nFile to save:%s\nBackup file name: %s"},
    {0x61020043, u"Korrin has found a recovery file for the project which is newer then the project file you want to open.\n\nSelected Project: %s\n\tLast saved at %s with Korrin Version %d.%d.%d\n\nRecovery file: %s\n\tLast saved at %s with Korrin Version %d.%d.%d\n\nDo you want to open the recovery file instead?\n\n"},
    {0x61020044, u"Changing this label will change the announcement of the related AES67 stream. Existing subscriptions of that stream will break. Audio of that stream will be interrupted.\n\nDo you want to change the label?"},
    {0xA1020045, u"This label is already used. Choose another unique label."},
    {0xA1020046, u"This label is already used. Choose another unique label."},
    {0x61020047, u"Changing this label will change the announcement of provided AES67 streams. Existing subscriptions will break and audio of that streams will be interrupted.\n\nDo you really want to change the device name?"},
    {0x61020048, u"Changing this label will change the announcement of provided AES67 streams. Existing subscriptions will break and audio of that streams will be interrupted.\n\nDo you really want to change the unit name?"},
    {0x6102004A, u"This project provides AES67 streams. Changing the ProjectID will change the announcement of that streams. Existing subscriptions will break and audio of that streams will be interrupted.\n\nDo you really want to change the ProjectID?"},
    {0x6102004B, u"This object cannot be inserted. There are no more potentiometer/encoder addresses available."},
    {0x6102004C, u"There are not enough poteniometer/encoder addresses left to insert %d %s."},
};

QString VersionText(quint32 v)
{
    return QStringLiteral("%1.%2.%3.%4").arg(v >> 24).arg((v >> 16) & 0xFF).arg((v >> 8) & 0xFF).arg(v & 0xFF);
}

QString FolderOf(const QString& fileName)
{
    return QFileInfo(fileName).absolutePath();
}

// A short write counts as a failure. Errors that appear only when buffered bytes reach the disk
// are caught by the flush in DoSaveProject.
bool DefaultWriter(QIODevice& file, const QByteArray& bytes)
{
    return file.write(bytes) == bytes.size();
}

// The file version and the lowest software version a stream header names; 0 when it is too short.
void HeaderVersions(const QByteArray& bytes, quint32& fileVersion, quint32& requiredVersion)
{
    fileVersion = requiredVersion = 0;
    if (bytes.size() < TKRProjectFile::StreamHeaderSize)
        return;
    // Both values are big-endian: bytes 4 to 7 hold the file's version, bytes 12 to 15 the lowest
    // software version that may read it. They are taken from the raw bytes so that an error
    // message can name them even when the filter refused the file.
    const auto* header = reinterpret_cast<const uchar*>(bytes.constData());
    fileVersion = GetBigEndian<quint32>(header + 4);
    requiredVersion = GetBigEndian<quint32>(header + 12);
}

// One result record for every ID that two or more elements of one object vector hold, pointed at
// the first of them; the tree's own check has traced the details. Elements with ID 0 never count.
// Only a vector's elements are told apart by their IDs alone: an object's own members are told
// apart by their block names and may share one (an object tag's reference and group list both
// carry 2).
// Whether two of the objects hold one ID other than 0: asked first, as a project seldom has any.
bool HasSharedNonZeroID(const std::vector<IBlockObject*>& objects)
{
    std::vector<quint32> ids;
    ids.reserve(objects.size());
    for (IBlockObject* object : objects)
        if (const quint32 id = object->GetID())
            ids.push_back(id);
    // Sorting brings equal IDs together, so one pass over neighbours is enough: IDs 5, 0, 3, 5 are
    // kept as 5, 3, 5 and sorted to 3, 5, 5, which gives true.
    std::sort(ids.begin(), ids.end());
    return std::adjacent_find(ids.begin(), ids.end()) != ids.end();
}

// Walks the tree from the object downwards. The duplicate test applies to vectors, but the descent
// goes through other objects as well, so a vector deep inside plain objects is still reached. A
// null object or null results ends the walk.
void ReportDuplicateChildIDs(IBlockObject* object, IQuorResultInfos* results)
{
    TBlockObject* node = object ? object->AsTBlockObject() : nullptr;
    if (!node || !results)
        return;
    std::vector<IBlockObject*> children;
    {
        // The lock covers just the copying of the child pointers; filing records and descending
        // into the children run without it.
        TBAutoLock guard(node, false, "ReportDuplicateChildIDs");
        if (const TBlockObjectSet* set = node->GetChildren())
            children.assign(set->begin(), set->end());
    }
    std::map<quint32, std::vector<IBlockObject*>> byID;
    // Asked of every object of the tree, most of them no vector: a failed dynamic_cast walks the whole hierarchy.
    if (CachedCast<IBOBaseVector>(object) && HasSharedNonZeroID(children))
        for (IBlockObject* child : children)
            if (child->GetID() != 0)
                byID[child->GetID()].push_back(child);
    for (const auto& [id, group] : byID) {
        if (group.size() < 2)
            continue;
        // If the vector cannot supply a result record, this ID is passed over and the remaining
        // groups are still reported.
        auto* record = dynamic_cast<IQuorResultInfo*>(results->GetObjectVector()->InsertNew(BO_END_POS));
        if (!record)
            continue;
        // One record stands for the whole group: with IDs 4, 4, 4 and 7 there is a single record,
        // saying that ID 4 is held by 3 objects and carrying the path of the first.
        TUID path;
        group.front()->GetUID(path);
        record->SetUID(&path);
        record->SetDataOpType(0);
        record->SetMessage(3, platform::WideFormat::sprintf(u"The ID %u is held by %u objects of %s. Each needs its own.",
                                                            id, quint32(group.size()), object->GetClassName()));
    }
    for (IBlockObject* child : children)
        ReportDuplicateChildIDs(child, results);
}

// Has the plain code-and-data form that an after-load procedure takes. The pointer must have been
// a TKRProject pointer when it became void, since the cast back adjusts nothing.
void CheckHWDBOf(void* project)
{
    static_cast<TKRProject*>(project)->CheckHWDBVersion();
}

// Every device of the project's lists, each once.
std::vector<IBaseDevice*> DevicesOf(TKRProject& project)
{
    // A device may stand in more than one list; the search before the insertion keeps it once, at
    // the place where it was met first. A null list is skipped by the loop condition.
    std::vector<IBaseDevice*> devices;
    for (IBOBaseVector* list : {project.GetAllDevices(), project.GetBaseDevices(), project.GetNetDevices(),
                                project.GetThirdPartyDevices(), project.GetCloneDevices()}) {
        for (quint32 i = 0; list && i < list->Size(); ++i) {
            auto* device = dynamic_cast<IBaseDevice*>(list->GetByIndex(i));
            if (device && std::find(devices.begin(), devices.end(), device) == devices.end())
                devices.push_back(device);
        }
    }
    return devices;
}

// The device with the number; a device the all-devices list does not know yet is looked for
// among the network devices, where the guided set-up's devices live.
IBaseDevice* FindDevice(TKRProject& project, quint32 number)
{
    if (IBaseDevice* device = project.GetDevice(number))
        return device;
    // A number unknown to both lists ends as null, because the dynamic_cast of a null pointer is
    // null again.
    return dynamic_cast<IBaseDevice*>(project.GetNetDevices()->GetByID(number));
}

// The first four bytes of a stream as the file-kind code they spell.
QString KindCodeOf(const QByteArray& bytes)
{
    QByteArray code = bytes.left(4);
    const qsizetype end = code.indexOf('\0');
    if (end >= 0)
        code.truncate(end);
    QString text;
    for (const char c : code)
        text += (uchar(c) >= 0x20 && uchar(c) < 0x7F) ? QChar(QLatin1Char(c)) : QChar(u'?');
    return text;
}

} // namespace

// The template is defined in this source file, so an argument combination used from another source
// file needs an explicit instantiation like the one below, or the program does not link.
template <typename... Args>
int TKRProjectManager::Show(quint32 id, const QString& letters, const Args&... args)
{
    // The observer hears of the message before the dialog opens, hence also while the dialog is
    // still waiting for an answer. It gets the formatted text without the first ten characters.
    if (m_observer)
        m_observer(id, QuorInfo().FormatMessageText(id, args...).mid(10));
    // The dialog's answer goes back to the caller; where "YN" was asked, the callers here take 6
    // as consent and anything else as refusal.
    return QuorInfo().ShowMessageById(id, letters, args...);
}
// The device import (a source file of its own) shows one text argument.
template int TKRProjectManager::Show<QString>(quint32, const QString&, const QString&);

TKRProjectManager::TKRProjectManager(bool start) : m_writer(DefaultWriter)
{
    // The messages are registered before a project is made, since NewProject can already show one
    // of them through CheckUnofficialHWDB.
    QuorInfo().RegisterMessages(Messages, int(std::size(Messages)));
    // The record keeps the build's version until the program names its own.
    ProjectFileVersion();
    // Without start the manager begins with no active project, which is one reason why the methods
    // below test m_active before they use it.
    if (start) {
        LoadMasterConfigs();
        NewProject(0);
    }
}

TKRProjectManager::~TKRProjectManager()
{
    // A modified project keeps its recovery file: it may be all that is left of the edits.
    if (!m_modified)
        DeleteRecoveryFile(m_fileName);
    // The projects were created with a pointer to this manager, so they are destroyed here, while
    // the manager still exists.
    m_temp.reset();
    m_active.reset();
    // Sub-projects nobody discarded would otherwise be lost with their memory.
    for (TKRProject* project : m_subProjects)
        delete project;
    m_subProjects.clear();
}

// The manager keeps ownership. The pointer is good until the active project is next replaced or
// closed, so a caller should not hold it across an open.
IKRProject* TKRProjectManager::GetActiveProject()
{
    TBAutoLock guard(this, false, "GetActiveProject");
    return m_active.get();
}

const TBlockFilterVersion& TKRProjectManager::GetVersionRecord() const
{
    return ProjectFileVersion();
}

void TKRProjectManager::SetProgramVersion(quint32 version)
{
    m_programVersion = version;
    // The open project's data now counts as being of the program's version, so its next save does
    // not take it for older data and makes no version backup on that ground.
    m_fileDataVersion = version;
    // Called for its side effect: the one-time fill must have happened before the next line,
    // otherwise the first later call would put the built-in version back over the one set here.
    ProjectFileVersion();
    g_ProjectFileVersion.FileVersion = version;
}

bool TKRProjectManager::SetCustomFlag(bool on)
{
    // The result tells whether the value really changed, not what it is now.
    const bool changed = m_customFlag != on;
    m_customFlag = on;
    return changed;
}

bool TKRProjectManager::SetRestrictedMode(bool on)
{
    const bool changed = m_restricted != on;
    m_restricted = on;
    return changed;
}

void TKRProjectManager::LoadMasterConfigs()
{
    if (m_masterConfigsLoaded)
        return;
    // Set before the file is read, so a read that fails or throws is not repeated by the next
    // call.
    m_masterConfigsLoaded = true;
    Quorinfo_ns::TFunctionProf profile(u"TKRProjectManager::LoadMasterConfigs");
    Dspfunctions_ns::GetDSPFunctionsInfo().ReadIniFile();
}

// The ready and idle flags are brought up to date before the callback runs, so a listener that
// asks the manager from inside the callback sees the new state. Events not named here are simply
// passed on.
void TKRProjectManager::SendEvent(int event)
{
    if (event == evReleasing)
        m_ready = false;
    else if (event == evInstalled)
        m_ready = true;
    else if (event == evBusy)
        m_idle = false;
    else if (event == evIdle)
        m_idle = true;
    if (m_changeCallback.Code)
        m_changeCallback.Code(m_changeCallback.Data, this, event);
}

void TKRProjectManager::SetChangeCallback(TProjectChangeCallback callback)
{
    if (callback == m_changeCallback)
        return;
    // The old listener is told that it is detached while it is still installed; the new one hears
    // evAttached after the exchange. Setting the same callback again returns earlier and sends
    // neither.
    SendEvent(evDetached);
    m_changeCallback = callback;
    SendEvent(evAttached);
}

int TKRProjectManager::SetFittingProgressCallback(TFittingProgressCallback callback)
{
    if (callback == m_fittingCallback)
        return 0;
    // The outgoing callback gets code 2 and the incoming one code 1, both without an object and
    // with -1. Devices that already exist are not updated here: they are given the callback in
    // FinishOpenProject, AddDevice and CopyBaseConfigDevice.
    if (m_fittingCallback.Code)
        m_fittingCallback.Code(m_fittingCallback.Data, nullptr, 2, -1);
    m_fittingCallback = callback;
    if (m_fittingCallback.Code)
        m_fittingCallback.Code(m_fittingCallback.Data, nullptr, 1, -1);
    return 0;
}

QString TKRProjectManager::GetProjectName() const
{
    // For a project with a file this is the full path. An untitled one is asked for its part name
    // afresh, so a rename shows at once, and the stored name serves when there is no project to
    // ask.
    if (HasFilePath() || !m_active)
        return m_fileName;
    return m_active->GetPartName();
}

bool TKRProjectManager::HasFilePath() const
{
    // Both separators are tested on every platform. A name without one is a title, and saving,
    // auto save and the choice of the backup folder treat it differently from a path.
    return m_fileName.contains(QLatin1Char('/')) || m_fileName.contains(QLatin1Char('\\'));
}

void TKRProjectManager::SetBackupCount(quint32 count)
{
    // Larger requests are cut to the limit without notice. 0 is allowed and makes RotateBackups do
    // nothing.
    m_backupCount = std::min(count, MaxBackupCount);
}

QString TKRProjectManager::GetBackupDir(const QString& fileName) const
{
    // A configured folder wins for files and titles alike. Without one, "/work/Show.dvb" gives
    // "/work/Backup".
    if (!m_backupDir.isEmpty())
        return m_backupDir;
    // A title (a project without a file) stands for a file in the untitled projects' folder.
    const bool titleOnly = !fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'));
    return (titleOnly ? GetUntitledFolder() : FolderOf(fileName)) + QStringLiteral("/Backup");
}

QString TKRProjectManager::GetUntitledFolder() const
{
    if (!m_untitledFolder.isEmpty())
        return m_untitledFolder;
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The home folder steps in when the platform names no documents folder or the named one does
    // not exist.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

QString TKRProjectManager::GetRecoveryFileName(const QString& fileName) const
{
    const quint32 v = m_programVersion;
    QString name = QStringLiteral("%1/Recover_KR8Version_%2-%3-%4_%5")
                       .arg(GetBackupDir(fileName))
                       .arg(v >> 24)
                       .arg((v >> 16) & 0xFF)
                       .arg((v >> 8) & 0xFF)
                       .arg(QFileInfo(fileName).fileName());
    // The same name that the auto save writes, which adds the extension.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".dvb");
    return name;
}

void TKRProjectManager::DeleteRecoveryFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    // The name contains the program version, so this finds the recovery file of the running
    // version; files left by versions with other numbers stay where they are. A failed removal is
    // logged and otherwise ignored.
    const QString recovery = GetRecoveryFileName(fileName);
    if (QFile::exists(recovery)) {
        QuorInfo().Print(LogInfo, u"Found deletable Recovery(%s) file for project(%s)", recovery, fileName);
        const bool ok = QFile::remove(recovery);
        QuorInfo().Print(LogInfo, u"Delete Recovery(%s) : Success(%d)", recovery, int(ok));
    } else {
        QuorInfo().Print(LogInfo, u"No Recovery file file for project(%s)", fileName);
    }
}

// Turns a free title into a plain file name that cannot lead out of its folder: "News: A/B"
// becomes "News AB". The extension is not added here but in FinalSaveName.
QString TKRProjectManager::FileNameOfTitle(const QString& title)
{
    QString name;
    for (const QChar c : title) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':'))
            continue;
        name += c;
    }
    // Pairs of dots go first and leading dots after them: "..." shrinks to "." and then to
    // nothing, so it ends as the substitute name "Project".
    name.replace(QStringLiteral(".."), QString());
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    name = name.trimmed();
    return name.isEmpty() ? QStringLiteral("Project") : name;
}


std::unique_ptr<TKRProject> TKRProjectManager::MakeProject(quint32 id)
{
    return std::make_unique<TKRProject>(nullptr, id, this);
}

void TKRProjectManager::RegisterRoot(TKRProject* project)
{
    // The registry may not exist, and the project then simply stays unregistered. NewProject and
    // ActivateTemp give the project its ID before they come here, and that order should be kept.
    if (TQuorDataObjectsProvider* registry = TQuorDataObjectsProvider::Instance())
        registry->RegisterRoot(project, true);
}

// ---------------------------------------------------------------- new, open, close

bool TKRProjectManager::NewProject(int deviceKind)
{
    Quorinfo_ns::TFunctionProf profile(u"TKRProjectManager::NewProject");
    TBAutoLock guard(this, true, "NewProject");
    // The undo history is emptied while the project whose objects it recorded still exists.
    if (m_active)
        m_active->GetUndoManager()->DeleteHistory();
    // Built under the temporary ID because the old project still holds the active one. It takes
    // over that ID further down, after the old project has been destroyed.
    std::unique_ptr<TKRProject> project = MakeProject(TempProjectID);
    profile.Step(u"NewProject = new TKRProject(NULL, BID_Project_Temp, this)");
    // Listeners get busy, releasing, released, installing, installed and idle in this order. The
    // manager is not ready between releasing and installed, and there is no active project from
    // the reset until the new one is moved in.
    SendEvent(evBusy);
    SendEvent(evReleasing);
    m_active.reset();
    SendEvent(evReleased);
    SendEvent(evInstalling);
    m_active = std::move(project);
    m_active->SetID(ActiveProjectID, sidNormal);
    RegisterRoot(m_active.get());
    // The access groups of a new project carry the database's names; an opened one keeps its own.
    if (IGlobalData* global = m_active->GetGlobalData())
        if (TAdministration* administration = global->GetAdministration())
            administration->InitAuthGroupLabels();
    // This is a title without a path separator, so HasFilePath is false and a first save under
    // this name goes to the untitled projects' folder.
    m_fileName = m_active->GetPartName();
    m_fileDataVersion = m_programVersion;
    switch (deviceKind) {
    case 0:
        m_fileKind = TKRProjectFile::KindDVB;
        break;
    case 8:
        m_fileKind = TKRProjectFile::KindKV8;
        break;
    case 9:
        m_fileKind = TKRProjectFile::KindMZ8;
        break;
    case 13:
        // Has to come after the project is installed: the set-up loads the base configuration
        // through CreateTemp and DiscardTemp, which move the active project's ID away and back.
        AddDevice(13, m_active.get());
        m_fileKind = TKRProjectFile::KindPMX;
        // Fitted as an opened project's devices are: what the program offers for the device
        // (sending its configuration) stands from the start.
        m_active->PrepareFittingDevices();
        break;
    default:
        break;
    }
    // Reset after the device was added, so what the set-up did does not count as an edit by the
    // user.
    m_modified = false;
    m_autoSavePending = false;
    SendEvent(evInstalled);
    SendEvent(evIdle);
    if (Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB()) {
        // With no application object the mode counts as 0, the case in which CheckUnofficialHWDB
        // switches on the restricted mode.
        Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
        CheckUnofficialHWDB(database->GetNewestDataSet(), app ? app->GetQuorMode() : 0);
    }
    return true;
}

void TKRProjectManager::CloseProject()
{
    // Moved out before the first event, so a listener that asks for the active project during
    // evReleasing already gets null. In NewProject the old project can still be reached at that
    // point.
    std::unique_ptr<TKRProject> old = std::move(m_active);
    SendEvent(evReleasing);
    old.reset();
    m_temp.reset();
    // The next project may come with another database: its first query loads the tree again.
    Keyfunctions_ns::TKeyFunctionsConfig::Instance().ClearKeyFunctionsConfig();
    SendEvent(evReleased);
}

// There is one temporary project at a time, and m_temp owns it: the pointer returned is good until
// the next CreateTemp, DiscardTemp, ActivateTemp or CloseProject.
TKRProject* TKRProjectManager::CreateTemp(int fileKind)
{
    TBAutoLock guard(this, true, "CreateTemp");
    m_temp.reset();
    quint32 id = TempProjectID;
    // Projects for DVB and QP8A are read under the temporary ID. For other kinds, such as the
    // KindQP8 of LoadWizardsBaseConfig, the new project takes the active ID and the active project
    // is parked under the temporary one. DiscardTemp must then follow to give it back its own ID.
    if (fileKind != TKRProjectFile::KindDVB && fileKind != TKRProjectFile::KindQP8A) {
        if (m_active)
            m_active->SetID(TempProjectID, sidNormal);
        id = ActiveProjectID;
    }
    m_temp = MakeProject(id);
    RegisterRoot(m_temp.get());
    return m_temp.get();
}

void TKRProjectManager::DiscardTemp()
{
    TBAutoLock guard(this, true, "DiscardTemp");
    // The temporary project goes first because it may be the one that holds the active ID. Where
    // the IDs were not exchanged, the lines after it set the ID the active project already has.
    m_temp.reset();
    if (m_active)
        m_active->SetID(ActiveProjectID, sidNormal);
}

// Reads the file into the temporary project and leaves the active one in place. Once reading has
// begun, m_openInProgress stays set whatever the result, and a second open is refused until
// FinishOpenProject or DiscardOpenProject clears it. The two refusals at the top change no state.
bool TKRProjectManager::BeginOpenProject(const QString& fileName, TOpenProgress progress)
{
    Quorinfo_ns::TFunctionProf profile(u"TKRProjectManager::BeginOpenProject");
    TBAutoLock guard(this, true, "BeginOpenProject");
    if (!QFileInfo(fileName).isFile()) {
        QuorInfo().Print(LogWarning, u"Failed to open file: %s - Files does not exist!", fileName);
        return false;
    }
    if (m_openInProgress) {
        QuorInfo().Print(LogWarning, u"Failed to open file: %s - File open already in progress!", fileName);
        return false;
    }
    SendEvent(evOpenBegins);
    QuorInfo().Print(LogInfo, u"Start open file file: %s", fileName);
    m_openInProgress = true;
    // Kept as a member for the whole open, because LoadSubProject reports to it as well while the
    // open is in progress.
    m_openProgress = std::move(progress);

    QByteArray bytes;
    qint64 fileSize = 0;
    {
        // A file that cannot be opened leaves the bytes empty. No kind matches them, and the open
        // ends with the preset CRC error below.
        QFile file(fileName);
        if (file.open(QIODevice::ReadOnly)) {
            // The kind is told by the first bytes: a file of any kind that is not read, and one too
            // big to be a project, is refused without being loaded.
            fileSize = file.size();
            bytes = file.read(TKRProjectFile::KindCodeSize);
            if (const TProjectFileKind* head = TKRProjectFile::KindOfBytes(bytes);
                head && head->Read && fileSize <= TKRProjectFile::MaxFileSize)
                bytes += file.readAll();
        }
    }
    const TProjectFileKind* row = TKRProjectFile::KindOfBytes(bytes);
    // The kind index of any file that is no project file is of no use here; 0 stands for it.
    const int kind = row ? row->Kind : 0;
    profile.Step(u"stream.get()->LoadFromFile(FileName)");
    TKRProject* temp = CreateTemp(kind);
    // IDs are not checked while blocks arrive and references are incomplete; FinishOpenProject
    // turns the check on again after its validation pass.
    temp->AsIR()->SetNoIDCheck(true);
    // The active project's kind is put aside so that DiscardOpenProject can restore it if this
    // open comes to nothing.
    m_activeFileKind = m_fileKind;
    m_fileKind = kind;

    // Preset for files whose kind is unknown or not readable: neither branch below runs for them,
    // and they are reported like a damaged file.
    qint16 status = iosCRCFailed;
    QString errorText = QStringLiteral("Could not open project because of CRC error!");
    quint32 fileVersion = 0;
    quint32 requiredVersion = 0;
    QString summary = errorText;
    if (row && row->Read && fileSize > TKRProjectFile::MaxFileSize) {
        status = iosBlockTooBig;
        // The size is rounded up to whole megabytes: one byte over the limit reads "513 MB (at
        // most 512 MB)" and not 512 twice.
        errorText = QStringLiteral("The file is too large for a project file: %1 MB (at most %2 MB).")
                        .arg((fileSize + 1024 * 1024 - 1) / (1024 * 1024))
                        .arg(TKRProjectFile::MaxFileSize / (1024 * 1024));
        summary = errorText;
    } else if (row && row->Read) {
        HeaderVersions(bytes, fileVersion, requiredVersion);
        TProjectReadReport report;
        try {
            // The filter's own progress reporting is on for every open, with a procedure or without
            // one (the command line's): its preparation after the read runs as a task of its own.
            status = TKRProjectFile::Read(bytes, *temp, row->Kind, &report, m_openProgress, true);
        } catch (const std::exception& e) {
            // An exception becomes an ordinary error status with its text, so it takes the same
            // reporting path as a failed read.
            status = iosError;
            report.ErrorText = QString::fromUtf8(e.what());
        }
        // A file that is too short is treated as a CRC failure and keeps the preset text. Other
        // errors replace that text with the filter's most severe message.
        if (status == iosFileTooShort)
            status = iosCRCFailed;
        else if (status >= iosError && status != iosCRCFailed)
            errorText = report.ErrorText;
        summary = report.Messages;
        // QP8A can be read but not written, so the project goes on as DVB, and the file name built
        // below gets the extension ".dvb".
        if (row->Kind == TKRProjectFile::KindQP8A)
            m_fileKind = TKRProjectFile::KindDVB;
    }
    // Reports the end position even after a failure, so a progress display gets a final call with
    // position equal to count.
    if (m_openProgress)
        m_openProgress(bytes.size(), bytes.size());

    bool ok = status < iosError;
    m_openReadLosses.clear();
    // Data left unread, or missing, in a file no newer than this program is damage: an older
    // writer may leave values out (the reader keeps their defaults), but never writes more than
    // this reader takes, and one of the same version writes what it reads. A newer file skips
    // what this program does not know, and its open says so already.
    if (ok && fileVersion <= m_programVersion &&
        (status >= iosBlockTooLong || (status >= iosBlockTooShort && fileVersion == m_programVersion)))
        m_openReadLosses = summary.trimmed();
    if (ok) {
        // FindKind cannot return null here: a successful read means the kind came from a table
        // row, or was changed to DVB just above.
        const TProjectFileKind* own = TKRProjectFile::FindKind(m_fileKind);
        const QFileInfo info(fileName);
        // Only the last extension is exchanged: "Show.v2.qp8" becomes "Show.v2.dvb". The absolute
        // folder in front makes HasFilePath true for the opened project.
        m_fileName = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QString::fromLatin1(own->Extension);
        m_fileDataVersion = fileVersion;
    } else {
        // The log gets the filter's full summary, or the short error text if the filter recorded
        // nothing; the dialog that follows names the single cause.
        QuorInfo().Print(LogSummary, u"%s", summary.isEmpty() ? errorText : summary);
        ReportReadError(status, fileVersion, requiredVersion, errorText);
        QuorInfo().Print(LogWarning, u"Failed to open file: %s IOError: %s", fileName, errorText);
    }
    // Sent after success and failure alike, so it pairs with evOpenBegins. The early refusals send
    // neither event.
    SendEvent(evOpenEnded);
    return ok;
}

void TKRProjectManager::ReportReadError(qint16 status, quint32 fileVersion, quint32 requiredVersion, const QString& text)
{
    // The version shown depends on the case: a file that is too old is named by its own version, a
    // program that is too old by the version the file requires. CRC errors have no case of their
    // own and reach the general message with the given text.
    switch (status) {
    case iosWrongFileID:
        Show(MsgDeviceTypes, QString());
        break;
    case iosFileTooOld:
        Show(MsgFileTooOld, QString(), VersionText(fileVersion));
        break;
    case iosSoftwareTooOld:
        Show(MsgSoftwareTooOld, QString(), VersionText(requiredVersion));
        break;
    default:
        Show(MsgDataFormat, QString(), text);
        break;
    }
}

void TKRProjectManager::DiscardOpenProject()
{
    // May also be called when no open is running: the kind is put back only while m_openInProgress
    // is set, and the rest then merely drops a leftover temporary project.
    TBAutoLock guard(this, true, "DiscardOpenProject");
    DiscardTemp();
    // The project that stays active keeps its own kind; the refused file's would stop its saves.
    if (m_openInProgress)
        m_fileKind = m_activeFileKind;
    m_openInProgress = false;
    m_openProgress = nullptr;
}

void TKRProjectManager::ActivateTemp()
{
    TBAutoLock guard(this, true, "ActivateTemp");
    // Without a temporary project nothing happens, no event is sent and the active project stays.
    if (!m_temp)
        return;
    SendEvent(evReleasing);
    if (m_active)
        m_active->GetUndoManager()->DeleteHistory();
    // The old project is destroyed before the new one receives the active ID, so the two do not
    // hold it together. From here on there is no way back to the old project.
    m_active.reset();
    SendEvent(evReleased);
    SendEvent(evInstalling);
    m_active = std::move(m_temp);
    m_active->SetID(ActiveProjectID, sidNormal);
    // Registered a second time: CreateTemp did it under the ID the project had then, which may
    // have been the temporary one.
    RegisterRoot(m_active.get());
    SendEvent(evInstalled);
}

namespace {

// The corrections of one load that its message lists at most.
constexpr int kMaxCorrectionLines = 20;

// The lines of the records a load filed from the index on.
QString CorrectionsText(IQuorResultInfos* results, quint32 from)
{
    // The message points to "the message log below": the log is the records this load filed.
    IBOBaseVector* records = results->GetObjectVector();
    QStringList lines;
    const quint32 count = records->Size();
    // If 50 records existed before and there are 75 now, records 50 to 69 are listed and the line
    // "... and 5 more" follows. A record of another type yields no line but is counted in that
    // remainder.
    for (quint32 i = from; i < count && lines.size() < kMaxCorrectionLines; ++i)
        if (auto* record = dynamic_cast<IQuorResultInfo*>(records->GetByIndex(i)))
            lines << FormatResultInfoText(record);
    // The subtraction is unsigned, so the start index must not be greater than the number of
    // records.
    if (count - from > quint32(lines.size()))
        lines << QStringLiteral("... and %1 more").arg(count - from - quint32(lines.size()));
    return lines.join(u'\n');
}

} // namespace

// Second half of an open: makes the temporary project active, enables its references, runs the
// version updates, checks and repairs the data, and then tells the user what was changed. The
// result does not mean success: it is true when the hardware database offer changed something.
bool TKRProjectManager::FinishOpenProject(int expertMode)
{
    Quorinfo_ns::TFunctionProf profile(u"TKRProjectManager::FinishOpenProject");
    TBAutoLock guard(this, true, "FinishOpenProject");
    SendEvent(evBusy);
    bool corrected = false;
    QString corrections;
    bool changed = false;
    Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
    // 0 stands for a missing database; with 0 in both values the offer and the unofficial-set
    // check below do nothing.
    const quint32 activeSet = database ? database->GetActiveDataSetID() : 0;
    const quint32 newestSet = database ? database->GetNewestDataSet() : 0;
    // The checks after the read, as the progress dialog of the open shows them. A step the hub
    // refuses (its monitor was deactivated or replaced) ends the task's reporting: the checks
    // still run to the end, since they correct the data just read, but the later steps and the
    // task's end would land in whatever task the monitor runs by then.
    Quorinfo_ns::TOPMRunable validation;
    const auto step = [&validation](const QString& text) { validation.Step(text, 1); };
    try {
        // The old project is gone after this call. An exception in a later step therefore leaves
        // the new project active, perhaps only partly checked.
        ActivateTemp();
        profile.Step(u"ActivateTemp()");
        if (m_active) {
            m_active->SetDataVersion(m_fileDataVersion);
            if (m_programVersion < m_fileDataVersion)
                Show(MsgNewerSpec, QString(), VersionText(m_fileDataVersion), VersionText(m_programVersion));
            // The procedure is added here and runs in RunAfterLoadProcs below, so it has to be
            // registered before that call.
            m_active->AddAfterLoadProc(TKRProject::KeyHWDBVersion, {&CheckHWDBOf, m_active.get()});
            // The fourth step is the repair, which is reported only when the check fails; after a
            // clean check the task is ended with three steps done.
            validation.Begin(QStringLiteral("Performing data validation and correction"), 4);
            *m_active->GetIOPurpose() = ioPurposeLoadValidation;
            // The order from here on matters: this pass enables the references, the version
            // updates work on them, and ValidData then judges the result. Checking earlier would
            // report references that are merely not connected yet.
            TBlockFilterRefSystem(0x10, 1).Write(u"Project", m_active->AsKRO()->AsBO());
            profile.Step(u"RefEnabler.Write(L\"Project\", &Project->AsKRO().AsBO())");
            m_active->ReInitAllAudioIDs();
            profile.Step(u"Project->ReInitAllAudioIDs()");
            step(QStringLiteral("Enabled object referencing system"));
            m_active->RunAfterLoadProcs();
            profile.Step(u"Project->RunAfterLoadProcs()");
            step(QStringLiteral("Config version dependent updates"));
            m_active->PrepareFittingDevices();
            bool valid = false;
            {
                // The check only reads: each logic reference's provider is found through an index.
                TLogicProviderIndex::TScope lookup;
                valid = m_active->AsKRO()->ValidData();
            }
            profile.Step(u"CheckSuccess = Project->AsKRO().ValidData()");
            step(QStringLiteral("Run referencing system check"));
            m_active->AsIR()->SetNoIDCheck(false);
            IQuorResultInfos* results = m_active->GetExtraData()->GetResultInfos();
            // The project may already hold result records, so their number is noted first;
            // whatever stands behind it was filed by this load.
            const quint32 before = results->GetObjectVector()->Size();
            if (!valid) {
                m_active->AsKRO()->FixData(results);
                profile.Step(u"Project->AsKRO().FixData(&Project->GetExtraData().GetResultInfos())");
                step(QStringLiteral("Run referencing system fixes"));
            }
            // Siblings that share an ID resolve to one of them only: the user is told where they are.
            if (!m_active->ValidateChildIDs())
                ReportDuplicateChildIDs(m_active.get(), results);
            corrected = results->GetObjectVector()->Size() != before;
            corrections = CorrectionsText(results, before);
            // What the read could not take in and what the load's checks deleted or changed
            // (the project's pending lines) are told with the corrections.
            QStringList losses;
            // The message is put together in a fixed order, with a blank line between the parts:
            // unread data of the file, the project's pending lines, then the records filed by the
            // checks.
            if (!m_openReadLosses.isEmpty())
                losses << QStringLiteral("Not all data of the file could be read:\n") + m_openReadLosses;
            const QString pending = m_active->GetPendingMessage().trimmed();
            // In the history now: a later after-load run of this project would file it again.
            m_active->GetPendingMessage().clear();
            if (!pending.isEmpty())
                losses << pending;
            if (!corrections.isEmpty())
                losses << corrections;
            // Unread data and pending lines leave no new record, so they are tested separately;
            // otherwise the message would be dropped although there is something to tell.
            corrected = corrected || !m_openReadLosses.isEmpty() || !pending.isEmpty();
            corrections = losses.join(QStringLiteral("\n\n"));
            *m_active->GetIOPurpose() = ioPurposeNone;
            validation.End(true);
            // The offer is made only when a newer data set exists than the one active when this
            // method began.
            if (database && activeSet < newestSet)
                changed = OfferHWDBUpdate(*database, activeSet, newestSet, expertMode);
            // The devices were created by the read and do not know the manager's callback yet, so
            // it is handed to the network devices here.
            if (m_fittingCallback.Code) {
                IBOBaseVector* devices = m_active->GetNetDevices();
                for (quint32 i = 0; i < devices->Size(); ++i) {
                    if (auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(i)))
                        device->SetFittingProgressCallback(m_fittingCallback.Code, m_fittingCallback.Data);
                }
            }
            QuorInfo().Print(LogInfo, u"Finished open file file: %s", m_fileName);
            CheckUnofficialHWDB(newestSet, expertMode);
        }
    } catch (...) {
        // The open is ended before the exception goes on: with the flag left set, BeginOpenProject
        // would refuse the next file, and without evIdle listeners would keep waiting.
        validation.End(false);
        m_openInProgress = false;
        m_openProgress = nullptr;
        SendEvent(evIdle);
        throw;
    }
    m_openInProgress = false;
    m_openProgress = nullptr;
    // The corrections above do not count as edits: the project starts as unmodified, and the user
    // learns of them through the message below.
    m_modified = false;
    m_autoSavePending = false;
    SendEvent(evIdle);
    // Shown after evIdle, so the dialog does not hold the program in its busy state. Show is not
    // used because the list of corrections has to be appended to the formatted text; the observer
    // is therefore called here as Show would do it.
    if (corrected) {
        // The message's "message log below" is the list of what this load corrected.
        QString text = QuorInfo().FormatMessageText(MsgCorrected).mid(10);
        if (!corrections.isEmpty())
            text += QStringLiteral("\n\n") + corrections;
        if (m_observer)
            m_observer(MsgCorrected, text);
        QuorInfo().ShowMsg(MsgCorrected, text, QString());
    }
    return changed;
}

// The project remembers the data set its user declined, so the same set is not offered again.
// After set 7 was declined, 7 is skipped and 8 brings the question back.
bool TKRProjectManager::OfferHWDBUpdate(Hwinfo_ns::IHWInfoDB& database, quint32 activeSet, quint32 newestSet,
                                        int expertMode)
{
    TKRDataHWInfo* link = m_active->GetGlobalData() ? m_active->GetGlobalData()->GetHWInfoData() : nullptr;
    if (!link)
        return false;
    TQuorPropertyData declined;
    // A project without the property counts as having declined set 1, so a newest set of 2 or more
    // is offered.
    const quint32 declinedSet = link->GetPropertyValue(QStringLiteral("DeclinedHWInfoVersion"), declined)
                                    ? link->GetPropUInt32(QStringLiteral("DeclinedHWInfoVersion"))
                                    : 1;
    if (declinedSet >= newestSet)
        return false;
    // The result says whether the stored value differs from the old one, that is, whether
    // declining really altered the project.
    const auto storeDeclined = [link](quint32 value) {
        const bool differs = link->GetPropUInt32(QStringLiteral("DeclinedHWInfoVersion")) != value;
        link->SetPropUInt32(QStringLiteral("DeclinedHWInfoVersion"), value);
        return differs;
    };
    // In mode 0 nobody is asked and the update is simply applied. From mode 1 the user decides,
    // and from mode 2 the outcome is shown as well.
    if (expertMode >= 1 && Show(MsgHWDBUpdateOffer, QStringLiteral("YN")) != 6)
        return storeDeclined(newestSet);
    const bool changed = database.SetActiveDataSet(newestSet);
    // The outcome is judged by the set that is in force now, not by the call's return value, which
    // only goes back to the caller.
    if (database.GetActiveDataSetID() == newestSet) {
        if (expertMode >= 2)
            Show(MsgHWDBUpdated, QString());
        // The update was accepted, so a set declined earlier no longer holds back later offers.
        storeDeclined(0);
    } else {
        // The switch did not take effect, so the set that was active before is requested again.
        database.SetActiveDataSet(activeSet);
        if (expertMode >= 2)
            Show(MsgHWDBNotChanged, QString());
    }
    return changed;
}

void TKRProjectManager::CheckUnofficialHWDB(quint32 newestSet, int expertMode)
{
    // The low 16 bits decide: 0x0102FFFF is treated as unofficial, 0x01020003 is not.
    if ((newestSet & 0xFFFF) != 0xFFFF)
        return;
    if (expertMode < 1) {
        // The restriction is set before the message opens, so it already holds while the dialog
        // waits. Nothing in this method lifts it again.
        SetRestrictedMode(true);
        Show(MsgUnofficialRestricted, QStringLiteral("T3O"));
    } else {
        Show(MsgUnofficialHWDB, QStringLiteral("T3O"));
    }
}

bool TKRProjectManager::TLessKRProject::operator()(const TKRProject* a, const TKRProject* b) const
{
    // The ID is the key of the sub-project set, so the ID of a project in the set must not change,
    // and two projects with one ID would count as the same element.
    return a->GetID() < b->GetID();
}

TKRProject* TKRProjectManager::CreateSubProject()
{
    TBAutoLock guard(this, true, "CreateSubProject");
    quint32 id = FirstSubProjectID;
    // Finds the lowest free ID; this works because the set is sorted by ID. With the first ID, the
    // second and the fourth in use, the loop stops at the fourth and hands out the third.
    for (const TKRProject* open : m_subProjects) {
        if (open->GetID() != id)
            break;
        ++id;
    }
    // The set holds plain pointers and takes over ownership here. The project is deleted by
    // DiscardOpenSubProject or, at the latest, by the manager's destructor.
    TKRProject* project = MakeProject(id).release();
    m_subProjects.insert(project);
    return project;
}

// Returns a project that the manager still owns, or null after a failure, in which case the
// half-read project has been discarded. The validation steps of FinishOpenProject are not run
// here; the caller gets the data as it was read.
TKRProject* TKRProjectManager::LoadSubProject(QIODevice* stream, TOpenProgress progress)
{
    if (!stream)
        return nullptr;
    // The kind first: a stream of another kind is refused without being read.
    const QByteArray head = stream->peek(TKRProjectFile::KindCodeSize);
    // The head was only peeked at, so the stream still stands at its start when it is read
    // completely below, and a refused stream has not been moved.
    const TProjectFileKind* row = TKRProjectFile::KindOfBytes(head);
    if (!row || (row->Kind != TKRProjectFile::KindQP8A && row->Kind != TKRProjectFile::KindDVB)) {
        QuorInfo().Print(LogWarning, u"Failed to open project from a given datastream. The TYPE(%s) is not supported!",
                         KindCodeOf(head));
        return nullptr;
    }
    const QByteArray bytes = stream->readAll();
    TKRProject* project = CreateSubProject();
    if (!project)
        return nullptr;
    // Reading may move the database to the project's data set; the caller's stays active.
    Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
    const quint32 dataSet = database ? database->GetActiveDataSetID() : 0;
    // Called on each way out after the read, so the data set of the active project is back in
    // force whether the read succeeded, failed or threw.
    const auto restoreDataSet = [&] {
        if (database && database->GetActiveDataSetID() != dataSet)
            database->SetActiveDataSet(dataSet);
    };
    // A file open in progress reports to its own progress procedure.
    const TOpenProgress report = m_openInProgress && m_openProgress ? m_openProgress : progress;
    try {
        project->AsIR()->SetNoIDCheck(true);
        TProjectReadReport read;
        const qint16 status = TKRProjectFile::Read(bytes, *project, row->Kind, &read, report);
        // These two cases end without a dialog; the caller recognises them only by the null
        // result. Other errors are shown and logged below.
        if (status == iosCRCFailed || status == iosFileTooShort) {
            DiscardOpenSubProject(project);
            restoreDataSet();
            return nullptr;
        }
        if (report)
            report(bytes.size(), bytes.size());
        if (status >= iosError) {
            quint32 fileVersion = 0;
            quint32 requiredVersion = 0;
            HeaderVersions(bytes, fileVersion, requiredVersion);
            // Two messages follow each other: first the filter's summary, then the specific cause
            // with the version numbers from the stream header.
            Show(0xA1020001, QString(), read.Messages);
            ReportReadError(status, fileVersion, requiredVersion, read.ErrorText);
            QuorInfo().Print(LogWarning, u"Failed to load project from stream, type(%s) IOError: %s",
                             QString::fromUtf16(row->Code), read.ErrorText);
            DiscardOpenSubProject(project);
            restoreDataSet();
            return nullptr;
        }
        // The reader's status for data that an older version wrote.
        constexpr qint16 StatusOlderData = 100;
        // Only a notice: the project has been read and is returned.
        if (status == StatusOlderData)
            Show(0xA1020002, QString());
    } catch (...) {
        // No exception of the read leaves this method: the sub-project is removed, the data set
        // restored and null returned, as after an ordinary error.
        QuorInfo().Print(LogError, u"%s", QStringLiteral("Any exception occured on subproject read!"));
        DiscardOpenSubProject(project);
        restoreDataSet();
        return nullptr;
    }
    restoreDataSet();
    return project;
}

bool TKRProjectManager::DiscardOpenSubProject(IKRProject* project)
{
    TBAutoLock guard(this, true, "DiscardOpenSubProject");
    for (auto it = m_subProjects.begin(); it != m_subProjects.end(); ++it) {
        // The pointers are only compared, not followed, so a pointer unknown to the manager gives
        // false and is left alone.
        if (static_cast<IKRProject*>(*it) == project) {
            TKRProject* owned = *it;
            // Taken out of the set before it is deleted, since the set's ordering reads the ID of
            // its elements and must not meet a dead one.
            m_subProjects.erase(it);
            delete owned;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- saving

void TKRProjectManager::SetFileWriter(TFileWriter writer)
{
    // An empty function brings the default writer back, so m_writer can be called at any time. A
    // writer must return false when it did not write everything, because DoSaveProject relies on
    // that.
    m_writer = writer ? std::move(writer) : TFileWriter(DefaultWriter);
}

// Turns the name into an absolute path, creates the backup folder and, where due, copies the old
// file before its format is overwritten. Both parameters are also results: the name is replaced,
// and untitled is set for a bare title but not cleared for a path.
bool TKRProjectManager::PrepareSave(QString& fileName, bool& untitled)
{
    if (!fileName.contains(QLatin1Char('/')) && !fileName.contains(QLatin1Char('\\'))) {
        // The file name comes from the active project's present name; the title passed in serves
        // only when there is no project.
        fileName = QDir(GetUntitledFolder()).filePath(FileNameOfTitle(m_active ? m_active->GetPartName() : fileName));
        untitled = true;
    }
    fileName = QFileInfo(fileName).absoluteFilePath();
    QString folder = GetBackupDir(fileName);
    // If the backup folder cannot be created, the backup is placed beside the file and the save
    // goes on.
    if (!QDir().mkpath(folder))
        folder = FolderOf(fileName);

    // A version backup is made only when an existing file would be replaced and either the project
    // came from another hardware database version or the file's data is older than the program.
    if (QFile::exists(fileName) && m_active &&
        (m_active->GetPreviousHWDBVersion() != 0 || m_fileDataVersion < m_programVersion)) {
        const quint32 v = m_fileDataVersion;
        const quint32 h = m_active->GetPreviousHWDBVersion();
        // A previous version 0x03020015 gives "HWDB3-2-21_". For data of version 7.4 the copy of
        // "Show.dvb" is then called "Backup_KR8Version_7-4-0_HWDB3-2-21_Show.dvb"; without such a
        // version the middle part is missing.
        const QString hwdb = h ? QStringLiteral("HWDB%1-%2-%3_").arg(h >> 24).arg((h >> 16) & 0xFF).arg(h & 0xFFFF) : QString();
        const QString backup = QStringLiteral("%1/Backup_KR8Version_%2-%3-%4_%5%6")
                                   .arg(folder)
                                   .arg(v >> 24)
                                   .arg((v >> 16) & 0xFF)
                                   .arg((v >> 8) & 0xFF)
                                   .arg(hwdb, QFileInfo(fileName).fileName());
        // QFile::copy refuses to overwrite, so a copy of the same name has to go first.
        QFile::remove(backup);
        if (!QFile::copy(fileName, backup)) {
            // Without the copy the save is given up, because it would replace the last file in the
            // old format.
            Show(MsgBackupFailed, QString(), fileName, backup);
            return false;
        }
        QuorInfo().Print(LogInfo, u"Creating backup %s (version 0x%08x) of file %s ( version 0x%08x)", backup,
                         GetVersionRecord().FileVersion, fileName, m_programVersion);
        // Cleared so that later saves do not copy again on this ground. The other ground ends when
        // DoSaveProject raises the file's data version.
        m_active->ClearPreviousHWDBVersion();
    }
    return true;
}

QString TKRProjectManager::NumberedBackup(const QString& fileName, quint32 number) const
{
    // Backup 2 of "/work/Show.dvb" is "/work/Backup/Show.dvb.2", or "/work/Show.dvb.2" if the
    // backup folder does not exist.
    QString folder = GetBackupDir(fileName);
    if (!QFileInfo(folder).isDir())
        folder = FolderOf(fileName);
    return QStringLiteral("%1/%2.%3").arg(folder, QFileInfo(fileName).fileName()).arg(number);
}

// Moves the numbered backups up by one place. With toFirstBackup the project file itself is not
// touched and number 1 is left free for the caller; with keepFile it is copied instead of renamed.
void TKRProjectManager::RotateBackups(const QString& fileName, bool toFirstBackup, bool keepFile)
{
    int errors = 0;
    // Runs from the highest number down, so that each target has been vacated before it is needed.
    // With three backups, 2 goes to 3, 1 to 2 and the file to 1, and the old 3 is lost. The signed
    // counter makes a backup count of 0 start at -1, so the loop does not run.
    for (qint64 n = qint64(m_backupCount) - 1; n >= (toFirstBackup ? 1 : 0); --n) {
        const QString source = n == 0 ? fileName : NumberedBackup(fileName, quint32(n));
        const QString target = NumberedBackup(fileName, quint32(n + 1));
        // The target is removed even if its source turns out to be missing, so a gap in the
        // numbers moves up along with the rest.
        if (QFile::exists(target) && !QFile::remove(target))
            ++errors;
        if (!QFile::exists(source))
            continue;
        // The project file itself is copied, so that it stays until the new one replaces it.
        const bool ok = (n == 0 && keepFile) ? QFile::copy(source, target) : QFile::rename(source, target);
        if (!ok)
            ++errors;
    }
    // Failures are counted and told once at the end. They do not stop the save, since losing a
    // backup step is no reason to refuse the new file.
    if (errors)
        Show(MsgRenameBackups, QString());
}

QString TKRProjectManager::FinalSaveName(const QString& fileName, bool toFirstBackup) const
{
    QString name = fileName;
    // Reads the mode that AutoSave has set for the duration of its call; in other saves it is 0
    // and the name stays.
    if (m_autoSaveMode == AutoSaveRecovery)
        name = GetRecoveryFileName(fileName);
    // "Show" becomes "Show.dvb", while an existing extension is kept whatever it is.
    if (QFileInfo(name).suffix().isEmpty())
        name += QStringLiteral(".dvb");
    // Takes precedence over the recovery name and is built from the name that was passed in.
    if (toFirstBackup)
        name = NumberedBackup(fileName, 1);
    return QFileInfo(name).absoluteFilePath();
}

// Makes the preparations of a save without writing the project: on return the name is the one to
// write to. The old file has by then been renamed to backup 1, or with toFirstBackup left in place
// with number 1 free. RotateBackups must run first, since it needs the name before FinalSaveName
// changes it.
bool TKRProjectManager::BackupFile(QString& fileName, bool noRotation, bool& untitled, bool toFirstBackup)
{
    if (!PrepareSave(fileName, untitled))
        return false;
    if (!noRotation && !untitled)
        RotateBackups(fileName, toFirstBackup, false);
    fileName = FinalSaveName(fileName, toFirstBackup);
    return true;
}

// Builds the file in memory, writes it beside the old one and exchanges the two. The project's
// name, flags and data version are updated only after the exchange succeeded, so a failed save
// leaves the project modified and under its old name.
bool TKRProjectManager::DoSaveProject(const QString& fileName, bool saveCopy, bool untitled, int kind)
{
    TBAutoLock guard(this, false, "DoSaveProject");
    m_lastWriteError.clear();
    if (!m_active)
        return false;
    QString name = fileName;
    if (!PrepareSave(name, untitled))
        return false;
    // Backups are named after this path, taken before a missing extension or the recovery name is
    // applied.
    const QString source = name;
    const bool rotate = !saveCopy && !untitled;
    name = FinalSaveName(name, false);
    // The wizard-mode file is written without a profile of its own.
    std::optional<Quorinfo_ns::TFunctionProf> profile;
    if (kind == TKRProjectFile::KindDVB)
        profile.emplace(u"TKRProjectManager::DoSaveProject");

    quint32& options = m_active->GetBlockOptions();
    // Copied because GetBlockOptions returns a reference, which would show the changed value once
    // the options are set below. They are restored on both ways out, so the extra bit holds for
    // this one write.
    const quint32 oldOptions = options;
    QByteArray bytes;
    qint16 status;
    try {
        m_active->SetBlockOptions(oldOptions | 0x2);
        // The file of either kind carries who saved it and when.
        m_active->StampLastEdit();
        status = TKRProjectFile::Write(*m_active, kind, bytes);
    } catch (...) {
        m_active->SetBlockOptions(oldOptions);
        throw;
    }
    m_active->SetBlockOptions(oldOptions);
    // Nothing of the project file has been replaced up to here, so an error while building the
    // bytes leaves the old file and the numbered backups as they are.
    if (status >= iosError) {
        if (kind == TKRProjectFile::KindPMX)
            QuorInfo().Print(LogWarning, u"Could not write %s project file \"%s\"!", u"KVConfig", m_fileName);
        else
            QuorInfo().Print(LogWarning, u"Could not write project file \"%s\"!", m_fileName);
        return false;
    }

    // The new file is written beside the old one and replaces it by a rename only when it is
    // complete; the backups are rotated in between, so the old file stays until then.
    QDir().mkpath(FolderOf(name));
    // QSaveFile writes to a temporary file in the target's folder; the real name is touched only
    // by the commit.
    QSaveFile file(name);
    // Flushed here: the commit would rename a file whose buffered bytes failed to reach it (a full
    // disk, the file-size limit) as a good one.
    if (!file.open(QIODevice::WriteOnly) || !m_writer(file, bytes) || !file.flush()) {
        // A writer may report failure without the file having an error of its own; the last write
        // error then stays empty.
        if (file.error() != QFileDevice::NoError)
            m_lastWriteError = file.errorString();
        file.cancelWriting();
        QuorInfo().Print(LogWarning, u"Could not write project file \"%s\"!", name);
        return false;
    }
    // Comes after the new bytes are complete, so a failed write does not use up a backup step. The
    // file is copied, not moved, and is therefore still there if the commit fails.
    if (rotate)
        RotateBackups(source, false, true);
    if (!file.commit()) {
        if (file.error() != QFileDevice::NoError)
            m_lastWriteError = file.errorString();
        QuorInfo().Print(LogWarning, u"Could not write project file \"%s\"!", name);
        return false;
    }

    // The data is of the record's version from now on, which is why the next save sees no older
    // data and makes no version backup.
    m_fileDataVersion = GetVersionRecord().FileVersion;
    m_active->SetDataVersion(m_fileDataVersion);
    // A copy leaves the project's name, its modified flag and its recovery file alone: the edits
    // are still not in the project's own file.
    if (!saveCopy) {
        // The recovery file of the old name is stale once the project is saved under its own name.
        if (m_autoSaveMode == 0 && kind == TKRProjectFile::KindDVB)
            DeleteRecoveryFile(m_fileName);
        // Changed only now, because the recovery file above is looked up by the old name.
        m_fileName = name;
        m_modified = false;
    }
    return true;
}

bool TKRProjectManager::SaveProject(const QString& fileName, bool saveCopy, bool untitled, bool archive,
                                    TOpenProgress progress)
{
    Q_UNUSED(archive);
    Q_UNUSED(progress);
    // The manager can hold other kinds too, but PMX and DVB are the ones that are written; the
    // rest are refused before any backup is made.
    if (m_fileKind != TKRProjectFile::KindPMX && m_fileKind != TKRProjectFile::KindDVB)
        return false;
    try {
        return DoSaveProject(fileName, saveCopy, untitled, m_fileKind);
    } catch (const std::exception& e) {
        QuorInfo().Print(LogError, u"Could not save project: %s", QString::fromUtf8(e.what()));
    } catch (...) {
        QuorInfo().Print(LogError, u"Could not save project: %s", u"unknown error");
    }
    return false;
}

// Tells whether the save may go on. Consent turns the project into a DVB one. A refusal cancels
// the save when expertMode is 0, and in expert mode lets it continue with the kind unchanged.
bool TKRProjectManager::ConfirmSaveWizardProject(int expertMode)
{
    if (m_fileKind != TKRProjectFile::KindPMX)
        return true;
    const int answer = Show(expertMode ? MsgWizardFileType : MsgWizardConfigTool, QStringLiteral("YN"));
    if (answer == 6) {
        m_fileKind = TKRProjectFile::KindDVB;
        return true;
    }
    return expertMode != 0;
}

bool TKRProjectManager::AutoSave(quint8 mode)
{
    TBAutoLock guard(this, false, "AutoSave");
    // DoSaveProject and FinalSaveName read this member, so it is set before the save and reset
    // after it. SaveProject catches what is thrown while saving, so the reset is reached after a
    // failure too.
    m_autoSaveMode = mode;
    bool saved = false;
    // An untitled project has no file that could be saved over, so it is written only in recovery
    // mode. Without changes since the last auto save nothing is written.
    if ((HasFilePath() || mode == AutoSaveRecovery) && m_autoSavePending) {
        // A recovery file is saved as a copy: no rotation, and the project keeps its name and
        // stays modified. In the other mode this is a full save.
        saved = SaveProject(m_fileName, mode == AutoSaveRecovery, false, false);
        // Cleared only on success, so a failed attempt is repeated at the next call even without
        // further edits.
        if (saved)
            m_autoSavePending = false;
    }
    m_autoSaveMode = 0;
    return saved;
}

bool TKRProjectManager::Archive(const QString& fileName, TOpenProgress progress)
{
    TBAutoLock guard(this, false, "Archive");
    // Without an active project both pointers are null, the property is not touched and
    // SaveProject returns false.
    IKRFileManager* files = m_active ? m_active->GetExtraData()->GetFileManager() : nullptr;
    TQuorPropertyManager* flags = files ? files->AsKRO()->AsPropertyManager() : nullptr;
    // The content goes into this one file only; every later save is without it again.
    struct TWithContent
    {
        TQuorPropertyManager* flags;
        explicit TWithContent(TQuorPropertyManager* f) : flags(f)
        {
            if (flags)
                flags->SetPropBool(QStringLiteral("WithContent"), true);
        }
        ~TWithContent()
        {
            if (flags)
                flags->SetPropBool(QStringLiteral("WithContent"), false);
        }
    } withContent(flags);
    try {
        return SaveProject(fileName, false, false, true, std::move(progress));
    } catch (...) {
        QuorInfo().Print(LogError, u"%s(%d): %s", QString::fromLatin1(__FILE__), __LINE__,
                         QStringLiteral("SaveProject(Filename, false, false, true, ProgressProc)"));
        throw;
    }
}

void TKRProjectManager::SetModified()
{
    // Two flags with different lives: a recovery save clears only the second, so the project still
    // counts as modified while auto save rests until the next edit.
    m_modified = true;
    m_autoSavePending = true;
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp()) {
        if (Quorapp::IQuorAppService* service = app->GetService(Quorapp::CID_QuorKRGUIApp, false)) {
            if (auto* notify = dynamic_cast<IKRClipboardNotify*>(service->GetService()))
                notify->NotifyProjectModified();
            // Each service fetched must be released again, also when it does not offer the
            // notification interface.
            app->ReleaseService(service, Quorapp::CID_QuorKRGUIApp);
        }
    }
    if (!m_active)
        return;
    // The last undo step shows which objects were saved before the edit, and from that which
    // devices it concerns. An edit without a step updates no timestamps.
    IUndoStep* step = m_active->GetUndoManager()->GetLastStep();
    if (!step)
        return;
    IGlobalData* global = m_active->GetGlobalData();
    // Global data concerns all devices, so a change there marks each of them as changed.
    const bool everyDevice = global && step->CountSavedBelow(global->AsKRO()->AsBO()) > 0;
    // Read once, so all devices touched by one edit carry the same time.
    const quint32 now = quint32(TKRProject::Now());
    for (IBaseDevice* device : DevicesOf(*m_active)) {
        if (!everyDevice && step->CountSavedBelow(device->AsKRO()->AsBO()) == 0)
            continue;
        device->AsKRO()->AsPropertyManager()->SetPropUInt32(QStringLiteral("LastChange"), now);
        QuorInfo().Print(TKRObject::TraceUpdated, u"Timestamp updated for Device %s",
                         device->AsKRO()->GetLabelValue()->GetText());
    }
}

void TKRProjectManager::DiscardChanges()
{
    // The recovery file goes as well, otherwise the discarded edits would still lie on disk. The
    // project in memory is not reverted here.
    DeleteRecoveryFile(m_fileName);
    m_modified = false;
    m_autoSavePending = false;
}

// ---------------------------------------------------------------- adding devices

QByteArray TKRProjectManager::GetWizardBaseConfig() const
{
    // Wraps the built-in bytes without copying them. That is sound because they exist as long as
    // the program runs; TKRProjectFile::Read makes its own copy before it changes anything.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(WizardBaseConfig), qsizetype(WizardBaseConfigSize));
}

bool TKRProjectManager::LoadWizardsBaseConfig(quint32 deviceID, IBaseDevice* device, TOpenProgress progress, quint32 mode)
{
    TBAutoLock guard(this, true, "LoadWizardsBaseConfig");
    // This kind gives the temporary project the active ID and parks the active project under the
    // temporary one, so each path from here must end in DiscardTemp.
    TKRProject* temp = CreateTemp(TKRProjectFile::KindQP8);
    IKRProject* target = device ? device->AsKRO()->GetProject() : nullptr;
    // The copying below passes through states with incomplete references, so the target's ID check
    // is off until it is done.
    if (target)
        target->AsIR()->SetNoIDCheck(true);
    bool result = false;
    try {
        // The configuration is copied only for modes 3 and 7 and with a device to receive it;
        // otherwise the result is false and the device is unchanged.
        if (device && (mode == 7 || mode == 3))
            result = CopyBaseConfigDevice(*temp, deviceID, *device, progress);
    } catch (...) {
        // The same clean-up as on the normal path. Without it the active project would keep the
        // temporary ID and run without its ID check.
        if (target)
            target->AsIR()->SetNoIDCheck(false);
        DiscardTemp();
        throw;
    }
    if (target)
        target->AsIR()->SetNoIDCheck(false);
    DiscardTemp();
    return result;
}

// Reads the built-in configuration into the temporary project, repairs it as an opened file is
// repaired, and copies one of its devices onto the given one. The views take a separate way
// through an export and import, and the default palette is looked up again at the end.
bool TKRProjectManager::CopyBaseConfigDevice(TKRProject& temp, quint32 deviceID, IBaseDevice& device,
                                             const TOpenProgress& progress)
{
    const QByteArray bytes = GetWizardBaseConfig();
    temp.AsIR()->SetNoIDCheck(true);
    temp.AddAfterLoadProc(TKRProject::KeyHWDBVersion, {&CheckHWDBOf, &temp});
    // Without a procedure of its own the read shows its progress only when the manager is asked to.
    const qint16 status =
        TKRProjectFile::Read(bytes, temp, TKRProjectFile::KindDVB, nullptr, progress, GetCustomFlag());
    if (status == iosCRCFailed || status == iosFileTooShort) {
        temp.AsIR()->SetNoIDCheck(false);
        return false;
    }
    if (progress)
        progress(bytes.size(), bytes.size());
    // The same order as in FinishOpenProject: enable the references, renew the audio IDs, run the
    // version updates, then check and, if necessary, fix.
    TBlockFilterRefSystem(0x10, 1).Write(u"Project", temp.AsKRO()->AsBO());
    temp.ReInitAllAudioIDs();
    temp.RunAfterLoadProcs();
    const bool valid = temp.AsKRO()->ValidData();
    temp.AsIR()->SetNoIDCheck(false);
    if (!valid)
        temp.AsKRO()->FixData(temp.GetExtraData()->GetResultInfos());
    if (m_fittingCallback.Code) {
        for (IBaseDevice* each : DevicesOf(temp))
            each->SetFittingProgressCallback(m_fittingCallback.Code, m_fittingCallback.Data);
    }
    if (status >= iosError)
        return false;
    IBaseDevice* base = FindDevice(temp, deviceID);
    if (!base)
        return false;

    IKRObject* from = base->AsKRO();
    IKRObject* to = device.AsKRO();
    // The source device takes on the target's ProjectID before the copy, so that copying its
    // properties does not replace the target's own.
    from->AsPropertyManager()->SetPropText(
        QStringLiteral("ProjectID"), to->AsPropertyManager()->GetPropertyText(QStringLiteral("ProjectID"), nullptr, QString()));
    if (IKRProject* baseProject = from->GetProject())
        baseProject->AsIR()->SetNoIDCheck(true);
    TTFTImportExportControl control;
    std::unique_ptr<TTFTExportData> baseViews = TTFTExportData::Create(base);
    // The views are gathered from the base device before the copy, while it is still complete.
    baseViews->Collect(&control);
    // The export is no part of the device's data: it is not copied with it.
    baseViews->AsBO()->SetParent(nullptr);
    to->AsBO()->CopyFrom(from->AsBO(), &ProjectFileVersion());
    to->GetLabelValue()->SetText(from->GetLabelValue()->GetText());
    // A second export is made for the target device and filled from the first; the import then
    // works on the target and no longer needs the base export.
    const std::unique_ptr<TTFTExportData> views = TTFTExportData::Create(&device);
    views->CopyFrom(baseViews.get(), &ProjectFileVersion());
    baseViews.reset();
    views->FillImportElements(1, &control);
    // The import runs only when the analysis answers 0; otherwise the device keeps its copied data
    // and gets no views from here.
    if (views->Analyse(&control) == 0)
        views->Import(&control);
    if (IKRProject* project = to->GetProject())
        project->RunAfterLoadProcs();
    CopyCategoriesIfEmpty(temp);
    if (IVirtualMixer* mixer = device.GetVirtualMixerByKey(0)) {
        // The constant names the palette by the database's hash of its name.
        const quint32 hash = to->GetConst(QStringLiteral("WIZARD_KVMZ_BASECFG_DEFAULTPALETTE"), to, 0);
        Hwinfo_ns::IHWInfoDB* database = to->GetHWInfoDB();
        const QString name = hash && database ? database->GetHashText(hash) : QString();
        quint32 state = 0;
        IQuorClass* result = nullptr;
        if (!name.isEmpty() &&
            control.GetResult(ITFTImportExportControl::KindPalette, views->FindPaletteID(name), state, result)) {
            if (auto* palette = dynamic_cast<TColorPalette*>(result))
                mixer->AsKRO()->AsPropertyManager()->SetPropUInt32(QStringLiteral("DefaultPalette"),
                                                                  palette->GetPaletteID());
        }
    }
    if (IKRProject* baseProject = from->GetProject())
        baseProject->AsIR()->SetNoIDCheck(false);
    // The copied device brought new references, so those of the active project are connected again
    // and then repaired.
    if (m_active) {
        TBlockFilterRefSystem(0x10, 1).Write(u"Project", m_active->AsKRO()->AsBO());
        m_active->AsKRO()->FixData(m_active->GetExtraData()->GetResultInfos());
    }
    return true;
}

// Inserts a device of the given kind and records one undo step for it. The result is null for an
// unknown kind, a missing project or a failed set-up, and the step and the element are then
// removed again.
IBaseDevice* TKRProjectManager::AddDevice(quint32 kind, IKRProject* project, TOpenProgress progress)
{
    struct TRow
    {
        quint32 kind;
        const char16_t* caption;
        bool activeUndo;   // recorded in the active project's undo manager
        bool recordsRoot;  // the project root is recorded, else the list
    };
    // The root is recorded where more than the list changes: for kinds 12 and 13 the project's
    // label is rewritten too, and one undo has to take back both.
    static constexpr TRow rows[] = {
        {6, u"Add 3rd party Device", false, false},
        {7, u"Add NH Device", true, false},
        {10, u"Add RB", true, false},
        {12, u"Add Clone Device", false, true},
        {13, u"Add Plemora", false, true},
    };
    TKRProject* target = dynamic_cast<TKRProject*>(project);
    // A null project, or one that is no TKRProject, means the active project.
    if (!target)
        target = m_active.get();
    const TRow* row = nullptr;
    for (const TRow& r : rows)
        if (r.kind == kind)
            row = &r;
    if (!row || !target)
        return nullptr;

    IBOBaseVector* list = kind == 6 ? target->GetThirdPartyDevices()
                          : kind == 12 ? target->GetCloneDevices()
                                       : target->GetNetDevices();
    // The first flag sends the record to the active project's undo manager even when the device
    // goes into another project; without an active project the target's own is used.
    TKRProject* undoOwner = row->activeUndo && m_active ? m_active.get() : target;
    IUndoManager* undo = undoOwner->GetUndoManager();
    // Must stand before the insertion, since undo returns to the state saved here.
    undo->SaveObject(row->recordsRoot ? static_cast<IBlockObject*>(target) : list->GetBlockObject(),
                     QString::fromUtf16(row->caption), QString(), QString());
    // Nothing added, nothing to undo: the record of the list goes again.
    IBlockObject* element = nullptr;
    try {
        element = list->InsertNew(BO_END_POS);
    } catch (...) {
        undo->DiscardLastSaved();
        throw;
    }
    auto* device = dynamic_cast<IBaseDevice*>(element);
    if (!device) {
        // An element of the wrong type is taken out of the list again before the undo record is
        // dropped.
        if (element)
            list->Delete(element);
        undo->DiscardLastSaved();
        return nullptr;
    }
    const auto projectIDOf = [](IBaseDevice* d) {
        return d->AsKRO()->AsPropertyManager()->GetPropertyText(QStringLiteral("ProjectID"), nullptr, QString());
    };
    // A clone takes its data from its draft device, and the guided set-up's from the base
    // configuration: neither gets the defaults of a new device.
    if (kind == 6 || kind == 7 || kind == 10)
        device->SetupNewDevice();
    // Third-party devices, kind 6, are left without the fitting callback.
    if (kind != 6)
        device->SetFittingProgressCallback(m_fittingCallback.Code, m_fittingCallback.Data);
    if (kind == 10) {
        if (IIOUnit* unit = device->GetUnit(1)) {
            if (auto* object = dynamic_cast<IKRObject*>(unit))
                object->AsEditObject()->SetName(QString());
            // The mode is passed by address, so it needs a variable of its own that lives through
            // the call.
            const quint32 mode = RBMainUnitMode;
            unit->SetPartType(RBMainUnitPartType, &mode, nullptr, nullptr);
        }
        device->AsKRO()->AsPropertyManager()->SetPropBool(QStringLiteral("SendLogicControl"), true);
    }
    // The project is named after the ProjectID that the clone has after its insertion.
    if (kind == 12)
        target->GetLabelValue()->SetText(projectIDOf(device));
    if (kind == 13) {
        // Creates and discards the temporary project on its way, so a temporary project of the
        // caller does not survive this call.
        if (!LoadWizardsBaseConfig(WizardBaseConfigID, device, std::move(progress), 7)) {
            // No half-configured device stays behind, and nothing to undo for it.
            undo->DiscardLastSaved();
            list->Delete(device->AsKRO()->AsBO());
            return nullptr;
        }
        // Read after the set-up; the copy keeps the device's own ProjectID, so the project is not
        // named after the base configuration.
        target->GetLabelValue()->SetText(projectIDOf(device));
        // Replaces the label that was copied from the base device during the set-up.
        device->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Plemora"));
    }
    return device;
}

} // namespace Krd_ns
