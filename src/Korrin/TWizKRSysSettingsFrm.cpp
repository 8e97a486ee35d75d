/*
 * Builds and runs a wizard page for the system settings of the selected device. OnEnableFrame
 * takes the device, ReadViewAndPalette finds its main view and colours, and UpdatePage then fills
 * the controls from the wizard data. Most user changes go back through the wizard controller's
 * SetProperty, changes to a status row through RunStateAction, and the sync source straight into
 * the DSP frame's object. The page is also the node source of two trees, the status list and the
 * one-row colour strip, and IsColorRow tells its callbacks which tree is asking.
 */
#include "TWizKRSysSettingsFrm.h"

#include "IQuorKR5App.h"
#include "QuorColorConverter.h"
#include "TEditControllerPropMan.h"
#include "TEditControllerWizard.h"
#include "TQuorComboBox.h"
#include "TQuorDragMimeData.h"
#include "TQuorEdit.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorEditorContainer.h"
#include "TQuorLinkEdit.h"
#include "TQuorLogicLink.h"
#include "TVTFilterableStringTree.h"
#include "TLengthLimitHint.h"
#include "TVSTItemDelegate.h"

#include "ColorCode.h"
#include "ColorPalette.h"
#include "ColorPalettes.h"
#include "GlobalData.h"
#include "IBaseDevice.h"
#include "IDSPFrame.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "ITFTControl.h"
#include "ITFTView.h"
#include "KRObjectVec.h"
#include "LogicID.h"
#include "WizardData.h"

#include "IHWInfoDB.h"

#include "BVarString2.h"
#include "IQuorApp.h"
#include "IQuorPropertyManager.h"
#include "IUndoManager.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScopedValueRollback>
#include <QSpinBox>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kLineHeight = 21;
constexpr int kGroupWidth = 720;
constexpr int kColorCellWidth = 20;
constexpr int kRowHeight = 18;

// Gives null when the process has no app object; the result is handed to the category editor's
// container as it is.
IQuorEditorContainerProvider* EditorProvider()
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    return app ? app->GetEditorContainerProvider() : nullptr;
}

// Returns the label so that a caller can attach a hint key to it; the parent owns it, so other
// callers may ignore the result.
QLabel* Caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// The fixed size matters because the children are placed by absolute coordinates: a layout that
// shrank the group would cut them off.
QGroupBox* Group(QWidget* parent, const char* name, const char* title, int height)
{
    auto* group = new QGroupBox(QLatin1StringView(title), parent);
    group->setObjectName(QLatin1StringView(name));
    group->setFixedSize(kGroupWidth, height);
    return group;
}

// Radio buttons with the same parent exclude each other in Qt, so the parent passed here decides
// which buttons form one choice. The two sync rates and the two PGM modes stay independent because
// they sit in different groups.
QRadioButton* Radio(QWidget* parent, const char* name, const char* text, const char* hint, int x, int y)
{
    auto* button = new QRadioButton(QLatin1StringView(text), parent);
    button->setObjectName(QLatin1StringView(name));
    button->move(x, y);
    button->adjustSize();
    TKRWizardBase::SetHintKey(button, hint);
    return button;
}

// A square of the colour, framed; marked with a second frame when it is the current one.
QPixmap Swatch(const QColor& colour, int size, bool marked)
{
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.fillRect(QRect(1, 1, size - 2, size - 2), colour);
    painter.setPen(Qt::black);
    painter.drawRect(QRect(0, 0, size - 1, size - 1));
    if (marked) {
        painter.setPen(QPen(Qt::white, 2));
        painter.drawRect(QRect(3, 3, size - 7, size - 7));
    }
    return picture;
}

// A missing colour gives an invalid QColor, which NodeData tests with isValid() before it draws a
// swatch.
QColor CodeColor(Krd_ns::TColorCode* code)
{
    return code ? Quorpaint_ns::ARGBToQColor(code->GetPropUInt32(QStringLiteral("RGBValue"))) : QColor();
}

} // namespace

// Each number is used twice: as the index of the colour in the palette and as the value stored in
// PPM_ScaleColor. The position is the column of the strip, so a press on column 3 (White) stores
// 15. Keep the order in step with the column titles set in BuildPeakMeter.
const int TWizKRSysSettingsFrm::kColorTags[kColorColumns] = {1, 2, 4, 15, 5};

// The position of a name is the number stored in PPM_Scale, so "N.American VU" is stored as 4.
// Inserting or reordering names would change the meaning of set-ups already saved; a new name
// belongs at the end.
const char* const TWizKRSysSettingsFrm::kScaleTypes[] = {
    "German PPM", "IEC IIa BBC PPM", "Nordic", "EBU-digital", "N.American VU", "Digitial 0..60dB", "ARD",
};
const int TWizKRSysSettingsFrm::kScaleTypeCount = int(std::size(kScaleTypes));

// Members are initialised in the order the class declares them, not in the order written here.
// VSTCategories has to be declared before m_categoryInit, whose lambda reads it, and
// m_categoryInit before m_categories, which takes its address.
TWizKRSysSettingsFrm::TWizKRSysSettingsFrm(QWidget* owner)
    : TKRWizardBase(owner), VSTCategories(new TVTFilterableStringTree(this)), m_categoryInit([this] {
          // The controller takes its tree when it is made.
          TQuorEditCtrlBaseInit init;
          init.Control = VSTCategories;
          return init;
      }()),
      m_categories(&Container(), &m_categoryInit)
{
    setObjectName(QStringLiteral("WizKRSysSettingsFrm"));
    resize(738, 972);
    BuildLayout();
    // Needs the status tree, so it can only follow BuildLayout. Until this line m_data is null,
    // and nothing that runs during BuildLayout may reach a handler or node callback that uses it.
    m_data = std::make_unique<TWizKRSysSettingsFrmData>(VSTTFTStates);
    // The container refers to both Panel9 and m_categories, so it is made after them and the
    // destructor takes it down before either goes.
    m_categoryEditor = std::make_unique<TQuorEditorContainer>(TEditControllerPropMan::kControllerTypeID, Panel9,
                                                              &m_categories, EditorProvider());
    m_categoryEditor->SetGUIFrameType(QLatin1StringView(TQuorEditorContainer::kGenericFrame));
}

// The order counts: the child widgets outlive the page's members, because Qt deletes them in the
// base class destructor. Whatever refers to members or calls back into this class is therefore
// shut down by hand first.
TWizKRSysSettingsFrm::~TWizKRSysSettingsFrm()
{
    BeforeDestruction();
    m_categoryEditor->Deactivate();
    m_categoryEditor.reset();
    // The page is the source of both trees and FreeNode uses m_data, so the rows are dropped while
    // both still exist.
    VSTTFTStates->Model()->SetRootNodeCount(0);
    ControlColors->Model()->SetRootNodeCount(0);
    // The link was given a raw pointer to m_shownCondition, which dies with the members. Deleting
    // the link now also takes it off its parent's child list, so Qt does not delete it a second
    // time.
    delete StateLogicLink;
}

