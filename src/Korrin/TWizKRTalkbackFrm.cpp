/*
 * Shows and edits the talkback sources, the talk attenuation and one row of settings per bus.
 * OnEnableFrame picks the device, counts the rows and fills the threshold lists; UpdateFrame then
 * assigns buses to rows and UpdateBusRow loads each row's controls. A row remembers its bus as UID
 * text, and a control finds its row through the Tag property, so a handler goes from sender to row
 * to bus before it writes. Writes go through wizard actions or the wizard controller, not straight
 * into the bus. While m_pageUpdating is set, the bus and attenuation handlers return without
 * writing.
 */
#include "TWizKRTalkbackFrm.h"

#include "TEditControllerWizard.h"
#include "TQuorAudioLink.h"
#include "TQuorCheckBox.h"
#include "TQuorEditCtrlDragObject.h"
#include "TQuorLogicLink.h"
#include "QuorGUIUpdate.h"
#include "TQuorPotCtrl.h"

#include "Audio.h"
#include "AudioID.h"
#include "IBaseDevice.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "SelSourceList.h"
#include "SignalProvidingObject.h"
#include "ISumBus.h"
#include "IVirtualMixer.h"
#include "KRObjectVec.h"
#include "KRRedirector.h"
#include "LogicID.h"
#include "WizardData.h"

#include "IHWInfoDB.h"

#include "IBlockObject.h"
#include "IItemIDProvider.h"
#include "IQuorApp.h"
#include "IQuorPropertyManager.h"
#include "ItemID.h"
#include "ItemIDRefBase.h"
#include "ListObject.h"
#include "UID.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>

#include <algorithm>
#include <memory>
#include <set>

namespace {

constexpr int kLineHeight = 21;
constexpr int kRowHeight = 27;
constexpr int kLinkWidth = 150;
// The columns of a bus row.
constexpr int kNameLeft = 8;
// These offsets place both the titles in PanelHeader and the controls in BuildRow, so a column
// moves as a whole when its constant changes.
constexpr int kStereoLeft = 84;
constexpr int kTalk1Left = 128;
constexpr int kTalk2Left = 308;
constexpr int kLimiterLeft = 490;
constexpr int kThresholdLeft = 530;
constexpr int kCFSourceLeft = 608;
constexpr int kSelectLeft = 770;
constexpr int kList1Left = 814;
constexpr int kList2Left = 842;

// Texts the name labels start with. UpdateBusRow replaces them by the bus's display name; a row
// that has had no bus yet keeps the text from here.
const char* const kDesignNames[TWizKRTalkbackFrm::kRowCount] = {"PGM 1", "PGM 2", "AUX1", "AUX2", "AUX3",
                                                                "AUX4",  "CF 1",  "CF 2", "CF 3", "CF 4"};

// Builds the object name of a row's control, and RowControl uses the same formats to find it
// again: "cbLimiterValue%d" with row 3 gives "cbLimiterValue3". The format must hold exactly one
// int conversion, and a name changed in BuildRow must change in each lookup too.
QString RowName(const char* format, int row)
{
    return QString::asprintf(format, row);
}

// Stores the row number where RowOf reads it back. A control without this tag resolves to row -1,
// and its handler then does nothing.
void SetTag(QObject* control, int row)
{
    control->setProperty("Tag", row);
}

QLabel* Caption(QWidget* parent, const QString& text, int x, int y, const char* name = nullptr)
{
    auto* label = new QLabel(text, parent);
    if (name)
        label->setObjectName(QLatin1StringView(name));
    // The bold font has to be set before adjustSize, or the label would be sized for the narrower
    // normal font and cut its text.
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->move(x, y);
    label->adjustSize();
    return label;
}

// Creates a box without connecting it. The callers use clicked, which Qt emits for user clicks but
// not for setChecked, so loading a row doesn't start the write handlers.
Quor_ctrls::TQuorCheckBox* MakeBox(QWidget* parent, const QString& name, const QString& text, const char* hint, int x, int y)
{
    auto* box = new Quor_ctrls::TQuorCheckBox(parent);
    box->setObjectName(name);
    box->setText(text);
    box->move(x, y + 2);
    box->adjustSize();
    TKRWizardBase::SetHintKey(box, hint);
    return box;
}

QComboBox* MakeList(QWidget* parent, const QString& name, const char* hint, int x, int y, int width)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->setEditable(false);
    list->setGeometry(x, y, width, kLineHeight);
    TKRWizardBase::SetHintKey(list, hint);
    return list;
}

// The boxes' channels share their labels ("In 1" on each box), and so do the fader channels made
// from them: an entry whose fader channel is fed by a unit's channel is named with that unit
// first, as the signal lists name a channel ("Box-1.In 1").
void NameEntriesByTheirUnits(QComboBox* list)
{
    // Has to run once after each fill of the list: it puts the prefix before whatever text is
    // there, so a second pass over the same entries would give "Box-1.Box-1.In 1".
    for (int i = 0; i < list->count(); ++i) {
        Bo_ns::IItemIDProvider* item = ComboItemProvider(list, i);
        // The path runs from the list entry to its item, to the object owning that item, to the
        // audio ID in the owner's "Source" property. An entry where one of these steps yields
        // nothing keeps its plain label.
        auto* channel = item ? dynamic_cast<Krd_ns::IKRObject*>(item->GetOwner()) : nullptr;
        auto* source = channel ? dynamic_cast<Krd_ns::TAudioID*>(
                                     channel->AsPropertyManager()->GetPropObject(QStringLiteral("Source")))
                               : nullptr;
        if (!source || source->IsUnassigned())
            continue;
        // The unit's name, or one of the answers for a signal that no unit's channel provides.
        const QString unit = source->GetProviderUnitName();
        if (unit.isEmpty() || unit == QLatin1String("(none)") || unit == QLatin1String("(unknown)"))
            continue;
        list->setItemText(i, unit + u'.' + list->itemText(i));
    }
    // The entries have grown by the unit names, so the drop-down width is fitted after the loop
    // and not per entry.
    FitComboDropDownWidth(list);
}

