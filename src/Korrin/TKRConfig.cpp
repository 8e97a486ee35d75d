/*
 * Keeps the settings as number fields and one text, publishes them as named properties in the
 * constructor, and copies the same fields from and to the store in Load and Save. A property and
 * its stored value are tied only through the field they share, so their names may differ. Window
 * bounds, tree columns and splitter positions skip the fields: they pass straight between a widget
 * and the store, under keys built from object names. The store pointer stays null when the key
 * cannot be opened, and the code that touches the store tests for that first. Values have to be
 * loaded before a save, or the fields' initial zeros replace what was stored.
 */
#include "TKRConfig.h"

#include "TBaseFrame.h"

#include "PropertyDescShared.h"
#include "QuorAppTrace.h"
#include "QuorPropertyInfoTypesEx.h"
#include "RegistryIniFile.h"
#include "TQuorFI.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QSplitter>
#include <QTreeView>
#include <QWidget>

#include <exception>

namespace {

using Bo_ns::TQuorPropertyData;

// Section names of the store.
const QString kLRUFiles = QStringLiteral("LRUFiles");
const QString kFiles = QStringLiteral("Files");
const QString kView = QStringLiteral("View");
const QString kPrint = QStringLiteral("Print");
const QString kSearch = QStringLiteral("Search");
const QString kCommon = QStringLiteral("Common");
const QString kWindows = QStringLiteral("Windows8");
const QString kColumns = QStringLiteral("SColumns8");
const QString kViewSplit = QStringLiteral("ViewSplit8");

// Keeps a run of writes in memory until End() puts them into the store's file in one write; a
// run left by an exception is ended without a second error.
class BatchedWrites
{
public:
    // Holds a reference only, so the store must outlive this object. Writes made from here on
    // belong to the batch.
    explicit BatchedWrites(platform::RegistryIniFile& store) : m_store(store) { m_store.beginBatch(); }
    ~BatchedWrites()
    {
        // Still open means End() was never reached. The catch keeps a failing write from throwing
        // out of a destructor, which would end the program when another exception is already on
        // its way.
        if (m_open) {
            try {
                m_store.endBatch();
            } catch (const std::exception&) {
            }
        }
    }
    void End()
    {
        // Cleared before the write, so that when endBatch throws, the caller gets the exception
        // and the destructor does not end the batch a second time.
        m_open = false;
        m_store.endBatch();
    }

private:
    platform::RegistryIniFile& m_store;
    bool m_open = true;
};

// The type descriptors only the settings use: made once, kept for the run.
Bo_ns::ttyp* ttypLRUCount()
{
    // Built at the first call and living until the program ends, so the property descriptions can
    // refer to it by address. Its last number is the limit that Load applies to the stored count
    // too.
    static Bo_ns::ttyp type(TQuorPropertyData::VT_I4, qint32(0), qint32(0), qint32(TKRConfig::kLRUFilesLimit));
    return &type;
}

Bo_ns::ttyp* ttypLRUMax()
{
    static Bo_ns::ttyp type(TQuorPropertyData::VT_UI1, quint8(TKRConfig::kLRUFilesLimit), quint8(0),
                            quint8(TKRConfig::kLRUFilesLimit));
    return &type;
}

// The window states as they are stored: 0 normal, 1 minimised, 2 maximised.
int storedState(const QWidget* form)
{
    // Tested first because a window minimised out of the maximised state carries both flags; it is
    // stored as 1.
    if (form->windowState() & Qt::WindowMinimized)
        return 1;
    if (form->windowState() & Qt::WindowMaximized)
        return 2;
    return 0;
}

Qt::WindowStates windowState(int stored)
{
    // Stored numbers other than 1 and 2, such as a 7 left by a damaged entry, open the window in
    // its normal state.
    switch (stored) {
    case 1:
        return Qt::WindowMinimized;
    case 2:
        return Qt::WindowMaximized;
    default:
        return Qt::WindowNoState;
    }
}

TKRConfig::TScreenSource& ScreenSource()
{
    // A function's static is made at its first use, so a source can be set before anything else in
    // this file has run.
    static TKRConfig::TScreenSource source;
    return source;
}

QRect screenRect()
{
    // The first rectangle is the primary monitor's. Without a screen a 1024 by 768 one stands in,
    // so the range checks of LoadWindowBounds have something to compare with.
    const QList<QRect> screens = TKRConfig::Screens();
    return screens.isEmpty() ? QRect(0, 0, 1024, 768) : screens.first();
}

// Panels are laid along the edges of their parent: the dynamic property "Align" names the edge
// (0 none, 1 top, 2 bottom, 3 left, 4 right, 5 the client area). The panels a splitter moves are
// its siblings on the same edge.
constexpr int kAlignClient = 5;
// Saving and loading both ask this list, and the panels' object names become part of the keys. A
// panel whose name or edge changes between the two is not found again under its old key.
QList<QWidget*> splitPanels(QWidget* control)
{
    QList<QWidget*> panels;
    // A splitter widget moves the panels it holds.
    if (auto* splitter = qobject_cast<QSplitter*>(control)) {
        for (int i = 0; i < splitter->count(); ++i)
            panels << splitter->widget(i);
        return panels;
    }
    QWidget* parent = control->parentWidget();
    const QVariant align = control->property("Align");
    // Without a parent or an edge there are no partners to find, and the callers then handle the
    // control alone.
    if (!parent || !align.isValid())
        return panels;
    for (QObject* child : parent->children()) {
        auto* panel = qobject_cast<QWidget*>(child);
        if (!panel || panel == control || !panel->inherits("QFrame"))
            continue;
        const QVariant panelAlign = panel->property("Align");
        if (panelAlign.isValid() && panelAlign.toInt() != kAlignClient && panelAlign.toInt() == align.toInt())
            panels << panel;
    }
    return panels;
}

} // namespace

