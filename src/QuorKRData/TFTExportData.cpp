/*
 * Packs a device's TFT views, together with the project's files, colour palettes, fonts and
 * hardware info, into one object that can be saved to a file, and brings such a file into another
 * project. On the way out, Collect copies the live data into this object's own children and
 * SaveToFile writes them. On the way in, LoadFromFile fills the same children and
 * FillImportElements enters them in a control object. Analyse and Import then run the same four
 * merge passes over that control, first to test the limits and then to change the project. The
 * control ties the stages together: it is keyed by the IDs used in the export, and FixReferences
 * reads the passes' results from it to re-point references in the views.
 */
#include "TFTExportData.h"

#include "BulkUpdate.h"
#include "ColorCode.h"
#include "ColorPalette.h"
#include "ColorPalettes.h"
#include "ITFTScheme.h"
#include "ExtraData.h"
#include "FontInfo.h"
#include "GlobalData.h"
#include "GlobalIDProvider.h"
#include "IAllocProvider.h"
#include "IBaseDevice.h"
#include "IDSchemes.h"
#include "IKRProject.h"
#include "KRDataHWInfo.h"
#include "KRFileManager.h"
#include "KRFileRessourceInfo.h"
#include "KRObjectVec.h"
#include "KRProjectFile.h"
#include "KRProjectManager.h"
#include "QuorFileDBManager.h"
#include "TFTImportExportControl.h"
#include "TFTScheme.h"

#include "BlockFilter.h"
#include "BlockFilterBinary32.h"
#include "BlockMsg.h"
#include "BlockStream.h"
#include "IHWInfoDB.h"
#include "TOPMRunable.h"
#include "IItemRegister.h"
#include "ItemIDRefBase.h"
#include "ObjectIDSchema.h"
#include "QuorClassBroker.h"
#include "QuorDataTrace.h"
#include "QuorMemoryStream.h"
#include "TQuorInfoFormatter.h"
#include "WideFormat.h"

#include <QFile>
#include <QSaveFile>