// Gives the object through which a sum bus's properties are read. The bus's own AsSumBusKRO is
// preferred, with a cast of the object itself as the second choice; anything that isn't an ISumBus
// gives null.
Krd_ns::IKRObject* BusObject(Bo_ns::IBlockObject* object)
{
    auto* bus = dynamic_cast<Krd_ns::ISumBus*>(object);
    Krd_ns::IKRObject* kro = bus ? bus->AsSumBusKRO() : nullptr;
    return kro ? kro : (bus ? dynamic_cast<Krd_ns::IKRObject*>(object) : nullptr);
}

// Text form of the bus's UID, as kept in m_rowBuses and sent as "StrBusUID" with the actions. It
// is empty for a null bus or one that yields no UID, and RowBus takes empty text as no bus.
QString UIDText(Krd_ns::IKRObject* bus)
{
    Bo_ns::TUID uid;
    return bus && bus->AsBO()->GetUID(uid) ? uid.ToUIDString() : QString();
}

// The bus's first audio signal; the empty ID without one.
Krd_ns::TAudioID BusSignal(Krd_ns::IKRObject* bus)
{
    // A null bus, a bus that provides no signals and a missing signal 0,0 all end in the ID with
    // value 0, which SourceListHolds answers with false. Otherwise the caller gets a detached ID
    // by value, so it holds no pointer into the bus.
    auto* signal = bus ? dynamic_cast<Krd_ns::ISignalProvidingObject*>(bus->AsBO()) : nullptr;
    Krd_ns::TAudioID* id = signal ? signal->GetAudioID(0, 0) : nullptr;
    return id ? id->Detached() : Krd_ns::TAudioID(0u, 0u);
}

Krd_ns::TAudio* DeviceAudio(Krd_ns::IBaseDevice* device)
{
    return device ? dynamic_cast<Krd_ns::TAudio*>(device->GetAudio()) : nullptr;
}

// Whether the device's selector source list (0 or 1) holds the signal.
bool SourceListHolds(Krd_ns::IBaseDevice* device, int list, const Krd_ns::TAudioID& signal)
{
    Krd_ns::TAudio* audio = DeviceAudio(device);
    Krd_ns::TKRObjectVec* lists = audio ? audio->GetVector(Krd_ns::TAudio::SelSourceLists) : nullptr;
    // The list index is checked against the vector's size before it is used, so a device with a
    // single selector list just answers false for list 1.
    if (!lists || signal.GetValue() == 0 || quint32(list) >= lists->Size())
        return false;
    auto* sources = dynamic_cast<Krd_ns::ISelSourceList*>(lists->GetByIndex(quint32(list)));
    return sources && sources->FindSourceEntry(signal);
}

} // namespace

TWizKRTalkbackFrm::TWizKRTalkbackFrm(QWidget* owner) : TKRWizardBase(owner)
{
    setObjectName(QStringLiteral("WizKRTalkbackFrm"));
    resize(866, 570);
    BuildLayout();
}

// The link fields are children of this widget, and QWidget would delete them only after the
// members m_shownLogic and m_shownAudio are gone. Deleting them here keeps them from outliving the
// IDs they point to.
TWizKRTalkbackFrm::~TWizKRTalkbackFrm()
{
    // The fields go before the values they show.
    for (TQuorLinkEdit* link : findChildren<TQuorLinkEdit*>())
        delete link;
}