void TKRConfig::SetScreenSource(TScreenSource source)
{
    // An empty function brings the platform's own screens back, as Screens() tests for one before
    // calling it.
    ScreenSource() = std::move(source);
}

QList<QRect> TKRConfig::Screens()
{
    if (ScreenSource())
        return ScreenSource()();
    QList<QRect> screens;
    // screenRect takes the first entry as the main screen, so the primary one has to lead; the
    // loop below then skips it so that it is not listed twice.
    if (const QScreen* primary = QGuiApplication::primaryScreen())
        screens << primary->geometry();
    for (const QScreen* screen : QGuiApplication::screens())
        if (screen != QGuiApplication::primaryScreen())
            screens << screen->geometry();
    return screens;
}

TKRConfig::TKRConfig()
    : TQuorPropertyManager(nullptr), m_backupDir(nullptr, kBackupDirLength, QString(), Bo_ns::vsoBigSize)
{
    m_store = std::make_unique<platform::RegistryIniFile>(QString::fromUtf16(kKeyPath));
    if (!m_store->isOpen()) {
        Quorapp::internal::Trace(kTraceWarning, u"KRCGF - Warning: Korrin has no permission to access \"%s\" !",
                                 QString::fromUtf16(kKeyPath));
        // From here on a null pointer stands for "no store", which is also what HasStore reports.
        m_store.reset();
    }
    using Bo_ns::tstor;
    using Bo_ns::TQuorPropertyInfoTypesEx;
    auto* access = Bo_ns::taccDirect();
    auto* presentation = Bo_ns::tpresDefault();
    auto* int32 = Bo_ns::ttypInt32();
    auto* uint8 = Bo_ns::ttypUInt8();
    auto* boolean = Bo_ns::ttypBool();
    // Each row ties a property name to a member's address, with the first bit and the number of
    // bits where it is a number. SearchInDoc with 2 and 1 is bit 2 of m_searchFlags, worth 4. The
    // rows point into this object, so it must stay where it is; copying is deleted.
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("BackupLevels"), *int32, tstor(&m_backupLevels, 0, 32), *access, *presentation},
        {QStringLiteral("AutoSave"), *int32, tstor(&m_autoSave, 0, 32), *access, *presentation},
        {QStringLiteral("AutoSaveInterval"), *int32, tstor(&m_autoSaveInterval, 0, 32), *access, *presentation},
        {QStringLiteral("HideUnlabeled"), *int32, tstor(&m_hideUnlabeled, 0, 32), *access, *presentation},
        {QStringLiteral("LRUFileCount"), *ttypLRUCount(), tstor(&m_lruFileCount, 0, 32), *access, *presentation},
        {QStringLiteral("LRUFileList"), *ttypLRUCount(), tstor(&m_lruFileList, 0, 32), *access, *presentation},
        {QStringLiteral("FollowNavigator"), *int32, tstor(&m_followNavigator, 0, 32), *access, *presentation},
        {QStringLiteral("AutoSelectNext"), *int32, tstor(&m_autoSelectNext, 0, 32), *access, *presentation},
        {QStringLiteral("PrintScaleOffset"), *int32, tstor(&m_printScaleOffset, 0, 32), *access, *presentation},
        {QStringLiteral("ItemFilter"), *int32, tstor(&m_itemFilter, 0, 32), *access, *presentation},
        // The whole word: a one-bit field of a signed type reads a set flag as -1.
        {QStringLiteral("RenderSoftware"), *int32, tstor(&m_renderOption, 0, 32), *access, *presentation},
        {QStringLiteral("ResetViews"), *uint8, tstor(&m_resetViews, 0, 1), *access, *presentation},
        {QStringLiteral("LRUFilesMax"), *ttypLRUMax(), tstor(&m_lruFilesMax, 0, 8), *access, *presentation},
        {QStringLiteral("SearchInName"), *boolean, tstor(&m_searchFlags, 0, 1), *access, *presentation},
        {QStringLiteral("SearchInData"), *boolean, tstor(&m_searchFlags, 1, 1), *access, *presentation},
        {QStringLiteral("SearchInDoc"), *boolean, tstor(&m_searchFlags, 2, 1), *access, *presentation},
        {QStringLiteral("SearchInAllDevs"), *boolean, tstor(&m_searchFlags, 3, 1), *access, *presentation},
        {QStringLiteral("BackupDir"), Bo_ns::ttyp(&Bo_ns::TBVarString2::ClassID, Bo_ns::TQuorVarParam()),
         tstor(static_cast<Bo_ns::IQuorClass*>(&m_backupDir)), *access, *presentation},
    };
    CreateProperties(set, int(std::size(set)), Bo_ns::FIXED_PROP_GROUP);
}