namespace Krd_ns {

using namespace Bo_ns;

namespace {

constexpr quint32 TraceID = TTFTImportExportControl::TraceID;
// The project's load-state word while an export is collected or read, and after.
constexpr quint16 LoadStateBusy = 2;
constexpr quint16 LoadStateDone = 1;
// The file is read whole, in steps of this size.
constexpr qint64 ReadStep = 64 * 1024;
// Views without a limit of their device's own: the whole view range.
constexpr quint32 DefaultMaxViews = 254;

// Returns a reference to a function-local static, so SetFactory writes and Create reads the same
// pointer. It is null until SetFactory has been called.
TTFTExportData::TFactory& Factory()
{
    static TTFTExportData::TFactory factory = nullptr;
    return factory;
}

// The device's TFT scheme: the child that is one.
IBlockObject* DeviceScheme(IBaseDevice* device)
{
    // A null device gives a null owner and then null children, so callers may pass a device
    // unchecked and have to test only the result. The first child that casts to a scheme wins.
    IBlockObject* owner = device ? device->AsKRO()->AsBO() : nullptr;
    const TBlockObjectSet* children = owner ? owner->GetChildren() : nullptr;
    if (!children)
        return nullptr;
    for (IBlockObject* child : *children) {
        if (dynamic_cast<ITFTScheme*>(child))
            return child;
    }
    return nullptr;
}

// The views of a scheme, in container order.
std::vector<IBlockObject*> SchemeViews(IBlockObject* scheme)
{
    // A null scheme, or an object that is no scheme, gives an empty list, which is why callers
    // pass the result of DeviceScheme or m_views without a test.
    std::vector<IBlockObject*> views;
    auto* holder = dynamic_cast<ITFTScheme*>(scheme);
    TKRObjectVec* list = holder ? holder->GetViews() : nullptr;
    for (quint32 i = 0; list && i < list->Size(); ++i) {
        if (IBlockObject* view = list->GetByIndex(i))
            views.push_back(view);
    }
    return views;
}

// Hands the exported views to the device's scheme for the running pass.
void ImportSchemeViews(IBlockObject* target, IBlockObject* source, ITFTImportExportControl* control)
{
    // Does nothing when either side is no scheme; no error is returned for that.
    auto* into = dynamic_cast<ITFTScheme*>(target);
    auto* from = dynamic_cast<ITFTScheme*>(source);
    if (into && from)
        into->ImportViews(from, control);
}

// The total size of a manager's file contents.
qint64 FileBytes(TKRFileManager* files)
{
    // A null manager counts as 0 bytes, and so does an item without a loaded stream. The sum is 64
    // bits wide, so many large files cannot wrap it.
    qint64 total = 0;
    for (quint32 i = 0; files && i < files->GetFileDB()->GetFileList()->Size(); ++i) {
        TKRFileRessourceInfo* item = files->GetFile(i);
        TBlockStream* content = item ? item->GetMemoryStream() : nullptr;
        if (content && content->GetStream())
            total += content->GetStream()->size();
    }
    return total;
}

quint32 FileCount(TKRFileManager* files)
{
    return files ? files->GetFileDB()->GetFileList()->Size() : 0;
}

QString ObjectLabel(IBlockObject* object)
{
    // Serves the trace texts, where the object may be null: the cast of a null pointer is null too
    // and ends in the placeholder text.
    auto* project = dynamic_cast<TKRObject*>(object);
    return project ? project->GetLabel() : QStringLiteral("(noTBO");
}

QString ResultName(IQuorClass* result)
{
    auto* object = dynamic_cast<TKRObject*>(result);
    return object ? object->GetLabel() : QString();
}

// Puts the device's address allocator into its bulk-load mode for a scope.
class TAllocatorBulkLoad
{
public:
    // Both flags are saved before they are switched on and put back as they were, not simply set
    // to false, so a scope inside another leaves the outer one's mode alone. A null allocator
    // makes the whole object a no-op.
    explicit TAllocatorBulkLoad(IAllocProvider* allocator) : m_allocator(allocator)
    {
        if (!m_allocator)
            return;
        m_logic = m_allocator->GetLogicReadShift();
        m_pot = m_allocator->GetPotReadShift();
        m_allocator->SetLogicReadShift(true);
        m_allocator->SetPotReadShift(true);
    }
    ~TAllocatorBulkLoad()
    {
        if (!m_allocator)
            return;
        m_allocator->SetLogicReadShift(m_logic);
        m_allocator->SetPotReadShift(m_pot);
    }
    TAllocatorBulkLoad(const TAllocatorBulkLoad&) = delete;
    TAllocatorBulkLoad& operator=(const TAllocatorBulkLoad&) = delete;

private:
    IAllocProvider* m_allocator;
    bool m_logic = false;
    bool m_pot = false;
};

// A progress task that is ended on every way out, as failed unless it was marked done.
class TProgressTask
{
public:
    // The step count given here should match the number of Step calls on the full path. A return
    // before Done makes the destructor end the task as failed.
    TProgressTask(const QString& title, quint32 steps) { m_task.Begin(title, steps); }
    ~TProgressTask() { m_task.End(m_done); }
    TProgressTask(const TProgressTask&) = delete;
    TProgressTask& operator=(const TProgressTask&) = delete;
    void Step() { m_task.Step(1); }
    void Done() { m_done = true; }

private:
    Quorinfo_ns::TOPMRunable m_task;
    bool m_done = false;
};

// Answers 0 when the project, its global data or the hardware link is absent. UpdateAfterLoad then
// finds no newer version and leaves the data alone.
quint32 ProjectHWDBVersion(IKRProject* project)
{
    IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    TKRDataHWInfo* link = global ? global->GetHWInfoData() : nullptr;
    return link ? link->GetProjectHWInfoVersion() : 0;
}

} // namespace

// Maps a result of Analyse or Import to the ID of the message for the user. A new result code
// needs its own case here, or it falls to the general message of the default branch.
quint32 TTFTExportData::ResultMessage(int code)
{
    switch (code) {
    case ResultOK: return 0x8102001E;
    case ResultNoDevice: return 0xA1020071;
    case ResultViews: return 0xA1020036;
    case ResultLogic: return 0xA102003A;
    case ResultEncoders: return 0xA102003B;
    case ResultColors: return 0xA1020037;
    case ResultFiles: return 0xA1020038;
    case ResultFileBytes: return 0xA1020039;
    case ResultFonts: return 0xA1020070;
    case ResultPalettes: return 0xA1020049;
    default: return 0xA102002C;
    }
}

// Creates the children under fixed IDs, the same ones DoIOObject and RenumberChildren use. The
// parent is the device's object, through which GetProject can find the project; with a null device
// there is no parent.
TTFTExportData::TTFTExportData(IBaseDevice* device)
    : TKRObject(device ? device->AsKRO()->AsBO() : nullptr, ExportID, false, 0), m_device(device)
{
    SetElemName(u"TFTEXPORT");
    // A binary filter writes the whole export as one compressed sub-stream.
    SetBlockOptions(2);
    m_hwInfo = std::make_unique<TKRDataHWInfo>(this, HWInfoID, false, 0);
    m_files = std::make_unique<TKRFileManager>(this, FilesID);
    TQuorClassInfo* info = nullptr;
    if (GetQuorClassBroker()->IsRegistered(&TTFTScheme::ClassID))
        m_viewsObject.reset(GetQuorClassBroker()->CreateObject(&TTFTScheme::ClassID, this, info, false));
    // The same object is held twice: m_viewsObject owns it, m_views is a plain pointer to its
    // block interface. It stays null when the scheme class is not registered or the object lacks
    // that interface, so each use of m_views needs a test or a helper that accepts null.
    m_views = dynamic_cast<IBlockObject*>(m_viewsObject.get());
    if (m_views) {
        m_views->SetParent(this);
        m_views->SetID(ViewsID, sidQuiet);
    }
    m_colors = std::make_unique<TColorPalettes>(this, ColorsID);
    m_fonts = std::make_unique<TKRObjectVec>(&TFontInfo::ClassID, this, FontsID, u"Font", 0);
}

TTFTExportData::~TTFTExportData()
{
    // The views refer to files, colours and fonts: they go first.
    m_views = nullptr;
    // The plain pointer is cleared before its owner is reset, so nothing reached during the
    // teardown can follow it to a destroyed object.
    m_viewsObject.reset();
    m_fonts.reset();
    m_colors.reset();
    m_files.reset();
    m_hwInfo.reset();
}

std::unique_ptr<TTFTExportData> TTFTExportData::Create(IBaseDevice* device)
{
    // An installed factory replaces the default class completely, so its result is returned as it
    // is, even if that is null.
    if (TFactory factory = Factory())
        return factory(device);
    return std::make_unique<TTFTExportData>(device);
}

void TTFTExportData::SetFactory(TFactory factory)
{
    // Holds for the whole process and affects only later Create calls. Setting null brings back
    // the default class.
    Factory() = factory;
}

// Serves both directions: the own values go first, then the children by name and fixed ID. Names,
// IDs and order are part of the file format, so a change here affects files already written.
qint16 TTFTExportData::DoIOObject(TBlockFilter* filter)
{
    qint16 state = DoIOValuesBlock(filter, false);
    const auto valuesOnly = [filter] { return (filter->GetFlags() & bffValuesOnly) != 0; };
    IKRProject* project = GetProject();
    // Only a read touches the load state. GetIOPurpose hands out a pointer to the project's own
    // word, so writing through it changes the project directly.
    quint16* loadState = project && filter->GetMode() == bfmRead ? project->GetIOPurpose() : nullptr;
    const quint16 before = loadState ? *loadState : 0;
    if (loadState)
        *loadState = LoadStateBusy;
    // The values-only flag is asked anew for each child, and a null child, such as views of an
    // unregistered class, is passed over without changing the state.
    const auto child = [&](const char16_t* name, IBlockObject* object, quint32 id) {
        if (object && !valuesOnly())
            state = filter->DoIONamedBO(name, object, id);
    };
    child(u"HWInfoData", m_hwInfo.get(), HWInfoID);
    child(u"ExportFiles", m_files.get(), FilesID);
    child(u"ExportColors", m_colors.get(), ColorsID);
    child(u"ExportViews", m_views, ViewsID);
    child(u"ExportFonts", m_fonts.get(), FontsID);
    // The earlier value is put back, not a fixed one, because this read may run inside a longer
    // load that set the word itself.
    if (loadState)
        *loadState = before;
    return state;
}

void TTFTExportData::RenumberChildren()
{
    // Collect runs this after its copies, so the children carry the fixed IDs again whatever
    // CopyFrom did to them. Quiet, as nobody has to be told of it.
    m_hwInfo->SetID(HWInfoID, sidQuiet);
    m_files->SetID(FilesID, sidQuiet);
    if (m_views)
        m_views->SetID(ViewsID, sidQuiet);
    m_colors->SetID(ColorsID, sidQuiet);
    m_fonts->SetID(FontsID, sidQuiet);
}

// Fills the children from the live project; the control is not used. Without a device or project
// it still answers true and leaves the children as they were. A source that is absent skips its
// copy, but its progress step is counted all the same.
bool TTFTExportData::Collect(ITFTImportExportControl*)
{
    IKRProject* project = GetProject();
    quint16* loadState = project ? project->GetIOPurpose() : nullptr;
    // Runs on each way out, the early return included, so the IDs and the load state are settled
    // even when nothing was copied.
    struct TCleanUp
    {
        TTFTExportData* Export;
        quint16* LoadState;
        ~TCleanUp()
        {
            Export->RenumberChildren();
            if (LoadState)
                *LoadState = LoadStateDone;
        }
    };
    TBulkUpdate bulk(project);
    if (loadState)
        *loadState = LoadStateBusy;
    // Declared after the bulk update and therefore destroyed before it: renumbering and the change
    // of load state still happen inside the bulk scope.
    TCleanUp cleanUp{this, loadState};
    if (!m_device || !project)
        return true;
    // The copies are made for the same version that SaveToFile gives its filter.
    const TBlockFilterVersion* version = &ProjectFileVersion();
    TProgressTask progress(QStringLiteral("TFT Export"), 5);
    IGlobalData* global = project->GetGlobalData();
    if (global && global->GetHWInfoData())
        m_hwInfo->CopyFrom(global->GetHWInfoData(), version);
    progress.Step();
    if (IBlockObject* scheme = DeviceScheme(m_device); scheme && m_views)
        m_views->CopyFrom(scheme, version);
    progress.Step();
    if (IExtraData* extra = project->GetExtraData(); extra && extra->GetFileManager())
        m_files->CopyFrom(extra->GetFileManager()->AsKRO()->AsBO(), version);
    progress.Step();
    if (auto* palettes = global ? dynamic_cast<IBlockObject*>(global->GetColorPalettes()) : nullptr)
        m_colors->CopyFrom(palettes, version);
    progress.Step();
    if (global && global->GetFonts())
        m_fonts->CopyFrom(global->GetFonts(), version);
    progress.Step();
    progress.Done();
    return true;
}

// Returns true only for a status of iosOk and a file fully in place. A status below iosError that
// is not iosOk still gets the file written, but the answer is false and no message is shown.
bool TTFTExportData::SaveToFile(const QString& fileName)
{
    // Written in memory first and then put in the file's place in one step: a failed write
    // leaves the file that was there as it was, and a write that fails at the end is told too.
    TQuorMemoryStream stream(ReadStep);
    qint16 status = iosError;
    {
        // The filter lives in its own block so that it is finished and destroyed before the bytes
        // are taken from the stream.
        TBinaryFilter32 filter(&stream, FileFlags, &ProjectFileVersion());
        status = filter.Write(FileKind, this);
    }
    bool written = false;
    if (status < iosError) {
        QSaveFile file(fileName);
        const QByteArray bytes = stream.ToByteArray();
        // Unbuffered, so that a write cut short (a full disk, a size limit) is seen here: a
        // buffered one is flushed by the commit, which does not check how much got written.
        written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) && file.write(bytes) == bytes.size() &&
                  file.commit();
    }
    // Covers a failed serialisation as well as a failed file write, since written stays false when
    // the status is iosError or above.
    if (!written)
        Quorinfo_ns::QuorInfo().ShowMessageById(MsgCouldNotWrite, QStringLiteral("O"));
    return written && status == iosOk;
}