// Builds the fixed parts and the rows once, from the constructor, before a device is known. No
// values are read here; the fields stay unfilled until OnEnableFrame.
void TWizKRTalkbackFrm::BuildLayout()
{
    PanelSources = new QWidget(this);
    PanelSources->setObjectName(QStringLiteral("PanelSources"));
    PanelSources->setGeometry(0, 0, width(), 96);
    Caption(PanelSources, QStringLiteral("Talk 1 Source"), kNameLeft, 15);
    quorTB1SrcLink = TKRWizardBase::MakeSourceLink<TQuorAudioLink>(PanelSources, QStringLiteral("quorTB1SrcLink"), "STR_TALKSOURCE1", 100, 12, kLinkWidth);
    btnTB1SrcSelect = TKRWizardBase::MakeSourceButton(PanelSources, QStringLiteral("btnTB1SrcSelect"), "STR_TALK1SOURCE_SELECT", 252, 12);
    Caption(PanelSources, QStringLiteral("Talk 2 Source"), kNameLeft, 45);
    quorTB2SrcLink = TKRWizardBase::MakeSourceLink<TQuorAudioLink>(PanelSources, QStringLiteral("quorTB2SrcLink"), "STR_TALKSOURCE2", 100, 42, kLinkWidth);
    btnTB2SrcSelect = TKRWizardBase::MakeSourceButton(PanelSources, QStringLiteral("btnTB2SrcSelect"), "STR_TALK2SOURCE_SELECT", 252, 42);
    TalkAttenuation = new TQuorPotCtrl(PanelSources);
    TalkAttenuation->setObjectName(QStringLiteral("TalkAttenuation"));
    TalkAttenuation->SetMin(kAttenuationOff);
    // This upper limit holds only until the page is first enabled; OnEnableFrame lowers it to 0.
    TalkAttenuation->SetMax(100);
    TalkAttenuation->SetScaling(2);
    TalkAttenuation->SetCaption(QStringLiteral("Talk Attenuation:"));
    TalkAttenuation->SetUnits(QStringLiteral("dB"));
    TalkAttenuation->setGeometry(320, 4, 180, 88);
    // Every step the user sees is written: a turn by wheel or arrow keys has no release, and a save
    // from the tool bar takes no focus, so a change reported only at the end would be lost.
    TalkAttenuation->SetChangeImmediate(true);
    connect(btnTB1SrcSelect, &QPushButton::clicked, this, [this] { actnSetTB1SourceExecute(); });
    connect(btnTB2SrcSelect, &QPushButton::clicked, this, [this] { actnSetTB2SourceExecute(); });
    quorTB1SrcLink->OnIDChange = [this](QObject*) { quorTB1SrcLinkIDChange(); };
    quorTB2SrcLink->OnIDChange = [this](QObject*) { quorTB2SrcLinkIDChange(); };
    // The pot reports through plain callbacks, not Qt signals, so QSignalBlocker wouldn't silence
    // it. m_pageUpdating does that job in TalkAttenuationChange.
    TalkAttenuation->OnChange = [this](TQuorPotCtrl*) { TalkAttenuationChange(); };
    TalkAttenuation->OnGetValueStr = [this](TQuorPotCtrl*, QString& text) { TalkAttenuationGetValueStr(text); };

    PanelHeader = new QWidget(this);
    PanelHeader->setObjectName(QStringLiteral("PanelHeader"));
    PanelHeader->setGeometry(0, 96, width(), 48);
    Caption(PanelHeader, QStringLiteral("Bus-"), kNameLeft, 4);
    Caption(PanelHeader, QStringLiteral("name"), kNameLeft, 18);
    Caption(PanelHeader, QStringLiteral("Stereo"), kStereoLeft - 8, 18);
    Caption(PanelHeader, QStringLiteral("Talk 1 Condition"), kTalk1Left, 18);
    Caption(PanelHeader, QStringLiteral("Talk 2 Condition"), kTalk2Left, 18);
    Caption(PanelHeader, QStringLiteral("Limiter"), kLimiterLeft, 18);
    Caption(PanelHeader, QStringLiteral("CF Source"), kCFSourceLeft, 18);
    Label11 = Caption(PanelHeader, QStringLiteral("Use"), kSelectLeft - 4, 4, "Label11");
    Label3 = Caption(PanelHeader, QStringLiteral("Output"), kSelectLeft - 14, 18, "Label3");
    Label12 = Caption(PanelHeader, QStringLiteral("Select"), kSelectLeft - 12, 32, "Label12");
    Caption(PanelHeader, QStringLiteral("Add to"), kList1Left + 4, 0);
    Caption(PanelHeader, QStringLiteral("Selector List"), kList1Left - 26, 14);
    Caption(PanelHeader, QStringLiteral("1      2"), kList1Left + 4, 28);

    // The rows are created for the full kRowCount, whatever the device has; UpdateFrame later
    // disables those without a bus. Row 0 starts at y 144, under the two header panels of 96 and
    // 48, and row 9 at 144 + 9 * 27 = 387.
    for (int row = 0; row < kRowCount; ++row) {
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("PanelBus%1").arg(row));
        SetTag(panel, row);
        panel->setGeometry(0, 144 + row * kRowHeight, width(), kRowHeight);
        BuildRow(row, panel);
    }
}

// Creates one row's controls, names them with the row number and tags them with it. Each control
// hands itself to its handler as the sender, so one set of handlers serves the rows, and row order
// may change which bus a control edits without any reconnecting.
void TWizKRTalkbackFrm::BuildRow(int row, QWidget* panel)
{
    const int y = 3;
    auto tagged = [row](QWidget* control) {
        SetTag(control, row);
        return control;
    };
    auto* name = Caption(panel, QLatin1StringView(kDesignNames[row]), kNameLeft, y + 3);
    name->setObjectName(RowName("BusLabel%d", row));
    TKRWizardBase::SetHintKey(name, "STR_BUSNAME");
    tagged(name);
    auto* stereo = MakeBox(panel, RowName("ckbStereo%d", row), QString(), "STR_CHG_BUSSTEREO", kStereoLeft, y);
    tagged(stereo);
    connect(stereo, &QCheckBox::clicked, this, [this, stereo] { ckbSetAudioFormat(stereo); });
    // Both talk conditions get the same pair of field and button. The lambdas capture link, button
    // and talk by value, since these loop variables are gone by the time the user acts.
    for (int talk = 1; talk <= 2; ++talk) {
        const int left = talk == 1 ? kTalk1Left : kTalk2Left;
        auto* link = TKRWizardBase::MakeSourceLink<TQuorLogicLink>(panel, RowName(talk == 1 ? "quorTB1Logic%d" : "quorTB2Logic%d", row),
                                              talk == 1 ? "STR_TALK1COND_SELECT" : "STR_TALK2COND", left, y, kLinkWidth);
        tagged(link);
        link->OnIDChange = [this, link, talk](QObject*) {
            if (talk == 1)
                quorTB1LogicChange(link);
            else
                quorTB2LogicChange(link);
        };
        auto* button = TKRWizardBase::MakeSourceButton(panel, RowName(talk == 1 ? "btnTB1Cond%d" : "btnTB2Cond%d", row),
                                  talk == 1 ? "STR_TALK1COND_SELECT" : "STR_TALK2COND", left + kLinkWidth + 2, y);
        tagged(button);
        connect(button, &QPushButton::clicked, this, [this, button, talk] {
            if (talk == 1)
                actnSetTB1ConditionExecute(button);
            else
                actnSetTB2ConditionExecute(button);
        });
    }
    auto* limiter =
        MakeBox(panel, RowName("ckbEnableLimiter%d", row), QStringLiteral("On"), "STR_LIMITER_ONOFF", kLimiterLeft, y);
    tagged(limiter);
    connect(limiter, &QCheckBox::clicked, this, [this, limiter] { ckbEnableBusLimiter(limiter); });
    auto* threshold = MakeList(panel, RowName("cbLimiterValue%d", row), "STR_LIMITER_THRESHOLD", kThresholdLeft, y, 68);
    tagged(threshold);
    connect(threshold, &QComboBox::activated, this, [this, threshold] {
        cbBusLimiterValueChange(threshold);
        // The page takes the focus after a choice, so the arrow keys typed next don't go on
        // changing the threshold of this bus.
        setFocus();
    });
    // The clean feed source and the output box exist only from this row on. For the rows above,
    // RowControl returns null for them, which UpdateBusRow has to test before use.
    if (row >= kFirstCleanFeedControlRow) {
        auto* source = MakeList(panel, RowName("cbCFSource%d", row), "STR_CF_SOURCE_SELECT", kCFSourceLeft, y, 150);
        tagged(source);
        connect(source, &QComboBox::activated, this, [this, source] {
            cbCFSourceChange(source);
            setFocus();
        });
        auto* select = MakeBox(panel, RowName("ckbSelSourceBus%d", row), QString(), "STR_CF_OUTSEL", kSelectLeft, y);
        tagged(select);
        connect(select, &QCheckBox::clicked, this, [this, select] { ckbSelSourceBusClick(select); });
    }
    // The selector lists are counted from 1 in the control names but from 0 in the actions: the
    // box "ckbSelSrcList1Bus%d" stands for list index 0.
    for (int list = 1; list <= 2; ++list) {
        auto* box = MakeBox(panel, RowName(list == 1 ? "ckbSelSrcList1Bus%d" : "ckbSelSrcList2Bus%d", row), QString(),
                            "STR_CF_OUTSEL", list == 1 ? kList1Left : kList2Left, y);
        tagged(box);
        connect(box, &QCheckBox::clicked, this, [this, box, list] {
            if (list == 1)
                ckbSelSrcList1Click(box);
            else
                ckbSelSrcList2Click(box);
        });
    }
}