TKRConfig::~TKRConfig()
{
    // The reset waits until the object goes, so that layouts written while the windows close are
    // erased with the rest. The body runs before the base class is torn down, so the property can
    // still be read, and EraseSection lets no exception out of this destructor.
    TQuorPropertyData reset;
    if (GetPropertyValue(QStringLiteral("ResetViews"), reset) && quint8(reset) != 0) {
        EraseSection(kWindows);
        EraseSection(kColumns);
        EraseSection(kViewSplit);
    }
}

int32_t TKRConfig::ReadInt(const QString& section, const QString& name, int32_t defaultValue)
{
    // Uses the store without a test; the callers check m_store first. WriteInt follows the same
    // rule, and its exceptions are left to the caller's catch.
    return m_store->readInteger(section, name, defaultValue);
}

void TKRConfig::WriteInt(const QString& section, const QString& name, int32_t value)
{
    m_store->writeInteger(section, name, value);
}

void TKRConfig::Load()
{
    Quorinfo_ns::TFunctionProf profile(u"TKRConfig::Load");
    if (!m_store) {
        Quorapp::internal::Trace(kTraceWarning, u"KRCGF - Registry access not available!");
        return;
    }
    // The last argument of each read is the value used when nothing is stored: the recent list is
    // on but has a count of 0, auto save is off with 5 minutes, and the search flags are 15, which
    // is 1 + 2 + 4 + 8, all four search places.
    m_lruFileList = quint32(ReadInt(kLRUFiles, QStringLiteral("LRUFileList"), 1));
    // A stored -1 becomes 4294967295 by this cast, which the check further down cuts to 20.
    m_lruFileCount = quint32(ReadInt(kLRUFiles, QStringLiteral("LRUFileCount"), 0));
    m_backupLevels = quint32(ReadInt(kFiles, QStringLiteral("BackupLevels"), 0));
    m_autoSave = quint32(ReadInt(kFiles, QStringLiteral("AutoSave"), 0));
    m_autoSaveInterval = quint32(ReadInt(kFiles, QStringLiteral("AutoSaveInterval"), 5));
    m_hideUnlabeled = quint32(ReadInt(kView, QStringLiteral("HideUnlabeled"), 0));
    m_followNavigator = quint32(ReadInt(kView, QStringLiteral("FollowNavigator"), 0));
    m_autoSelectNext = quint32(ReadInt(kView, QStringLiteral("AutoSelectNext"), 0));
    m_renderOption = quint32(ReadInt(kView, QStringLiteral("RenderOption"), 0));
    m_printScaleOffset = quint32(ReadInt(kPrint, QStringLiteral("PrintScaleOffset"), 0));
    m_searchFlags = quint32(ReadInt(kSearch, QStringLiteral("Flags"), 15));
    m_backupDir.SetText(m_store->readString(kFiles, QStringLiteral("BackupDir"), QString()));
    // Taken as unsigned, so a negative count is too large as well.
    if (m_lruFileCount > quint32(kLRUFilesLimit))
        m_lruFileCount = kLRUFilesLimit;
    // The entries are stored under their position as name, "0" being the newest. Empty ones are
    // passed over, so the list can end up shorter than the count.
    for (quint32 i = 0; i < m_lruFileCount; ++i) {
        const QString file = m_store->readString(kLRUFiles, QString::number(i), QString());
        if (!file.isEmpty())
            m_recentFiles << file;
    }
}

