/*
 * Builds the monitoring page from two tables, one of output rows and one of panels, and ties its
 * parts together by object name. A row's prefix runs through the names of its links and dim boxes,
 * so a condition finds its source by composing a name, and a button finds its link through a table
 * built from the same rows. BuildLayout makes the controls once; OnEnableFrame then hides, places
 * and fills them for the selected device. The potentiometer edit runs both ways through
 * EditDefaultChange, with m_pageUpdating choosing between loading and storing.
 */
#include "TWizKRMonitoringFrm.h"

#include "TEditControllerWizard.h"
#include "TQuorAudioLink.h"
#include "TQuorLogicLink.h"

#include "IBaseDevice.h"
#include "IKRObject.h"
#include "WizardData.h"

#include "IHWInfoDB.h"

#include "IQuorPropertyManager.h"
#include "ListObject.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>

namespace {

constexpr int kLineHeight = 21;
// Within a row block: the "Condition" and "Source" captions, then one column block per
// talkback with the link, its button and the two dim boxes.
constexpr int kTalkbackLeft = 62;
// Must hold the link, its button and both dim boxes: the second box ends at 200 + 36 + 18 = 254,
// inside the 270 of one talkback.
constexpr int kTalkbackStep = 270;
constexpr int kLinkWidth = 170;
constexpr int kDimLeft = 200;
constexpr int kDimStep = 36;
constexpr int kPairHeight = 54;
constexpr int kSourceOffset = 24;
// The talkback group's columns.
constexpr int kRowLabelsLeft = 8;
constexpr int kBlocksLeft = 66;
constexpr int kBlocksTop = 58;
// 62 + 2 * 270 = 602; the blocks start at 66 and so end at 668, left of the mono column at 690.
constexpr int kBlockWidth = kTalkbackLeft + 2 * kTalkbackStep;
constexpr int kMonoLeft = 690;
constexpr int kCueColumnLeft = 728;
constexpr int kGroupLeft = 8;
constexpr int kGroupWidth = 1026;

// One monitor output row: its element prefix, its row captions, its block and the line pair
// inside the block.
struct TMonitorRow
{
    // The start of the element names, such as SPK1_COND1. Unlike the captions it must be unique,
    // since FindRow stops at the first match.
    const char* Prefix;
    const char* Label1;
    // Empty for a row with a single caption; ButtonStem then takes the prefix instead of joining
    // both captions.
    const char* Label2;
    // Index into kBlocks, so it must follow any change in that table's order.
    int Block;
    // 0 for the upper and 1 for the lower pair; it must stay below the block's Pairs.
    int Pair;
};

constexpr TMonitorRow kRows[] = {
    {"SPK1", "MON1", "SPK", 0, 0}, {"HP1", "MON1", "HP", 0, 1}, {"SPK2", "MON2", "SPK", 1, 0},
    {"HP2", "MON2", "HP", 1, 1},   {"MON3", "MON3", "", 2, 0},  {"MON4", "MON4", "", 3, 0},
    {"TBSPK", "TB SPK", "", 4, 0},
};

struct TBlock
{
    const char* Name;
    int Top;
    int Pairs;
};

// Each top is the previous top plus the height of its pairs and a gap of 4: 58 + 2 * 54 + 4 = 170,
// then 282, 340 and 398. BuildLayout assigns the panel members by index and takes the last entry
// as the lower end of the caption column, so the order matters.
constexpr TBlock kBlocks[] = {
    {"PanelMonitor1", kBlocksTop, 2},       {"PanelMonitor2", kBlocksTop + 112, 2},
    {"PanelMonitor3", kBlocksTop + 224, 1}, {"Panel2", kBlocksTop + 282, 1},
    {"PanelMonitors", kBlocksTop + 340, 1},
};

// The y of a row's condition line inside the talkback group.
int RowTop(const TMonitorRow& row)
{
    // HP2 is pair 1 of the block at 170: 170 + 54 + 4 = 228.
    return kBlocks[row.Block].Top + row.Pair * kPairHeight + 4;
}

// Gives null for an unknown prefix. BuildLayout dereferences the result directly, so the prefixes
// it passes must be in kRows.
const TMonitorRow* FindRow(const char* prefix)
{
    for (const TMonitorRow& row : kRows)
        if (qstrcmp(row.Prefix, prefix) == 0)
            return &row;
    return nullptr;
}

QLabel* Caption(QWidget* parent, const QString& text, int x, int y)
{
    auto* label = new QLabel(text, parent);
    label->move(x, y);
    // No layout manages the label, so it must be sized here; the mute field's position is computed
    // from this width.
    label->adjustSize();
    return label;
}

QCheckBox* MakeBox(QWidget* parent, const QString& name, const char* hint, int x, int y)
{
    auto* box = new QCheckBox(parent);
    box->setObjectName(name);
    box->setGeometry(x, y, 18, 18);
    TKRWizardBase::SetHintKey(box, hint);
    return box;
}

// The button names of a row: "MON1_SPK", "MON1_HP", "MON2_SPK", "MON2_HP", "MON3", "MON4", "TBSPK".
QString ButtonStem(const TMonitorRow& row)
{
    if (*row.Label2 == '\0')
        return QLatin1StringView(row.Prefix);
    return QStringLiteral("%1_%2").arg(QLatin1StringView(row.Label1), QLatin1StringView(row.Label2));
}

} // namespace