template <class T> T* TWizKRTalkbackFrm::RowControl(const char* format, int row) const
{
    // Searches the children by name and type. It returns null if the row has no such control, so
    // callers check the result. Asking for QCheckBox also finds the TQuorCheckBox objects that
    // MakeBox creates, as findChild accepts derived classes.
    return findChild<T*>(RowName(format, row));
}

// Returns -1 for a null sender and for one whose Tag is missing or no number. RowBus turns that
// into no bus, so handlers need no range check of their own.
int TWizKRTalkbackFrm::RowOf(const QObject* sender)
{
    bool ok = false;
    const int row = sender ? sender->property("Tag").toInt(&ok) : -1;
    return ok ? row : -1;
}

void TWizKRTalkbackFrm::OnDisableFrame() {}

void TWizKRTalkbackFrm::OnEnableFrame()
{
    // The device has to be taken first, since the counts below, UpdateFrame and RowBus all work on
    // m_pageDevice. Only the first virtual mixer is used; without a device or a mixer the counts
    // become 0 and the rows end up disabled.
    m_pageDevice = SelectedDevice();
    const std::vector<Krd_ns::IVirtualMixer*> mixers =
        m_pageDevice ? m_pageDevice->GetVirtualMixers() : std::vector<Krd_ns::IVirtualMixer*>();
    Krd_ns::IVirtualMixer* mixer = mixers.empty() ? nullptr : mixers.front();
    Krd_ns::IKRRedirector* sums = mixer ? mixer->GetBuses() : nullptr;
    Krd_ns::IKRRedirector* feeds = mixer ? mixer->GetN1Buses() : nullptr;
    m_cleanFeedRows = feeds ? int(feeds->GetCount()) : 0;
    // One bus fewer than the mixer counts gets a row: 5 sum buses give 4 rows. UpdateFrame leaves
    // out the buses of kSkippedBusKind and stops at this number. The max keeps a mixer without sum
    // buses from giving -1.
    m_sumBusRows = std::max(0, (sums ? int(sums->GetCount()) : 0) - 1);
    m_rows = m_cleanFeedRows + m_sumBusRows;
    for (int row = 0; row < m_rows; ++row) {
        auto* list = RowControl<QComboBox>("cbLimiterValue%d", row);
        if (!list)
            continue;
        // Clearing and refilling would emit currentIndexChanged for each intermediate state, so
        // the list's signals are held back.
        const QSignalBlocker quiet(list);
        list->clear();
        // The entry's value is the threshold as an unsigned byte: -20 dB is stored as 236.
        // UpdateBusRow converts the bus's value the same way before it searches, otherwise
        // negative thresholds would match no entry.
        for (int db = kHighestThreshold; db >= kLowestThreshold; --db)
            list->addItem(QStringLiteral("%1dB").arg(db), int(quint8(qint8(db))));
    }
    // Comes after the refill because it selects the stored threshold in each list, which an empty
    // list couldn't take.
    UpdateFrame();
    // Attenuations are shown as positions of 0 or below, so the pot needs no range above 0.
    TalkAttenuation->SetMax(0);
    TKRWizardBase::OnEnableFrame();
}

// Hides the three stacked words of the "Use Output Select" title in modes 3 and 7, where
// UpdateBusRow also hides the boxes below it.
void TWizKRTalkbackFrm::ShowColumnTitles(quint8 mode)
{
    const bool shown = mode != 7 && mode != 3;
    Label3->setVisible(shown);
    Label11->setVisible(shown);
    Label12->setVisible(shown);
}