// Creates the widgets once and fills in no device data; UpdatePage does that on each enabling.
// BuildStates and BuildPeakMeter create Panel2 and Panel3 as children of m_content, so they must
// run after it exists and before their panels are added to the layout.
void TWizKRSysSettingsFrm::BuildLayout()
{
    // The groups stack from the top; the page scrolls when they are higher than the host's area.
    m_content = MakeScrollingContent();
    auto* layout = new QVBoxLayout(m_content);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);

    ExtOptionsPanel = Group(m_content, "ExtOptionsPanel", " Synchronisation ", 84);
    rb44kHz = Radio(ExtOptionsPanel, "rb44kHz", "44.1 kHz", "STR_SYNC441_SELECT", 12, 22);
    rb48kHz = Radio(ExtOptionsPanel, "rb48kHz", "48 kHz", "STR_SYNC48_SELECT", 12, 48);
    SetHintKey(Caption(ExtOptionsPanel, QStringLiteral("Select Source:"), 140, 25), "STR_SYNCSOURCE_SELECT");
    cbSyncSource = new Quor_ctrls::TQuorComboBox(ExtOptionsPanel);
    cbSyncSource->setObjectName(QStringLiteral("cbSyncSource"));
    cbSyncSource->setEditable(false);
    cbSyncSource->setGeometry(230, 22, 220, kLineHeight);
    // QRadioButton::clicked and QComboBox::activated are emitted for user actions, not for
    // setChecked or setCurrentIndex. UpdatePage can therefore set these controls without writing
    // the values back.
    connect(rb44kHz, &QRadioButton::clicked, this, [this] { rb44kHzClick(); });
    connect(rb48kHz, &QRadioButton::clicked, this, [this] { rb48kHzClick(); });
    connect(cbSyncSource, &QComboBox::activated, this, [this] {
        cbSyncSourceSelect();
        // Takes the keyboard focus off the box, so that keys pressed after the choice do not go on
        // changing the sync source.
        setFocus();
    });
    layout->addWidget(ExtOptionsPanel);

    Panel1 = Group(m_content, "Panel1", " Fader Programm Key Mode ", 56);
    rbPGMOnOff = Radio(Panel1, "rbPGMOnOff", "PGM On/Off", "STR_PGMMODE_ONOFF", 12, 24);
    rbPGMOffAir = Radio(Panel1, "rbPGMOffAir", "PGM1 OffAir", "STR_PGMMODE_OFFAIR", 140, 24);
    // Both buttons share one handler and pass themselves, since the handler picks the value to
    // store by its sender.
    connect(rbPGMOnOff, &QRadioButton::clicked, this, [this] { rbPGMOnOffClick(rbPGMOnOff); });
    connect(rbPGMOffAir, &QRadioButton::clicked, this, [this] { rbPGMOnOffClick(rbPGMOffAir); });
    layout->addWidget(Panel1);

    BuildStates();
    layout->addWidget(Panel2);
    BuildPeakMeter();
    layout->addWidget(Panel3);

    Panel4 = new QWidget(m_content);
    Panel4->setObjectName(QStringLiteral("Panel4"));
    Panel4->setFixedSize(kGroupWidth, 28);
    cbSendLogic = new QCheckBox(QStringLiteral("Send Logic Control Information"), Panel4);
    cbSendLogic->setObjectName(QStringLiteral("cbSendLogic"));
    cbSendLogic->move(12, 4);
    cbSendLogic->adjustSize();
    connect(cbSendLogic, &QCheckBox::clicked, this, [this] { cbSendLogicClick(); });
    layout->addWidget(Panel4);

    Panel7 = Group(m_content, "Panel7", " Input Channel categories", 220);
    // The tree was created in the initialiser list with the page as its parent, because the
    // category controller needs it before any panel exists. It moves into its group here.
    VSTCategories->setParent(Panel7);
    VSTCategories->setObjectName(QStringLiteral("VSTCategories"));
    VSTCategories->setGeometry(10, 20, 260, 190);
    VSTCategories->setFont(font());
    VSTCategories->header()->setFont(font());
    VSTCategories->setRootIsDecorated(false);
    VSTCategories->Model()->SetColumns({QStringLiteral("Category"), QStringLiteral("Label")});
    // The list's trees start without a header; this one names its two columns.
    VSTCategories->header()->setVisible(true);
    VSTCategories->header()->resizeSection(0, 100);
    VSTCategories->header()->resizeSection(1, 150);
    Panel9 = new QWidget(Panel7);
    Panel9->setObjectName(QStringLiteral("Panel9"));
    // The panel starts at 280 and is 720 - 290 = 430 wide, so it ends at 710 and leaves the same
    // margin of 10 that the list has on the left.
    Panel9->setGeometry(280, 20, kGroupWidth - 290, 190);
    layout->addWidget(Panel7);
    layout->addStretch(1);
}