// Reads the file into memory, then the memory into this object, then updates the data to the
// project's hardware version. A file that cannot be read returns false before the object or the
// project is touched, and without a message from here.
bool TTFTExportData::LoadFromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    TQuorMemoryStream stream(ReadStep);
    while (!file.atEnd()) {
        // A file of 150 KB arrives as two pieces of 65536 bytes and one of 22528. An empty piece
        // counts as a failure only when the file reports an error.
        const QByteArray piece = file.read(ReadStep);
        if (piece.isEmpty() && file.error() != QFileDevice::NoError)
            return false;
        stream.write(piece);
    }
    // Catches an error that came along with a last, shorter piece, which the test inside the loop
    // lets through because the piece was not empty.
    if (file.error() != QFileDevice::NoError)
        return false;
    // Writing left the position at the end; the filter has to start at the first byte.
    stream.seek(0);

    IKRProject* project = GetProject();
    Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
    // Remembered before the read, because the read can switch the data set for the whole database
    // and not just for this object.
    const quint32 activeBefore = database ? database->GetActiveDataSetID() : 0;
    qint16 status = iosError;
    QString errorText;
    // Starts as the current version and is filled in through the filter's pointer. It is declared
    // outside the filter's block because the error report below needs the versions found in the
    // file.
    TBlockFilterVersion header = ProjectFileVersion();
    {
        TBulkUpdate bulk(project);
        TAllocatorBulkLoad allocator(m_device ? m_device->AsKRO()->GetAllocProvider() : nullptr);
        {
            TBinaryFilter32 filter(&stream, FileFlags, &header);
            status = filter.Read(FileKind, this);
            // The text is copied while the filter still exists, since the status message is
            // reached through it.
            errorText = filter.GetStatusMsg()->GetText();
        }
        // Reading the database link selects the file's data set; the project goes on with its own.
        if (database && database->GetActiveDataSetID() != activeBefore && database->SetActiveDataSet(activeBefore) &&
            project && project->GetGlobalIDProvider())
            project->GetGlobalIDProvider()->ReloadProviders();
        if (status < iosError && project) {
            // Registered and run at once, so the raw this pointer is used while the object is
            // alive. It happens after the data set was restored and still inside the bulk and
            // allocator scopes.
            project->AddAfterLoadProc(AfterLoadKey, {&TTFTExportData::UpdateAfterLoad, this});
            project->RunAfterLoadProcs();
        }
    }
    // With a project manager as the project's owner the user gets its report, including the file's
    // versions; otherwise only a log line is printed.
    if (status >= iosError) {
        auto* manager = project ? dynamic_cast<TKRProjectManager*>(project->GetOwner()) : nullptr;
        if (manager)
            manager->ReportReadError(status, header.ReadFileVersion, header.ReadLowestSoftwareVersion, errorText);
        else
            Quorinfo_ns::QuorInfo().Print(0x2003, u"TFT import of %s failed: %s", fileName, errorText);
        return false;
    }
    return true;
}