// Reloads the page from the device and the wizard data. It relies on the row counts OnEnableFrame
// has set, and gives the sum buses the first rows and the clean feeds the rows after them.
void TWizKRTalkbackFrm::UpdateFrame()
{
    // Setting the pot and the fields may call their change handlers. The flag stops the bus and
    // attenuation handlers from writing the loaded values back, and the rollback restores it on
    // leaving the function.
    const QScopedValueRollback<bool> reading(m_pageUpdating, true);
    const quint8 mode = WizardMode(m_pageDevice);
    ShowColumnTitles(mode);
    ShowTalkSource(quorTB1SrcLink, QStringLiteral("TalkSource1"));
    ShowTalkSource(quorTB2SrcLink, QStringLiteral("TalkSource2"));
    Krd_ns::TWizardData* data = WizardData();
    // The stored attenuation is a positive number and the pot shows its negative: 20 becomes
    // position -20. TalkAttenuationChange turns it round again.
    TalkAttenuation->SetPosition(data ? -int(data->GetPropUInt8(QStringLiteral("TalkAttenuation"))) : 0);

    std::set<QString> disabled;
    // The hardware database can list buses to leave out for a set-up mode; for mode 3 the key is
    // WIZMODE3_DISABLE_BUS. Its entries are compared with the bus's display name, so a renamed bus
    // no longer matches.
    if (Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB()) {
        Bo_ns::TObjectsList names;
        db->ListKeyTerms(QStringLiteral("WIZMODE%1_DISABLE_BUS").arg(mode), &names, nullptr);
        for (const Bo_ns::TListObject& entry : names)
            disabled.insert(entry.Caption());
    }
    // A disabled bus gives null but still uses up its row, so the buses after it stay in the rows
    // they would have had anyway.
    auto shown = [&](Bo_ns::IBlockObject* object) -> Krd_ns::IKRObject* {
        Krd_ns::IKRObject* bus = BusObject(object);
        return bus && !disabled.contains(bus->GetDisplayName()) ? bus : nullptr;
    };

    // The device's data lives on the main thread, where the page reads it: the bus lists need no
    // guard of their own here.
    Krd_ns::TAudio* audio = DeviceAudio(m_pageDevice);
    int row = 0;
    if (Krd_ns::TKRObjectVec* buses = audio ? audio->GetVector(Krd_ns::TAudio::PgmBuses) : nullptr) {
        for (quint32 i = 0; i < buses->Size() && row < m_sumBusRows; ++i) {
            Bo_ns::IBlockObject* object = buses->GetByIndex(i);
            auto* sum = dynamic_cast<Krd_ns::ISumBus*>(object);
            // A bus of the skipped kind uses no row, unlike a disabled one: the test comes before
            // row is counted up.
            if (!sum || sum->GetBusType() == kSkippedBusKind)
                continue;
            UpdateBusRow(row++, shown(object));
        }
    }
    if (Krd_ns::TKRObjectVec* feeds = audio ? audio->GetVector(Krd_ns::TAudio::CleanFeeds) : nullptr) {
        // If fewer sum buses were found than m_sumBusRows, the clean feeds move up, because row
        // simply goes on from the last one filled. Rows past kRowCount are ignored by
        // UpdateBusRow.
        for (quint32 i = 0; i < feeds->Size() && i < quint32(m_cleanFeedRows); ++i)
            UpdateBusRow(row++, shown(feeds->GetByIndex(i)));
    }
    // The rows left without a bus are shown as none, so no row offers controls that edit nothing.
    for (; row < kRowCount; ++row)
        UpdateBusRow(row, nullptr);
}

// Gives the field an ID object of its own, made from the bare value and the device's project,
// which m_shownLogic owns. The field is switched to the new object before the map entry is
// replaced, since that replacement frees the old one it was showing.
Krd_ns::TLogicID* TWizKRTalkbackFrm::ShownLogic(TQuorLogicLink* link, quint32 value)
{
    Krd_ns::IKRObject* device = m_pageDevice ? m_pageDevice->AsKRO() : nullptr;
    auto shown = std::make_unique<Krd_ns::TLogicID>(device ? device->GetProject() : nullptr, value);
    Krd_ns::TLogicID* id = shown.get();
    link->SetLogicID(id);
    m_shownLogic[link] = std::move(shown);
    return id;
}