void TWizKRSysSettingsFrm::BuildStates()
{
    Panel2 = Group(m_content, "Panel2", " TFT State Indicators ", 200);
    VSTTFTStates = new TVTFilterableStringTree(Panel2);
    VSTTFTStates->setObjectName(QStringLiteral("VSTTFTStates"));
    TKRWizardBase::SetHintKey(VSTTFTStates, "STR_TFTSTATEELEM_CONFIG");
    VSTTFTStates->setGeometry(10, 20, 520, 170);
    VSTTFTStates->setRootIsDecorated(false);
    VSTTFTStates->setIndentation(0);
    VSTTFTStates->setSelectionBehavior(QAbstractItemView::SelectRows);
    VSTTFTStates->setSelectionMode(QAbstractItemView::SingleSelection);
    VSTTFTStates->setEditTriggers(QAbstractItemView::SelectedClicked | QAbstractItemView::EditKeyPressed);
    // Drops arrive at the viewport: it takes them too, and the list starts no drags of its own.
    VSTTFTStates->setAcceptDrops(true);
    VSTTFTStates->viewport()->setAcceptDrops(true);
    VSTTFTStates->setDragDropMode(QAbstractItemView::DropOnly);
    VSTTFTStates->Model()->SetColumns(
        {QStringLiteral("Element"), QStringLiteral("Text"), QStringLiteral("Color"), QStringLiteral("Condition")});
    // From here on the model asks this page for its nodes. No row may be created before m_data is
    // set, because InitNode stores its records there.
    VSTTFTStates->Model()->SetSource(this);
    VSTTFTStates->header()->resizeSection(colElement, 100);
    VSTTFTStates->header()->resizeSection(colText, 100);
    VSTTFTStates->header()->resizeSection(colColor, 100);
    VSTTFTStates->header()->resizeSection(colCondition, 200);
    // An edit runs through three callbacks: CreateStateEditor makes the widget and resets the
    // pending values, OnEditChanged notes what the user entered, and OnEdited hands the cell to
    // StateEdited, which writes the noted value.
    VSTTFTStates->OnCreateEditor = [this](const QModelIndex& index, QWidget* parent) {
        return CreateStateEditor(index, parent);
    };
    // Element is a fixed name, and Condition is changed through the link, the button or a drop, so
    // neither opens an editor in the cell.
    VSTTFTStates->OnEditing = [](const QModelIndex& index, bool& allowed) {
        allowed = index.column() == colText || index.column() == colColor;
    };
    // OnEdited receives only the index and not the editor, so the value is kept in a member. A
    // colour of -1 stands for "nothing chosen", and StateEdited then writes nothing.
    VSTTFTStates->OnEditChanged = [this](const QModelIndex&, QWidget* editor) {
        if (auto* text = qobject_cast<QLineEdit*>(editor))
            m_editedText = text->text();
        else if (auto* list = qobject_cast<QComboBox*>(editor))
            m_editedColor = list->currentIndex() >= 0 ? list->currentData().toInt() : -1;
    };
    VSTTFTStates->OnEdited = [this](const QModelIndex& index) { StateEdited(index); };
    // Uses the same test as the drop itself, so the cursor does not promise a drop that
    // VSTTFTStatesDragDrop would turn down. The row found is not needed here.
    VSTTFTStates->OnDragOver = [this](const QMimeData* data, Qt::KeyboardModifiers, int state, const QPoint& pos) {
        int row = -1;
        return state != 1 && DroppedCondition(data, pos, row) != nullptr;
    };
    VSTTFTStates->OnDragDrop = [this](const QMimeData* data, Qt::KeyboardModifiers, const QPoint& pos) {
        VSTTFTStatesDragDrop(data, pos);
    };
    // currentRowChanged is not emitted when the current cell moves within a row, so the link is
    // reloaded only when another row, or none, becomes current.
    connect(VSTTFTStates->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { VSTTFTStatesChange(); });
    connect(VSTTFTStates, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // Button1Click works on the selected row, not on the clicked one, hence the check that
        // they are the same.
        if (index.column() == colCondition && index.row() == SelectedState())
            Button1Click();
    });

    Caption(Panel2, QStringLiteral("Logic Condition"), 540, 22);
    StateLogicLink = new TQuorLogicLink(Panel2);
    StateLogicLink->setObjectName(QStringLiteral("StateLogicLink"));
    TKRWizardBase::SetHintKey(StateLogicLink, "STR_TFTSTATE_COND");
    StateLogicLink->setGeometry(540, 40, 170, kLineHeight);
    StateLogicLink->setFocusPolicy(Qt::NoFocus);
    // Reports a changed condition of the link; the handler writes it to the row that is selected
    // at that moment.
    StateLogicLink->OnIDChange = [this](QObject*) { StateLogicLinkIDChange(); };
    Button1 = new QPushButton(QStringLiteral("Select..."), Panel2);
    Button1->setObjectName(QStringLiteral("Button1"));
    TKRWizardBase::SetHintKey(Button1, "STR_TFTSTATE_COND_SELECT");
    Button1->setGeometry(540, 66, 80, 24);
    // Stays off until VSTTFTStatesChange finds a record for the selected row.
    Button1->setEnabled(false);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TWizKRSysSettingsFrm::BuildPeakMeter()
{
    Panel3 = Group(m_content, "Panel3", " Peakmeter Option ", 112);
    Caption(Panel3, QStringLiteral("Scale color:"), 12, 25);
    ControlColors = new TVTFilterableStringTree(Panel3);
    ControlColors->setObjectName(QStringLiteral("ControlColors"));
    TKRWizardBase::SetHintKey(ControlColors, "STR_TFTPPM_COLOR_SELECT");
    ControlColors->setRootIsDecorated(false);
    ControlColors->setIndentation(0);
    ControlColors->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ControlColors->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no triggers set, the editor of the last column opens only through the explicit edit()
    // call in ControlColorsMouseDown.
    ControlColors->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ControlColors->setSelectionMode(QAbstractItemView::NoSelection);
    // A style's minimum section width can be larger than the 20 pixels of a colour cell; without
    // the 0 the header would widen the cells.
    ControlColors->header()->setMinimumSectionSize(0);
    // The five colour cells take 5 * 20 = 100 of the strip's 160 pixels, and the stretched last
    // column gets what remains.
    ControlColors->header()->setStretchLastSection(true);
    ControlColors->header()->setSectionsClickable(false);
    ControlColors->Model()->SetColumns({QStringLiteral("Yellow"), QStringLiteral("Red"), QStringLiteral("Green"),
                                        QStringLiteral("White"), QStringLiteral("Blue"), QStringLiteral("CB-OTHER")});
    for (int column = 0; column < kColorColumns; ++column)
        ControlColors->header()->resizeSection(column, kColorCellWidth);
    // The titles are not shown, but the hidden header still sets the column widths.
    ControlColors->setHeaderHidden(true);
    ControlColors->setGeometry(100, 20, 160, 22);
    ControlColors->Model()->SetSource(this);
    connect(ControlColors, &QAbstractItemView::pressed, this,
            [this](const QModelIndex& index) { ControlColorsMouseDown(index.column()); });
    // Only the last column has an editor, a list of the further colours. Its choice is stored as
    // soon as an entry is activated, not when the editor closes.
    ControlColors->OnCreateEditor = [this](const QModelIndex& index, QWidget* parent) -> QWidget* {
        if (index.column() != kOtherColorColumn)
            return nullptr;
        auto* list = new QComboBox(parent);
        for (const Bo_ns::TListObject& entry : m_otherColors)
            list->addItem(entry.Caption(), entry.GetValue());
        Krd_ns::TWizardData* data = WizardData();
        // If the stored colour is not in this list, findData returns -1 and the box starts without
        // a selection.
        list->setCurrentIndex(list->findData(data ? int(data->GetPropUInt8(QStringLiteral("PPM_ScaleColor"))) : 0));
        // The value is read and stored first and the edit cancelled afterwards, because cancelling
        // ends the editor that holds the entries. Cancelling rather than committing keeps the
        // value from being handed over a second time.
        connect(list, &QComboBox::activated, this, [this, list](int item) {
            ScaleColorsCB_Edited(list->itemData(item).toInt());
            ControlColors->CancelEditNode();
        });
        return list;
    };

    TKRWizardBase::SetHintKey(Caption(Panel3, QStringLiteral("Scale type:"), 320, 25), "STR_TFTPPM_SCALE_SELECT");
    ScaleTypeBox = new QComboBox(Panel3);
    ScaleTypeBox->setObjectName(QStringLiteral("ScaleTypeBox"));
    TKRWizardBase::SetHintKey(ScaleTypeBox, "STR_TFTPPM_SCALE_SELECT");
    ScaleTypeBox->setGeometry(400, 22, 160, kLineHeight);
    // The entries carry the scale values, 0 to 6 in list order.
    for (int i = 0; i < kScaleTypeCount; ++i)
        ScaleTypeBox->addItem(QLatin1StringView(kScaleTypes[i]), i);
    // Adding the first item makes a QComboBox select it, which would show a scale that was never
    // read. The box stays blank until UpdatePage finds the stored one.
    ScaleTypeBox->setCurrentIndex(-1);
    connect(ScaleTypeBox, &QComboBox::activated, this, [this] {
        ScaleTypeBoxChange();
        setFocus();
    });

    // Builds one level row: a digits-only edit and, directly to its right, a spin box just 17
    // pixels wide, so that little more than its arrows shows. The two widgets are handed back
    // through the reference parameters, which are the page's members.
    auto level = [this](const char* caption, const char* name, const char* upDown, const char* hint,
                        const char* linkName, int y, QLineEdit*& edit, QSpinBox*& arrows) {
        Caption(Panel3, QLatin1StringView(caption), 12, y + 3);
        auto* field = new Quor_ctrls::TQuorEdit(Panel3);
        field->setObjectName(QLatin1StringView(name));
        field->SetActionLinkName(QLatin1StringView(linkName));
        field->setAlignment(Qt::AlignRight);
        field->setMaxLength(3);
        // The validator limits what the user types; setText is not checked against it.
        field->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), field));
        field->setText(QStringLiteral("0"));
        field->setGeometry(130, y, 40, kLineHeight);
        TKRWizardBase::SetHintKey(field, hint);
        // Routes the field's key presses through eventFilter, on which LevelEditChange depends.
        field->installEventFilter(this);
        edit = field;
        arrows = new QSpinBox(Panel3);
        arrows->setObjectName(QLatin1StringView(upDown));
        arrows->setRange(0, 999);
        arrows->setFocusPolicy(Qt::NoFocus);
        arrows->setGeometry(170, y, 17, kLineHeight);
        QLineEdit* target = field;
        // setText emits textChanged, so a step of the arrows enters LevelEditChange by the same
        // way as typed text.
        connect(arrows, &QSpinBox::valueChanged, this, [target](int value) { target->setText(QString::number(value)); });
    };
    level("Red bar over (dB):", "RedBarOverValueEdit", "RedBarOverUpDown", "STR_PPMTFT_OVL_LEVEL",
          "WizSystemOption_RedBarOver_SPE", 52, RedBarOverValueEdit, RedBarOverUpDown);
    level("Zero offset (dB):", "ZeroOffsetValueEdit", "ZeroOffsetUpDown", "STR_TFTPPM_ZERO_LEVEL",
          "WizSystemOption_ZeroOffset_SPE", 80, ZeroOffsetValueEdit, ZeroOffsetUpDown);
    // Connected only after both fields have received their initial "0". Earlier, that setText
    // would call LevelEditChange while m_data is still null.
    connect(RedBarOverValueEdit, &QLineEdit::textChanged, this, [this] { RedBarOverValueEditChange(); });
    connect(ZeroOffsetValueEdit, &QLineEdit::textChanged, this, [this] { ZeroOffsetValueEditChange(); });
}

