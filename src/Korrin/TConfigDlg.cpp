/*
 * Builds the tabbed options dialog in code and moves settings between its widgets and the
 * application's property manager. Each show reloads the widgets through FormShow. Each close
 * passes through done, which lets FormClose write and save the values when the result is Accepted.
 * The hardware page works differently: its actions change the database at once, so Cancel does not
 * undo them. ConfDlgDBList backs that page, with tree row N showing element N, so the list must be
 * filled and sorted before the tree is told its row count. RefreshDataSetList keeps that order and
 * then updates the buttons.
 */
#include "TConfigDlg.h"

#include "GlobalData.h"
#include "HWInfoRootInfo.h"
#include "IHWInfoDB.h"
#include "IHWInfoRoot.h"
#include "IKRConfig.h"
#include "KRDataHWInfo.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "MsgTarget.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"
#include "TBrowseFoldersDialog.h"
#include "TKR5App.h"
#include "TQuorInfoFormatter.h"
#include "TVTFilterableStringTree.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The message-box result that counts as consent; the callers treat any other result as a refusal
// and leave without changing anything.
constexpr int kAnswerYes = 6;
// First parameter of kMsgShowProgress when the second carries the caption text; a first parameter
// of 0 closes the progress again.
constexpr quintptr kProgressWithCaption = 0x10001;
// The answer to the opening kMsgProjectChangeCtrl message that obliges the sender to send the
// closing one as well.
constexpr intptr_t kProjectChangeHandled = 50;

// A read-only number edit with the spin buttons that alone change it.
QSpinBox* SpinFor(QLineEdit* edit, const char* name, int minimum, int maximum)
{
    auto* spin = new QSpinBox(edit->parentWidget());
    spin->setObjectName(QLatin1StringView(name));
    spin->setRange(minimum, maximum);
    spin->setFixedWidth(18);
    spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    edit->setReadOnly(true);
    edit->setFixedWidth(40);
    // The link runs one way, from spin to edit. Code that sets the spin with its signals blocked
    // must therefore set the edit's text itself, and the edit, not the spin, is what FormClose
    // reads.
    QObject::connect(spin, &QSpinBox::valueChanged, edit, [edit](int value) { edit->setText(QString::number(value)); });
    return spin;
}

// The coloured circle before a product-filter box.
QLabel* Circle(QWidget* parent, const QColor& colour)
{
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    // The ellipse starts one pixel in and is 10 wide, so the smoothed outline still fits inside
    // the 12 by 12 pixmap.
    painter.drawEllipse(1, 1, 10, 10);
    // Painting has to be finished before the label takes the pixmap, because a pixmap should not
    // be copied while a painter is still active on it.
    painter.end();
    auto* label = new QLabel(parent);
    label->setPixmap(pixmap);
    label->setFixedSize(14, 14);
    return label;
}

QCheckBox* Box(QWidget* parent, const char* name, const char* caption)
{
    auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
    box->setObjectName(QLatin1StringView(name));
    return box;
}

QPushButton* Button(QWidget* parent, const char* name, const char* caption)
{
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QLatin1StringView(name));
    return button;
}

QLineEdit* Edit(QWidget* parent, const char* name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1StringView(name));
    return edit;
}

// The number of an edit, or the fallback when its text is none.
int32_t NumberOf(const QLineEdit* edit, int32_t fallback)
{
    // toInt gives 0 for empty, non-numeric or overflowing text, which looks the same as a real 0.
    // The ok flag tells them apart, so an empty auto-save interval is stored as its fallback 5 and
    // not as 0.
    bool ok = false;
    const int32_t value = edit->text().trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Packed file date: date in the high word, time in the low word, two-second steps.
QDateTime FromFileDate(quint32 packed)
{
    // The date word holds years since 1980 in its top seven bits, then four bits of month and five
    // of day; the time word holds five bits of hour, six of minute and five of half seconds-count.
    // A year field of 20 gives 2000, and a seconds field of 15 gives 30. A packed value of 0 has
    // month 0 and day 0, which makes the result an invalid QDateTime.
    const quint32 date = packed >> 16;
    const quint32 time = packed & 0xFFFF;
    return QDateTime(QDate(int(1980 + (date >> 9)), int((date >> 5) & 0x0F), int(date & 0x1F)),
                     QTime(int(time >> 11), int((time >> 5) & 0x3F), int((time & 0x1F) * 2)));
}

} // namespace