void TKRConfig::Save()
{
    if (!m_store) {
        Quorapp::internal::Trace(kTraceWarning, u"KRCGF - Registry access not available!");
        return;
    }
    try {
        // One batch spans all sections. When a write throws, the destructor closes the batch while
        // the exception travels to the catch below.
        BatchedWrites batch(*m_store);
        // Erased first so that no old entry outlives a shorter list: going from six files to four
        // would leave "4" and "5" behind. If erasing fails, the recent files are not written, and
        // the other sections still are.
        if (EraseSection(kLRUFiles)) {
            WriteInt(kLRUFiles, QStringLiteral("LRUFileList"), int32_t(m_lruFileList));
            WriteInt(kLRUFiles, QStringLiteral("LRUFileCount"), int32_t(m_lruFileCount));
            // Bounded by both numbers, as the count is a setting and the list may hold fewer or
            // more files than it asks for.
            for (int i = 0; i < int(m_lruFileCount) && i < m_recentFiles.size(); ++i)
                m_store->writeString(kLRUFiles, QString::number(i), m_recentFiles[i]);
        }
        WriteInt(kFiles, QStringLiteral("BackupLevels"), int32_t(m_backupLevels));
        WriteInt(kFiles, QStringLiteral("AutoSave"), int32_t(m_autoSave));
        WriteInt(kFiles, QStringLiteral("AutoSaveInterval"), int32_t(m_autoSaveInterval));
        WriteInt(kView, QStringLiteral("HideUnlabeled"), int32_t(m_hideUnlabeled));
        WriteInt(kView, QStringLiteral("FollowNavigator"), int32_t(m_followNavigator));
        WriteInt(kView, QStringLiteral("AutoSelectNext"), int32_t(m_autoSelectNext));
        WriteInt(kView, QStringLiteral("RenderOption"), int32_t(m_renderOption));
        WriteInt(kPrint, QStringLiteral("PrintScaleOffset"), int32_t(m_printScaleOffset));
        WriteInt(kSearch, QStringLiteral("Flags"), int32_t(m_searchFlags));
        m_store->writeString(kFiles, QStringLiteral("BackupDir"), m_backupDir.CopyText());
        // Called by hand because the destructor swallows a failed write; only from here does the
        // failure reach the catch and the log.
        batch.End();
    } catch (const std::exception& e) {
        // A store that cannot be written is reported, never a reason to stop the program.
        Quorapp::internal::Trace(kTraceWarning, u"KRCGF - Failed to save the settings, msg(%s) !", e.what());
    }
}

bool TKRConfig::EraseSection(const QString& section)
{
    // Reports a missing store and each failure in the log and answers false, so callers need no
    // try of their own.
    if (!m_store) {
        Quorapp::internal::Trace(kTraceWarning, u"KRCGF - Failed to delete section(%s). Data not available!", section);
        return false;
    }
    try {
        m_store->eraseSection(section);
        return true;
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(kTraceWarning, u"KRCGF - Failed to delete section(%s), msg(%s) !", section, e.what());
    } catch (...) {
        Quorapp::internal::Trace(kTraceWarning, u"KRCGF - Failed to delete section(%s). An unknown Exception occured!",
                                 section);
    }
    return false;
}

void TKRConfig::AddRecentFile(const QString& path)
{
    // The counter moves only when nothing was removed, since a removal shifts the next entry into
    // the current place.
    for (int i = 0; i < m_recentFiles.size();)
        if (m_recentFiles[i].compare(path, Qt::CaseInsensitive) == 0)
            m_recentFiles.removeAt(i);
        else
            ++i;
    m_recentFiles.prepend(path);
    // With a count of 4, adding E to A, B, C, D gives E, A, B, C; adding "b" then "B" leaves one
    // entry in the newer spelling. A count of 0 empties the list at once.
    while (m_recentFiles.size() > int(m_lruFileCount) && !m_recentFiles.isEmpty())
        m_recentFiles.removeLast();
    // Writes all settings, not only the list, so changes made through the properties reach the
    // store here too.
    Save();
}

