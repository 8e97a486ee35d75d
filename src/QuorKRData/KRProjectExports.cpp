// The project manager's exports: device export files and their import, the
// project as XML, the KV configuration and the ID lists.
#include "KRProjectManager.h"
#include "IBaseDevice.h"
#include "ICloneConfig.h"

#include "BlockFilterBigBinary.h"
#include "BlockFilterBinary32.h"
#include "BlockFilterRefSystem.h"
#include "BlockFilterXML.h"
#include "BlockMsg.h"
#include "BOBaseVector.h"
#include "IVirtualMixer.h"
#include "IVirtualMixerVirtualChild.h"
#include "TFTExportData.h"
#include "TFTImportExportControl.h"
#include <QStringList>
#include <memory>
#include "ExtraData.h"
#include "GlobalData.h"
#include "KRProject.h"
#include "KRProjectFile.h"
#include "QuorMemoryStream.h"
#include "StreamHeader.h"
#include "Quorfiletypes.h"
#include "TBAutoLock.h"
#include "TQuorInfoFormatter.h"
#include "WideFormat.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

namespace Krd_ns {

using namespace Bo_ns;
using Quorinfo_ns::QuorInfo;
using Quorutil_ns::TBAutoLock;

namespace {

constexpr quint32 LogWarning = 0x2003;

// Restores a value on every way out, exceptions included.
template <class T>
class TRestore
{
public:
    // The guard keeps a reference to the value and a copy of it, so the variable must outlive the
    // guard. Copying the guard is ruled out because two guards would write back twice.
    TRestore(T& value) : m_value(value), m_saved(value) {}
    ~TRestore() { m_value = m_saved; }
    TRestore(const TRestore&) = delete;
    TRestore& operator=(const TRestore&) = delete;

private:
    T& m_value;
    T m_saved;
};

// The kind indexes the table without a range check, and a negative one would turn into a huge
// index. Callers pass fixed kinds or a result of GetDeviceExportKind that they have already found
// not to be 0.
const char16_t* codeOfKind(int kind)
{
    return QuorFileKindCodes[std::size_t(kind)];
}

// Writes the lines as the platform's string list saves them: one per line.
QByteArray listBytes(const QStringList& lines)
{
    // The text goes out in the system's local 8-bit encoding, so what a character becomes depends
    // on the machine. The last line also gets its line feed, and an empty list gives no bytes.
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += line.toLocal8Bit() + '\n';
    return bytes;
}

} // namespace

// A row ties a device type, as GetDeviceKind tells it, to its file kind: type 3 gives fkQR6. The
// kinds here must differ from 0, which GetDeviceExportKind returns for "no export".
const TKRProjectManager::TDeviceExportKind TKRProjectManager::DeviceExportKinds[3] = {
    {2, fkQD6, ".qd5"},
    {3, fkQR6, ".qr5"},
    {7, fkQX6, ".qx5"},
};

// QSaveFile collects the bytes in a temporary file and puts it in place of the target on commit.
// After a failure at any step a file already there keeps its old content.
bool TKRProjectManager::WriteFileAtomically(const QString& fileName, const QByteArray& bytes)
{
    QSaveFile file(fileName);
    // As for the project file: the commit does not see a failed flush of the buffered bytes.
    if (!file.open(QIODevice::WriteOnly) || !m_writer(file, bytes) || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Returns 0 for a null device and for a type without a row; both ExportDevice and ReplaceDevice
// take that as a refusal.
int TKRProjectManager::GetDeviceExportKind(IBaseDevice* device)
{
    if (!device)
        return 0;
    const quint8 type = device->GetDeviceKind();
    for (const TDeviceExportKind& row : DeviceExportKinds)
        if (row.DeviceType == type)
            return row.Kind;
    return 0;
}

// The export is built in memory first, and the file is touched only once that has succeeded. The
// stream overload takes the same guard again, so the lock has to admit nested use by one thread.
bool TKRProjectManager::ExportDevice(IBaseDevice* device, const QString& fileName)
{
    TBAutoLock guard(this, false, "ExportDevice");
    // A device without an export kind leaves no file behind, neither new nor emptied.
    QBuffer buffer;
    buffer.open(QIODevice::ReadWrite); // the CRC of the closing filter reads back what was written
    bool result = ExportDevice(device, buffer);
    // Closing a QBuffer keeps its bytes, so data() below still returns the whole export.
    buffer.close();
    if (result)
        result = WriteFileAtomically(fileName, buffer.data());
    if (!result)
        QuorInfo().Print(LogWarning, u"Export Device failed to: \"%s\"!", fileName);
    return result;
}

// Writes two blocks, the project's global data and then the device. ReplaceDevice reads them in
// this same order, so a change here needs the matching change there. The stream must be readable
// and seekable as well as writable, because the filter reads back for its CRC when it closes.
bool TKRProjectManager::ExportDevice(IBaseDevice* device, QIODevice& stream)
{
    TBAutoLock guard(this, false, "ExportDevice");
    const int kind = GetDeviceExportKind(device);
    if (kind == 0 || !m_active) {
        QuorInfo().Print(LogWarning, u"Export Device failed: could not determine target file type!");
        return false;
    }
    *m_active->GetIOPurpose() = ioPurposeDeviceExport;
    qint16 status = iosError;
    {
        // The filter lives in its own block so that it is closed, and the data complete, before
        // the caller takes the bytes.
        TBigBinaryFilter filter(&stream, DeviceExportFlags, &ProjectFileVersion());
        filter.Write(codeOfKind(GlobalDataExportKind), m_active->GetGlobalData()->AsKRO()->AsBO());
        status = filter.Write(codeOfKind(kind), device->AsKRO()->AsBO());
    }
    // Any status below iosError counts as success, so a mere warning does not spoil the export.
    // SaveProjectXML is stricter and accepts only 0.
    return status < iosError;
}

bool TKRProjectManager::SaveProjectXML(const QString& fileName)
{
    TBAutoLock guard(this, false, "SaveProjectXML");
    if (!m_active)
        return false;
    *m_active->GetIOPurpose() = ioPurposeXMLExport;
    // Stamped before the writing starts, so that the new editor and time are part of the file.
    m_active->StampLastEdit();
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    qint16 status = iosError;
    {
        // The filter has to be gone before the flush below, so that anything it still writes on
        // closing is covered by the flush and the commit.
        TXMLFilter filter(&file, 0, &ProjectFileVersion());
        status = filter.Write(codeOfKind(fkXP5), m_active.get());
    }
    if (status != 0 || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

// Runs in two steps: Analyse may refuse with a code, which is shown as a message while the project
// is still untouched, and only then does Import change the project.
bool TKRProjectManager::ImportTFTData(ITFTImportExportControl& control, ITFTExportData& data)
{
    SendEvent(evBusy);
    // Sends evIdle on each way out, exceptions included, so that the evBusy above is always
    // answered.
    struct TEndEvent
    {
        TKRProjectManager* Manager;
        ~TEndEvent() { Manager->SendEvent(evIdle); }
    } endEvent{this};
    if (const int code = data.Analyse(&control)) {
        Show(TTFTExportData::ResultMessage(code), QStringLiteral("O"));
        return false;
    }
    if (!m_active)
        return false;
    // The ID check stays off during the import and the reference pass after it. Both ways out, the
    // normal one and the catch block, must switch it on again.
    m_active->AsIR()->SetNoIDCheck(true);
    int result = -1;
    try {
        result = data.Import(&control);
    } catch (...) {
        TBlockFilterRefSystem(0x10, 1).Write(u"Project", m_active->AsKRO()->AsBO());
        m_active->AsIR()->SetNoIDCheck(false);
        throw;
    }
    // A failed import may have brought part of its elements: their references are resolved too.
    TBlockFilterRefSystem(0x10, 1).Write(u"Project", m_active->AsKRO()->AsBO());
    m_active->AsIR()->SetNoIDCheck(false);
    // Import reports success as 0.
    return result == 0;
}

void TKRProjectManager::CopyCategoriesIfEmpty(IKRProject& from)
{
    // Copies only when both lists exist and the project's own is empty: with 0 categories here and
    // 5 there, the 5 are taken, while a single category here keeps the list as it is.
    // ReplaceDevice calls this for the categories that came along in a device file.
    IGlobalData* target = m_active ? m_active->GetGlobalData() : nullptr;
    IGlobalData* source = from.GetGlobalData();
    IBOBaseVector* targetList = target ? target->GetCategories() : nullptr;
    IBOBaseVector* sourceList = source ? source->GetCategories() : nullptr;
    if (targetList && sourceList && targetList->Size() == 0)
        targetList->GetBlockObject()->CopyFrom(sourceList->GetBlockObject(), &ProjectFileVersion());
}

// The device serves only to carry the mode: ExportKVConfig ignores its device argument and writes
// the whole active project. Without a device there is no mode to switch.
bool TKRProjectManager::ExportKVConfigOfDevice(IBaseDevice* device, const QString& fileName)
{
    if (!device)
        return ExportKVConfig(device, fileName);
    // The written configuration is the MZ one; the open project keeps its own mode, which its
    // set-up pages read (in mode 6 they showed other option modules and a console preview).
    TQuorPropertyManager* properties = device->AsKRO()->AsPropertyManager();
    // The old mode is read here, before the next statement sets 6, and written back after the
    // export has returned. A device in mode 2 is thus exported with 6 and has 2 again afterwards.
    struct TRestoreMode
    {
        TQuorPropertyManager* properties;
        qint32 mode;
        ~TRestoreMode() { properties->SetPropInt32(QStringLiteral("WizMode"), mode); }
    } restore{properties, properties->GetPropInt32(QStringLiteral("WizMode"))};
    properties->SetPropInt32(QStringLiteral("WizMode"), 6);
    return ExportKVConfig(device, fileName);
}

bool TKRProjectManager::ExportKVConfig(IBaseDevice*, const QString& fileName)
{
    TBAutoLock guard(this, false, "ExportKVConfig");
    if (!m_active)
        return false;
    // BackupFile works on this copy of the name, and the writing and the warning below use the
    // copy too, not fileName.
    QString target = fileName;
    bool untitled = false;
    if (!BackupFile(target, false, untitled, false))
        return false;

    qint16 status = iosError;
    bool written = false;
    {
        // A reference into the project's own options: bit 0x4 is added for the writing only and
        // the other bits stay. Locals die in reverse order, so evIdle goes out while the bit is
        // still set, and the options are restored after that.
        quint32& options = m_active->GetBlockOptions();
        const TRestore<quint32> restoreOptions(options);
        SendEvent(evBusy);
        struct TEndEvent
        {
            TKRProjectManager* Manager;
            ~TEndEvent() { Manager->SendEvent(evIdle); }
        } endEvent{this};
        options |= 0x4;

        TQuorMemoryStream stream(8192);
        *m_active->GetIOPurpose() = ioPurposeProjectFile;
        {
            // The inner block closes the filter before the stream's memory is handed to the file
            // writer.
            TBinaryFilter32 filter(&stream, KVConfigFlags, &ProjectFileVersion());
            status = filter.Write(codeOfKind(fkDVB), m_active.get());
        }
        if (status < iosError)
            written = WriteFileAtomically(
                target, QByteArray(static_cast<const char*>(stream.Memory()), qsizetype(stream.size())));
        m_fileDataVersion = GetVersionRecord().FileVersion;
        m_active->SetDataVersion(m_fileDataVersion);
    }
    if (status >= iosError || !written) {
        QuorInfo().Print(LogWarning, u"Could not write KV BuildIn Config project file \"%s\"!", target);
        return false;
    }
    return true;
}

// Without an open project the list is empty. Entries of the device list that are no IBaseDevice
// are passed over, and the others add their lines in list order.
QStringList TKRProjectManager::GetIDListLines()
{
    TBAutoLock guard(this, false, "ExportIDs");
    QStringList lines;
    IBOBaseVector* devices = m_active ? m_active->GetAllDevices() : nullptr;
    for (quint32 i = 0; devices && i < devices->Size(); ++i)
        if (auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(i)))
            device->ExportIDs(&lines);
    return lines;
}

// Stops at the first flagged device; no project or no devices gives false.
bool TKRProjectManager::AnyDeviceFlagged()
{
    TBAutoLock guard(this, false, "AnyDeviceFlagged");
    IBOBaseVector* devices = m_active ? m_active->GetAllDevices() : nullptr;
    for (quint32 i = 0; devices && i < devices->Size(); ++i)
        if (auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(i)); device && device->IsDeviceFlagged())
            return true;
    return false;
}

QStringList TKRProjectManager::GetGlobalLogicsLines()
{
    TBAutoLock guard(this, false, "ExportGlobalLogics");
    QStringList lines;
    if (!m_active)
        return lines;
    const QString projectID =
        m_active->AsPropertyManager()->GetPropertyText(QStringLiteral("ProjectID"), nullptr, QString());
    // The third entry carries two line feeds of its own, which leaves two blank lines between the
    // ID line and the section heading once listBytes has joined the lines.
    lines << QStringLiteral("[Project]") << QStringLiteral("ID=") + projectID
          << QStringLiteral("\n\n[GlobalLogics]") << QStringLiteral("; ID = Name");
    // The stored values count from 1 and the file's from 0: a value of 0x12 is written as 0x0011,
    // and 1 as 0x0000.
    for (const auto& [value, description] : m_active->GetGlobalData()->GetGlobalLogicIDs())
        lines << platform::WideFormat::sprintf(u"0x%04x=%s", value - 1, description);
    IBOBaseVector* devices = m_active->GetAllDevices();
    for (quint32 i = 0; devices && i < devices->Size(); ++i)
        if (auto* device = dynamic_cast<IBaseDevice*>(devices->GetByIndex(i)))
            device->ExportIDTable(&lines);
    return lines;
}

bool TKRProjectManager::ExportIDs(const QString& fileName)
{
    // The lines are gathered under the guard inside GetIDListLines, which is released again before
    // the file is written.
    return WriteFileAtomically(fileName, listBytes(GetIDListLines()));
}

bool TKRProjectManager::ExportGlobalLogics(const QString& fileName)
{
    return WriteFileAtomically(fileName, listBytes(GetGlobalLogicsLines()));
}

// Adds devices of kind 12 that refer to the draft by its ID, not by pointer. A null draft is no
// error and adds nothing; a clone without a configuration gets no draft entry.
bool TKRProjectManager::AddClones(IBaseDevice* draft, quint32 count)
{
    if (!draft)
        return true;
    const quint32 draftID = draft->AsKRO()->AsBO()->GetID();
    // The draft is named in the clone's configuration: the clone device itself has no such property.
    for (quint32 i = 0; i < count; ++i)
        if (IBaseDevice* clone = AddDevice(12, nullptr))
            if (ICloneConfig* config = clone->GetCloneConfig())
                config->AsKRO()->AsPropertyManager()->SetPropUInt32(QStringLiteral("Draft"), draftID);
    return true;
}

// Copies in two steps, through a device in a temporary project. References are resolved there
// first, and only then does the content go into the new device of the active project. The ID check
// is off in both projects while their devices are filled, since source and copies carry the same
// data.
IBaseDevice* TKRProjectManager::DuplicateDevice(IBaseDevice* device)
{
    constexpr quint32 LogDebug = 0x2005;
    QuorInfo().Print(LogDebug, u"Duplicating Device %s",
                     device ? device->AsKRO()->GetDisplayName() : QStringLiteral("(none)"));
    if (!device || !m_active)
        return nullptr;
    TBAutoLock guard(this, true, "DuplicateDevice");
    m_active->AsIR()->SetNoIDCheck(true);
    IBaseDevice* copy = AddDevice(device->GetDeviceKind(), nullptr);
    if (copy) {
        TKRProject* temp = CreateTemp(0);
        IBaseDevice* staging = temp ? AddDevice(device->GetDeviceKind(), temp) : nullptr;
        if (staging) {
            temp->AsIR()->SetNoIDCheck(true);
            staging->AsKRO()->AsBO()->CopyFrom(device->AsKRO()->AsBO(), &ProjectFileVersion());
            TBlockFilterRefSystem(0x10, 1).Write(u"TmpProject", temp->AsKRO()->AsBO());
            temp->AsIR()->SetNoIDCheck(false);
            copy->AsKRO()->AsBO()->CopyFrom(staging->AsKRO()->AsBO(), &ProjectFileVersion());
            copy->AsKRO()->FixData(nullptr);
            // Runs the procedures queued for the active project only after the copied data has
            // been fixed.
            m_active->RunAfterLoadProcs();
        }
        // Reached also when no staging device could be made. From here on temp and staging must
        // not be used.
        DiscardTemp();
    }
    m_active->AsIR()->SetNoIDCheck(false);
    return copy;
}

quint16 TKRProjectManager::DeviceReadFlags(quint32 fileVersion)
{
    const bool valueMode =
        (fileVersion >= 0x07010F00 && fileVersion < 0x07020000) || fileVersion >= 0x07020303;
    return valueMode ? DeviceExportFlags : quint16(DeviceExportFlags & ~0x40);
}

bool TKRProjectManager::ImportDevice(IBaseDevice* device, const QString& fileName)
{
    TBAutoLock guard(this, true, "ImportDevice");
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // The kind is told by the first bytes: a file that is no device export is refused without
    // being loaded, however big it is.
    QByteArray bytes = file.read(4);
    // The rest is appended to the four bytes already read. For any other kind the buffer holds at
    // most those four, and ReplaceDevice's own kind check then returns false.
    if (FileKindOfStream(QByteArrayView(bytes)) == fkQG6)
        bytes += file.readAll();
    QBuffer stream;
    stream.setData(bytes);
    stream.open(QIODevice::ReadOnly);
    const QString source = platform::WideFormat::sprintf(u"file %s", fileName);
    SendEvent(evBusy);
    struct TEndEvent
    {
        TKRProjectManager* Manager;
        ~TEndEvent() { Manager->SendEvent(evIdle); }
    } endEvent{this};
    const bool result = ReplaceDevice(stream, device, true, source, false);
    // Depends on ReplaceDevice returning true only when the device was really replaced; a declined
    // question must not leave an entry here.
    if (result && m_active)
        m_active->AddHistoryMessage(source, true);
    return result;
}

// Loads the stream into a device of a temporary project, checks it there, asks the user if the IDs
// differ, and only then overwrites the given device. That device stays the same object with its
// own ID and project ID, so pointers to it remain valid.
bool TKRProjectManager::ReplaceDevice(QIODevice& stream, IBaseDevice* device, bool ask, const QString& source,
                                      bool forceFlags06)
{
    TBAutoLock guard(this, true, "ReplaceDevice");
    if (!device || !m_active)
        return false;
    // The header reader only logs a bad check word; the filter's own check refuses the read.
    TStreamHeader header;
    // The header is read ahead just for its version numbers. The stream is rewound afterwards
    // because the filter reads the header again itself.
    stream.seek(0);
    ReadStreamHeader(header, &stream, true);
    stream.seek(0);
    quint16 flags = DeviceReadFlags(header.FileVersion);
    if (forceFlags06)
        flags &= ~0x40;
    if (FileKindOfStream(stream) != fkQG6)
        return false;
    const int kind = GetDeviceExportKind(device);
    if (kind == 0) {
        Show(MsgWrongType, QString());
        return false;
    }

    TKRProject* temp = CreateTemp(fkQG6);
    m_active->AsIR()->SetNoIDCheck(true);
    // Every return after this point has to go through finish, or the temporary project stays and
    // the active one keeps its ID check off. The temporary project goes first; on success the
    // references are then resolved and the data fixed with the check still off, and the audio IDs
    // follow once it is on.
    const auto finish = [this](bool result) {
        if (m_temp)
            m_temp->AsIR()->SetNoIDCheck(true);
        DiscardTemp();
        if (result)
            TBlockFilterRefSystem(0x10, 1).Write(u"Project", m_active->AsKRO()->AsBO());
        if (result)
            m_active->AsKRO()->FixData(m_active->GetExtraData()->GetResultInfos());
        m_active->AsIR()->SetNoIDCheck(false);
        if (result)
            m_active->ReInitAllAudioIDs();
        return result;
    };
    // Made with the kind of the device to be replaced, so the block read below must be of that
    // kind too.
    IBaseDevice* loaded = temp ? AddDevice(device->GetDeviceKind(), temp) : nullptr;
    if (!loaded)
        return finish(false);
    temp->AsIR()->SetNoIDCheck(true);

    qint16 status = iosError;
    QString errorText;
    {
        TBigBinaryFilter filter(&stream, flags, &ProjectFileVersion());
        filter.Read(codeOfKind(GlobalDataExportKind), temp->GetGlobalData()->AsKRO()->AsBO());
        status = filter.Read(codeOfKind(kind), loaded->AsKRO()->AsBO());
        // The text is copied out here because the filter that holds the message ends with this
        // block, while the error is reported further down.
        errorText = filter.GetStatusMsg()->GetText();
    }
    TBlockFilterRefSystem(0x10, 1).Write(u"Project", temp->AsKRO()->AsBO());
    temp->ReInitAllAudioIDs();
    temp->RunAfterLoadProcs();
    // A standard exception from fixing the loaded data is only logged; whether the load goes on is
    // decided by the read status below.
    try {
        temp->AsKRO()->FixData(nullptr);
    } catch (const std::exception& e) {
        QuorInfo().Print(LogWarning, u"ProjectTmp->AsTBO().FixData(NULL): %s", QString::fromLocal8Bit(e.what()));
    }
    if (status >= iosError) {
        ReportReadError(status, header.FileVersion, header.LowestSoftwareVersion, errorText);
        return finish(false);
    }

    TQuorPropertyManager* current = device->AsKRO()->AsPropertyManager();
    TQuorPropertyManager* incoming = loaded->AsKRO()->AsPropertyManager();
    const auto text = [](TQuorPropertyManager* properties, const char16_t* name) {
        return properties->GetPropertyText(QString::fromUtf16(name), nullptr, QString());
    };
    // An empty mode or "0" accepts any loaded device. Otherwise the modes must be equal: "6" takes
    // a device with "6" and refuses one with "2".
    const QString wizMode = text(current, u"WizMode");
    if (!wizMode.isEmpty() && wizMode != u"0" && wizMode != text(incoming, u"WizMode")) {
        Show(MsgWizardMode, QString());
        return finish(false);
    }

    // Yes is the default, so equal IDs, or a caller that passes ask as false, go on without a
    // question. With ask false, differing IDs are accepted silently.
    int answer = 6; // Yes
    QString question;
    const QString currentProject = text(current, u"ProjectID");
    const QString loadedProject = text(incoming, u"ProjectID");
    if (currentProject != loadedProject)
        question += platform::WideFormat::sprintf(u"Current project ID is %s, loaded device project ID is %s.\n",
                                                  currentProject, loadedProject);
    const quint32 currentID = device->AsKRO()->AsBO()->GetID();
    const quint32 loadedID = loaded->AsKRO()->AsBO()->GetID();
    if (currentID != loadedID)
        question += platform::WideFormat::sprintf(u"Current device ID is %d, loaded device ID is %d.\n", currentID,
                                                  loadedID);
    if (!question.isEmpty() && ask)
        answer = Show(MsgReplaceDevice, QStringLiteral("YN"), question + QStringLiteral("\nReplace device with loaded data?"));

    // The loaded device's TFT views go into the current device only when its analysis finds room.
    TTFTImportExportControl control;
    std::unique_ptr<TTFTExportData> loadedViews = TTFTExportData::Create(loaded);
    bool result = loadedViews->Collect(&control);
    const std::unique_ptr<TTFTExportData> views = TTFTExportData::Create(device);
    views->CopyFrom(loadedViews.get(), &ProjectFileVersion());
    // A child of the loaded device: it goes before the device does.
    loadedViews.reset();
    views->FillImportElements(2, &control);
    // A code other than 0 means the views cannot be taken in, and the whole replacement is dropped
    // before the current device is touched.
    if (const int code = views->Analyse(&control)) {
        Show(TTFTExportData::ResultMessage(code), QStringLiteral("O"));
        return finish(false);
    }
    // A declined replacement changes nothing and is no success: the caller would otherwise
    // record the import in the project's history.
    if (answer != 6)
        return finish(false);

    {
        *m_active->GetIOPurpose() = ioPurposeProjectFile;
        const QString keptProjectID = currentProject;
        // CopyFrom makes the device like the loaded one, so the loaded one first gets the current
        // ID: with 5 here and 9 in the file, the device is still 5 afterwards. The project ID is
        // overwritten by the copy and therefore put back right after it.
        loaded->AsKRO()->AsBO()->SetID(currentID, sidNormal);
        device->AsKRO()->AsBO()->CopyFrom(loaded->AsKRO()->AsBO(), &ProjectFileVersion());
        current->SetPropText(QStringLiteral("ProjectID"), keptProjectID);
        TBlockFilterRefSystem(0x10, 1).Write(u"Device", device->AsKRO()->AsBO());
        if (!source.isEmpty())
            m_active->AddHistoryMessage(platform::WideFormat::sprintf(u"Device %s replaced from %s",
                                                                      device->AsKRO()->GetDisplayName(), source),
                                        true);
        result = true;
        // The views come in after the copy, into the device as it now stands, and before the
        // after-load procedures and the fitting, which then see the complete device.
        views->Import(&control);
        m_active->RunAfterLoadProcs();
        // Fitted as an opened project's devices are: a device read back can be sent again at once.
        m_active->PrepareFittingDevices();
        // The project now differs from its file: closing it asks to save the device it took. No
        // edit stamps the devices here, so the flags are set without SetModified's stamping.
        m_modified = true;
        m_autoSavePending = true;
    }
    // Has to come before finish, which discards the temporary project the categories are copied
    // from.
    CopyCategoriesIfEmpty(*temp);
    return finish(result);
}

} // namespace Krd_ns