void TTFTExportData::UpdateAfterLoad(void* data)
{
    auto* self = static_cast<TTFTExportData*>(data);
    IKRProject* project = self->GetProject();
    // The export's own hardware info tells the version the data was made with; the target version
    // is the project's. Versions hold the major number in the top 8 bits, the minor in the next 8
    // and the build in the low 16, so a plain comparison orders them: 1.2.3 is 0x01020003 and lies
    // below 1.3.0, 0x01030000.
    const quint32 from = self->m_hwInfo->GetProjectHWInfoVersion();
    const quint32 to = ProjectHWDBVersion(project);
    // Skips data without a known version and data that is as new as the project or newer; there is
    // no downgrade.
    if (from == 0 || from >= to || !project)
        return;
    TProgressTask progress(QStringLiteral("TFT Import Data Update"), 1);
    self->UpdateFromHWDB(from, to);
    progress.Step();
    progress.Done();
    project->AddHistoryMessage(platform::WideFormat::sprintf(u"Updated TFT Import Data HWDB from %d.%d.%d to %d.%d.%d",
                                                             from >> 24, (from >> 16) & 0xFF, from & 0xFFFF, to >> 24,
                                                             (to >> 16) & 0xFF, to & 0xFFFF),
                               false);
}

void TTFTExportData::UpdateFromHWDB(quint32 from, quint32 to)
{
    UpdateHWData(from, to);
    UpdateHWDataTree(from, to);
}