// Loads one row from its bus, or disables it for a null bus. Most controls of a disabled row keep
// what they last showed, as only a live bus gives them new values.
void TWizKRTalkbackFrm::UpdateBusRow(int row, Krd_ns::IKRObject* bus)
{
    if (row < 0 || row >= kRowCount)
        return;
    // This assignment ties the row to its bus for the handlers. A null bus stores empty text, so a
    // disabled row can't write to the bus it showed earlier.
    m_rowBuses[size_t(row)] = UIDText(bus);
    const bool live = bus != nullptr;
    auto* sum = dynamic_cast<Krd_ns::ISumBus*>(bus ? bus->AsBO() : nullptr);
    Bo_ns::IQuorPropertyManager* props = bus ? bus->AsPropertyManager() : nullptr;
    const quint8 mode = live ? WizardMode(m_pageDevice) : 0;

    if (auto* name = RowControl<QLabel>("BusLabel%d", row)) {
        name->setEnabled(live);
        if (bus) {
            name->setText(bus->GetDisplayName());
            name->adjustSize();
        }
    }
    // A condition's "..." button goes with its field.
    for (const char* format : {"btnTB1Cond%d", "btnTB2Cond%d"})
        if (auto* button = RowControl<QPushButton>(format, row))
            button->setEnabled(live);
    for (const char* format : {"quorTB1Logic%d", "quorTB2Logic%d"}) {
        auto* link = RowControl<TQuorLogicLink>(format, row);
        if (!link)
            continue;
        link->setEnabled(live);
        // With a bus, its condition is shown afresh. Without one, a field that has never had an ID
        // gets one with value 0, and a field that has one keeps it, greyed out.
        if (props)
            ShownLogic(link, props->GetPropUInt32(qstrcmp(format, "quorTB1Logic%d") == 0 ? QStringLiteral("Talk1")
                                                                                          : QStringLiteral("Talk2")));
        else if (!m_shownLogic.contains(link))
            ShownLogic(link, 0);
    }
    const bool limiterOn = props && props->GetPropUInt8(QStringLiteral("LimiterOn")) != 0;
    if (auto* limiter = RowControl<QCheckBox>("ckbEnableLimiter%d", row)) {
        limiter->setEnabled(live);
        if (live)
            limiter->setChecked(limiterOn);
    }
    if (auto* threshold = RowControl<QComboBox>("cbLimiterValue%d", row)) {
        if (live) {
            // With the limiter off, the list looks for the value 0 whatever threshold the bus
            // holds. If no entry has the value, findData gives -1 and the list shows no selection.
            const int value = limiterOn ? int(quint8(props->GetPropInt32(QStringLiteral("Threshold")))) : 0;
            const QSignalBlocker quiet(threshold);
            threshold->setCurrentIndex(threshold->findData(value));
        }
        threshold->setEnabled(live && limiterOn);
    }
    if (auto* stereo = RowControl<QCheckBox>("ckbStereo%d", row)) {
        stereo->setEnabled(live);
        if (sum)
            stereo->setChecked(sum->GetBusFormat() == 1);
    }
    // The signal is fetched once for both selector list boxes, which are ticked if the device's
    // list holds it.
    const Krd_ns::TAudioID signal = BusSignal(bus);
    for (int list = 0; list < 2; ++list) {
        auto* box = RowControl<QCheckBox>(list == 0 ? "ckbSelSrcList1Bus%d" : "ckbSelSrcList2Bus%d", row);
        if (!box)
            continue;
        box->setEnabled(live);
        if (live)
            box->setChecked(SourceListHolds(m_pageDevice, list, signal));
    }
    auto* select = RowControl<QCheckBox>("ckbSelSourceBus%d", row);
    auto* source = RowControl<QComboBox>("cbCFSource%d", row);
    // Only a clean feed shows the output box and the source list. For other buses and empty rows
    // both are hidden, and not just disabled, because the row may have held a clean feed before.
    if (sum && sum->GetBusType() == kCleanFeedBusKind) {
        // A clean feed can fall into a row above kFirstCleanFeedControlRow, where BuildRow made
        // neither control; the rest of the row is already loaded by then.
        if (!select || !source)
            return;
        select->setEnabled(true);
        select->setVisible(mode != 7 && mode != 3);
        // The value 2 means ticked, matching the 2 or 0 that ckbSelSourceBusClick sends.
        select->setChecked(props->GetPropUInt8(QStringLiteral("SelectorList")) == 2);
        source->setEnabled(true);
        source->setVisible(true);
        Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
        FillComboItemIDRef(source, props, app ? app->GetEditorContainerProvider() : nullptr,
                           QStringLiteral("CFSource"));
        // Follows the fill directly, as it needs the fresh labels without a unit name.
        NameEntriesByTheirUnits(source);
    } else {
        if (select)
            select->hide();
        if (source)
            source->hide();
    }
    ShowColumnTitles(WizardMode(m_pageDevice));
}

QString TWizKRTalkbackFrm::RowBusUID(int row) const
{
    return row >= 0 && row < kRowCount ? m_rowBuses[size_t(row)] : QString();
}

// Looks the bus up anew on each call instead of keeping a pointer, so a bus deleted since the last
// UpdateFrame gives null here and not a dangling pointer. Null also comes back for an empty row, a
// row out of range or a missing project.
Krd_ns::IKRObject* TWizKRTalkbackFrm::RowBus(int row)
{
    const QString text = RowBusUID(row);
    Krd_ns::IKRObject* device = m_pageDevice ? m_pageDevice->AsKRO() : nullptr;
    Krd_ns::IKRProject* project = device ? device->GetProject() : nullptr;
    Bo_ns::TUID uid;
    if (text.isEmpty() || !project || !uid.FromUIDString(text))
        return nullptr;
    Bo_ns::IBlockObject* object = project->AsKRO()->AsBO()->GetByUID(&uid);
    if (!object || !Bo_ns::IBlockObject::IsBlockObject(object, "TWizKRTalkbackFrm::RowBus"))
        return nullptr;
    return BusObject(object);
}

// Sends one plain value of a bus as a wizard action. The bus travels as UID text, and the
// parameter name is left out if empty, as for the stereo format. A bool variant is sent as bool
// and others as int, so the callers turn a tick into 0 or 1 first.
bool TWizKRTalkbackFrm::SetBusValue(int action, Krd_ns::IKRObject* bus, const QString& parameter,
                                    const QVariant& value)
{
    return RunWizardAction(action, [&](TQuorEditCtrlDragObject* params) {
        SetActionParam<QString>(params, QStringLiteral("StrBusUID"), UIDText(bus));
        if (value.typeId() == QMetaType::Bool)
            SetActionParam<bool>(params, QStringLiteral("Value"), value.toBool());
        else
            SetActionParam<int>(params, QStringLiteral("Value"), value.toInt());
        if (!parameter.isEmpty())
            SetActionParam<QString>(params, QStringLiteral("PName"), parameter);
    });
}

void TWizKRTalkbackFrm::ckbSetAudioFormat(QObject* sender)
{
    // During loading the bus is taken as null, which lets the one test below cover both that case
    // and a row without a bus. The other bus handlers follow the same pattern.
    Krd_ns::IKRObject* bus = m_pageUpdating ? nullptr : RowBus(RowOf(sender));
    auto* box = qobject_cast<QCheckBox*>(sender);
    if (!bus || !box)
        return;
    // Sends 1 for stereo and 0 otherwise; UpdateBusRow ticks the box when GetBusFormat gives 1.
    SetBusValue(TEditControllerWizard::kActionBusSetting, bus, QString(), int(box->isChecked()));
}