// Notes for each key press in a level field whether it was a digit. A filter sees the key before
// the field does, so m_digitKey is already up to date when the resulting textChanged arrives. The
// event is passed on and not consumed.
bool TWizKRSysSettingsFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && (watched == RedBarOverValueEdit || watched == ZeroOffsetValueEdit)) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only the main keyboard's digits count.
        m_digitKey = key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9 &&
                     !key->modifiers().testFlag(Qt::KeypadModifier);
    }
    return TKRWizardBase::eventFilter(watched, event);
}

// The order matters: the device is taken first because the following steps read it, the view and
// palette come next, and UpdatePage runs last because the status rows and colour swatches are
// built from them.
void TWizKRSysSettingsFrm::OnEnableFrame()
{
    m_pageDevice = SelectedDevice();
    // ReadViewAndPalette adds to this list without clearing it. Without this line the view of an
    // earlier device would stay at index 0, which is the entry FillStates and InitNode read.
    m_data->MainViews.Clear();
    ReadViewAndPalette();
    const quint8 mode = WizardMode(m_pageDevice);
    // Modes 3 and 7 show the categories with their editor and hide the status, peak meter, PGM and
    // logic panels. Other modes show the four panels and the bare category list. Each branch sets
    // every panel it cares about, because the page may be enabled again in another mode.
    if (mode == 3 || mode == 7) {
        Panel1->hide();
        Panel2->hide();
        Panel3->hide();
        Panel4->hide();
        Panel7->show();
        Panel9->show();
        if (m_categories.GetEditMode() == cmEdit)
            m_categoryEditor->SetActive(true);
        else
            m_categoryEditor->SetActive(false);
    } else {
        Panel1->show();
        Panel2->show();
        Panel3->show();
        Panel4->show();
        Panel7->show();
        // The categories are only listed here: a shown editor frame would be switched on by the
        // controller's next view update, so the panel beside the list is not shown at all.
        Panel9->hide();
    }
    TKRWizardBase::OnEnableFrame();
    UpdatePage();
}

// Drops the status rows as well, so that no records of the old view are kept while the page is
// hidden; FillStates builds them anew at the next enabling.
void TWizKRSysSettingsFrm::OnDisableFrame()
{
    TKRWizardBase::OnDisableFrame();
    m_categoryEditor->SetActive(false);
    VSTTFTStates->Model()->SetRootNodeCount(0);
}

// View, palette and colour list are reset before the early return, so without wizard data or a
// device the page has none of them and shows nothing left over from the previous device.
void TWizKRSysSettingsFrm::ReadViewAndPalette()
{
    // The main view is the one the guided set-up names as default, else the first of the
    // device's main views; its number is the main-view list's first value.
    m_view = nullptr;
    m_palette = nullptr;
    m_data->ColorCodes.Clear();
    Krd_ns::TWizardData* data = WizardData();
    Krd_ns::IKRObject* device = m_pageDevice ? m_pageDevice->AsKRO() : nullptr;
    if (!data || !device)
        return;
    // Finds a view of the device by its ID. The result is null both for an ID the device does not
    // have and for an object that is not a view, so it also serves as the test whether a number is
    // usable.
    auto viewOf = [this](quint32 id) -> Krd_ns::ITFTView* {
        for (quint32 i = 0; i < m_pageDevice->GetTFTViewCount(); ++i)
            if (Bo_ns::IBlockObject* object = m_pageDevice->GetTFTView(i); object && object->GetID() == id)
                return dynamic_cast<Krd_ns::ITFTView*>(object);
        return nullptr;
    };
    const quint32 chosen = data->GetPropUInt32(QStringLiteral("TFT_DefaultMainView"));
    quint32 number = 0;
    // A default that the device does not have is passed over. For example, with default 12, main
    // views 5 and 9, and a device that has only view 9, viewOf(12) and viewOf(5) are null and the
    // number becomes 9.
    if (chosen != 0 && viewOf(chosen)) {
        number = chosen;
    } else {
        for (const Bo_ns::TListObject& entry : data->GetMainViews())
            if (viewOf(quint32(entry.GetValue()))) {
                number = quint32(entry.GetValue());
                break;
            }
    }
    if (number != 0) {
        m_view = viewOf(number);
        // Only the number of this entry is used later, so its caption stays empty. An empty
        // MainViews is the sign for "no main view": the status list then stays empty and the level
        // fields are neither read nor written.
        m_data->MainViews.Add(Bo_ns::TListObject(qint32(number), QString()));
    }

    Krd_ns::IKRProject* project = device->GetProject();
    Krd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    Krd_ns::IColorPalettes* palettes = global ? global->GetColorPalettes() : nullptr;
    Krd_ns::TColorPalette* palette = palettes ? palettes->GetDefaultPalette() : nullptr;
    m_palette = palette;
    Krd_ns::TKRObjectVec* colors = palette ? palette->GetColors() : nullptr;
    for (quint32 i = 0; colors && i < colors->Size(); ++i)
        if (auto* code = dynamic_cast<Krd_ns::TColorCode*>(colors->GetKRObject(i)))
            m_data->ColorCodes.Add(Bo_ns::TListObject(static_cast<Krd_ns::IColorCode*>(code),
                                                      qint32(code->AsBO()->GetID()), code->GetLabel()));
}