void TKRConfig::SetVersion(int32_t version)
{
    if (!m_store)
        return;
    try {
        // Written at once and on its own: Save neither writes nor erases the section that holds
        // the version.
        WriteInt(kCommon, QStringLiteral("Version"), version);
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(kTraceWarning, u"KRCGF - Failed to save the settings, msg(%s) !", e.what());
    }
}

int32_t TKRConfig::GetVersion()
{
    return m_store ? ReadInt(kCommon, QStringLiteral("Version"), 0) : 0;
}

void TKRConfig::LoadWindowBounds(QWidget* control, int width, int height, int left, int top)
{
    if (!control)
        return;
    const QString name = control->objectName();
    // Tells a value that was never stored from one that was: the first takes the caller's
    // position, the second is read, with readDefault only as the fallback of the read itself.
    const auto stored = [&](const char* suffix, int readDefault, int otherwise) {
        const QString value = name + QLatin1StringView(suffix);
        return m_store && m_store->valueExists(kWindows, value) ? ReadInt(kWindows, value, readDefault) : otherwise;
    };
    int l = stored("Left", 100, left);
    int t = stored("Top", 100, top);
    int r = stored("Right", l + 600, left + width);
    int b = stored("Bottom", t + 400, top + height);
    const int state = stored("State", 0, 0);

    const QRect screen = screenRect();
    // Brings a window that lies outside the first screen back onto it. On a 1920 wide screen a
    // stored left of 2500 and right of 3300 give left 0 here; the width check below then sees
    // 3300, too wide, and falls back to the caller's width.
    if (t < 0 || t > screen.height())
        t = 0;
    if (l < 0 || l > screen.width())
        l = 0;
    if (r - l > screen.width() || r - l < 0) {
        l = 0;
        r = width;
    }
    if (b - t > screen.height() || b - t < 0) {
        t = 0;
        b = height;
    }
    // The store keeps edges while setGeometry wants sizes, hence the differences.
    control->setGeometry(l, t, r - l, b - t);
    // The state is set after the geometry, so that a maximised window has the normal rectangle to
    // return to.
    if (control->isWindow())
        control->setWindowState(windowState(state));
}

void TKRConfig::SaveWindowBounds(QWidget* control)
{
    if (!control || !m_store)
        return;
    const QString name = control->objectName();
    const bool form = control->isWindow();
    try {
        // A minimised or maximised window keeps the normal bounds stored earlier, and only its
        // state is renewed.
        if (!form || storedState(control) == 0) {
            const QRect r = control->geometry();
            WriteInt(kWindows, name + QStringLiteral("Left"), r.left());
            WriteInt(kWindows, name + QStringLiteral("Top"), r.top());
            // Left plus width instead of QRect::right(), which is one less: left 100 and width 600
            // store 700, and loading gets 600 back as the difference.
            WriteInt(kWindows, name + QStringLiteral("Right"), r.left() + r.width());
            WriteInt(kWindows, name + QStringLiteral("Bottom"), r.top() + r.height());
        }
        WriteInt(kWindows, name + QStringLiteral("State"), form ? storedState(control) : 0);
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(kTraceWarning, u"KRCGF - Failed to save the settings, msg(%s) !", e.what());
    }
}

QString TKRConfig::TreeLayoutName(const QString& layoutName, QTreeView* tree)
{
    if (!layoutName.isEmpty())
        return layoutName;
    // The first frame above the tree names the layout (a frame hosted twice, as the IO
    // configuration in the guided set-up, names each host's own); else the first ancestor of the
    // program's own classes gives its class name.
    for (QWidget* w = tree->parentWidget(); w; w = w->parentWidget()) {
        if (auto* frame = qobject_cast<TBaseFrame*>(w))
            return frame->GetLayoutName();
    }
    for (QWidget* w = tree->parentWidget(); w; w = w->parentWidget()) {
        const QString className = QString::fromLatin1(w->metaObject()->className());
        if (!className.startsWith(u'Q'))
            return className;
    }
    return QString();
}