// Enters the starting choice for each exported element under its ID in the export, the key
// FixReferences later looks up. Mode 0 imports the views, any other mode keeps them out of the
// import. Files, palettes and fonts start as StateMerge, which Analyse does not count as new.
void TTFTExportData::FillImportElements(int mode, ITFTImportExportControl* control)
{
    if (!control)
        return;
    using C = ITFTImportExportControl;
    for (quint32 i = 0; i < FileCount(m_files.get()); ++i) {
        if (TKRFileRessourceInfo* item = m_files->GetFile(i))
            control->SetElem(C::KindFile, item->GetID(), C::StateMerge);
    }
    for (quint32 i = 0; i < m_colors->Size(); ++i) {
        if (TColorPalette* palette = m_colors->GetPalette(i))
            control->SetElem(C::KindPalette, palette->GetPaletteID(), C::StateMerge);
    }
    for (IBlockObject* view : SchemeViews(m_views))
        control->SetElem(C::KindView, view->GetID(), mode == 0 ? C::StateImport : C::StateKeep);
    for (quint32 i = 0; i < m_fonts->Size(); ++i) {
        if (IKRObject* font = m_fonts->GetKRObject(i))
            control->SetElem(C::KindFont, font->AsBO()->GetID(), C::StateMerge);
    }
}