// Returns null without a palette or for a negative index; callers pass the result to CodeColor or
// test it themselves.
Krd_ns::TColorCode* TWizKRSysSettingsFrm::ColorCode(int index) const
{
    auto* palette = dynamic_cast<Krd_ns::TColorPalette*>(m_palette);
    return palette && index >= 0 ? palette->GetColorCode(quint32(index)) : nullptr;
}

// Shows the stored state in all controls. m_pageUpdating is set throughout and falls back on
// leaving by any path; LevelEditChange returns early while it is set.
void TWizKRSysSettingsFrm::UpdatePage()
{
    const QScopedValueRollback<bool> reading(m_pageUpdating, true);
    Krd_ns::TWizardData* data = WizardData();
    const quint8 mode = WizardMode(m_pageDevice);
    // Sync44kHz is a flag in a byte: 0, or no wizard data, means 48 kHz, and any other value 44.1
    // kHz.
    const bool at44 = data && data->GetPropUInt8(QStringLiteral("Sync44kHz")) != 0;
    rb44kHz->setChecked(at44);
    rb48kHz->setChecked(!at44);
    // Emptied in every mode, so that the entries of a previous device do not remain where the list
    // is not refilled.
    cbSyncSource->clear();
    if (mode == 3 || mode == 7)
        FillSyncSources();
    const quint8 pgm = data ? data->GetPropUInt8(QStringLiteral("PGMMode")) : 0;
    rbPGMOnOff->setChecked(pgm == 0);
    rbPGMOffAir->setChecked(pgm == 1);

    const bool sends = data && data->GetPropBool(QStringLiteral("SendLogicControl"));
    Krd_ns::IKRObject* device = m_pageDevice ? m_pageDevice->AsKRO() : nullptr;
    Krd_ns::IKRProject* project = device ? device->GetProject() : nullptr;
    // Switching on needs a free logic sender, switching off does not. With sending on and 0
    // senders free the box is still enabled, so that the user can turn it off again.
    cbSendLogic->setEnabled(sends || (project && project->GetFreeLogicSenders() > 0));
    cbSendLogic->setChecked(sends);

    FillStates();
    // Without wizard data the lookup is for -1, which matches none of the values 0 to 6, so the
    // box shows nothing.
    const int scale = data ? data->GetPropInt32(QStringLiteral("PPM_Scale")) : -1;
    ScaleTypeBox->setCurrentIndex(ScaleTypeBox->findData(scale));
    // The strip is a single row whose cells read the stored colour each time they are drawn;
    // ReinitAll makes the tree ask again.
    ControlColors->Model()->SetRootNodeCount(1);
    ControlColors->Model()->ReinitAll();
    ShowStoredLevel(RedBarOverValueEdit, RedBarOverUpDown, QStringLiteral("PPM_TopRange"));
    ShowStoredLevel(ZeroOffsetValueEdit, ZeroOffsetUpDown, QStringLiteral("PPM_ZeroOffset"));
}

// The DSP frame supplies the possible sources; without a frame or a list of values the box stays
// empty. Captions are translated when the hardware database is present and shown raw otherwise.
void TWizKRSysSettingsFrm::FillSyncSources()
{
    Krd_ns::IDSPFrame* frame = m_pageDevice ? m_pageDevice->GetDSPFrame() : nullptr;
    Bo_ns::TObjectsList choices;
    if (!frame || !frame->GetPropertyValueList(QStringLiteral("SYNC_SOURCE0"), &choices))
        return;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    for (const Bo_ns::TListObject& entry : choices)
        cbSyncSource->addItem(db ? db->Translate(entry.Caption()) : entry.Caption(), entry.GetValue());
    // The entry of the stored slot and source: what the select handler stores.
    Bo_ns::IQuorPropertyManager* props = frame->GetKRObject() ? frame->GetKRObject()->AsPropertyManager() : nullptr;
    // Slot and source are packed into one number, slot * 256 + source. Slot 2 with source 3 gives
    // 515, which must equal the value of an entry for it to be selected. Without a property
    // manager, -1 is looked up instead.
    const int stored = props ? int(props->GetPropUInt8(QStringLiteral("SyncSlot1"))) * 256 +
                                   props->GetPropInt32(QStringLiteral("SyncSource1"))
                             : -1;
    cbSyncSource->setCurrentIndex(cbSyncSource->findData(stored));
}

// True when there is a controller, it is in edit mode and the page is initialised. The && chain
// also guards the callers, which use the controller without testing it again.
bool TWizKRSysSettingsFrm::CanWrite() const
{
    TEditControllerWizard* controller = GetWizardController();
    return controller && controller->GetEditMode() == cmEdit && IsInitialized();
}

// Both rate buttons write the same property, Sync44kHz: this one stores its own checked state, so
// a click gives 1.
void TWizKRSysSettingsFrm::rb44kHzClick()
{
    if (CanWrite())
        GetWizardController()->SetProperty<quint8>(quint8(rb44kHz->isChecked()), QStringLiteral("Sync44kHz"), nullptr,
                                                   QString());
}

// Stores the inverted state, since the property asks for 44.1 kHz: a click checks this button and
// writes 0.
void TWizKRSysSettingsFrm::rb48kHzClick()
{
    if (CanWrite())
        GetWizardController()->SetProperty<quint8>(quint8(!rb48kHz->isChecked()), QStringLiteral("Sync44kHz"),
                                                   nullptr, QString());
}

// Compares with the stored mode first, so a click on the button that is already active writes
// nothing.
void TWizKRSysSettingsFrm::rbPGMOnOffClick(QRadioButton* sender)
{
    TEditControllerWizard* controller = GetWizardController();
    Krd_ns::TWizardData* data = WizardData();
    if (!controller || !data || !IsInitialized())
        return;
    const quint8 mode = data->GetPropUInt8(QStringLiteral("PGMMode"));
    if (sender == rbPGMOnOff && mode != 0)
        controller->SetProperty<quint8>(0, QStringLiteral("PGMMode"), nullptr, QString());
    else if (sender == rbPGMOffAir && mode != 1)
        controller->SetProperty<quint8>(1, QStringLiteral("PGMMode"), nullptr, QString());
}