// Stores a changed talk condition in the bus. The format finds the field in the sender's row and
// the parameter names the property, so both talk columns share this code.
void TWizKRTalkbackFrm::BusLogicChanged(QObject* sender, const char* format, const QString& parameter)
{
    const int row = RowOf(sender);
    Krd_ns::IKRObject* bus = m_pageUpdating ? nullptr : RowBus(row);
    auto* link = RowControl<TQuorLogicLink>(format, row);
    if (!bus || !link)
        return;
    // A pending ID is the new choice and goes before the ID already shown. If there is neither,
    // the empty ID is sent, which clears the condition.
    Krd_ns::ILogicID* chosen = link->GetPendingID() ? link->GetPendingID() : link->GetLogicID();
    const Krd_ns::TLogicID none(0u, 0u);
    auto* value = dynamic_cast<Krd_ns::TLogicID*>(chosen);
    RunWizardAction(TEditControllerWizard::kActionBusLogic, [&](TQuorEditCtrlDragObject* params) {
        SetActionParam<QString>(params, QStringLiteral("StrBusUID"), UIDText(bus));
        SetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("LogicID"),
                                           const_cast<Krd_ns::TLogicID*>(value ? value : &none));
        SetActionParam<QString>(params, QStringLiteral("PName"), parameter);
    });
    // The field shows what the bus holds now.
    ShownLogic(link, bus->AsPropertyManager()->GetPropUInt32(parameter));
}

void TWizKRTalkbackFrm::quorTB1LogicChange(QObject* sender)
{
    BusLogicChanged(sender, "quorTB1Logic%d", QStringLiteral("Talk1"));
}

void TWizKRTalkbackFrm::quorTB2LogicChange(QObject* sender)
{
    BusLogicChanged(sender, "quorTB2Logic%d", QStringLiteral("Talk2"));
}

void TWizKRTalkbackFrm::ckbEnableBusLimiter(QObject* sender)
{
    const int row = RowOf(sender);
    Krd_ns::IKRObject* bus = m_pageUpdating ? nullptr : RowBus(row);
    auto* box = qobject_cast<QCheckBox*>(sender);
    auto* threshold = RowControl<QComboBox>("cbLimiterValue%d", row);
    if (!bus || !box || !threshold)
        return;
    SetBusValue(TEditControllerWizard::kActionBusNumber, bus, QStringLiteral("LimiterOn"), int(box->isChecked()));
    // The list follows the box at once, since this handler doesn't reload the row.
    threshold->setEnabled(box->isChecked());
}

void TWizKRTalkbackFrm::cbBusLimiterValueChange(QObject* sender)
{
    Krd_ns::IKRObject* bus = m_pageUpdating ? nullptr : RowBus(RowOf(sender));
    auto* list = qobject_cast<QComboBox*>(sender);
    if (!bus || !list || list->currentIndex() < 0)
        return;
    // Sends the entry's byte value, so choosing -20 dB passes 236. The page reads only the low
    // byte back, where 236 and -20 are the same.
    SetBusValue(TEditControllerWizard::kActionBusNumber, bus, QStringLiteral("Threshold"),
                list->currentData().toInt());
}

void TWizKRTalkbackFrm::cbCFSourceChange(QObject* sender)
{
    Krd_ns::IKRObject* bus = m_pageUpdating ? nullptr : RowBus(RowOf(sender));
    auto* sum = dynamic_cast<Krd_ns::ISumBus*>(bus ? bus->AsBO() : nullptr);
    auto* list = qobject_cast<QComboBox*>(sender);
    // The index test matters because an empty selection has no data: toUInt would turn it into 0
    // and the source would be changed to that.
    if (!sum || sum->GetBusType() != kCleanFeedBusKind || !list || list->currentIndex() < 0)
        return;
    // The choice's value object: the bus's own reference, set to the entry's item.
    Bo_ns::TItemIDRefBase* current = GetItemIDRefObject(bus->AsPropertyManager(), QStringLiteral("CFSource"));
    if (!current)
        return;
    // The reference is cloned and the clone changed, so the bus's own object stays as it is until
    // the action sets it. The unique_ptr keeps the clone alive until the action has returned.
    std::unique_ptr<Bo_ns::IQuorClass> value(current->Clone());
    auto* choice = dynamic_cast<Bo_ns::TItemIDRefBase*>(value.get());
    if (!choice)
        return;
    choice->SetIDQuiet(list->currentData().toUInt());
    RunWizardAction(TEditControllerWizard::kActionBusObject, [&](TQuorEditCtrlDragObject* params) {
        SetActionParam<QString>(params, QStringLiteral("StrBusUID"), UIDText(bus));
        SetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("Value"), value.get());
        SetActionParam<QString>(params, QStringLiteral("PName"), QStringLiteral("CFSource"));
    });
    // Reloads the whole page, which also fills this source list again and puts the unit names back
    // before its entries.
    OnEnableFrame();
}

void TWizKRTalkbackFrm::ckbSelSourceBusClick(QObject* sender)
{
    Krd_ns::IKRObject* bus = m_pageUpdating ? nullptr : RowBus(RowOf(sender));
    auto* box = qobject_cast<QCheckBox*>(sender);
    if (!bus || !box)
        return;
    // The choice for 2 or 0, made from the parameter's own value; none without one.
    auto* current = dynamic_cast<Bo_ns::TItemID*>(bus->AsPropertyManager()->GetPropObject(QStringLiteral("SelectorList"), true));
    // A copy is changed, not the property's own object, so the new value reaches the bus through
    // the action alone.
    std::unique_ptr<Bo_ns::TItemID> choice = current ? std::make_unique<Bo_ns::TItemID>(*current) : nullptr;
    if (choice)
        choice->SetValue(box->isChecked() ? 2u : 0u);
    RunWizardAction(TEditControllerWizard::kActionBusObject, [&](TQuorEditCtrlDragObject* params) {
        SetActionParam<QString>(params, QStringLiteral("StrBusUID"), UIDText(bus));
        SetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("Value"), choice.get());
        SetActionParam<QString>(params, QStringLiteral("PName"), QStringLiteral("SelectorList"));
    });
}