const std::map<QString, QString>& TWizKRMonitoringFrm::ButtonLinks()
{
    // Built once, on the first call. Keys and values repeat the formats BuildLayout uses for the
    // object names: btn_MON1_SPK_TB2_Src leads to SPK1_SOURCE2. A name changed in one place only
    // leaves the button without its link.
    static const std::map<QString, QString> links = [] {
        std::map<QString, QString> map;
        for (const TMonitorRow& row : kRows) {
            const QString stem = ButtonStem(row);
            const QString prefix = QLatin1StringView(row.Prefix);
            for (int n = 1; n <= 2; ++n) {
                map[QStringLiteral("btn_%1_TB%2_Cond").arg(stem).arg(n)] = QStringLiteral("%1_COND%2").arg(prefix).arg(n);
                map[QStringLiteral("btn_%1_TB%2_Src").arg(stem).arg(n)] = QStringLiteral("%1_SOURCE%2").arg(prefix).arg(n);
            }
        }
        // These three buttons sit in the cue column, outside the row pattern, so they are listed
        // singly.
        map[QStringLiteral("btn_MON1_SPK_DIM_Cond")] = QStringLiteral("SPK1_DIM");
        map[QStringLiteral("btn_MON1_SPK_MUTE_Cond")] = QStringLiteral("SPK1_MUTE");
        map[QStringLiteral("btn_MON2_SPK_DIM_Cond")] = QStringLiteral("SPK2_DIM");
        return map;
    }();
    return links;
}

TWizKRMonitoringFrm::TWizKRMonitoringFrm(QWidget* owner) : TKRWizardBase(owner)
{
    setObjectName(QStringLiteral("WizKRMonitoringFrm"));
    resize(1042, 619);
    BuildLayout();
}

TWizKRMonitoringFrm::~TWizKRMonitoringFrm() = default;