// The sync source is a property of the DSP frame's object and not of the wizard data. It therefore
// does not go through the controller's SetProperty, and this method has to open the undo step and
// report the change itself.
void TWizKRSysSettingsFrm::cbSyncSourceSelect()
{
    Krd_ns::IDSPFrame* frame = m_pageDevice ? m_pageDevice->GetDSPFrame() : nullptr;
    Krd_ns::IKRObject* object = frame ? frame->GetKRObject() : nullptr;
    if (!object || cbSyncSource->currentIndex() < 0)
        return;
    Bo_ns::IQuorPropertyManager* props = object->AsPropertyManager();
    const int value = cbSyncSource->currentData().toInt();
    const int stored =
        int(props->GetPropUInt8(QStringLiteral("SyncSlot1"))) * 256 + props->GetPropInt32(QStringLiteral("SyncSource1"));
    // Choosing the current entry again also emits activated; returning here avoids an undo step
    // that changes nothing.
    if (value == stored)
        return;
    // One undo step, as every edit of the project: it is what marks the project modified, so that
    // the new source is neither closed away unasked nor left out of a save.
    const QString caption = QStringLiteral("Change Property");
    Krd_ns::IKRProject* project = object->GetProject();
    Bo_ns::IUndoManager* undo = project ? project->GetUndoManager() : nullptr;
    if (undo) {
        undo->BeginEditOperation();
        // Has to come before the two setters, so that the saved state is the one from before the
        // change. No return may be added between BeginEditOperation and EndEditOperation, or the
        // step would stay open.
        undo->SaveObject(object->AsBO(), caption, QStringLiteral("SyncSource1"), QString());
    }
    // Undoes the packing of FillSyncSources: 515 / 256 = 2 is the slot and 515 % 256 = 3 the
    // source.
    props->SetPropUInt8(QStringLiteral("SyncSlot1"), quint8(value / 256));
    props->SetPropInt32(QStringLiteral("SyncSource1"), value % 256);
    if (undo)
        undo->EndEditOperation(caption);
    NotifyModified(true);
}

void TWizKRSysSettingsFrm::cbSendLogicClick()
{
    TEditControllerWizard* controller = GetWizardController();
    if (m_pageDevice && controller && IsInitialized())
        controller->SetProperty<bool>(cbSendLogic->isChecked(), QStringLiteral("SendLogicControl"), nullptr, QString());
}

void TWizKRSysSettingsFrm::ScaleTypeBoxChange()
{
    TEditControllerWizard* controller = GetWizardController();
    if (!controller || !IsInitialized() || ScaleTypeBox->currentIndex() < 0)
        return;
    // The value is taken from the entry's data and not from its position, which matches the
    // findData lookup in UpdatePage.
    controller->SetProperty<qint32>(ScaleTypeBox->currentData().toInt(), QStringLiteral("PPM_Scale"), nullptr,
                                    QString());
}

// Puts the stored level into the edit and its arrows. Without a main view or wizard data both keep
// what they show.
void TWizKRSysSettingsFrm::ShowStoredLevel(QLineEdit* edit, QSpinBox* upDown, const QString& property)
{
    Krd_ns::TWizardData* data = WizardData();
    if (!data || m_data->MainViews.Size() == 0)
        return;
    const int value = data->GetPropInt32(property);
    // With signals on, setText would call LevelEditChange, which may itself be the caller, and the
    // arrows would set the text once more.
    const QSignalBlocker quietEdit(edit);
    const QSignalBlocker quietUpDown(upDown);
    edit->setText(QString::number(value));
    upDown->setValue(value);
}

// Shared handler of both level fields, run on each change of their text. It writes nothing while
// UpdatePage fills the page, without a main view, or before the page is initialised.
void TWizKRSysSettingsFrm::LevelEditChange(QLineEdit* edit, QSpinBox* upDown, const QString& property)
{
    TEditControllerWizard* controller = GetWizardController();
    if (m_pageUpdating || m_data->MainViews.Size() == 0 || !controller || !IsInitialized())
        return;
    // The flag describes the last key pressed in either level field. If that was not a digit, the
    // new text is dropped and the stored level shown again: Backspace on "12" leaves "1" for a
    // moment, then "12" returns.
    if (!m_digitKey) {
        ShowStoredLevel(edit, upDown, property);
        return;
    }
    bool number = false;
    // toInt fails on an empty text, which then counts as 0.
    int value = edit->text().toInt(&number);
    if (!number)
        value = 0;
    {
        // Without the blocker the arrows would write their number back into the edit during
        // typing, for instance turning "007" into "7".
        const QSignalBlocker quiet(upDown);
        upDown->setValue(value);
    }
    // Each accepted digit is written at once: typing 12 over a selected text stores 1 and then 12.
    controller->SetProperty<qint32>(value, property, nullptr, QString());
}

void TWizKRSysSettingsFrm::RedBarOverValueEditChange()
{
    LevelEditChange(RedBarOverValueEdit, RedBarOverUpDown, QStringLiteral("PPM_TopRange"));
}

void TWizKRSysSettingsFrm::ZeroOffsetValueEditChange()
{
    LevelEditChange(ZeroOffsetValueEdit, ZeroOffsetUpDown, QStringLiteral("PPM_ZeroOffset"));
}

// A press on one of the five colour cells stores that colour's tag; a press on the last cell opens
// its list; any other column, such as the -1 of an invalid index, is ignored.
void TWizKRSysSettingsFrm::ControlColorsMouseDown(int column)
{
    if (column < 0 || column >= kColorColumns) {
        if (column == kOtherColorColumn)
            ControlColors->edit(ControlColors->Model()->index(0, kOtherColorColumn));
        return;
    }
    ScaleColorsCB_Edited(kColorTags[column]);
}

// Common end of both ways to choose a colour, the cell and the list. The argument is the stored
// colour number, not a column or list position.
void TWizKRSysSettingsFrm::ScaleColorsCB_Edited(int item)
{
    TEditControllerWizard* controller = GetWizardController();
    if (!controller || !IsInitialized())
        return;
    controller->SetProperty<quint8>(quint8(item), QStringLiteral("PPM_ScaleColor"), nullptr, QString());
    // The mark and the name are worked out from the stored property when a cell is drawn, so the
    // strip must be read and painted again after the write.
    ControlColors->Model()->ReinitAll();
    ControlColors->viewport()->update();
}