// Runs Import's passes in analyse mode and then tests the limits. The first limit exceeded decides
// the answer, so others may be exceeded as well.
int TTFTExportData::Analyse(ITFTImportExportControl* control)
{
    IKRProject* project = GetProject();
    if (!m_device || !project || !control)
        return ResultNoDevice;
    using C = ITFTImportExportControl;
    TProgressTask progress(QStringLiteral("TFT Analyzing..."), 4);
    control->SetMode(C::ModeAnalyse);
    IGlobalData* global = project->GetGlobalData();
    IExtraData* extra = project->GetExtraData();
    IKRFileManager* files = extra ? extra->GetFileManager() : nullptr;
    if (files)
        files->MergeResources(m_files.get(), control);
    progress.Step();
    IColorPalettes* palettes = global ? global->GetColorPalettes() : nullptr;
    if (palettes)
        palettes->ImportPalettes(m_colors.get(), control);
    progress.Step();
    if (global)
        global->ImportFonts(m_fonts.get(), control);
    progress.Step();
    IBlockObject* scheme = DeviceScheme(m_device);
    if (scheme && m_views)
        ImportSchemeViews(scheme, m_views, control);
    progress.Step();
    // The checks below decide the answer; the analysis itself has run through.
    progress.Done();

    // Counted only now, because the passes receive the control and can change the states in it.
    const quint32 views = control->CountElems(C::KindView, C::StateImport);
    const quint32 newFiles = control->CountElems(C::KindFile, C::StateImport);
    const quint32 newPalettes = control->CountElems(C::KindPalette, C::StateImport);
    const quint32 colors = control->CountElems(C::KindColor, C::StateImport);
    const quint32 logics = control->CountElems(C::KindLogic, C::StateImport);
    const quint32 encoders = control->CountElems(C::KindEncoder, C::StateImport);
    const quint32 fonts = control->CountElems(C::KindFont, C::StateImport);

    IKRObject* device = m_device->AsKRO();
    // Without an allocator, or with no new ranges to place, the two allocation checks are passed
    // over.
    IAllocProvider* allocator = device->GetAllocProvider();
    if (allocator && encoders && !allocator->CanAllocatePotRanges(1, encoders))
        return ResultEncoders;
    if (allocator && logics && !allocator->CanAllocateLogicRanges(logics, 1))
        return ResultLogic;
    // Reaching the limit is allowed, passing it is not: with a limit of 254 and 250 views on the
    // device, 4 imported views fit and 5 give ResultViews.
    const quint32 ownViews = quint32(SchemeViews(scheme).size());
    if (ownViews + views > device->GetConst(QStringLiteral("RESOURCE.MAX_TFT_VIEWS"), nullptr, DefaultMaxViews))
        return ResultViews;
    auto* ownPalettes = dynamic_cast<TColorPalettes*>(palettes);
    // New colours need a place in the project's default palette, so without such a palette even
    // one new colour is refused. An import that needs no colour does not need the palette either.
    TColorPalette* master = ownPalettes ? ownPalettes->GetDefaultPalette() : nullptr;
    if (colors && (!master || master->FreeUserColors() < colors))
        return ResultColors;
    const quint32 paletteCount = ownPalettes ? ownPalettes->Size() : 0;
    if (paletteCount + newPalettes >
        GetConst(QStringLiteral("MAX_COLOR_PALETTES"), nullptr, TColorPalettes::DefaultMaxPalettes))
        return ResultPalettes;
    auto* ownFiles = dynamic_cast<TKRFileManager*>(files);
    if (FileCount(ownFiles) + newFiles > MaxFiles)
        return ResultFiles;
    // Adds the whole content of the export, not just the files counted as new, so this limit can
    // be met although the file count before it passed.
    if (FileBytes(ownFiles) + FileBytes(m_files.get()) > MaxFileBytes)
        return ResultFileBytes;
    const quint32 fontCount = global && global->GetFonts() ? global->GetFonts()->Size() : 0;
    if (fontCount + fonts > GetConst(QStringLiteral("$MAX_FONT_TYPES"), nullptr, TGlobalData::DefaultMaxFonts))
        return ResultFonts;
    return ResultOK;
}