void TKRConfig::SaveTreeColumns(const QString& layoutName, QTreeView* tree)
{
    if (!m_store || !tree || tree->isHeaderHidden())
        return;
    const QHeaderView* header = tree->header();
    QStringList widths;
    // Widths go by the header's logical column numbers, for example "120;80;200", so moved columns
    // still get their own width.
    for (int i = 0; i < header->count(); ++i)
        widths << QString::number(header->sectionSize(i));
    try {
        m_store->writeString(kColumns, TreeLayoutName(layoutName, tree) + u'.' + tree->objectName(),
                             widths.join(u';'));
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(kTraceWarning, u"KRCGF - Failed to save the settings, msg(%s) !", e.what());
    }
}

void TKRConfig::LoadTreeColumns(const QString& layoutName, QTreeView* tree)
{
    if (!m_store || !tree || tree->isHeaderHidden())
        return;
    QHeaderView* header = tree->header();
    const QStringList parts =
        m_store->readString(kColumns, TreeLayoutName(layoutName, tree) + u'.' + tree->objectName(), QString())
            .split(u';');
    // Runs to the shorter of the two lists, so stored layouts with fewer or more columns do no
    // harm. A part that is no number leaves its column alone; a missing value splits into one
    // empty part and so changes nothing.
    for (int i = 0; i < parts.size() && i < header->count(); ++i) {
        bool ok = false;
        const int width = parts[i].trimmed().toInt(&ok, 10);
        if (ok)
            header->resizeSection(i, width);
    }
    // The last visible column takes the room that is left.
    for (int i = header->count() - 1; i >= 0; --i)
        if (!header->isSectionHidden(i)) {
            // Qt's own stretching goes by the last section, which may be a hidden one, so it is
            // turned off and the section found here is stretched instead.
            header->setStretchLastSection(false);
            header->setSectionResizeMode(i, QHeaderView::Stretch);
            break;
        }
}

void TKRConfig::SaveSplitLayout(const QString& layoutName, QWidget* control)
{
    if (!m_store || !control)
        return;
    // Four values per widget under one prefix, as in "Main.Splitter.W" for a layout Main and a
    // control Splitter; a panel adds its own name in between.
    const auto write = [&](const QString& prefix, const QWidget* w) {
        WriteInt(kViewSplit, prefix + QStringLiteral(".L"), w->x());
        WriteInt(kViewSplit, prefix + QStringLiteral(".W"), w->width());
        WriteInt(kViewSplit, prefix + QStringLiteral(".T"), w->y());
        WriteInt(kViewSplit, prefix + QStringLiteral(".H"), w->height());
    };
    const QString prefix = layoutName + u'.' + control->objectName();
    try {
        BatchedWrites batch(*m_store);
        write(prefix, control);
        for (QWidget* panel : splitPanels(control))
            write(prefix + u'.' + panel->objectName(), panel);
        batch.End();
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(kTraceWarning, u"KRCGF - Failed to save the settings, msg(%s) !", e.what());
    }
}

void TKRConfig::LoadSplitLayout(const QString& layoutName, QWidget* control)
{
    if (!m_store || !control)
        return;
    const auto read = [&](const QString& prefix, QWidget* w) {
        // -1 marks a missing value. The rectangle is used only when all four are there and the
        // size is above zero, so a partly stored one leaves the widget as it is.
        const int l = ReadInt(kViewSplit, prefix + QStringLiteral(".L"), -1);
        const int width = ReadInt(kViewSplit, prefix + QStringLiteral(".W"), -1);
        const int t = ReadInt(kViewSplit, prefix + QStringLiteral(".T"), -1);
        const int height = ReadInt(kViewSplit, prefix + QStringLiteral(".H"), -1);
        if (width > 0 && height > 0 && l >= 0 && t >= 0)
            w->setGeometry(l, t, width, height);
    };
    const QString prefix = layoutName + u'.' + control->objectName();
    // Same prefix and order as in SaveSplitLayout. For a splitter widget the geometry given to the
    // panels here is what the block below turns into sizes.
    read(prefix, control);
    for (QWidget* panel : splitPanels(control))
        read(prefix + u'.' + panel->objectName(), panel);
    // A splitter widget places its panels itself: it takes their sizes as its positions.
    if (auto* splitter = qobject_cast<QSplitter*>(control)) {
        QList<int> sizes;
        for (int i = 0; i < splitter->count(); ++i)
            sizes << (splitter->orientation() == Qt::Horizontal ? splitter->widget(i)->width()
                                                                : splitter->widget(i)->height());
        splitter->setSizes(sizes);
    }
}