// Draws the strip straight from the wizard data; its cells keep no record of their own. A stored
// colour of 0, or no wizard data, leaves the whole row blank.
QVariant TWizKRSysSettingsFrm::ColorRowData(int column, int role)
{
    Krd_ns::TWizardData* data = WizardData();
    const int current = data ? int(data->GetPropUInt8(QStringLiteral("PPM_ScaleColor"))) : 0;
    if (current == 0)
        return QVariant();
    // With 4 stored, the third cell (Green) is the one whose tag matches and gets the second
    // frame.
    if (role == Qt::DecorationRole && column < kColorColumns)
        return Swatch(CodeColor(ColorCode(kColorTags[column])), 14, kColorTags[column] == current);
    // The last cell shows the name and swatch of the stored colour when it is one of the further
    // colours. Otherwise it shows just the arrow, as a sign that there is a list.
    if (column == kOtherColorColumn && (role == Qt::DisplayRole || role == Qt::DecorationRole)) {
        const auto found = std::find_if(m_otherColors.begin(), m_otherColors.end(),
                                        [current](const Bo_ns::TListObject& entry) { return entry.GetValue() == current; });
        if (found == m_otherColors.end())
            return role == Qt::DisplayRole ? QVariant(QStringLiteral("\u25be")) : QVariant();
        return role == Qt::DisplayRole ? QVariant(found->Caption() + QStringLiteral(" \u25be"))
                                       : QVariant(Swatch(CodeColor(ColorCode(current)), 14, true));
    }
    return QVariant();
}

// Both trees use this page as their source, so a node is told apart by climbing to its topmost
// parent and comparing that with the strip's root. Callbacks must ask this first, because nodes of
// the strip have no status record.
bool TWizKRSysSettingsFrm::IsColorRow(const TVSTNode* node) const
{
    while (node && node->Parent)
        node = node->Parent;
    return node == ControlColors->Model()->Root();
}

// ---- status list ------------------------------------------------------------------------------

void TWizKRSysSettingsFrm::FillStates()
{
    TVSTTreeModel* model = VSTTFTStates->Model();
    model->SetRootNodeCount(0);
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!db || m_data->MainViews.Size() == 0)
        return;
    Bo_ns::TObjectsList terms;
    // The main view's number is part of the key: view 12 is looked up as
    // "Wizard_MainView12_Status".
    db->ListKeyTerms(QStringLiteral("Wizard_MainView%1_Status").arg(m_data->MainViews[0].GetValue()), &terms, nullptr);
    model->SetRootNodeCount(terms.Size());
    model->ReinitAll();
}

// Null for a row outside the list, including the -1 that SelectedState returns for "no selection",
// so callers can pass that on unchecked.
TWizKRSysSettingsFrmData::TTFTStateNodeData* TWizKRSysSettingsFrm::StateRow(int row)
{
    TVSTTreeModel* model = VSTTFTStates->Model();
    TVSTNode* node = row >= 0 && row < model->GetRootNodeCount() ? model->NodeOf(model->index(row, 0)) : nullptr;
    return node ? TVSTNodeDataHlpr<TWizKRSysSettingsFrmData::TTFTStateNodeData>::GetNodeData(node) : nullptr;
}

// Fills the record of one status row from the project, both when the row is made and when
// RunStateAction asks for it to be read again. Values come from the control in the main view,
// never from the editor.
void TWizKRSysSettingsFrm::InitNode(TVSTNode* node, bool reinit)
{
    if (IsColorRow(node))
        return;
    auto* record = m_data->States.GetData(node, reinit);
    if (!record)
        return;
    const int row = node->Row;
    // Rows count from 0 and the names from 1, so row 0 is "Status 1".
    record->Element = QStringLiteral("Status %1").arg(row + 1);
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Bo_ns::TObjectsList terms;
    if (db && m_data->MainViews.Size() > 0)
        db->ListKeyTerms(QStringLiteral("Wizard_MainView%1_Status").arg(m_data->MainViews[0].GetValue()), &terms,
                         nullptr);
    // The row number picks the entry in the term list, and the value of that entry is the ID of
    // the control in the view. Row order and term order must therefore stay the same.
    Krd_ns::TKRObjectVec* controls = m_view ? m_view->GetControls() : nullptr;
    auto* control = controls && row < terms.Size()
                        ? dynamic_cast<Krd_ns::ITFTControl*>(controls->GetByID(quint32(terms[row].GetValue())))
                        : nullptr;
    Krd_ns::TColorCode* code = nullptr;
    if (control) {
        Krd_ns::IKRObject* element = control->AsKRO();
        record->Label = element->GetLabelValue() ? element->GetLabelValue()->GetText() : QString();
        record->ColorIndex = element->AsPropertyManager()->GetPropUInt8(QStringLiteral("BACKCOLOR.__color_idx"));
        code = ColorCode(record->ColorIndex);
    } else {
        // A control the view does not have still gets a row, shown as "?" with palette colour 0,
        // so the rows after it keep their numbers.
        record->Label = QStringLiteral("?");
        code = ColorCode(0);
    }
    if (code) {
        record->Color = CodeColor(code);
        record->ColorName = code->GetLabel();
    }
    // Used when the palette has no such colour or the colour has no label; the name then comes
    // from the database's definitions.
    if (record->ColorName.isEmpty() && db)
        record->ColorName = db->Translate(db->GetDefineName(QStringLiteral("KeyColorCode"), record->ColorIndex));
    Krd_ns::IKRObject* device = m_pageDevice ? m_pageDevice->AsKRO() : nullptr;
    // The row owns an ID object of its own that starts at 0, no condition. Only the value is taken
    // over from the control, so the row keeps no pointer to the control's object.
    record->Condition = std::make_unique<Krd_ns::TLogicID>(device ? device->GetProject() : nullptr, 0u);
    if (control && control->GetElemType() == TEditControllerWizard::kStatusControlType) {
        auto* logic = dynamic_cast<Krd_ns::TLogicID*>(
            control->AsKRO()->AsPropertyManager()->GetPropObject(QStringLiteral("logic1"), true));
        if (logic)
            record->Condition->SetValue(logic->GetValue());
    }
}

// Both trees are flat.
int TWizKRSysSettingsFrm::InitChildren(TVSTNode*)
{
    return 0;
}

// Answers for both trees; anything but text, edit text and the colour swatch is left to the view's
// defaults.
QVariant TWizKRSysSettingsFrm::NodeData(TVSTNode* node, int column, int role)
{
    if (IsColorRow(node))
        return ColorRowData(column, role);
    auto* record = TVSTNodeDataHlpr<TWizKRSysSettingsFrmData::TTFTStateNodeData>::GetNodeData(node);
    if (!record)
        return QVariant();
    if (role == Qt::DisplayRole || role == Qt::EditRole) {
        switch (column) {
        case colElement: return record->Element;
        case colText: return record->Label;
        case colColor: return record->ColorName;
        case colCondition: return record->Condition ? record->Condition->GetDescription(false, false) : QString();
        default: return QVariant();
        }
    }
    // The swatch is 18 * 8 / 10 = 14 pixels in integer arithmetic. The order of the factors
    // matters, since 8 / 10 on its own would be 0.
    if (role == Qt::DecorationRole && column == colColor && record->Color.isValid())
        return Swatch(record->Color, kRowHeight * 8 / 10, false);
    return QVariant();
}

// Qt's edit() refuses a cell without ItemIsEditable, so the last column of the strip needs the
// flag even though its tree has no edit triggers.
Qt::ItemFlags TWizKRSysSettingsFrm::NodeFlags(TVSTNode* node, int column)
{
    if (IsColorRow(node))
        return column == kOtherColorColumn ? Qt::ItemIsEnabled | Qt::ItemIsEditable : Qt::ItemIsEnabled;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (column == colText || column == colColor)
        flags |= Qt::ItemIsEditable;
    return flags;
}