// Repeats none of the limit checks, so a caller that needs the limits kept has to get ResultOK
// from Analyse first. Everything runs in one bulk update.
int TTFTExportData::Import(ITFTImportExportControl* control)
{
    IKRProject* project = GetProject();
    if (!m_device || !project || !control)
        return ResultNoDevice;
    using C = ITFTImportExportControl;
    TBulkUpdate bulk(project);
    TProgressTask progress(QStringLiteral("TFT Importing ..."), 5);
    control->SetMode(C::ModeImport);
    IGlobalData* global = project->GetGlobalData();
    IExtraData* extra = project->GetExtraData();
    if (IKRFileManager* files = extra ? extra->GetFileManager() : nullptr)
        files->MergeResources(m_files.get(), control);
    progress.Step();
    if (IColorPalettes* palettes = global ? global->GetColorPalettes() : nullptr)
        palettes->ImportPalettes(m_colors.get(), control);
    progress.Step();
    if (global)
        global->ImportFonts(m_fonts.get(), control);
    progress.Step();
    IBlockObject* scheme = DeviceScheme(m_device);
    if (scheme && m_views)
        ImportSchemeViews(scheme, m_views, control);
    progress.Step();
    // Has to come last: it needs the results that the passes before it left in the control.
    FixReferences(control);
    progress.Step();
    progress.Done();
    return ResultOK;
}

quint32 TTFTExportData::FindPaletteID(const QString& label)
{
    // The first palette with exactly this label wins. 0xFFFFFFFF stands for not found, so the
    // caller has to test for it before using the ID.
    for (quint32 i = 0; i < m_colors->Size(); ++i) {
        TColorPalette* palette = m_colors->GetPalette(i);
        if (palette && palette->GetLabel() == label)
            return palette->GetPaletteID();
    }
    return 0xFFFFFFFF;
}