// Creates and connects the widgets but reads no settings; the values arrive with FormShow. The
// widgets have Qt parents and are deleted with the dialog, whereas ConfDlgDBList is a plain member
// and dies earlier, which matters to the destructor.
TConfigDlg::TConfigDlg(QWidget* owner) : QDialog(owner, Qt::Dialog), ConfDlgDBList(this, QStringLiteral("ConfDlgDBList"))
{
    // Found by its class name, like every tool form; the form keeps its placement as ConfigDlg.
    setObjectName(QStringLiteral("TConfigDlg"));
    setWindowTitle(QStringLiteral("Korrin Configuration"));
    // The font is taken once, at construction; without an application or a main form the dialog
    // keeps Qt's default font.
    if (TKR5App* app = TKR5App::Current(); app && app->GetMainForm())
        setFont(app->GetMainForm()->font());
    // One folder dialog is kept for the life of the form, and Button1Click sets its start folder
    // again before each use.
    m_folderDialog = new Quor_ctrls::TBrowseFoldersDialog(this);
    m_folderDialog->Options = Quor_ctrls::TBrowseFoldersDialog::bffReturnOnlyDirs;
    m_folderDialog->SetTitle(QStringLiteral("Select path for Backup files"));

    auto* layout = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1);

    // Files
    auto* files = new QWidget(PageControl1);
    files->setObjectName(QStringLiteral("TabFiles"));
    auto* filesLayout = new QVBoxLayout(files);
    auto* save = new QGroupBox(QStringLiteral("Project Files Save"), files);
    auto* saveLayout = new QVBoxLayout(save);
    auto* autoRow = new QHBoxLayout;
    AutoSave = Box(save, "AutoSave", "Auto Save to:");
    CbxAutoSaveType = new QComboBox(save);
    CbxAutoSaveType->setObjectName(QStringLiteral("CbxAutoSaveType"));
    // The order is part of the stored format: the AutoSave setting is the index plus one, so 1
    // means Project File and 2 means Recovery File. A new type belongs at the end, or existing
    // settings change their meaning.
    CbxAutoSaveType->addItems({QStringLiteral("Project File"), QStringLiteral("Recovery File")});
    AutoSaveInterval = Edit(save, "AutoSaveInterval");
    AutoSaveIntervalSpin = SpinFor(AutoSaveInterval, "AutoSaveIntervalSpin", 1, 100);
    autoRow->addWidget(AutoSave);
    autoRow->addWidget(CbxAutoSaveType);
    autoRow->addWidget(new QLabel(QStringLiteral("every"), save));
    autoRow->addWidget(AutoSaveInterval);
    autoRow->addWidget(AutoSaveIntervalSpin);
    autoRow->addWidget(new QLabel(QStringLiteral("minutes"), save));
    autoRow->addStretch();
    saveLayout->addLayout(autoRow);
    auto* backupRow = new QHBoxLayout;
    BackupLevels = Edit(save, "BackupLevels");
    BackupLevelsSpin = SpinFor(BackupLevels, "BackupLevelsSpin", 0, 100);
    backupRow->addWidget(new QLabel(QStringLiteral("Backup Levels:"), save));
    backupRow->addWidget(BackupLevels);
    backupRow->addWidget(BackupLevelsSpin);
    backupRow->addStretch();
    saveLayout->addLayout(backupRow);
    saveLayout->addWidget(new QLabel(QStringLiteral("Path for Backup Files"), save));
    auto* pathRow = new QHBoxLayout;
    EditBackupPath = Edit(save, "EditBackupPath");
    Button1 = Button(save, "Button1", "...");
    Button1->setFixedWidth(28);
    pathRow->addWidget(EditBackupPath);
    pathRow->addWidget(Button1);
    saveLayout->addLayout(pathRow);
    filesLayout->addWidget(save);
    auto* menu = new QGroupBox(QStringLiteral("File Menu"), files);
    auto* menuLayout = new QHBoxLayout(menu);
    RecentlyUsed = Box(menu, "RecentlyUsed", "Show recently used files list:");
    RecentlyUsedEntries = Edit(menu, "RecentlyUsedEntries");
    // The upper limit of 20 holds until the first show, when FormShow replaces it with the
    // LRUFilesMax setting.
    UpDown1 = SpinFor(RecentlyUsedEntries, "UpDown1", 0, 20);
    menuLayout->addWidget(RecentlyUsed);
    menuLayout->addWidget(RecentlyUsedEntries);
    menuLayout->addWidget(UpDown1);
    menuLayout->addWidget(new QLabel(QStringLiteral("entries"), menu));
    menuLayout->addStretch();
    filesLayout->addWidget(menu);
    filesLayout->addStretch();
    PageControl1->addTab(files, QStringLiteral("Files"));

    // View
    auto* view = new QWidget(PageControl1);
    view->setObjectName(QStringLiteral("TabView"));
    auto* viewLayout = new QVBoxLayout(view);
    auto* navigator = new QGroupBox(QStringLiteral("Navigator"), view);
    FollowNavBox = Box(navigator, "FollowNavBox", "View follows selected object automatically");
    (new QVBoxLayout(navigator))->addWidget(FollowNavBox);
    viewLayout->addWidget(navigator);
    auto* views = new QGroupBox(QStringLiteral("Views"), view);
    auto* viewsLayout = new QVBoxLayout(views);
    viewsLayout->addWidget(new QLabel(QStringLiteral("Delete all custom view settings (e.g. column layouts)"), views));
    BtnResetViews = Button(views, "BtnResetViews", "Reset Views");
    viewsLayout->addWidget(BtnResetViews, 0, Qt::AlignLeft);
    viewsLayout->addWidget(new QLabel(QStringLiteral("Application needs to be restarted to take effect"), views));
    viewLayout->addWidget(views);
    auto* rendering = new QGroupBox(QStringLiteral("TFT Rendering"), view);
    RenderSoftBox = Box(rendering, "RenderSoftBox", "Use Software Rendering");
    (new QVBoxLayout(rendering))->addWidget(RenderSoftBox);
    viewLayout->addWidget(rendering);
    viewLayout->addStretch();
    PageControl1->addTab(view, QStringLiteral("View"));

    // Audio and Logic Sources
    auto* sources = new QWidget(PageControl1);
    sources->setObjectName(QStringLiteral("TabSources"));
    auto* sourcesLayout = new QVBoxLayout(sources);
    auto* tree = new QGroupBox(QStringLiteral("Audio and Logic Tree"), sources);
    HideUnlabeled = Box(tree, "HideUnlabeled", "Hide sources without label");
    (new QVBoxLayout(tree))->addWidget(HideUnlabeled);
    sourcesLayout->addWidget(tree);
    auto* assignment = new QGroupBox(QStringLiteral("Assignment"), sources);
    auto* assignmentLayout = new QVBoxLayout(assignment);
    AutoSelectNextBox = Box(assignment, "AutoSelectNextBox", "Automatically select next item");
    assignmentLayout->addWidget(AutoSelectNextBox);
    assignmentLayout->addWidget(new QLabel(QStringLiteral("(Effects on Output Routing and GPO assignment)"), assignment));
    sourcesLayout->addWidget(assignment);
    sourcesLayout->addStretch();
    PageControl1->addTab(sources, QStringLiteral("Audio and Logic Sources"));

    // Product filter
    auto* filter = new QWidget(PageControl1);
    filter->setObjectName(QStringLiteral("TabFilter"));
    auto* filterLayout = new QVBoxLayout(filter);
    auto* spares = new QGroupBox(QStringLiteral("Spare parts"), filter);
    auto* sparesLayout = new QVBoxLayout(spares);
    // Adds one box per row. A default-constructed QColor is invalid and means no circle; the row
    // then starts with blank space so that its box stands roughly in line with the others.
    const auto filterRow = [&](QCheckBox* box, const QColor& colour) {
        auto* row = new QHBoxLayout;
        if (colour.isValid())
            row->addWidget(Circle(spares, colour));
        else
            row->addSpacing(20);
        row->addWidget(box);
        row->addStretch();
        sparesLayout->addLayout(row);
    };
    CBItemFilter1 = Box(spares, "CBItemFilter1", "Show products with potential delivery times");
    CBItemFilter2 = Box(spares, "CBItemFilter2", "Show products where to ask for quotation");
    CBItemFilter3 = Box(spares, "CBItemFilter3", "Show discontinued products");
    CBItemFilter4 = Box(spares, "CBItemFilter4", "Quor: Show beta/test products");
    filterRow(CBItemFilter1, QColor(Qt::yellow));
    filterRow(CBItemFilter2, QColor(Qt::blue));
    filterRow(CBItemFilter3, QColor(Qt::red));
    filterRow(CBItemFilter4, QColor());
    filterLayout->addWidget(spares);
    filterLayout->addStretch();
    PageControl1->addTab(filter, QStringLiteral("Product filter"));

    // Hardware Database
    auto* hardware = new QWidget(PageControl1);
    hardware->setObjectName(QStringLiteral("TabHWDB"));
    auto* hardwareLayout = new QVBoxLayout(hardware);
    auto* manager = new QGroupBox(QStringLiteral("HW Information Manager"), hardware);
    auto* managerLayout = new QVBoxLayout(manager);
    VSTDB = new TVTFilterableStringTree(manager);
    VSTDB->setObjectName(QStringLiteral("VSTDB"));
    VSTDB->setRootIsDecorated(false);
    VSTDB->setHeaderHidden(false);
    VSTDB->setSelectionBehavior(QAbstractItemView::SelectRows);
    VSTDB->setSelectionMode(QAbstractItemView::SingleSelection);
    VSTDB->header()->setSectionsMovable(true);
    // The position of each title must match the enum colVersion to colActive, because VSTDBGetText
    // chooses the cell text by that column number.
    VSTDB->Model()->SetColumns({QStringLiteral("Version"), QStringLiteral("Created"), QStringLiteral("Description"),
                                QStringLiteral("Source"), QStringLiteral("Active")});
    // From here on the model asks this dialog for cell text and flags through NodeData and
    // NodeFlags.
    VSTDB->Model()->SetSource(this);
    VSTDB->header()->resizeSection(colVersion, 75);
    VSTDB->header()->resizeSection(colCreated, 85);
    VSTDB->header()->resizeSection(colDescription, 120);
    managerLayout->addWidget(VSTDB);
    auto* buttons = new QHBoxLayout;
    BitBtn1 = Button(manager, "BitBtn1", "Activate");
    BitBtn2 = Button(manager, "BitBtn2", "Delete");
    BitBtn3 = Button(manager, "BitBtn3", "ReLoad");
    ExportBtn = Button(manager, "ExportBtn", "Export all to *.qhi");
    for (QPushButton* button : {BitBtn1, BitBtn2, BitBtn3, ExportBtn})
        buttons->addWidget(button);
    buttons->addStretch();
    managerLayout->addLayout(buttons);
    hardwareLayout->addWidget(manager);
    // This has to stay the fifth tab: FormShow hides the page by the zero-based index
    // kHardwarePage, which is 4. A page inserted before it would be hidden in its place.
    PageControl1->addTab(hardware, QStringLiteral("Hardware Database"));

    ActReImportHWDB_XML = new QAction(QStringLiteral("ReImport Hardware Database from XML sources"), this);
    ActReImportHWDB_XML->setObjectName(QStringLiteral("ActReImportHWDB_XML"));
    BitBtn3->setToolTip(ActReImportHWDB_XML->text());
    connect(ActReImportHWDB_XML, &QAction::triggered, this, [this] { ActReImportHWDB_XMLExecute(); });
    // A plain button does not follow an action's state, so it is copied on each change. Disabling
    // the action during an import thereby greys out the button too.
    connect(ActReImportHWDB_XML, &QAction::changed, BitBtn3,
            [this] { BitBtn3->setEnabled(ActReImportHWDB_XML->isEnabled()); });
    connect(BitBtn3, &QPushButton::clicked, ActReImportHWDB_XML, &QAction::trigger);

    auto* bottom = new QHBoxLayout;
    Ok = Button(this, "Ok", "OK");
    Cancel = Button(this, "Cancel", "Cancel");
    Ok->setDefault(true);
    bottom->addStretch();
    bottom->addWidget(Ok);
    bottom->addWidget(Cancel);
    layout->addLayout(bottom);
    PageControl1->setCurrentIndex(0);

    // Both buttons end in done, so FormClose sees the result whichever one was pressed.
    connect(Ok, &QPushButton::clicked, this, [this] { OkClick(); });
    connect(Cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    // clicked reacts to the user and not to setChecked, so loading the settings does not run
    // AutoSaveClick; FormShow sets the combo box's state itself.
    connect(AutoSave, &QCheckBox::clicked, this, [this] { AutoSaveClick(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(BtnResetViews, &QPushButton::clicked, this, [this] { BtnResetViewsClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { DBBoxSelect(); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { BitBtn2Click(); });
    connect(ExportBtn, &QPushButton::clicked, this, [this] { ExportBtnClick(); });
    connect(VSTDB->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { VSTDBChange(); });
    // Rows can come and go without a selection signal, so the buttons are also re-evaluated on row
    // changes.
    connect(VSTDB->Model(), &QAbstractItemModel::rowsInserted, this, [this] { VSTDBChange(); });
    connect(VSTDB->Model(), &QAbstractItemModel::rowsRemoved, this, [this] { VSTDBChange(); });
    resize(520, 380);
}

TConfigDlg::~TConfigDlg()
{
    // The tree is a child widget and is deleted by the base class, after ConfDlgDBList is already
    // gone. Emptying the model and detaching the dialog as its source here keeps the tree from
    // asking a half-destroyed dialog for data.
    VSTDB->Model()->Clear();
    VSTDB->Model()->SetSource(nullptr);
}

TKR5App* TConfigDlg::App() const
{
    // An application set through SetApp wins over the running one. The result can be null when
    // neither exists, so callers check it.
    return m_app ? m_app : TKR5App::Current();
}

Hwinfo_ns::IHWInfoDB* TConfigDlg::Database() const
{
    TKR5App* app = App();
    // Looked up anew on each call and not cached; null without an application.
    return app ? app->GetHWInfoDB() : nullptr;
}

int32_t TConfigDlg::Setting(const char* name) const
{
    TKR5App* app = App();
    Bo_ns::TQuorPropertyManager* settings = app ? app->GetConfig()->GetPropertyManager() : nullptr;
    Bo_ns::TQuorPropertyData value;
    // A missing setting and a missing application both read as 0, so a flag that was never stored
    // shows as an unticked box.
    return settings && settings->GetPropertyValue(QLatin1StringView(name), value) ? int32_t(value) : 0;
}

void TConfigDlg::SetSetting(const char* name, int32_t value)
{
    // Hands the value to the property manager without saving; FormClose calls Save once after the
    // last value. Without an application nothing happens.
    if (TKR5App* app = App())
        app->GetConfig()->GetPropertyManager()->SetPropertyValue(QLatin1StringView(name),
                                                                  Bo_ns::TQuorPropertyData(value));
}

void TConfigDlg::showEvent(QShowEvent* event)
{
    // Runs before the base class handles the event, so the widgets already hold the stored values.
    // Because each show reloads them, edits dropped by Cancel do not reappear when the same dialog
    // is opened again.
    FormShow();
    QDialog::showEvent(event);
}

void TConfigDlg::FormShow()
{
    TKR5App* app = App();
    // Modes above 0 reveal the hardware page and the beta filter box; in other modes both are
    // hidden but still loaded.
    const bool expert = app && app->GetQuorMode() > 0;
    PageControl1->setTabVisible(kHardwarePage, expert);
    CBItemFilter4->setVisible(expert);

    BackupLevels->setText(QString::number(Setting("BackupLevels")));
    // Blocking keeps the spin from overwriting the edit with a clamped number. A stored 250 stays
    // "250" in the edit while the spin stops at its maximum of 100, and OK writes 250 back unless
    // the user turns the spin.
    BackupLevelsSpin->blockSignals(true);
    BackupLevelsSpin->setValue(Setting("BackupLevels"));
    BackupLevelsSpin->blockSignals(false);
    AutoSaveInterval->setText(QString::number(Setting("AutoSaveInterval")));
    AutoSaveIntervalSpin->blockSignals(true);
    AutoSaveIntervalSpin->setValue(Setting("AutoSaveInterval"));
    AutoSaveIntervalSpin->blockSignals(false);

    // One number holds both the switch and the type: 0 is off, and 2 ticks the box and selects
    // index 1, Recovery File.
    const int32_t autoSave = Setting("AutoSave");
    AutoSave->setChecked(autoSave != 0);
    CbxAutoSaveType->setEnabled(AutoSave->isChecked());
    // 0 selects nothing; a value past the two types selects nothing either.
    CbxAutoSaveType->setCurrentIndex(autoSave >= 1 && autoSave <= CbxAutoSaveType->count() ? autoSave - 1 : -1);

    HideUnlabeled->setChecked(Setting("HideUnlabeled") != 0);
    RecentlyUsed->setChecked(Setting("LRUFileList") != 0);
    AutoSelectNextBox->setChecked(Setting("AutoSelectNext") != 0);
    FollowNavBox->setChecked(Setting("FollowNavigator") != 0);
    RenderSoftBox->setChecked(Setting("RenderSoftware") != 0);

    // Each box owns one bit. A stored 11 is 1 + 2 + 8 and ticks the first and third box; bit 0
    // belongs to no box and is set again on each save.
    const int32_t itemFilter = Setting("ItemFilter");
    CBItemFilter1->setChecked(itemFilter & 0x02);
    CBItemFilter2->setChecked(itemFilter & 0x04);
    CBItemFilter3->setChecked(itemFilter & 0x08);
    CBItemFilter4->setChecked(itemFilter & 0x10);

    Bo_ns::TQuorPropertyData folder;
    Bo_ns::TQuorPropertyManager* settings = app ? app->GetConfig()->GetPropertyManager() : nullptr;
    EditBackupPath->setText(settings && settings->GetPropertyValue(QStringLiteral("BackupDir"), folder)
                                ? folder.AsText()
                                : QString());

    // A reset that was requested earlier and is still stored keeps the button disabled on the next
    // show.
    FResetViewsRequested = Setting("ResetViews") != 0;
    // The limit must be set before the value, or the value would be clamped to the previous limit.
    // This call is not blocked and may lower the spin and so rewrite the edit, which is why the
    // edit's text has to be set after it.
    UpDown1->setMaximum(Setting("LRUFilesMax"));
    RecentlyUsedEntries->setText(QString::number(Setting("LRUFileCount")));
    UpDown1->blockSignals(true);
    UpDown1->setValue(Setting("LRUFileCount"));
    UpDown1->blockSignals(false);

    UpdateResetViewsButton();
    RefreshDataSetList();
}

void TConfigDlg::OkClick()
{
    done(QDialog::Accepted);
}

void TConfigDlg::done(int result)
{
    // Saving comes before the base call, which hides the dialog and emits finished and accepted.
    // Whoever reacts to those signals then reads the new settings.
    FormClose(result);
    QDialog::done(result);
}

void TConfigDlg::FormClose(int result)
{
    // Cancel, Escape and other rejections leave the stored settings as they are; the pending reset
    // request is replaced by the stored one at the next show.
    if (result != QDialog::Accepted)
        return;
    TKR5App* app = App();
    if (!app)
        return;
    SetSetting("BackupLevels", NumberOf(BackupLevels, 0));
    // The inverse of the split in FormShow: index 1 is stored as 2. With no type selected the sum
    // is -1 + 1 = 0, the same value as off.
    SetSetting("AutoSave", AutoSave->isChecked() ? CbxAutoSaveType->currentIndex() + 1 : 0);
    SetSetting("AutoSaveInterval", NumberOf(AutoSaveInterval, 5));
    SetSetting("HideUnlabeled", HideUnlabeled->isChecked() ? 1 : 0);
    SetSetting("FollowNavigator", FollowNavBox->isChecked() ? 1 : 0);
    SetSetting("AutoSelectNext", AutoSelectNextBox->isChecked() ? 1 : 0);
    SetSetting("LRUFileList", RecentlyUsed->isChecked() ? 1 : 0);
    SetSetting("RenderSoftware", RenderSoftBox->isChecked() ? 1 : 0);
    // A hidden beta box keeps the state that FormShow gave it.
    SetSetting("ItemFilter", 1 | (CBItemFilter1->isChecked() ? 2 : 0) | (CBItemFilter2->isChecked() ? 4 : 0) |
                                 (CBItemFilter3->isChecked() ? 8 : 0) | (CBItemFilter4->isChecked() ? 16 : 0));
    SetSetting("LRUFileCount", NumberOf(RecentlyUsedEntries, 4));
    Bo_ns::TQuorPropertyManager* settings = app->GetConfig()->GetPropertyManager();
    // Also written when false, which overwrites an older request; Setting reads the byte back as a
    // number.
    settings->SetPropertyValue(QStringLiteral("ResetViews"), Bo_ns::TQuorPropertyData(quint8(FResetViewsRequested)));
    settings->SetPropertyValue(QStringLiteral("BackupDir"), Bo_ns::TQuorPropertyData(EditBackupPath->text()));
    // A single save after all values have been handed over, so the stored configuration includes
    // the complete set.
    app->GetConfig()->Save();
}

void TConfigDlg::AutoSaveClick()
{
    CbxAutoSaveType->setEnabled(AutoSave->isChecked());
    // Ticking the box must leave a type selected, because FormClose would store an empty selection
    // as 0. A type chosen earlier is kept when the box is unticked and ticked again.
    if (AutoSave->isChecked() && CbxAutoSaveType->currentIndex() < 0)
        CbxAutoSaveType->setCurrentIndex(0);
}

void TConfigDlg::Button1Click()
{
    m_folderDialog->SetFolder(EditBackupPath->text());
    // A cancelled folder choice leaves the path in the edit untouched.
    if (m_folderDialog->Execute(this))
        EditBackupPath->setText(m_folderDialog->GetFolder());
}

void TConfigDlg::BtnResetViewsClick()
{
    // Notes the request and nothing more; the views are not reset here. FormClose stores the flag
    // on OK.
    FResetViewsRequested = true;
    UpdateResetViewsButton();
    Quorinfo_ns::QuorInfo().ShowMsg(
        kMsgInformation, QStringLiteral("You need to restarted Korrin to\nreset custom settings for all views."),
        QString());
}

void TConfigDlg::UpdateResetViewsButton()
{
    BtnResetViews->setEnabled(!FResetViewsRequested);
}

void TConfigDlg::RefreshDataSetList()
{
    ConfDlgDBList.Clear();
    // Without a database the list stays empty, and the tree below is given zero rows.
    if (Hwinfo_ns::IHWInfoDB* db = Database())
        db->ListDataSets(&ConfDlgDBList);
    // Sorting has to precede the model update, because a row is tied to its element by position
    // alone; sorting afterwards would show one data set and act on another.
    ConfDlgDBList.Sort();
    TVSTTreeModel* model = VSTDB->Model();
    model->SetRootNodeCount(ConfDlgDBList.Size());
    model->ReinitAll();
    VSTDB->viewport()->update();
    // Called directly because the active data set can change while rows and selection stay the
    // same, and the buttons depend on it.
    VSTDBChange();
}

int TConfigDlg::SelectedRow() const
{
    const QModelIndexList rows = VSTDB->selectionModel()->selectedRows();
    if (rows.isEmpty())
        return -1;
    const int row = rows.front().row();
    // The tree may briefly hold more rows than a freshly cleared list, so a row past the end
    // counts as no selection.
    return row < ConfDlgDBList.Size() ? row : -1;
}

void TConfigDlg::VSTDBChange()
{
    const int row = SelectedRow();
    Hwinfo_ns::IHWInfoDB* db = Database();
    // The elements carry the data-set id as their value. The active data set can be neither
    // activated again nor deleted, so both buttons share this condition.
    const bool selectable =
        row >= 0 && db && quint32(ConfDlgDBList[row].GetValue()) != db->GetActiveDataSetID();
    BitBtn1->setEnabled(selectable);
    BitBtn2->setEnabled(selectable);
}

void TConfigDlg::DBBoxSelect()
{
    Hwinfo_ns::IHWInfoDB* db = Database();
    if (!db)
        return;
    // Remembered before the switch so that a failed activation can return to it.
    const quint32 previous = db->GetActiveDataSetID();
    const int row = SelectedRow();
    if (row < 0) {
        RefreshDataSetList();
        return;
    }
    Krd_ns::TKRProjectManager* manager = App() ? App()->GetProjManager() : nullptr;
    Krd_ns::TKRProject* project = manager ? manager->GetActive() : nullptr;
    // The question appears when the active project contains devices; with no project, or an empty
    // one, the switch goes ahead without asking.
    if (project && project->GetAllDevices()->Size() > 0 &&
        Quorinfo_ns::QuorInfo().ShowMsg(kMsgWarning,
                                        QStringLiteral("Selecting another HW information base performs currently NO "
                                                       "CONSISTENCY CHECKS on existing devices!\n\nDo you want to "
                                                       "continue?"),
                                        QStringLiteral("YN")) != kAnswerYes)
        return;
    const quint32 id = quint32(ConfDlgDBList[row].GetValue());
    db->SetActiveDataSet(id);
    // Success is judged by reading the active id back. The project's stored version is changed
    // after that check, so it does not point to a data set that failed to activate.
    if (db->GetActiveDataSetID() == id) {
        if (project)
            if (Krd_ns::TKRDataHWInfo* link = project->GetGlobalData()->GetHWInfoData())
                link->SetProjectHWInfoVersion(id);
        Quorinfo_ns::QuorInfo().ShowMsg(kMsgInformation, QStringLiteral("HWInfo Dataset was changed."), QString());
    } else {
        db->SetActiveDataSet(previous);
    }
    RefreshDataSetList();
}

void TConfigDlg::BitBtn2Click()
{
    Hwinfo_ns::IHWInfoDB* db = Database();
    const int row = SelectedRow();
    if (!db || row < 0)
        return;
    const quint32 id = quint32(ConfDlgDBList[row].GetValue());
    // The button is already disabled for the active data set, but this method is public and can be
    // called without it.
    if (id == db->GetActiveDataSetID())
        return;
    if (Quorinfo_ns::QuorInfo().ShowMessageById(kMsgConfirmDelete, QStringLiteral("YN")) != kAnswerYes)
        return;
    db->DeleteDataSet(id);
    RefreshDataSetList();
}

void TConfigDlg::ExportBtnClick()
{
    // A relative name: the database places it where it reads its external file, and writes it
    // through a temporary file, so a failed export keeps the previous copy. A failure is logged there.
    if (Hwinfo_ns::IHWInfoDB* db = Database())
        db->WriteBinary(QString::fromUtf16(kExportFile), true);
}

void TConfigDlg::ActReImportHWDB_XMLExecute()
{
    TKR5App* app = App();
    Hwinfo_ns::IHWInfoDB* db = Database();
    if (!app || !db)
        return;
    if (Quorinfo_ns::QuorInfo().ShowMessageById(kMsgConfirmReImport, QStringLiteral("YN")) != kAnswerYes)
        return;
    // Stays disabled until TAfter's destructor runs, so a second import cannot be triggered while
    // messages are handled during the first.
    ActReImportHWDB_XML->setEnabled(false);
    platform::MsgTarget* window = app->GetHandle();
    // The progress message carries the address of this string's characters, so the string is kept
    // in a local that lasts to the end of the method.
    const QString caption = QStringLiteral("ReLoad Hardware Database");
    if (window)
        window->send(TKR5App::kMsgShowProgress, kProgressWithCaption, intptr_t(caption.utf16()));
    // Announces the project change with 1; the matching 3 is sent at the end if the answer was
    // kProjectChangeHandled. Without a window the answer is 0 and neither message is sent.
    const intptr_t change = window ? window->send(TKR5App::kMsgProjectChangeCtrl, 1, 0) : 0;
    // The progress closes, the change ends and the action comes back also when the import throws.
    struct TAfter
    {
        TConfigDlg* dialog;
        platform::MsgTarget* window;
        intptr_t change;
        // Runs on each way out from here. After a failed import that is once the message has been
        // answered and the log call is over.
        ~TAfter()
        {
            if (window) {
                window->send(TKR5App::kMsgShowProgress, 0, 0);
                if (change == kProjectChangeHandled)
                    window->send(TKR5App::kMsgProjectChangeCtrl, 3, 0);
            }
            dialog->ActReImportHWDB_XML->setEnabled(true);
        }
    } after{this, window, change};
    // On success the order counts: the active project checks its database version before
    // RemoveStaleXMLDataSets runs, and the list is rebuilt last so that it shows what remains.
    if (db->ReImportXML()) {
        if (Krd_ns::TKRProjectManager* manager = app->GetProjManager())
            if (Krd_ns::TKRProject* project = manager->GetActive())
                project->CheckHWDBVersion();
        db->RemoveStaleXMLDataSets();
        RefreshDataSetList();
        return;
    }
    Bo_ns::TObjectsList messages(this, QStringLiteral("XmlReImptMsgs"));
    // The collected messages are joined with commas into the text of the failure message, and the
    // database then saves them to the log.
    db->GetMessages(&messages);
    Quorinfo_ns::QuorInfo().ShowMessageById(kMsgReImportFailed, QString(), QStringLiteral("XML sources"),
                                            messages.GetText(QStringLiteral(", ")));
    // The log folder, not the folder the program happens to run in.
    const QString folder = Quorinfo_ns::QuorInfo().LogFolder();
    if (!folder.isEmpty())
        QDir().mkpath(folder);
    // Without a log folder the bare file name is used, which makes the path relative.
    db->SaveMessages(folder.isEmpty() ? QString::fromUtf16(kReImportLog)
                                      : QDir(folder).absoluteFilePath(QString::fromUtf16(kReImportLog)));
}

QString TConfigDlg::VersionText(quint32 version)
{
    // Major version in the top byte, minor in the next, revision in the low word: 0x02050011
    // becomes "V2.5 Rev 17".
    return QStringLiteral("V%1.%2 Rev %3").arg(version >> 24).arg((version >> 16) & 0xFF).arg(version & 0xFFFF);
}

QString TConfigDlg::SourceText(quint32 sourceKind)
{
    switch (sourceKind) {
    case 1:
        return QStringLiteral("Korrin");
    case 2:
        return QStringLiteral("QHI File");
    case 3:
        return QStringLiteral("XML Files");
    case 4:
        return QStringLiteral("Project");
    // Catches 0 and kinds not listed above, so the column is not left blank.
    default:
        return QStringLiteral("(no info)");
    }
}

QString TConfigDlg::VSTDBGetText(int row, int column)
{
    Hwinfo_ns::IHWInfoDB* db = Database();
    // The row is checked against the list because the tree can repaint while list and row count
    // differ. A data set that the database no longer returns likewise gives empty text.
    if (!db || row < 0 || row >= ConfDlgDBList.Size())
        return QString();
    const quint32 id = quint32(ConfDlgDBList[row].GetValue());
    Hwinfo_ns::IHWInfoRoot* dataSet = db->GetDataSet(id);
    Hwinfo_ns::THWInfoRootInfo* info = dataSet ? dataSet->GetRootInfo() : nullptr;
    if (!info)
        return QString();
    switch (column) {
    case colVersion:
        return VersionText(info->Version);
    case colCreated:
        // An invalid date, such as the one from a packed 0, is formatted as an empty string.
        return QLocale::system().toString(FromFileDate(info->FileDate), QLocale::ShortFormat);
    case colDescription:
        return info->Name.GetText();
    case colSource:
        return SourceText(info->SourceKind);
    case colActive:
        // Compared on each call, so a repaint is enough to move the "Yes" after an activation.
        return id == db->GetActiveDataSetID() ? QStringLiteral("Yes") : QString();
    default:
        return QString();
    }
}

QVariant TConfigDlg::NodeData(TVSTNode* node, int column, int role)
{
    // Other roles get an empty QVariant, which leaves the view's defaults in place. Level 0 is
    // checked because Row is an index into the list for top-level nodes.
    if (role != Qt::DisplayRole || !node || node->Level != 0)
        return QVariant();
    return VSTDBGetText(node->Row, column);
}

Qt::ItemFlags TConfigDlg::NodeFlags(TVSTNode*, int)
{
    // The editable flag is left out, so cells can be selected but not changed in place.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