// Counterpart of InitNode: releases the record of a status row. Nodes of the strip never received
// one.
void TWizKRSysSettingsFrm::FreeNode(TVSTNode* node)
{
    if (IsColorRow(node))
        return;
    m_data->States.FreeDataIfAssigned(node);
}

// Makes the editor for Text or Color. The pending values are cleared first, so that a colour
// chosen in an earlier edit cannot be written to this row.
QWidget* TWizKRSysSettingsFrm::CreateStateEditor(const QModelIndex& index, QWidget* parent)
{
    auto* record = StateRow(index.row());
    m_editedText.clear();
    m_editedColor = -1;
    if (!record)
        return nullptr;
    if (index.column() == colText) {
        auto* edit = new QLineEdit(parent);
        edit->setMaxLength(kLabelLength);
        new TLengthLimitHint(edit);
        edit->setText(record->Label);
        return edit;
    }
    auto* list = new QComboBox(parent);
    // The entry's value is the ID of the colour, while ColorIndex below is the control's colour
    // index. The preselection works only as long as both use the same numbering.
    for (const Bo_ns::TListObject& entry : m_data->ColorCodes) {
        auto* code = dynamic_cast<Krd_ns::TColorCode*>(entry.GetObject<Krd_ns::IColorCode>());
        list->addItem(QIcon(Swatch(CodeColor(code), 14, false)), entry.Caption(), entry.GetValue());
    }
    // The row's own colour is the one the list starts on.
    list->setCurrentIndex(list->findData(record->ColorIndex));
    return list;
}

// Common path for changing the label, colour or condition of a row: ElemIndex names the row, and
// fill adds the new value. The callers' lambdas hold references to their local variables, so fill
// must not be kept beyond this call.
bool TWizKRSysSettingsFrm::RunStateAction(int action, int row,
                                          const std::function<void(TQuorEditCtrlDragObject*)>& fill)
{
    const bool done = RunWizardAction(action, [&](TQuorEditCtrlDragObject* params) {
        SetActionParam<int>(params, QStringLiteral("ElemIndex"), row);
        fill(params);
    });
    TVSTTreeModel* model = VSTTFTStates->Model();
    // The row is read again whether or not the action succeeded, so after a refused change the
    // list shows the stored value and not the entered one.
    if (TVSTNode* node = model->NodeOf(model->index(row, 0)))
        model->ReinitNode(node);
    return done;
}

// The column decides which of the two pending values applies. A colour is written only if an entry
// was chosen and the controller is in edit mode.
void TWizKRSysSettingsFrm::StateEdited(const QModelIndex& index)
{
    const int row = index.row();
    if (index.column() == colText) {
        const QString text = m_editedText;
        RunStateAction(TEditControllerWizard::kActionStatusLabel, row, [&](TQuorEditCtrlDragObject* params) {
            SetActionParam<QString>(params, QStringLiteral("Value"), text);
        });
    } else if (index.column() == colColor && m_editedColor >= 0) {
        TEditControllerWizard* controller = GetWizardController();
        if (!controller || controller->GetEditMode() != cmEdit)
            return;
        const int value = m_editedColor;
        RunStateAction(TEditControllerWizard::kActionStatusColor, row, [&](TQuorEditCtrlDragObject* params) {
            SetActionParam<int>(params, QStringLiteral("Value"), value);
        });
    }
}

int TWizKRSysSettingsFrm::SelectedState() const
{
    const QModelIndex current = VSTTFTStates->currentIndex();
    return current.isValid() ? current.row() : -1;
}

// Loads the condition of the selected row into the link. Without a selected row the link gets an
// ID of value 0 and the button is switched off.
void TWizKRSysSettingsFrm::VSTTFTStatesChange()
{
    auto* record = StateRow(SelectedState());
    Krd_ns::IKRObject* device = m_pageDevice ? m_pageDevice->AsKRO() : nullptr;
    // The link gets a copy owned by the page and not the record's own object, because InitNode
    // replaces that object each time the row is read again, which would leave the link with a
    // dangling pointer.
    m_shownCondition = std::make_unique<Krd_ns::TLogicID>(device ? device->GetProject() : nullptr,
                                                          record && record->Condition ? record->Condition->GetValue() : 0u);
    StateLogicLink->SetLogicID(m_shownCondition.get());
    Button1->setEnabled(record != nullptr);
}

// Writes the link's condition to the selected row. A pending ID takes precedence over the current
// one, and without a usable ID the value 0 is written, which clears the condition.
void TWizKRSysSettingsFrm::StateLogicLinkIDChange()
{
    const int row = SelectedState();
    if (row < 0)
        return;
    Krd_ns::ILogicID* chosen = StateLogicLink->GetPendingID() ? StateLogicLink->GetPendingID() : StateLogicLink->GetLogicID();
    auto* value = dynamic_cast<Krd_ns::TLogicID*>(chosen);
    const Krd_ns::TLogicID none(0u, 0u);
    RunStateAction(TEditControllerWizard::kActionStatusLogic, row, [&](TQuorEditCtrlDragObject* params) {
        SetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("Value"),
                                           const_cast<Krd_ns::TLogicID*>(value ? value : &none));
    });
    // Reloads the link from the row that was just read again, so that both show what was stored.
    VSTTFTStatesChange();
}

// Accepts a drag only if it carries an assigned logic ID and points at the Condition cell of an
// existing row. Otherwise the result is null and row stays -1.
Krd_ns::ILogicID* TWizKRSysSettingsFrm::DroppedCondition(const QMimeData* data, const QPoint& pos, int& row)
{
    row = -1;
    auto* candidate = dynamic_cast<Krd_ns::ILogicID*>(TQuorLinkEdit::CarriedObject(TQuorDragMimeData::DragObject(data)));
    const QModelIndex index = VSTTFTStates->indexAt(pos);
    auto* record = index.isValid() && index.column() == colCondition ? StateRow(index.row()) : nullptr;
    if (!candidate || !record || !candidate->IsAssigned())
        return nullptr;
    row = index.row();
    return candidate;
}

void TWizKRSysSettingsFrm::VSTTFTStatesDragDrop(const QMimeData* data, const QPoint& pos)
{
    int row = -1;
    Krd_ns::ILogicID* dropped = DroppedCondition(data, pos, row);
    if (!dropped)
        return;
    // The row becomes the selected one, so the link and the write below are that row's.
    VSTTFTStates->setCurrentIndex(VSTTFTStates->Model()->index(row, colCondition));
    // If the selection did not move to the target row, the condition would be written to whichever
    // row is still selected, so the drop is given up.
    if (SelectedState() != row)
        return;
    StateLogicLink->AssignLogicID(dropped, true);
}

// Does nothing without a selected row, because the popup's choice would have no row to go to.
void TWizKRSysSettingsFrm::Button1Click()
{
    if (SelectedState() >= 0)
        ShowLogicPopup(StateLogicLink, StateLogicLink->GetLogicID());
}