// Imported views still refer to elements by their IDs in the export. This goes through the
// project's registered references kind by kind and moves those inside the views of this import to
// the IDs the elements have in the project.
void TTFTExportData::FixReferences(ITFTImportExportControl* control)
{
    IKRProject* project = GetProject();
    IItemRegister* reg = project ? project->AsIR() : nullptr;
    if (!reg || !control)
        return;
    using C = ITFTImportExportControl;
    struct TPair
    {
        quint32 Kind;
        const TObjectIDSchema* Schema;
    };
    // Logic and encoder elements, which Analyse counts, are not re-pointed here. A schema that was
    // not found is null and its kind is skipped.
    const TPair pairs[] = {
        {C::KindView, FindIDSchema(26, QStringLiteral("TFT View"))},
        {C::KindFile, FindIDSchema(106, QStringLiteral("FileItem"))},
        {C::KindPalette, TColorPalette::Schema()},
        {C::KindColor, TColorCode::Schema()},
        {C::KindFont, TFontInfo::Schema()},
    };
    // These are the views of the export, not the device's, because the control is keyed by the
    // exported IDs.
    const std::vector<IBlockObject*> views = SchemeViews(m_views);
    for (const TPair& pair : pairs) {
        if (!pair.Schema)
            continue;
        internal::Trace(TraceID, platform::WideFormat::sprintf(u"TFTImport::FixReferences Processing ItemIDs of Type %s",
                                                               pair.Schema->Name));
        // The set is not limited to this import: it can hold references from elsewhere in the
        // project, which the relation test below sorts out.
        TRegisteredValues* references = reg->GetReferenceSet(pair.Schema);
        if (!references)
            continue;
        // Re-pointing a reference may change the set.
        const std::vector<IRegisteredValue*> snapshot = references->Snapshot();
        for (IRegisteredValue* value : snapshot) {
            auto* reference = dynamic_cast<TItemIDRefBase*>(value);
            if (!reference)
                continue;
            IBlockObject* holder = value->GetParent();
            // Read once before anything is changed, so the lookup and the trace both use the
            // exported ID.
            const quint32 referred = reference->GetID();
            for (IBlockObject* view : views) {
                quint32 state = C::StateNone;
                IQuorClass* result = nullptr;
                if (!control->GetResult(C::KindView, view->GetID(), state, result)) {
                    internal::Trace(TraceID, platform::WideFormat::sprintf(
                                                 u"TFTImport::FixReferences No result for View %d in Obj %s",
                                                 view->GetID(), ObjectLabel(holder)));
                    continue;
                }
                auto* target = dynamic_cast<IBlockObject*>(result);
                // Only a reference whose holder belongs to the resulting view is touched.
                // References elsewhere may use the same number for a different element and must
                // stay as they are.
                if ((state != C::StateImport && state != C::StateKeep) || !target || !holder ||
                    !holder->IsRelatedTo(target))
                    continue;
                internal::Trace(TraceID, platform::WideFormat::sprintf(u"TFTImport::FixReferences ItemID %s:%u In Obj %s",
                                                                       TTFTImportExportControl::KindName(pair.Kind),
                                                                       referred, ObjectLabel(holder)));
                quint32 elemState = C::StateNone;
                IQuorClass* elemResult = nullptr;
                const QString viewLabel = ObjectLabel(target);
                // A reference on the schema's default ID is not looked up and stays as it is, as
                // does one to an element the control has no result for.
                if (referred != pair.Schema->DefaultID &&
                    control->GetResult(pair.Kind, referred, elemState, elemResult)) {
                    if (elemState == C::StateImport || elemState == C::StateMerge) {
                        const quint32 id = TTFTImportExportControl::ResultID(elemResult);
                        // If exported file 7 ended up as file 12 of the project, a reference to 7
                        // is set to 12 here. Without a result object there is no new ID, and the
                        // reference keeps its old one.
                        if (elemResult)
                            reference->SetID(id);
                        internal::Trace(TraceID, platform::WideFormat::sprintf(
                                                     u"TFTImport::FixReferences ItemID in View %s referred to %s(%d), "
                                                     u"fixed to %s(%d)",
                                                     viewLabel, ResultName(elemResult), referred,
                                                     ResultName(elemResult), id));
                    } else if (elemState == C::StateNone) {
                        // The element was left out of the import, so its old number could hit an
                        // unrelated element of the project; the reference is emptied instead.
                        reference->Clear();
                        internal::Trace(TraceID, platform::WideFormat::sprintf(
                                                     u"TFTImport::FixReferences ItemID in View %s referred to (%d), "
                                                     u"cleared (referred view was not imported)",
                                                     viewLabel, referred));
                    } else {
                        // What remains is a state such as StateKeep, for which the number is left
                        // unchanged.
                        internal::Trace(TraceID, platform::WideFormat::sprintf(
                                                     u"TFTImport::FixReferences ItemID in View %s referred to (%d), "
                                                     u"untouched",
                                                     viewLabel, referred));
                    }
                } else {
                    internal::Trace(TraceID, platform::WideFormat::sprintf(
                                                 u"TFTImport::FixReferences ItemID in View %s : No result", viewLabel));
                }
                // One view answers for a reference: re-pointed twice, it would follow a chain of
                // renumberings (1 became 3, and 3 became 5).
                break;
            }
        }
    }
}

} // namespace Krd_ns