void TWizKRMonitoringFrm::BuildLayout()
{
    PanelMainOptions = new QGroupBox(QStringLiteral(" Talkback Options "), this);
    PanelMainOptions->setObjectName(QStringLiteral("PanelMainOptions"));
    PanelMainOptions->setGeometry(kGroupLeft, 8, kGroupWidth, kMainOptionsHeight);

    // The header over the two talkback column blocks and their dim columns.
    for (int n = 1; n <= 2; ++n) {
        const int left = kBlocksLeft + kTalkbackLeft + (n - 1) * kTalkbackStep;
        Caption(PanelMainOptions, QStringLiteral(" Incoming Talkback %1").arg(n), left, 38);
        Caption(PanelMainOptions, QStringLiteral("DIM"), left + kDimLeft - 2, 22);
        Caption(PanelMainOptions, QStringLiteral("SPK"), left + kDimLeft + kDimStep - 2, 22);
        Caption(PanelMainOptions, QStringLiteral("MON1"), left + kDimLeft - 6, 38);
        Caption(PanelMainOptions, QStringLiteral("MON2"), left + kDimLeft + kDimStep - 6, 38);
    }

    Panel5 = new QWidget(PanelMainOptions);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    // Holds the row captions beside the blocks, from the first block's top to the last one's
    // bottom: 398 + 54 - 58 = 394 high.
    Panel5->setGeometry(kRowLabelsLeft, kBlocksTop, kBlocksLeft - kRowLabelsLeft - 2, kBlocks[std::size(kBlocks) - 1].Top + kPairHeight - kBlocksTop);

    QWidget* blocks[std::size(kBlocks)];
    for (size_t i = 0; i < std::size(kBlocks); ++i) {
        blocks[i] = new QWidget(PanelMainOptions);
        blocks[i]->setObjectName(QLatin1StringView(kBlocks[i].Name));
        blocks[i]->setGeometry(kBlocksLeft, kBlocks[i].Top, kBlockWidth, kBlocks[i].Pairs * kPairHeight);
    }
    PanelMonitor1 = blocks[0];
    PanelMonitor2 = blocks[1];
    PanelMonitor3 = blocks[2];
    Panel2 = blocks[3];
    PanelMonitors = blocks[4];

    for (const TMonitorRow& row : kRows) {
        QWidget* block = blocks[row.Block];
        const QString prefix = QLatin1StringView(row.Prefix);
        const QString stem = ButtonStem(row);
        // Relative to the block, the parent of the links, while labelTop is relative to Panel5 and
        // so includes the block's offset: for HP2, top is 58 and labelTop is 228 - 58 = 170.
        const int top = row.Pair * kPairHeight + 4;
        const int sourceTop = top + kSourceOffset;
        const int labelTop = RowTop(row) - kBlocksTop;
        Caption(Panel5, QLatin1StringView(row.Label1), 2, labelTop + 3);
        if (*row.Label2 != '\0')
            Caption(Panel5, QLatin1StringView(row.Label2), 2, labelTop + kSourceOffset + 3);
        Caption(block, QStringLiteral("Condition"), 0, top + 3);
        Caption(block, QStringLiteral("Source"), 0, sourceTop + 3);
        for (int n = 1; n <= 2; ++n) {
            const int left = kTalkbackLeft + (n - 1) * kTalkbackStep;
            TKRWizardBase::MakeSourceLink<TQuorLogicLink>(block, QStringLiteral("%1_COND%2").arg(prefix).arg(n), "STR_MON_COND", left, top,
                                     kLinkWidth);
            TKRWizardBase::MakeSourceButton(block, QStringLiteral("btn_%1_TB%2_Cond").arg(stem).arg(n), "STR_MON_COND_SELECT",
                       left + kLinkWidth + 2, top);
            for (int i = 1; i <= 2; ++i)
                MakeBox(block, QStringLiteral("%1_TALK%2_DIM%3").arg(prefix).arg(n).arg(i),
                        i == 1 ? "STR_MON_DIM1" : "STR_MON_DIM2", left + kDimLeft + (i - 1) * kDimStep, top + 2);
            TKRWizardBase::MakeSourceLink<TQuorAudioLink>(block, QStringLiteral("%1_SOURCE%2").arg(prefix).arg(n), "STR_MON_SPK_SOURCE",
                                     left, sourceTop, kLinkWidth);
            TKRWizardBase::MakeSourceButton(block, QStringLiteral("btn_%1_TB%2_Src").arg(stem).arg(n), "STR_MON_SOURCE_SELECT",
                       left + kLinkWidth + 2, sourceTop);
        }
    }

    // The monitors' mono switches, on the rows of their speakers.
    Caption(PanelMainOptions, QStringLiteral("Monitor"), kMonoLeft - 12, 14);
    Caption(PanelMainOptions, QStringLiteral("is"), kMonoLeft + 2, 26);
    Caption(PanelMainOptions, QStringLiteral("Mono"), kMonoLeft - 6, 38);
    for (const char* prefix : {"SPK1", "SPK2", "MON3", "MON4"}) {
        // The fourth character of each listed prefix is the monitor's number: SPK2 gives
        // MON2_MONO, MON3 gives MON3_MONO.
        const int monitor = prefix[3] - '0';
        MakeBox(PanelMainOptions, QStringLiteral("MON%1_MONO").arg(monitor), "STR_MON_STEREO", kMonoLeft,
                RowTop(*FindRow(prefix)) + 2);
    }

    // Cue add and split of the first monitor, its dim and mute conditions, the second monitor's
    // dim condition and the talkback speaker's cue add.
    GroupBox2 = new QGroupBox(PanelMainOptions);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    const int cueTop = 16;
    const int columnWidth = kGroupWidth - kCueColumnLeft - 8;
    GroupBox2->setGeometry(kCueColumnLeft, cueTop, columnWidth, kMainOptionsHeight - cueTop - 8);
    Caption(GroupBox2, QStringLiteral("Cue"), 18, 6);
    Caption(GroupBox2, QStringLiteral("Add"), 4, 22);
    Caption(GroupBox2, QStringLiteral("Split"), 32, 22);
    Caption(GroupBox2, QStringLiteral("DIM Condition"), 66, 22);
    // RowTop counts from the talkback group, but GroupBox2 starts 16 below that group's top, so
    // the offset comes off to line the controls up with their rows: 62 - 16 = 46 for SPK1.
    const int spk1 = RowTop(*FindRow("SPK1")) - cueTop;
    const int hp1 = RowTop(*FindRow("HP1")) - cueTop;
    const int spk2 = RowTop(*FindRow("SPK2")) - cueTop;
    const int tbspk = RowTop(*FindRow("TBSPK")) - cueTop;
    // Side by side the two condition fields of the first speaker would be too narrow for a
    // condition such as "Plemora.Device Running": the dim condition takes the speaker's condition
    // line under its header, the mute condition its source line beside its caption, and both
    // reach to their buttons at the column's right edge.
    const int buttonLeft = columnWidth - 8 - kSourceLineHeight;
    const int fieldRight = buttonLeft - 2;
    const int dimLeft = 64;
    MakeBox(GroupBox2, QStringLiteral("SPK1_CUETO"), "STR_MON_CUEADD", 8, spk1 + 2);
    MakeBox(GroupBox2, QStringLiteral("SPK1_CUESPLIT"), "STR_MON_CUESPLIT", 36, spk1 + 2);
    TKRWizardBase::MakeSourceLink<TQuorLogicLink>(GroupBox2, QStringLiteral("SPK1_DIM"), "STR_MON_SPK_DIM_COND", dimLeft, spk1,
                                                  fieldRight - dimLeft);
    TKRWizardBase::MakeSourceButton(GroupBox2, QStringLiteral("btn_MON1_SPK_DIM_Cond"), "STR_MON_COND_SELECT", buttonLeft, spk1);
    const QLabel* muteCaption = Caption(GroupBox2, QStringLiteral("MUTE Condition"), 4, spk1 + kSourceOffset + 3);
    const int muteLeft = muteCaption->x() + muteCaption->width() + 4;
    TKRWizardBase::MakeSourceLink<TQuorLogicLink>(GroupBox2, QStringLiteral("SPK1_MUTE"), "STR_MON_SPK_MUTE_COND", muteLeft,
                                                  spk1 + kSourceOffset, fieldRight - muteLeft);
    TKRWizardBase::MakeSourceButton(GroupBox2, QStringLiteral("btn_MON1_SPK_MUTE_Cond"), "STR_MON_COND_SELECT", buttonLeft,
                                    spk1 + kSourceOffset);
    MakeBox(GroupBox2, QStringLiteral("HP1_CUETO"), "STR_MON_CUEADD", 8, hp1 + 2);
    MakeBox(GroupBox2, QStringLiteral("HP1_CUESPLIT"), "STR_MON_CUESPLIT", 36, hp1 + 2);
    TKRWizardBase::MakeSourceLink<TQuorLogicLink>(GroupBox2, QStringLiteral("SPK2_DIM"), "STR_MON_SPK_DIM_COND", dimLeft, spk2,
                                                  fieldRight - dimLeft);
    TKRWizardBase::MakeSourceButton(GroupBox2, QStringLiteral("btn_MON2_SPK_DIM_Cond"), "STR_MON_COND_SELECT", buttonLeft, spk2);
    MakeBox(GroupBox2, QStringLiteral("TBSPK_CUETO"), "STR_MON_CUEADD", 8, tbspk + 2);

    GroupBox3 = new QGroupBox(QStringLiteral(" Additional Options "), this);
    GroupBox3->setObjectName(QStringLiteral("GroupBox3"));
    // QRect's bottom() is top + height - 1, hence the + 1; PlaceAdditionalOptions computes the
    // same position after changing the height.
    GroupBox3->setGeometry(kGroupLeft, PanelMainOptions->geometry().bottom() + 1 + kGroupGap, kGroupWidth, 56);
    Caption(GroupBox3, QStringLiteral("MON1 CUESPLIT"), 12, 26);
    Caption(GroupBox3, QStringLiteral("Potentiometer Default Value: "), 120, 26);
    EditDefault = new QLineEdit(QStringLiteral("0"), GroupBox3);
    EditDefault->setObjectName(QStringLiteral("EditDefault"));
    // Four characters are just enough for "-101".
    EditDefault->setMaxLength(4);
    EditDefault->setGeometry(290, 23, 40, kLineHeight);
    // Only the arrows show: the number is the edit's.
    UDDefault = new QSpinBox(GroupBox3);
    UDDefault->setObjectName(QStringLiteral("UDDefault"));
    // EditDefaultChange clamps typed numbers to this same range.
    UDDefault->setRange(kPotMinimum, kPotMaximum);
    UDDefault->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    UDDefault->setFocusPolicy(Qt::NoFocus);
    UDDefault->setGeometry(330, 23, 17, kLineHeight);
    Caption(GroupBox3, QStringLiteral("(-101...0dB)"), 354, 26);
    // An arrow click changes the edit's text, whose textChanged then stores the value, so typing
    // and arrows share a single path to the property.
    connect(UDDefault, &QSpinBox::valueChanged, this, [this](int value) { EditDefault->setText(QString::number(value)); });
    connect(EditDefault, &QLineEdit::textChanged, this, [this] { EditDefaultChange(); });
}