// Adds the bus's signal to one of the device's selector lists or takes it out, depending on the
// box. The list is index 0 or 1, and the entry is identified by the signal, the same one
// UpdateBusRow uses to tick the box.
void TWizKRTalkbackFrm::SourceListClick(QObject* sender, const char* format, int list)
{
    const int row = RowOf(sender);
    Krd_ns::IKRObject* bus = m_pageUpdating ? nullptr : RowBus(row);
    auto* box = RowControl<QCheckBox>(format, row);
    if (!bus || !box)
        return;
    Krd_ns::TAudioID signal = BusSignal(bus);
    RunWizardAction(TEditControllerWizard::kActionSourceList, [&](TQuorEditCtrlDragObject* params) {
        SetActionParam<bool>(params, QStringLiteral("Add"), box->isChecked());
        SetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("AudioID"), &signal);
        SetActionParam<int>(params, QStringLiteral("IdxSrcList"), list);
    });
}

void TWizKRTalkbackFrm::ckbSelSrcList1Click(QObject* sender)
{
    SourceListClick(sender, "ckbSelSrcList1Bus%d", 0);
}

void TWizKRTalkbackFrm::ckbSelSrcList2Click(QObject* sender)
{
    SourceListClick(sender, "ckbSelSrcList2Bus%d", 1);
}

// Opens the pop-up for a row's condition and stores nothing itself. The choice is written by
// BusLogicChanged, once the field reports a changed ID.
void TWizKRTalkbackFrm::ShowConditionPopup(QObject* sender, const char* format, const QString& parameter)
{
    const int row = RowOf(sender);
    auto* link = RowControl<TQuorLogicLink>(format, row);
    if (!link)
        return;
    // The pop-up offers the sources of the device that owns the value it is given: the bus's own
    // condition, not the field's copy, which belongs to no device.
    Krd_ns::IKRObject* bus = RowBus(row);
    auto* held = bus ? dynamic_cast<Krd_ns::TLogicID*>(bus->AsPropertyManager()->GetPropObject(parameter)) : nullptr;
    ShowLogicPopup(link, held ? static_cast<Krd_ns::ILogicID*>(held) : link->GetLogicID());
}

void TWizKRTalkbackFrm::actnSetTB1ConditionExecute(QObject* sender)
{
    ShowConditionPopup(sender, "quorTB1Logic%d", QStringLiteral("Talk1"));
}

void TWizKRTalkbackFrm::actnSetTB2ConditionExecute(QObject* sender)
{
    ShowConditionPopup(sender, "quorTB2Logic%d", QStringLiteral("Talk2"));
}

void TWizKRTalkbackFrm::actnSetTB1SourceExecute()
{
    ShowAudioPopup(quorTB1SrcLink, quorTB1SrcLink->GetAudioID());
}

void TWizKRTalkbackFrm::actnSetTB2SourceExecute()
{
    ShowAudioPopup(quorTB2SrcLink, quorTB2SrcLink->GetAudioID());
}

// Shows a detached copy of the wizard data's source, or the ID with value 0 if there is none. As
// in ShownLogic, the field gets the new object before the map assignment frees the one before it.
void TWizKRTalkbackFrm::ShowTalkSource(TQuorAudioLink* link, const QString& property)
{
    Krd_ns::TWizardData* data = WizardData();
    auto* held = data ? dynamic_cast<Krd_ns::TAudioID*>(data->GetPropObject(property)) : nullptr;
    auto shown = std::make_unique<Krd_ns::TAudioID>(held ? held->Detached() : Krd_ns::TAudioID(0u, 0u));
    link->SetAudioID(shown.get());
    m_shownAudio[link] = std::move(shown);
}

// Writes the chosen source to the wizard data, preferring the pending ID and using the empty ID if
// nothing is chosen. The source is then read back, so the field shows what was really stored.
void TWizKRTalkbackFrm::TalkSourceChanged(TQuorAudioLink* link, const QString& property)
{
    TEditControllerWizard* controller = GetWizardController();
    if (!controller)
        return;
    Krd_ns::TAudioID* chosen = link->GetPendingID() ? link->GetPendingID() : link->GetAudioID();
    Krd_ns::TAudioID none(0u, 0u);
    controller->SetProperty<Bo_ns::IQuorClass*>(chosen ? chosen : &none, property, nullptr, QString());
    // Replaces the field's ID object, to which chosen may still point, so chosen must not be used
    // after this call.
    ShowTalkSource(link, property);
}

void TWizKRTalkbackFrm::quorTB1SrcLinkIDChange()
{
    TalkSourceChanged(quorTB1SrcLink, QStringLiteral("TalkSource1"));
}

void TWizKRTalkbackFrm::quorTB2SrcLinkIDChange()
{
    TalkSourceChanged(quorTB2SrcLink, QStringLiteral("TalkSource2"));
}

void TWizKRTalkbackFrm::TalkAttenuationChange()
{
    TEditControllerWizard* controller = GetWizardController();
    if (m_pageUpdating || !controller)
        return;
    // The end of a turn reports the value its steps already wrote: that is no second change.
    const quint8 value = quint8(-TalkAttenuation->Position());
    Krd_ns::TWizardData* data = WizardData();
    if (data && data->GetPropUInt8(QStringLiteral("TalkAttenuation")) == value)
        return;
    controller->SetProperty<quint8>(value, QStringLiteral("TalkAttenuation"), nullptr, QString());
}

// Replaces the number by "Off" at the lowest position, which is kAttenuationOff as set in
// BuildLayout. At other positions the text stays as the pot passed it in.
void TWizKRTalkbackFrm::TalkAttenuationGetValueStr(QString& text)
{
    if (TalkAttenuation->Position() == kAttenuationOff)
        text = QStringLiteral("Off");
}