void TWizKRMonitoringFrm::OnDisableFrame() {}

void TWizKRMonitoringFrm::OnEnableFrame()
{
    m_pageDevice = SelectedDevice();
    if (m_pageDevice) {
        const quint8 mode = WizardMode(m_pageDevice);
        HideControlsOfMode(mode);
        PlaceAdditionalOptions(mode);
        HookButtons();
        InitLogicLinks();
        InitAudioLinks();
        InitCheckBoxes();
        // Must follow the link initialisation: the colours and the dim boxes' enabled state are
        // derived from the IDs the links hold.
        UpdateLinkStates();
        // While this is set, EditDefaultChange copies the stored value into the edit instead of
        // storing the edit's text; the flag's old value returns at the end of the block.
        const QScopedValueRollback<bool> reading(m_pageUpdating, true);
        EditDefaultChange();
    }
    TKRWizardBase::OnEnableFrame();
}

// Each term listed under the mode's key, such as WIZMODE3_HIDE_MONITOR_CONTROLS, names a control
// to hide. Terms without a matching control are passed over, and without a database nothing is
// hidden.
void TWizKRMonitoringFrm::HideControlsOfMode(quint8 mode)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!db)
        return;
    Bo_ns::TObjectsList names;
    db->ListKeyTerms(QStringLiteral("WIZMODE%1_HIDE_MONITOR_CONTROLS").arg(mode), &names, nullptr);
    // The database keeps its terms in capitals, component names are matched without regard to case
    // ("btn_MON1_SPK_DIM_Cond" is listed as "BTN_MON1_SPK_DIM_COND").
    const QList<QWidget*> controls = findChildren<QWidget*>();
    for (const Bo_ns::TListObject& entry : names)
        for (QWidget* control : controls)
            if (control->objectName().compare(entry.Caption(), Qt::CaseInsensitive) == 0)
                control->setVisible(false);
}

void TWizKRMonitoringFrm::PlaceAdditionalOptions(quint8 mode)
{
    Krd_ns::IKRObject* object = m_pageDevice->AsKRO();
    const quint32 height =
        object ? object->GetConst(QStringLiteral("$WizardType.WIZMODE%1_MainOptions_Height").arg(mode), nullptr,
                                  kConstNotDefined)
               : kConstNotDefined;
    // kConstNotDefined was passed as the default, so it marks a mode without a height of its own,
    // and the group then keeps its present height.
    if (height != kConstNotDefined)
        PanelMainOptions->resize(PanelMainOptions->width(), int(height));
    // Done in either case, so the options stay right below the talkback group whatever its height.
    GroupBox3->move(GroupBox3->x(), PanelMainOptions->y() + PanelMainOptions->height() + kGroupGap);
}

// Null for no button, for a name that is not in the table and for a link that does not exist.
TQuorLinkEdit* TWizKRMonitoringFrm::GetLinkForButton(QAbstractButton* button)
{
    if (!button)
        return nullptr;
    const auto it = ButtonLinks().find(button->objectName());
    return it == ButtonLinks().end() ? nullptr : findChild<TQuorLinkEdit*>(it->second);
}

QString TWizKRMonitoringFrm::GetElementPrefix()
{
    return QStringLiteral("WIZARD_MON");
}

void TWizKRMonitoringFrm::UpdateLinkStates()
{
    // Both kinds of link have to be visited: each update colours only the partner, so a source
    // marks its condition and a condition its source.
    for (QObject* child : findChildren<QObject*>()) {
        if (auto* audio = qobject_cast<TQuorAudioLink*>(child))
            UpdateAudioLinkState(audio);
        else if (auto* logic = qobject_cast<TQuorLogicLink*>(child))
            UpdateLogicLinkState(logic);
    }
}

namespace {

// The partner of a row's link: the name up to and including its first "_", the partner's kind
// and the link's last character ("SPK1_SOURCE2" with "COND" gives "SPK1_COND2").
QString RowPartner(const QString& name, const QString& kind)
{
    // back() needs at least one character.
    if (name.isEmpty())
        return QString();
    // In a name without "_" indexOf gives -1, so left(0) keeps nothing of it.
    return name.left(name.indexOf(u'_') + 1) + kind + name.back();
}

} // namespace

void TWizKRMonitoringFrm::UpdateAudioLinkState(TQuorAudioLink* link)
{
    if (!link)
        return;
    // The condition is flagged when a source is chosen but its condition is missing; with both or
    // neither set the flag is off.
    if (auto* condition = findChild<TQuorLogicLink*>(RowPartner(link->objectName(), QStringLiteral("COND"))))
        SetLinkColor(condition, HasAudioID(link) && !HasLogicID(condition));
}

void TWizKRMonitoringFrm::UpdateLogicLinkState(TQuorLogicLink* link)
{
    if (!link)
        return;
    const QString name = link->objectName();
    // This also sorts out the logic links outside the talkback rows: SPK1_DIM gives SPK1_SOURCEM,
    // a name no link has, so the method ends there.
    auto* source = findChild<TQuorAudioLink*>(RowPartner(name, QStringLiteral("SOURCE")));
    if (!source)
        return;
    const bool condition = HasLogicID(link);
    SetLinkColor(source, condition && !HasAudioID(source));
    const QString dims = RowPartner(name, QStringLiteral("TALK"));
    // For SPK1_COND2 these are SPK1_TALK2_DIM1 and SPK1_TALK2_DIM2; they can be ticked only while
    // that condition is set.
    auto* dim1 = findChild<QCheckBox*>(dims + QStringLiteral("_DIM1"));
    auto* dim2 = findChild<QCheckBox*>(dims + QStringLiteral("_DIM2"));
    if (dim1 && dim2) {
        dim1->setEnabled(condition);
        dim2->setEnabled(condition);
    }
}

void TWizKRMonitoringFrm::EditDefaultChange()
{
    TEditControllerWizard* controller = GetWizardController();
    // Neither loading nor storing happens unless the controller is in edit mode.
    if (!controller || controller->GetEditMode() != cmEdit)
        return;
    if (m_pageUpdating) {
        Krd_ns::TWizardData* data = WizardData();
        const qint8 value = data ? qint8(data->GetPropInt32(QStringLiteral("CUESPLIT_POT_VALUE"))) : 0;
        // Both signals are held back, otherwise setting the text or the number would start this
        // method again through the connections made in BuildLayout.
        const QSignalBlocker quietEdit(EditDefault);
        const QSignalBlocker quietUpDown(UDDefault);
        EditDefault->setText(QString::number(value));
        UDDefault->setValue(value);
        return;
    }
    bool number = false;
    int value = EditDefault->text().toInt(&number);
    // Half-typed text such as "-", or an empty edit, counts as 0.
    if (!number)
        value = 0;
    value = std::clamp(value, UDDefault->minimum(), UDDefault->maximum());
    {
        // A signal from the spin box would rewrite the edit during typing: with the box at -5, a
        // lone "-" counts as 0 and would at once become "0", so a new negative number could not be
        // typed.
        const QSignalBlocker quiet(UDDefault);
        UDDefault->setValue(value);
    }
    controller->SetProperty<char>(char(value), QStringLiteral("CUESPLIT_POT_VALUE"), nullptr, QString());
}
