/*
 * Edits the options of the signal selected in the signals list, as a stack of small panels chosen
 * by the signal's hardware type. The property controller reports a new context to SetObject, which
 * sets the object, channel, logic and device pointers together; UpdatePanels then asks the
 * hardware database which panels the type has, and OnGroupPanelShown fills them. Most edits are
 * not written to the object here but sent as actions to the signals controller, whose selection
 * they apply to. Fader channel and unit edits go through two further controllers, and selector
 * lists are changed directly inside an undo operation. After an edit the panels are read again
 * from the project.
 */
#include "TIOOptionsFrm.h"

#include "TOptionPanels.h"

#include "TEditControllerFaderChs.h"
#include "TEditControllerPropMan.h"
#include "TQuorAudioFrm.h"
#include "TQuorAudioLink.h"
#include "TQuorAudioSources.h"
#include "TQuorEditCtrlIOUnitSignals.h"
#include "TQuorEditCtrlOUnitBase.h"
#include "TQuorEditorContainer.h"
#include "TQuorLogicFrame.h"
#include "TQuorLogicLink.h"
#include "TQuorLogicSources.h"

#include "Audio.h"
#include "IUndoManager.h"
#include "AES67StreamConfig.h"
#include "AudioID.h"
#include "FaderCh.h"
#include "IBaseDevice.h"
#include "IKRChannel.h"
#include "IKRObject.h"
#include "IOChannel.h"
#include "IOLogic.h"
#include "IOUnit.h"
#include "IVirtualMixer.h"
#include "KRRedirector.h"
#include "LogicID.h"
#include "OutputRouting.h"
#include "SelSourceList.h"
#include "WizardChannels.h"

#include "HWInfoDefs.h"
#include "HWLogic.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IUnitPortManager.h"

#include "IBlockObject.h"
#include "IQuorApp.h"
#include "IQuorPropertyManager.h"
#include "GlobalIDProvider.h"
#include "IKRProject.h"
#include "IItemIDProvider.h"
#include "IItemIDProviding.h"
#include "QuorAppTrace.h"
#include "QuorEditControllerTypes.h"
#include "TECLabelEditGUIProvider.h"
#include "TLengthLimitHint.h"
#include "TQuorEditCtrlDragObject.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSignalBlocker>

using namespace Krd_ns;

namespace {

constexpr uint32_t kTraceDebug = 0x20005;
// Height of a one-row panel. Panels with more rows use multiples of it, and FillSources switches
// its panel between one and two rows.
constexpr int kPanelHeight = 30;
constexpr int kCaptionWidth = 130;
// Key of the device-wide routing and stream configuration that FillSources and FillSubscription
// fall back on when the channel has none of its own.
constexpr quint32 kDefaultKey = 0x80000000;
constexpr quint32 kStereoFormat = 1;
// Action numbers given to the edit controllers. The property change goes to the signals
// controller, add and remove go to the fader channel controller, and rename is only recognised in
// OnPropActionState. They must stay the numbers those controllers use.
constexpr uint32_t kActChangeProperty = 58;
constexpr uint32_t kActRename = 8;
constexpr uint32_t kActAdd = 1;
constexpr uint32_t kActRemove = 7;
// The ID scheme of the pools: the project's item of it is the pool of a fader channel on a device
// without an input pool.
constexpr quint32 kPoolScheme = 78;

// Key term group naming the panels that are kept only when the device has its WizType set;
// UpdatePanels strikes them from the list of any other device.
const QString kExclusive = QStringLiteral("WIZARD_EXCLUSIVE_IOCONFIGOPTIONS");
// Entry added when a type ends up with no panels. Its spelling is that of the panel made in the
// constructor, so the two must change together.
const QString kNoOptions = QStringLiteral("IOP_NoOptions");
const QString kWizardView = QStringLiteral("IOP_WizardView");

Hwinfo_ns::IHWInfoDB* Database()
{
    return Hwinfo_ns::GetHWInfoDB();
}

// A null object gives a null manager, so callers can chain lookups and test once. Several callers
// use the result unchecked, but only for objects they already know to be present.
Bo_ns::IQuorPropertyManager* PropertiesOf(IKRObject* object)
{
    return object ? object->AsPropertyManager() : nullptr;
}

TAudio* AudioOf(IBaseDevice* device)
{
    return device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
}

// Only a TIOChannel has a unit. Any other channel, or none, gives null, which leaves the level
// lists empty and gives the unit controller no context.
TIOUnit* UnitOf(IKRChannel* channel)
{
    auto* own = channel ? dynamic_cast<TIOChannel*>(channel) : nullptr;
    return own ? own->GetUnit() : nullptr;
}

// No channel counts as "not an output", so a logic port or an empty selection takes the input path
// wherever this is asked.
bool IsOutput(IKRChannel* channel)
{
    return channel && channel->GetAudioID(0).IsOutput();
}

bool IsStereo(IKRChannel* channel)
{
    return channel && channel->GetAudioID(0).GetProviderFormat() == kStereoFormat;
}

// Shows a state without announcing it: the blocker stops the toggled signal that setChecked emits.
// The handlers here listen to clicked, which a change made by code never emits.
void SetChecked(QCheckBox* box, bool checked)
{
    const QSignalBlocker selecting(box);
    box->setChecked(checked);
}

// "Source" of a routing or subscription entry; none when there is none.
TAudioID* SourceOf(IKRObject* entry)
{
    Bo_ns::IQuorPropertyManager* properties = PropertiesOf(entry);
    return properties ? dynamic_cast<TAudioID*>(properties->GetPropObject(QStringLiteral("Source"))) : nullptr;
}

} // namespace

// The build order matters. The scroll content must exist before the first panel, the captions
// before FitCaptions measures them, and the fader channel controller and its host widget before
// the editor container that is given both. The combo boxes are filled before the first
// UpdatePanels, and the property controller's callbacks come last, when everything they touch
// exists.
TIOOptionsFrm::TIOOptionsFrm(QWidget* owner)
    : TBaseFrame(owner), m_panels(std::make_unique<Bo_ns::TObjectsList>(nullptr, QStringLiteral("IOP_List")))
{
    setObjectName(QStringLiteral("IOOptionsFrm"));
    m_propController = std::make_unique<TEditControllerPropMan>(&Container());
    // The signals list may hand several signals at once: their options are edited together.
    m_propController->SetMultiSelect(true);

    GroupBox1 = new QGroupBox(QStringLiteral("I/O Options"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ScrollBox1 = new QScrollArea(GroupBox1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    // Made without a parent because setWidget hands it to the scroll area. MakePanel parents each
    // panel to this widget, so it has to be installed before any panel is made.
    auto* content = new QWidget;
    content->resize(kPanelWidth, 0);
    ScrollBox1->setWidget(content);

    IOP_None = MakePanel("IOP_None", kPanelHeight);
    (new QLabel(QStringLiteral("Please select a port, an audio or a logic signal"), IOP_None))
        ->setGeometry(8, 7, kPanelWidth - 16, 18);

    IOP_Info = MakePanel("IOP_Info", kPanelHeight);
    InfoLabel = new QLabel(IOP_Info);
    TOptionPanels::MakeCaption(IOP_Info, QStringLiteral("Type of Signal"), kCaptionWidth, InfoLabel);
    InfoLabel->setObjectName(QStringLiteral("InfoLabel"));
    QFont bold = InfoLabel->font();
    bold.setBold(true);
    InfoLabel->setFont(bold);
    InfoLabel->setGeometry(kCaptionWidth, 7, kPanelWidth - kCaptionWidth - 8, 18);

    IOP_Label = MakePanel("IOP_Label", kPanelHeight);
    LabelEdit = new QLineEdit(IOP_Label);
    TOptionPanels::MakeCaption(IOP_Label, QStringLiteral("Enter label:"), kCaptionWidth, LabelEdit);
    LabelEdit->setObjectName(QStringLiteral("LabelEdit"));
    // QLineEdit cuts text beyond 16 characters, both when typed and when set by code.
    LabelEdit->setMaxLength(16);
    new TLengthLimitHint(LabelEdit);
    LabelEdit->setGeometry(kCaptionWidth, 4, kPanelWidth - kCaptionWidth - 8, 22);
    GUNLabel = new QLabel(IOP_Label);
    GUNLabel->setObjectName(QStringLiteral("GUNLabel"));
    GUNLabel->hide();

    IOP_NoOptions = MakePanel("IOP_NoOptions", kPanelHeight);
    (new QLabel(QStringLiteral("This item has no options"), IOP_NoOptions))->setGeometry(8, 7, kPanelWidth - 16, 18);

    IOP_Format = MakePanel("IOP_Format", kPanelHeight);
    cbFormat = MakeCombo(IOP_Format, "cbFormat", QStringLiteral("Select M/S:"));
    // The order is relied on: index 0 is mono and index 1 is stereo in OnGroupPanelShown and
    // cbFormatSelect. This list carries no item data, unlike the ones filled by InitComboBox.
    cbFormat->addItems({QStringLiteral("Mono"), QStringLiteral("Stereo")});

    IOP_Source = MakePanel("IOP_Source", 2 * kPanelHeight);
    // Builds one source row and hands the label and button back through the reference parameters,
    // the link as the result. With top at 30, the second row's button sits at 33, its link at 34
    // and its label at 37. The link ends 88 before the panel's right edge and the button starts at
    // 82, which leaves a gap of 6.
    const auto makeSource = [this](const char* name, int top, QLabel*& label, QPushButton*& button) {
        auto* link = new TQuorAudioLink(IOP_Source);
        label = TOptionPanels::MakeCaption(IOP_Source, QString(), kCaptionWidth, link);
        label->move(label->x(), top + 7);
        link->setObjectName(QLatin1StringView(name));
        link->setGeometry(kCaptionWidth, top + 4, kPanelWidth - kCaptionWidth - 88, 22);
        button = new QPushButton(QStringLiteral("Source..."), IOP_Source);
        button->setGeometry(kPanelWidth - 82, top + 3, 74, 24);
        return link;
    };
    ASourceL = makeSource("ASourceL", 0, lblSourceL, Button1);
    lblSourceL->setText(QStringLiteral("Left Source"));
    ASourceR = makeSource("ASourceR", kPanelHeight, lblSourceR, Button3);
    lblSourceR->setText(QStringLiteral("Right Source"));
    Button1->setObjectName(QStringLiteral("Button1"));
    Button3->setObjectName(QStringLiteral("Button3"));

    IOP_SRC = MakePanel("IOP_SRC", kPanelHeight);
    cbSrc = MakeCombo(IOP_SRC, "cbSrc", QStringLiteral("Sample Rate Converter"));
    IOP_SDI_SRC = MakePanel("IOP_SDI_SRC", kPanelHeight);
    cbSDISrc = MakeCombo(IOP_SDI_SRC, "cbSDISrc", QStringLiteral("Sample Rate Converter"));
    IOP_SDI_AudioGroup = MakePanel("IOP_SDI_AudioGroup", kPanelHeight);
    cbSDIAudiogroup =
        MakeCombo(IOP_SDI_AudioGroup, "cbSDIAudiogroup", QStringLiteral("Deembedder Audiogroup"), &lblSDIAudiogroup);
    IOP_DigiMode = MakePanel("IOP_DigiMode", kPanelHeight);
    cbDigiMode = MakeCombo(IOP_DigiMode, "cbDigiMode", QStringLiteral("Digital Mode"));
    IOP_DigiOutMode = MakePanel("IOP_DigiOutMode", kPanelHeight);
    cbDigiOutMode = MakeCombo(IOP_DigiOutMode, "cbDigiOutMode", QStringLiteral("Digital Out Mode"));
    IOP_Dither = MakePanel("IOP_Dither", kPanelHeight);
    cbDither = MakeCombo(IOP_Dither, "cbDither", QStringLiteral("Dithering"));
    IOP_PullUp = MakePanel("IOP_PullUp", kPanelHeight);
    cbGPI = MakeCombo(IOP_PullUp, "cbGPI", QStringLiteral("GPI Pullup"));

    IOP_MuteLogic = MakePanel("IOP_MuteLogic", kPanelHeight);
    // Tag holds the zero-based mute logic number, which is also its bit in the channel's mask, so
    // the box captioned ML3 has Tag 2. Boxes stand 74 apart, which puts that one at x = 8 + 2 * 74
    // = 156. The lambda copies the pointer, so each box reports itself.
    for (int i = 0; i < kMuteLogicBoxes; ++i) {
        auto* box = new QCheckBox(QStringLiteral("ML%1").arg(i + 1), IOP_MuteLogic);
        box->setObjectName(QStringLiteral("ML%1").arg(i + 1));
        box->setGeometry(8 + i * 74, 6, 72, 18);
        box->setProperty("Tag", i);
        ML[size_t(i)] = box;
        connect(box, &QCheckBox::clicked, this, [this, box] { ML1Click(box); });
    }

    IOP_GPOSource = MakePanel("IOP_GPOSource", kPanelHeight);
    GPOSource = new TQuorLogicLink(IOP_GPOSource);
    TOptionPanels::MakeCaption(IOP_GPOSource, QStringLiteral("Select Source:"), kCaptionWidth, GPOSource);
    GPOSource->setObjectName(QStringLiteral("GPOSource"));
    GPOSource->setGeometry(kCaptionWidth, 4, kPanelWidth - kCaptionWidth - 88, 22);
    Button2 = new QPushButton(QStringLiteral("Source..."), IOP_GPOSource);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button2->setGeometry(kPanelWidth - 82, 3, 74, 24);

    IOP_Headroom = MakePanel("IOP_Headroom", kPanelHeight);
    cbHeadroom = MakeCombo(IOP_Headroom, "cbHeadroom", QStringLiteral("Level Adjust"));
    IOP_Headroom250 = MakePanel("IOP_Headroom250", kPanelHeight);
    cbHeadroom250 = MakeCombo(IOP_Headroom250, "cbHeadroom250", QStringLiteral("Level Adjust"));

    // The three rows are only a starting size. FaderChannelHeightChanged sets the real height from
    // the editors hosted in PanelFaderCh.
    IOP_FaderChannel = MakePanel("IOP_FaderChannel", 3 * kPanelHeight);
    Bevel1 = new QFrame(IOP_FaderChannel);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 0, kPanelWidth - 16, 4);
    ckbAddInputPool = new QCheckBox(QStringLiteral("Add to Mixer 1"), IOP_FaderChannel);
    ckbAddInputPool->setObjectName(QStringLiteral("ckbAddInputPool"));
    ckbAddInputPool->setGeometry(8, 6, kPanelWidth - 16, 20);
    PanelFaderCh = new QWidget(IOP_FaderChannel);
    PanelFaderCh->setObjectName(QStringLiteral("PanelFaderCh"));
    PanelFaderCh->setGeometry(0, 28, kPanelWidth, 2 * kPanelHeight);

    IOP_DirectACI = MakePanel("IOP_DirectACI", kPanelHeight);
    ckDirectACI = MakeCheck(IOP_DirectACI, "ckDirectACI", QStringLiteral("Direct ACI"));
    IOP_WizardView = MakePanel("IOP_WizardView", kPanelHeight);
    ckbAddToSelectorList1 = MakeCheck(IOP_WizardView, "ckbAddToSelectorList1", QStringLiteral("Selector List 1"));
    ckbAddToSelectorList1->resize(150, 20);
    // Tag is the index into the device's selector source lists, so "Selector List 1" is index 0.
    // FillWizardView and the shared click handler both read it.
    ckbAddToSelectorList1->setProperty("Tag", 0);
    ckbAddToSelectorList2 = MakeCheck(IOP_WizardView, "ckbAddToSelectorList2", QStringLiteral("Selector List 2"));
    ckbAddToSelectorList2->setGeometry(170, 5, 150, 20);
    ckbAddToSelectorList2->setProperty("Tag", 1);
    IOP_Mic3185 = MakePanel("IOP_Mic3185", kPanelHeight);
    cb3185_48V = MakeCheck(IOP_Mic3185, "cb3185_48V", QStringLiteral("P48V"));
    IOP_FIXEDAES67 = MakePanel("IOP_FIXEDAES67", 2 * kPanelHeight);
    cbChFixed = MakeCheck(IOP_FIXEDAES67, "cbChFixed", QStringLiteral("Locked via Korrin"));
    auto* note = new QLabel(
        QStringLiteral("When locked, all stream parameters are set to Quor defaults and can not be changed."),
        IOP_FIXEDAES67);
    note->setWordWrap(true);
    note->setGeometry(8, 26, kPanelWidth - 16, 32);

    IOP_ABONNEMENT = MakePanel("IOP_ABONNEMENT", kPanelHeight);
    ALSubscription = new TQuorAudioLink(IOP_ABONNEMENT);
    TOptionPanels::MakeCaption(IOP_ABONNEMENT, QStringLiteral("Default Source Stream"), kCaptionWidth,
                               ALSubscription);
    ALSubscription->setObjectName(QStringLiteral("ALSubscription"));
    ALSubscription->setGeometry(kCaptionWidth, 4, kPanelWidth - kCaptionWidth - 48, 22);
    Button4 = new QPushButton(QStringLiteral("..."), IOP_ABONNEMENT);
    Button4->setObjectName(QStringLiteral("Button4"));
    Button4->setGeometry(kPanelWidth - 42, 3, 34, 24);

    // Long captions ("Sample Rate Converter", "Deembedder Audiogroup") show whole.
    m_captionWidth = TOptionPanels::FitCaptions(content, kCaptionWidth);

    // QComboBox emits activated only for a choice made by the user, not for setCurrentIndex, so
    // filling the panels sends no edits back to the project.
    connect(cbFormat, &QComboBox::activated, this, [this] { cbFormatSelect(); });
    connect(cbSrc, &QComboBox::activated, this, [this] { cbSrcSelect(); });
    connect(cbSDISrc, &QComboBox::activated, this, [this] { cbSDISrcSelect(); });
    connect(cbSDIAudiogroup, &QComboBox::activated, this, [this] { cbSDIAudiogroupSelect(); });
    connect(cbDigiMode, &QComboBox::activated, this, [this] { cbDigiModeSelect(); });
    connect(cbDigiOutMode, &QComboBox::activated, this, [this] { cbDigiOutModeSelect(); });
    connect(cbDither, &QComboBox::activated, this, [this] { cbDitherSelect(); });
    connect(cbGPI, &QComboBox::activated, this, [this] { cbGPISelect(); });
    connect(cbHeadroom, &QComboBox::activated, this, [this] { cbHeadroomSelect(); });
    connect(cbHeadroom250, &QComboBox::activated, this, [this] { cbHeadroom250Select(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
    connect(Button4, &QPushButton::clicked, this, [this] { Button4Click(); });
    connect(ckDirectACI, &QCheckBox::clicked, this, [this] { ckDirectACIClick(); });
    connect(cb3185_48V, &QCheckBox::clicked, this, [this] { cb3185_48VClick(); });
    connect(cbChFixed, &QCheckBox::clicked, this, [this] { cbChFixedClick(); });
    connect(ckbAddInputPool, &QCheckBox::clicked, this, [this] { ckbAddInputPoolClick(); });
    connect(ckbAddToSelectorList1, &QCheckBox::clicked, this,
            [this] { ckbAddToSelectorList1Click(ckbAddToSelectorList1); });
    connect(ckbAddToSelectorList2, &QCheckBox::clicked, this,
            [this] { ckbAddToSelectorList1Click(ckbAddToSelectorList2); });
    // These links get their handlers once, here. ALSubscription is not among them because
    // FillSubscription attaches its handler.
    ASourceL->OnIDChange = [this](QObject*) { ASourceLIDChange(); };
    ASourceR->OnIDChange = [this](QObject*) { ASourceRIDChange(); };
    GPOSource->OnIDChange = [this](QObject*) { GPOSourceIDChange(); };

    // The controllers: the fader channels and the unit follow the property controller.
    TQuorEditCtrlBaseInit init;
    m_faderChController = std::make_unique<TEditControllerFaderChs>(&Container(), &init);
    m_faderChController->Initialize();
    m_unitController = std::make_unique<TQuorEditCtrlOUnitBase>(&Container(), &init);
    m_unitController->Initialize();
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    // The container works on the fader channel controller through a raw pointer and builds its
    // editors inside PanelFaderCh. The controller must therefore outlive it, which the destructor
    // takes care of. Without an application object it gets no editor provider.
    m_editors = std::make_unique<TQuorEditorContainer>(TEditControllerPropMan::kControllerTypeID, PanelFaderCh,
                                                       m_faderChController.get(),
                                                       app ? app->GetEditorContainerProvider() : nullptr);
    m_editors->SetGUIFrameType(QStringLiteral("SHORT_FRAME"));
    m_editors->SetInfoFlags(TQuorEditorContainer::ifPleaseSelect | TQuorEditorContainer::ifPleaseAdd, false);
    m_editors->SetOnAfterUpdate([this](TQuorEditorContainer*) { FaderChannelHeightChanged(); });

    // Registers the panels with the base class, which shows them on request. A new panel needs a
    // MakePanel call, a place in this list and, if it displays a value, a branch in
    // OnGroupPanelShown.
    for (QWidget* panel :
         {IOP_None, IOP_Info, IOP_Label, IOP_Format, IOP_NoOptions, IOP_Source, IOP_SRC, IOP_SDI_SRC,
          IOP_SDI_AudioGroup, IOP_DigiMode, IOP_DigiOutMode, IOP_Dither, IOP_PullUp, IOP_MuteLogic, IOP_GPOSource,
          IOP_Headroom, IOP_Headroom250, IOP_FaderChannel, IOP_DirectACI, IOP_WizardView, IOP_Mic3185,
          IOP_FIXEDAES67, IOP_ABONNEMENT})
        AddGroupPanel(panel);

    // The two sample rate converter boxes share one term group. The level boxes are missing here
    // because FillHeadroom rebuilds them for each signal, as their range and texts depend on the
    // unit.
    InitComboBox(cbSrc, QStringLiteral("IOP_SRCOptions"));
    InitComboBox(cbSDISrc, QStringLiteral("IOP_SRCOptions"));
    InitComboBox(cbDigiMode, QStringLiteral("IOP_DMOptions"));
    InitComboBox(cbDigiOutMode, QStringLiteral("IOP_OMOptions"));
    InitComboBox(cbDither, QStringLiteral("IOP_DitherOptions"));
    InitComboBox(cbGPI, QStringLiteral("IOP_GPIOptions"));
    InitComboBox(cbSDIAudiogroup, QStringLiteral("IOP_SDIAudiogroupOptions"));
    UpdatePanels(false);
    // IOTypeOf gives 0 for an empty selection, so -1 differs from it and the next UpdatePanels
    // rebuilds the panels even without being forced.
    m_ioType = -1;

    m_propController->SetEditMode(cmEdit);
    m_propController->SetLabelEditControl(LabelEdit);
    if (TECLabelEditGUIProvider* labels = m_propController->GetLabelEditProvider()) {
        // The signals list renames its selected signal; the fader channel follows when the box says so.
        labels->SetUseECSelect(true);
        labels->SetOnRenameParams([this](TQuorEditControllerBase*, QObject*, TQuorEditCtrlDragObject* params) {
            if (params && m_channel)
                SetActionParam<bool>(params, QStringLiteral("ChangeFaderChannelName"), ckbAddInputPool->isChecked());
        });
    }
    // The signals list's rows stand for their signals: the signal of the first selected row is
    // the context; other controllers resolve as the framework does.
    m_propController->SetOnQueryContext(
        [](TQuorEditControllerBase*, TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) {
            auto* rows = dynamic_cast<TQuorEditCtrlIOUnitSignals*>(remote);
            if (!rows)
                return false;
            // When no signal comes back the context becomes null, yet the query still counts as
            // answered. An empty selection in the list therefore empties this frame instead of
            // being resolved some other way.
            IKRObject* signal = rows->GetKRObject(rows->GetFirstSelectedEntry());
            context = signal ? signal->AsBO() : nullptr;
            return true;
        });
    // This is the entry point for every change of selection. SetObject compares the pointers
    // itself, so the same object reported again need not rebuild the panels.
    m_propController->SetOnContextChanged([this](TQuorEditControllerBase*) {
        SetObject(m_propController->GetContextObject(), false);
    });
    // Only actions begun by another controller, such as the signals list, are passed on. Those
    // this controller masters itself are skipped.
    m_propController->SetOnNotifyActionState(
        [this](TQuorEditControllerBase*, TQuorEditControllerBase* master, TQuorEditCtrlDragObject* params,
               int32_t state, TQuorEditControllerAction action) {
            if (master != m_propController.get())
                OnPropActionState(params, state, action);
        });
    m_faderChController->SetOnQueryContext(
        [this](TQuorEditControllerBase*, TQuorEditControllerBase*, Bo_ns::IBlockObject*& context) {
            // Looked up again: a removal may have freed the channel remembered.
            TFaderCh* current = LookUpFaderCh();
            // The mixer of the signal's own fader channel comes first, then the device's mixer
            // with key 0, so that a signal without a fader channel still has a list to add one to.
            // With neither, the context is null and ckbAddInputPoolClick runs no action.
            IVirtualMixer* mixer = current ? current->GetVirtualMixer() : nullptr;
            if (!mixer && m_device)
                mixer = m_device->GetVirtualMixerByKey(0);
            IKRRedirector* list = mixer ? mixer->GetFaderChannels() : nullptr;
            context = list ? list->AsBlockObject() : nullptr;
            return true;
        });
    // Prefers the fader channel belonging to the shown signal, and answers only when there is one.
    m_faderChController->SetOnPreferredSelection(
        [this](TQuorEditControllerBase*, int, Bo_ns::IQuorEditObject*& object) {
            TFaderCh* current = LookUpFaderCh();
            object = current ? current->AsEditObject() : nullptr;
            return object != nullptr;
        });
    m_faderChController->SetOnNotifyActionState(
        [this](TQuorEditControllerBase*, TQuorEditControllerBase*, TQuorEditCtrlDragObject* params, int32_t state,
               TQuorEditControllerAction action) { OnFaderChActionState(params, state, action); });
    // A false result from BeforeFaderChAction stops the action, which is how the removal of the
    // last channel is turned into clearing it.
    m_faderChController->SetOnBeginElementAction(
        [this](TQuorEditControllerBase*, TQuorEditControllerAction action, TQuorEditCtrlDragObject*) {
            return BeforeFaderChAction(action);
        });
    // Gives the unit controller the unit that owns the shown channel; ExecUnitAction refreshes
    // this context before each of its edits. For a logic port it is null.
    m_unitController->SetOnQueryContext(
        [this](TQuorEditControllerBase*, TQuorEditControllerBase*, Bo_ns::IBlockObject*& context) {
            TIOUnit* unit = UnitOf(m_channel);
            context = unit ? unit->AsBO() : nullptr;
            return true;
        });
    resize(kPanelWidth + 30, 400);
}

TIOOptionsFrm::~TIOOptionsFrm()
{
    // The controllers are members: they leave the container while it still exists, and the
    // editors let go of theirs before it goes.
    BeforeDestruction();
    // Editing is switched off while the editors and the controller are both still alive, so
    // neither reacts to the other half torn down.
    m_editors->Deactivate();
    m_faderChController->SetEditMode(cmOff);
    // Resetting by hand fixes the order whatever the order of the members in the class. The
    // editors go first because they hold a pointer to the fader channel controller, and the
    // property controller that the others follow goes last.
    m_editors.reset();
    m_unitController.reset();
    m_faderChController.reset();
    m_propController.reset();
}

QWidget* TIOOptionsFrm::MakePanel(const char* name, int height)
{
    return TOptionPanels::MakePanel(ScrollBox1->widget(), name, kPanelWidth, height);
}

// The label parameter is optional. The audio group box asks for it because its caption changes
// between inputs and outputs.
QComboBox* TIOOptionsFrm::MakeCombo(QWidget* panel, const char* name, const QString& caption, QLabel** label)
{
    return TOptionPanels::MakeCombo(panel, name, caption, kCaptionWidth, kPanelWidth, label);
}

// The box spans the whole panel. Where two share a row, as on the selector list panel, the caller
// narrows them afterwards: the first then covers 8 to 158 and the second 170 to 320.
QCheckBox* TIOOptionsFrm::MakeCheck(QWidget* panel, const char* name, const QString& caption)
{
    auto* box = new QCheckBox(caption, panel);
    box->setObjectName(QLatin1StringView(name));
    box->setGeometry(8, 5, kPanelWidth - 16, 20);
    return box;
}

void TIOOptionsFrm::resizeEvent(QResizeEvent* event)
{
    TBaseFrame::resizeEvent(event);
    TOptionPanels::Place(GroupBox1, ScrollBox1, rect(), kPanelWidth);
}

// Fills a box with the database's terms for a group: the translated caption is shown and the
// term's value is kept as item data. Selection and edits go by that value and not by the index, so
// the database may order the terms freely. Clearing first makes a repeated call harmless, and
// without a database the box stays empty.
void TIOOptionsFrm::InitComboBox(QComboBox* combo, const QString& group)
{
    combo->clear();
    Hwinfo_ns::IHWInfoDB* db = Database();
    if (!db)
        return;
    Bo_ns::TObjectsList terms(nullptr, group);
    db->ListKeyTerms(group, &terms, nullptr);
    for (const Bo_ns::TListObject& term : terms) {
        const QString text = db->Translate(term.Caption());
        combo->addItem(text, term.GetValue());
        Quorapp::internal::Trace(kTraceDebug, u"Item %s (%s) = %d", text, term.Caption(), term.GetValue());
    }
    Quorapp::internal::Trace(kTraceDebug, u"%s CB=%s OptionGroup= %s", QStringLiteral("TIOOptionsFrm::InitComboBox"),
                             combo->objectName(), group);
}

// ---- the object and its panels ---------------------------------------------------------------

bool TIOOptionsFrm::WizTypeSet() const
{
    // False without a device or without its properties. The answer decides the caption of the
    // fader channel box, which panels UpdatePanels keeps and whether FillMuteLogics applies the
    // lower limit. WizMode is a separate property, read where the mode itself matters.
    IKRObject* device = m_device ? m_device->AsKRO() : nullptr;
    Bo_ns::IQuorPropertyManager* properties = PropertiesOf(device);
    return properties && properties->GetPropUInt8(QStringLiteral("WizType")) != 0;
}

// Sets every view of the selection from one object, so the channel, logic and device pointers
// always belong together; each is null when the object is not of that kind. The comparison has to
// come before m_object is overwritten. A different object forces the rebuild even if its type
// equals the last one, because the values differ.
void TIOOptionsFrm::SetObject(IKRObject* object, bool force)
{
    const bool changed = object != m_object;
    m_object = object;
    m_channel = object ? dynamic_cast<IKRChannel*>(object) : nullptr;
    m_logic = object ? dynamic_cast<IIOLogic*>(object) : nullptr;
    m_device = object ? object->GetDevice() : nullptr;
    if (IKRObject* device = m_device ? m_device->AsKRO() : nullptr) {
        // The limits belong to the device, so they are read again with each selection, before
        // UpdatePanels fills the mute logic and fader channel panels that use them.
        m_maxMuteLogics = device->GetConst(QStringLiteral("RESOURCE.MAX_MUTE_LOGICS"), nullptr, 0);
        m_maxFaderChs = device->GetConst(QStringLiteral("RESOURCE.MAX_FADER_CHS"), nullptr, 0);
        ckbAddInputPool->setText(WizTypeSet() ? QStringLiteral("Add to InputPool") : QStringLiteral("Add to Mixer 1"));
    }
    UpdatePanels(changed || force);
}

// Gives the type number that selects the panel list: the channel's own IOType, one of two
// constants for a logic port, or 0 for nothing. It also refreshes m_faderCh, which the fader
// channel panel shows later, so UpdatePanels must call it before any panel is filled. The object
// passed must be m_object, as the branches test the pointers SetObject derived from it.
qint32 TIOOptionsFrm::IOTypeOf(IKRObject* object)
{
    m_faderCh = nullptr;
    if (m_channel) {
        m_faderCh = LookUpFaderCh();
        return qint32(PropertiesOf(object)->GetPropUInt32(QStringLiteral("IOType")));
    }
    if (m_logic) {
        // The port's own "Direction" when it has one, else its hardware definition's.
        Bo_ns::IQuorPropertyManager* own = PropertiesOf(object);
        // Stays 0 when neither the port nor its hardware definition has a direction. Only 1 means
        // GPO, so such a port is treated as a GPI.
        quint32 direction = 0;
        if (own && own->HasProperty(QStringLiteral("Direction"), false)) {
            direction = own->GetPropUInt32(QStringLiteral("Direction"));
        } else if (Hwinfo_ns::IHWLogic* definition = m_logic->GetHWLogic()) {
            Hwinfo_ns::IHWInfo* info = definition->GetHWInfo();
            Bo_ns::IQuorPropertyManager* values = info ? info->GetPropertyManager() : nullptr;
            direction = values ? values->GetPropUInt32(QStringLiteral("Direction")) : 0;
        }
        return direction == 1 ? kIOTypeGPO : kIOTypeGPI;
    }
    return 0;
}

// Asks the device's audio every time instead of trusting m_faderCh, since an add or remove may
// have changed the answer or freed the channel. The result is null without an object or when the
// device has no TAudio.
TFaderCh* TIOOptionsFrm::LookUpFaderCh()
{
    TAudio* audio = AudioOf(m_device);
    return audio && m_object ? audio->FindFaderChOfChannel(m_object->AsBO()) : nullptr;
}

void TIOOptionsFrm::UpdatePanels(bool force)
{
    // Set before the early return below, so the title follows a renamed item even when the panels
    // stay as they are.
    GroupBox1->setTitle(m_object && m_object->AsEditObject() ? m_object->AsEditObject()->GetName()
                                                              : QStringLiteral("Item Options"));
    const qint32 type = IOTypeOf(m_object);
    const bool output = IsOutput(m_channel);
    // SetObject forces the rebuild for a new object, so this skips work only when the same object
    // is reported again with its type and direction unchanged. Direction counts because outputs
    // lose a panel further down.
    if (type == m_ioType && output == m_ioOutput && !force)
        return;
    m_ioType = type;
    m_ioOutput = output;
    m_panels->Clear();
    Hwinfo_ns::IHWInfoDB* db = Database();
    // The define's name without its group ("IOTYPE.IO_LINE") names the panel list.
    const QString name = db ? db->GetDefineName(QStringLiteral("IOType"), type) : QString();
    // In "IOTYPE.IO_LINE" the dot is at index 6, so mid(7) leaves "IO_LINE". A name without a dot
    // gives -1 + 1 = 0 and is kept whole.
    m_ioTypeName = name.mid(name.indexOf(QLatin1Char('.')) + 1);
    if (db)
        db->ListKeyTerms(m_ioTypeName, m_panels.get(), nullptr);
    // A device without WizType loses the panels of the exclusive group. Names are compared without
    // regard to case.
    if (db && m_panels->Size() > 0 && !WizTypeSet()) {
        Bo_ns::TObjectsList exclusive(nullptr, kExclusive);
        db->ListKeyTerms(kExclusive, &exclusive, nullptr);
        for (auto it = m_panels->begin(); it != m_panels->end();) {
            bool listed = false;
            for (const Bo_ns::TListObject& name : exclusive)
                listed |= name.Caption().compare(it->Caption(), Qt::CaseInsensitive) == 0;
            // Erase returns the entry after the removed one, so the iterator must not be advanced
            // again or that entry would go unchecked.
            it = listed ? m_panels->Erase(it) : it + 1;
        }
    }
    // A selector switches between sources: an output is never one (the load clears it), so an
    // output is not offered for the selector lists.
    if (output)
        for (auto it = m_panels->begin(); it != m_panels->end();)
            it = it->Caption().compare(kWizardView, Qt::CaseInsensitive) == 0 ? m_panels->Erase(it) : it + 1;
    // Reached without a database, for a type with no terms and when the filters above removed
    // every entry. The user then sees a line saying so instead of an empty box.
    if (m_panels->Size() == 0)
        m_panels->Add(Bo_ns::TListObject(kNoOptions));
    ShowGroupPanels(*m_panels);
}

// Loads one panel's controls from the selected object. m_updating is raised meanwhile so that the
// handlers testing it ignore the changes. The rollback restores the former value on leaving, which
// keeps the nested use in ShowFaderCh correct. A panel with fixed text needs no branch.
void TIOOptionsFrm::OnGroupPanelShown(QWidget* panel)
{
    const QScopedValueRollback updating(m_updating, true);
    Bo_ns::IQuorPropertyManager* properties = PropertiesOf(m_object);
    // Reads an unsigned byte property, and gives 0 when there is no object to ask.
    const auto byte = [properties](const char* name) {
        return properties ? qint32(properties->GetPropUInt8(QLatin1StringView(name))) : 0;
    };
    if (panel == IOP_Info) {
        Hwinfo_ns::IHWInfoDB* db = Database();
        InfoLabel->setText(db ? db->Translate(m_ioTypeName) : m_ioTypeName);
    } else if (panel == IOP_Label) {
        LabelEdit->setText(m_object ? m_object->GetLabelValue()->GetText() : QString());
    } else if (panel == IOP_Format) {
        // The format can be edited only for a TIOChannel, and only when the context controller
        // really is the signals list and that list allows the change.
        auto* sigCtrl = dynamic_cast<TQuorEditCtrlIOUnitSignals*>(Signals());
        auto* own = dynamic_cast<TIOChannel*>(m_channel);
        IOP_Format->setEnabled(own && sigCtrl && sigCtrl->CanEditStereo(own));
        const QSignalBlocker selecting(cbFormat);
        cbFormat->setCurrentIndex(IsStereo(m_channel) ? 1 : 0);
    } else if (panel == IOP_SRC) {
        TOptionPanels::SelectByData(cbSrc, byte("SRC"));
    } else if (panel == IOP_SDI_SRC) {
        // Reads the same property as the plain converter panel, but the edits differ: cbSrcSelect
        // changes that property through the signals list, while cbSDISrcSelect acts on the unit
        // for the signal's channel group.
        TOptionPanels::SelectByData(cbSDISrc, byte("SRC"));
    } else if (panel == IOP_SDI_AudioGroup) {
        lblSDIAudiogroup->setText(IsOutput(m_channel) ? QStringLiteral("Embedder AudioGroup")
                                                      : QStringLiteral("Deembedder Audiogroup"));
        TOptionPanels::SelectByData(cbSDIAudiogroup, byte("AudioGroup"));
    } else if (panel == IOP_DigiMode) {
        TOptionPanels::SelectByData(cbDigiMode, byte("AES"));
    } else if (panel == IOP_DigiOutMode) {
        TOptionPanels::SelectByData(cbDigiOutMode, byte("OutputMode"));
    } else if (panel == IOP_Dither) {
        TOptionPanels::SelectByData(cbDither, byte("Dither"));
    } else if (panel == IOP_PullUp) {
        TOptionPanels::SelectByData(cbGPI, byte("PullUp"));
    } else if (panel == IOP_DirectACI) {
        SetChecked(ckDirectACI, byte("DirectACI") != 0);
    } else if (panel == IOP_Mic3185) {
        SetChecked(cb3185_48V, byte("P48V") != 0);
    } else if (panel == IOP_FIXEDAES67) {
        SetChecked(cbChFixed, byte("FixedCh") != 0);
    } else if (panel == IOP_MuteLogic) {
        FillMuteLogics();
    } else if (panel == IOP_Source) {
        FillSources();
    } else if (panel == IOP_GPOSource) {
        FillGPOSource();
    } else if (panel == IOP_Headroom) {
        FillHeadroom(cbHeadroom, false);
    } else if (panel == IOP_Headroom250) {
        FillHeadroom(cbHeadroom250, true);
    } else if (panel == IOP_FaderChannel) {
        ShowFaderCh(m_faderCh);
    } else if (panel == IOP_ABONNEMENT) {
        FillSubscription();
    } else if (panel == IOP_WizardView) {
        FillWizardView();
    }
}

// Bit i of the channel's mask is box i. With a mask of 5 (binary 101), the boxes for mute logics 1
// and 3 are checked. Without a channel the mask is 0 and the boxes are disabled.
void TIOOptionsFrm::FillMuteLogics()
{
    bool editable = false;
    const quint8 mask = m_channel ? m_channel->GetMuteLogics(editable) : 0;
    quint32 usable = m_maxMuteLogics;
    // In a guided set-up the mode may allow fewer mute logics than the device has: mode 2 looks up
    // "$WizardType.WizMode2_MUTELOGICS_MAXNUMBER". If the database has no such define, the
    // device's own limit stands.
    if (WizTypeSet() && m_device) {
        const quint32 mode = PropertiesOf(m_device->AsKRO())->GetPropUInt8(QStringLiteral("WizMode"));
        Hwinfo_ns::IHWInfoDB* db = Database();
        const Hwinfo_ns::TResourceValue defined =
            db ? db->GetConstByName(QStringLiteral("$WizardType.WizMode%1_MUTELOGICS_MAXNUMBER").arg(mode))
               : Hwinfo_ns::TResourceValue{};
        if (defined.Kind == Hwinfo_ns::TResourceValue::rvkDefine)
            usable = quint32(defined.Value);
    }
    TAudio* audio = AudioOf(m_device);
    TKRObjectVec* names = audio ? audio->GetVector(TAudio::MuteLogics) : nullptr;
    for (quint32 i = 0; i < quint32(kMuteLogicBoxes); ++i) {
        QCheckBox* box = ML[i];
        // Boxes beyond the device's limit are hidden without asking for a mute logic. Those
        // between the mode's limit and the device's are filled but stay hidden: with limits of 4
        // and 8, boxes 0 to 3 show and 4 to 7 do not.
        if (i >= m_maxMuteLogics) {
            box->hide();
            continue;
        }
        auto* logic = names ? dynamic_cast<IKRObject*>(names->GetByIndex(i)) : nullptr;
        // An unnamed mute logic keeps the box's own caption, so that the box still says which.
        const QString name = logic ? logic->GetLabelValue()->GetText() : QString();
        box->setText(name.isEmpty() ? QStringLiteral("ML%1").arg(i + 1) : name);
        box->setProperty("Tag", int(i));
        const bool visible = i < usable;
        box->setVisible(visible);
        box->setEnabled(visible && editable);
        SetChecked(box, (mask >> i) & 1);
    }
}

void TIOOptionsFrm::FillSources()
{
    const bool stereo = IsStereo(m_channel);
    lblSourceL->setText(stereo ? QStringLiteral("Left Source") : QStringLiteral("Source"));
    // Mono signals have one source, so the second row is hidden and the panel shrinks to a single
    // row.
    for (QWidget* right : {static_cast<QWidget*>(lblSourceR), static_cast<QWidget*>(ASourceR),
                           static_cast<QWidget*>(Button3)})
        right->setVisible(stereo);
    IOP_Source->resize(kPanelWidth, stereo ? 2 * kPanelHeight : kPanelHeight);
    TAudio* audio = AudioOf(m_device);
    auto* fallback = audio ? dynamic_cast<IOutputRouting*>(audio->GetOutputRouting(kDefaultKey)) : nullptr;
    // Side 0 is left or mono and side 1 is right. The channel's own routing wins over the device's
    // default. The result points into the routing and is not a copy, and null empties the link.
    const auto sourceOf = [this, fallback](quint32 side) -> TAudioID* {
        // Only outputs are fed: an input shows no source, not the device's default one.
        if (!IsOutput(m_channel))
            return nullptr;
        IOutputRouting* routing = m_channel->GetOutputRouting(side, -1);
        if (!routing)
            routing = fallback;
        return routing ? &routing->GetSource() : nullptr;
    };
    ASourceL->SetAudioID(sourceOf(0));
    ASourceR->SetAudioID(stereo ? sourceOf(1) : nullptr);
}

void TIOOptionsFrm::FillGPOSource()
{
    TLogicID* source = m_object ? dynamic_cast<TLogicID*>(PropertiesOf(m_object)->GetPropObject(
                                      QStringLiteral("Source")))
                                : nullptr;
    const quint32 own = m_device && m_device->AsKRO() ? m_device->AsKRO()->AsBO()->GetID() : 0;
    // The device is named only for a source on another device. With an own ID of 5, a source on
    // device 7 shows it, while device IDs 5 and 0 do not.
    GPOSource->SetShowDevice(source && source->GetDeviceID() != 0 && source->GetDeviceID() != own);
    GPOSource->SetLogicID(source);
    // Selecting a GPO already aims the logic frame at this link, so a pick made there lands on the
    // current signal without a click on the button first.
    if (TQuorLogicFrame* frame = TQuorLogicFrame::Global())
        frame->AssignTarget(own, TLogicFrameTarget(static_cast<QObject*>(GPOSource)), false, source);
}

// Shows the source of the channel's own stream configuration, else that of the device's default
// one. When neither exists SourceOf gets null and the link is emptied.
void TIOOptionsFrm::FillSubscription()
{
    TIOChannel* own = dynamic_cast<TIOChannel*>(m_channel);
    IKRObject* entry = nullptr;
    if (IAES67StreamConfig* config = own ? own->GetStreamConfig(0, -1) : nullptr)
        entry = config->AsKRO();
    else if (TAudio* audio = AudioOf(m_device))
        entry = dynamic_cast<IKRObject*>(audio->GetAES67StreamConfig(kDefaultKey));
    ALSubscription->SetAudioID(SourceOf(entry));
    ALSubscription->OnIDChange = [this](QObject*) { ALSubscriptionIDChange(); };
}

void TIOOptionsFrm::FillWizardView()
{
    TAudio* audio = AudioOf(m_device);
    TKRObjectVec* lists = audio ? audio->GetVector(TAudio::SelSourceLists) : nullptr;
    for (QCheckBox* box : {ckbAddToSelectorList1, ckbAddToSelectorList2}) {
        const quint32 number = box->property("Tag").toUInt();
        auto* list = lists && number < lists->Size() ? dynamic_cast<ISelSourceList*>(lists->GetByIndex(number))
                                                     : nullptr;
        // A missing list or channel shows as unchecked. The click handler calls this method again
        // after an edit, so the box reports what the list really holds.
        SetChecked(box, list && m_channel && list->FindSourceEntry(m_channel->GetAudioID(0)) != nullptr);
    }
}

qint32 TIOOptionsFrm::MaxLevelIn() const
{
    TIOUnit* unit = UnitOf(m_channel);
    // The cast to a signed byte keeps negative levels negative. Without a unit the level is 0.
    return unit ? qint8(unit->AsKRO()->AsPropertyManager()->GetPropInt8(QStringLiteral("MaxLevelIn"))) : 0;
}

qint32 TIOOptionsFrm::MaxDBu() const
{
    auto* ports = dynamic_cast<Hwinfo_ns::IUnitPortManager*>(UnitOf(m_channel));
    return ports ? ports->GetConstant(QStringLiteral("RESOURCE.MAX_DBU")) : Hwinfo_ns::HWUndefined;
}

// Offers each whole level from lowest to highest, with the text made by the unit and the level
// itself as data. Outputs and the plain panel end at 0. For an input on the limited panel the top
// depends on the unit: with MaxDBu 24 and MaxLevelIn 18, and a reserve that takes the sum above
// 24, the last entry is 24 - 18 = 6.
void TIOOptionsFrm::FillHeadroom(QComboBox* combo, bool limited)
{
    const QSignalBlocker filling(combo);
    combo->clear();
    TIOUnit* unit = UnitOf(m_channel);
    if (!unit)
        return;
    qint32 lowest = kLowestLevel;
    qint32 highest = 0;
    if (limited && !IsOutput(m_channel)) {
        const qint32 maxDBu = MaxDBu();
        const qint32 maxLevelIn = MaxLevelIn();
        lowest = kLowestInputLevel;
        highest = maxDBu < maxLevelIn + kLevelReserve ? maxDBu - maxLevelIn : maxLevelIn + kLevelReserve;
    }
    for (qint32 value = lowest; value <= highest; ++value)
        combo->addItem(unit->GetLevelText(m_channel, value), value);
    // A level set elsewhere (the device's defaults make an input's from its own level) may lie
    // outside the range offered: the list holds it too, in its order, so that it shows.
    const qint32 current = qint8(PropertiesOf(m_object)->GetPropInt8(QStringLiteral("Headroom")));
    // For a range of -20 to 0, a current level of -25 goes in at index 0 and one of 3 goes to the
    // end, so the list stays sorted.
    if (combo->findData(current) < 0)
        combo->insertItem(current < lowest ? 0 : combo->count(), unit->GetLevelText(m_channel, current), current);
    TOptionPanels::SelectByData(combo, current);
}

// ---- the fader channel -----------------------------------------------------------------------

void TIOOptionsFrm::ShowFaderCh(TFaderCh* channel)
{
    // Brings the check box, the controller's selection and the embedded editors in line with one
    // fader channel, or with none. Raising m_updating keeps the check box handler from taking this
    // for a click.
    const QScopedValueRollback updating(m_updating, true);
    m_faderCh = channel;
    SetChecked(ckbAddInputPool, channel != nullptr);
    const quint32 count = m_device && m_device->GetFaderChList() ? m_device->GetFaderChList()->Size() : 0;
    // A signal that has a fader channel can always give it up. Without one the box needs room on
    // the device: with a limit of 8 and 8 channels in use it is disabled.
    ckbAddInputPool->setEnabled(channel != nullptr || m_maxFaderChs > count);
    // The context is refreshed before the search below, because FindObject looks in the list the
    // context supplies. The old selection is cleared first, so a channel that is not found leaves
    // nothing selected.
    m_faderChController->SetEditMode(m_channel ? cmEdit : cmOff);
    m_faderChController->UpdateContext(nullptr);
    m_faderChController->ClearSelection(true);
    if (channel) {
        int32_t index = -1;
        if (m_faderChController->FindObject(channel->AsBO(), index, nullptr) && index >= 0)
            m_faderChController->SelectByIndex(uint32_t(index));
    }
    // The editors run only for an existing channel in edit mode. The height is worked out
    // afterwards because it depends on whether they are active.
    m_editors->SetActive(channel != nullptr && m_faderChController->GetEditMode() == cmEdit);
    FaderChannelHeightChanged();
}

void TIOOptionsFrm::FaderChannelHeightChanged()
{
    // With the divider 4 high, the box 20 and editors of 80, the panel becomes 80 + 4 + 20 + 10 =
    // 114; without active editors it is 34. The editors' host starts at 4 + 20 + 4 = 28.
    const int height = (m_editors->IsActive() ? m_editors->GetHeight() : 0) + Bevel1->height() +
                       ckbAddInputPool->height() + 10;
    PanelFaderCh->setGeometry(0, Bevel1->height() + ckbAddInputPool->height() + 4, kPanelWidth,
                              m_editors->IsActive() ? m_editors->GetHeight() : 0);
    if (height == IOP_FaderChannel->height())
        return;
    // A new height means the panels must be stacked again, but not while they are just being
    // shown: ShowFaderCh gets here from inside that pass, and starting another would recurse. The
    // height test above ends the repetition once the size is settled.
    IOP_FaderChannel->resize(kPanelWidth, height);
    if (!IsShowingGroupPanels() && !IOP_FaderChannel->isHidden())
        ShowGroupPanels(*m_panels);
}

void TIOOptionsFrm::ckbAddInputPoolClick()
{
    if (m_updating || m_faderChActionRunning)
        return;
    // Without a context there is no fader channel list to change, so nothing is executed.
    if (m_faderChController->GetContext()) {
        if (ckbAddInputPool->isChecked())
            m_faderChController->ExecuteAction(kActAdd, nullptr);
        else
            m_faderChController->ExecuteAction(kActRemove, nullptr);
    }
    // The box has already toggled when clicked arrives, yet the action may have failed or been
    // refused. Looking the channel up again sets the box to what the project now holds.
    ShowFaderCh(LookUpFaderCh());
}

// Finds the pool a fader channel is given: the device's input pool with ID 1, else the project's
// item from the pool scheme, else 0.
quint32 TIOOptionsFrm::InputPoolID() const
{
    TAudio* audio = AudioOf(m_device);
    TKRObjectVec* pools = audio ? audio->GetVector(TAudio::InputPools) : nullptr;
    auto* first = pools ? dynamic_cast<Bo_ns::IItemIDProviding*>(pools->GetByID(1)) : nullptr;
    if (Bo_ns::IItemIDProvider* pool = first ? first->GetItemIDProvider() : nullptr)
        return pool->GetID();
    IKRProject* project = m_device && m_device->AsKRO() ? m_device->AsKRO()->GetProject() : nullptr;
    TGlobalIDProvider* global = project ? project->GetGlobalIDProvider() : nullptr;
    Bo_ns::IItemIDProvider* none = global ? global->GetSchemaProvider(kPoolScheme) : nullptr;
    return none ? none->GetID() : 0;
}

// True lets the action run. Only a removal in a guided set-up is examined, and it passes while at
// least two channels exist, counted in the mixer with key 0 or, if that list cannot be counted, in
// the device's list. With just one left, the channel is emptied in place and false cancels the
// removal.
bool TIOOptionsFrm::BeforeFaderChAction(uint32_t action)
{
    if (action != kActRemove || !m_device || !PropertiesOf(m_device->AsKRO()) ||
        PropertiesOf(m_device->AsKRO())->GetPropUInt8(QStringLiteral("WizMode")) == 0)
        return true;
    IVirtualMixer* first = m_device->GetVirtualMixerByKey(0);
    IKRRedirector* list = first ? first->GetFaderChannels() : nullptr;
    auto* channels = list ? dynamic_cast<Bo_ns::IBOBaseVector*>(list->AsBlockObject()) : nullptr;
    TFaderCh* current = LookUpFaderCh();
    if (!current || (channels && channels->Size() >= 2) || (!channels && m_device->GetFaderChList() &&
                                                            m_device->GetFaderChList()->Size() >= 2))
        return true;
    // The guided set-up keeps its last fader channel: it only loses its signal, through the
    // controller's changes (each an undo step) on that channel, its selection.
    TAudioID none = TAudioID::Empty();
    m_faderChController->SetProperty<Bo_ns::IQuorClass*>(&none, QStringLiteral("Source"), nullptr, QString());
    m_faderChController->SetProperty<QString>(QString(), QStringLiteral("Label"), nullptr, QString());
    m_faderChController->SetProperty<quint32>(InputPoolID(), QStringLiteral("Pool"), nullptr, QString());
    return false;
}

// Follows one add or remove through its states: begin clears the result, success records it, and
// the follow-up work waits for done, when the list has settled. While it runs,
// m_faderChActionRunning makes the check box handler ignore clicks.
void TIOOptionsFrm::OnFaderChActionState(TQuorEditCtrlDragObject*, int32_t state, uint32_t action)
{
    if (action != kActAdd && action != kActRemove)
        return;
    if (state == eatActionBegin) {
        m_faderChActionRunning = true;
        m_faderChActionSucceeded = false;
    }
    if (state == eatActionSucceded)
        m_faderChActionSucceeded = true;
    // The channel shown may be the one removed: nothing may reach it until it is looked up again.
    if (action == kActRemove && state == eatActionEnter)
        m_faderCh = nullptr;
    if (state != eatActionDone)
        return;
    m_faderChActionRunning = false;
    const bool wizard = m_device && PropertiesOf(m_device->AsKRO()) &&
                        PropertiesOf(m_device->AsKRO())->GetPropUInt8(QStringLiteral("WizMode")) != 0;
    // A failed action has changed nothing to follow up, but the running flag above must be cleared
    // all the same or the check box would stay dead.
    if (!m_faderChActionSucceeded)
        return;
    if (action == kActAdd && m_channel) {
        Bo_ns::IBlockObject* selected = m_faderChController->GetBlockObject(m_faderChController->GetFirstSelectedEntry());
        if (dynamic_cast<TFaderCh*>(selected)) {
            // The new channel is the controller's selection: its changes are the controller's,
            // undo steps that mark the project modified.
            TAudioID source = m_channel->GetAudioID(0).Detached();
            m_faderChController->SetProperty<quint32>(InputPoolID(), QStringLiteral("Pool"), nullptr, QString());
            m_faderChController->SetProperty<Bo_ns::IQuorClass*>(&source, QStringLiteral("Source"), nullptr, QString());
            m_faderChController->SetProperty<QString>(m_object->GetLabelValue()->GetText(), QStringLiteral("Label"),
                                                      nullptr, QString());
        }
    }
    // Both adding and removing change which channels are in use, so a guided set-up renews its
    // assignment after either, once the new channel has its source.
    if (wizard)
        TWizardChannels::UpdateChannelAssignment(m_device);
}

// ---- edits -----------------------------------------------------------------------------------

TQuorEditControllerBase* TIOOptionsFrm::Signals() const
{
    // The controller that supplied the current context, normally the signals list. It may be null
    // or of another kind, so callers test it and cast it before using anything specific to the
    // list.
    return m_propController->GetContextController();
}

// Common path of the simple edits: the signals controller makes the parameters, they are filled
// with the property's name, value and display text, and the controller carries out the change. If
// it gives no parameters, nothing is changed.
void TIOOptionsFrm::ExecChangeProperty(QObject* sender, const QString& name, qint32 value, const QString& text)
{
    TQuorEditControllerBase* sigCtrl = Signals();
    if (!sigCtrl)
        return;
    TQuorEditCtrlDragObject* params = sigCtrl->CreateActionParams(kActChangeProperty, sender, true, false);
    if (!params)
        return;
    SetActionParam<qint32>(params, QStringLiteral("PropertyValue"), value);
    SetActionParam<QString>(params, QStringLiteral("PropertyValueStr"), text);
    SetActionParam<QString>(params, QStringLiteral("PropertyName"), name);
    sigCtrl->ExecuteAction(kActChangeProperty, params);
    params->Reset();
}

void TIOOptionsFrm::ExecComboProperty(QComboBox* combo, const QString& name)
{
    // Index -1 means that nothing is chosen, as in an empty box, and there is then no value to
    // send.
    if (combo->currentIndex() >= 0)
        ExecChangeProperty(combo, name, combo->currentData().toInt(), combo->currentText());
}

void TIOOptionsFrm::ExecCheckProperty(QCheckBox* box, const QString& name)
{
    // clicked comes after the box has toggled, so this is already the new state.
    const bool on = box->isChecked();
    ExecChangeProperty(box, name, on ? 1 : 0, on ? QStringLiteral("ON") : QStringLiteral("OFF"));
}

// The property names must match those OnGroupPanelShown and FillHeadroom read, or a panel would
// show one value and change another.
void TIOOptionsFrm::cbSrcSelect() { ExecComboProperty(cbSrc, QStringLiteral("SRC")); }
void TIOOptionsFrm::cbDigiModeSelect() { ExecComboProperty(cbDigiMode, QStringLiteral("AES")); }
void TIOOptionsFrm::cbDigiOutModeSelect() { ExecComboProperty(cbDigiOutMode, QStringLiteral("OutputMode")); }
void TIOOptionsFrm::cbDitherSelect() { ExecComboProperty(cbDither, QStringLiteral("Dither")); }
void TIOOptionsFrm::cbGPISelect() { ExecComboProperty(cbGPI, QStringLiteral("PullUp")); }
void TIOOptionsFrm::cbHeadroomSelect() { ExecComboProperty(cbHeadroom, QStringLiteral("Headroom")); }
void TIOOptionsFrm::ckDirectACIClick() { ExecCheckProperty(ckDirectACI, QStringLiteral("DirectACI")); }
void TIOOptionsFrm::cb3185_48VClick() { ExecCheckProperty(cb3185_48V, QStringLiteral("P48V")); }
void TIOOptionsFrm::cbChFixedClick() { ExecCheckProperty(cbChFixed, QStringLiteral("FixedCh")); }

// Limits the level again before sending, since FillHeadroom may have listed a current level above
// the permitted range. With MaxDBu 24 and MaxLevelIn 18, a choice of 10 would reach 28, so 6 is
// sent. For a signal without a unit the list is empty and the index test returns first.
void TIOOptionsFrm::cbHeadroom250Select()
{
    if (!m_channel || cbHeadroom250->currentIndex() < 0 || !Signals())
        return;
    qint32 value = cbHeadroom250->currentData().toInt();
    const qint32 maxDBu = MaxDBu();
    const qint32 maxLevelIn = MaxLevelIn();
    if (value + maxLevelIn > maxDBu)
        value = maxDBu - maxLevelIn;
    ExecChangeProperty(cbHeadroom250, QStringLiteral("Headroom"), value, cbHeadroom250->currentText());
}

void TIOOptionsFrm::cbFormatSelect()
{
    TQuorEditControllerBase* sigCtrl = Signals();
    const bool stereo = cbFormat->currentIndex() == 1;
    // Choosing the entry already shown emits activated too, and this test keeps that from running
    // a needless action.
    if (!m_channel || !sigCtrl || stereo == IsStereo(m_channel))
        return;
    TQuorEditCtrlDragObject* params =
        sigCtrl->CreateActionParams(TQuorEditCtrlIOUnitSignals::kActChangeChannelStereo, cbFormat, false, false);
    if (!params)
        return;
    SetActionParam<bool>(params, QStringLiteral("StereoON"), stereo);
    sigCtrl->ExecuteAction(TQuorEditCtrlIOUnitSignals::kActChangeChannelStereo, params);
    params->Reset();
}

void TIOOptionsFrm::ExecSource(TQuorAudioLink* link, bool left)
{
    TQuorEditControllerBase* sigCtrl = Signals();
    TAudioID* pending = link->GetPendingID();
    if (!m_channel || !sigCtrl || !pending)
        return;
    // The parameters receive the address of this copy, so it must stay alive until the action has
    // run.
    TAudioID source = pending->Detached();
    TQuorEditCtrlDragObject* params =
        // The chosen source is the only object carried: the selected signals are the targets.
        sigCtrl->CreateActionParams(TQuorEditCtrlIOUnitSignals::kActSetOutputAudioSource, link, false, false);
    if (!params)
        return;
    // Exactly one of the two flags is true, so a change to one side of a stereo output leaves the
    // other side's source alone.
    SetActionParam<bool>(params, QStringLiteral("LEFTSOURCE"), left);
    SetActionParam<bool>(params, QStringLiteral("RIGHTSOURCE"), !left);
    params->AddObject(&source, nullptr);
    sigCtrl->ExecuteAction(TQuorEditCtrlIOUnitSignals::kActSetOutputAudioSource, params);
    params->Reset();
}

void TIOOptionsFrm::ASourceLIDChange() { ExecSource(ASourceL, true); }
void TIOOptionsFrm::ASourceRIDChange() { ExecSource(ASourceR, false); }

// Sends only the number of one mute logic and its new state, not the whole mask, so signals
// selected together keep their other mute logics. A click on the third box to switch it on sends
// index 2 and state 1.
void TIOOptionsFrm::ML1Click(QCheckBox* box)
{
    TQuorEditControllerBase* sigCtrl = Signals();
    if (!m_object || !sigCtrl)
        return;
    TQuorEditCtrlDragObject* params =
        sigCtrl->CreateActionParams(TQuorEditCtrlIOUnitSignals::kActSetMuteLogics, box, true, false);
    if (!params)
        return;
    SetActionParam<int>(params, QLatin1String(TQuorEditCtrlIOUnitSignals::kParamMuteLogicIndex),
                        box->property("Tag").toInt());
    SetActionParam<int>(params, QLatin1String(TQuorEditCtrlIOUnitSignals::kParamMuteLogicOn), box->isChecked() ? 1 : 0);
    sigCtrl->ExecuteAction(TQuorEditCtrlIOUnitSignals::kActSetMuteLogics, params);
    params->Reset();
}

void TIOOptionsFrm::ALSubscriptionIDChange()
{
    TQuorEditControllerBase* sigCtrl = Signals();
    if (!m_channel || !sigCtrl)
        return;
    TQuorEditCtrlDragObject* params =
        sigCtrl->CreateActionParams(TQuorEditCtrlIOUnitSignals::kActSetStreamSubscription, ALSubscription, false,
                                    false);
    if (!params)
        return;
    // The stream travels as the link's text and not as an ID object; the object added to the
    // parameters is the selected signal.
    SetActionParam<QString>(params, QStringLiteral("STREAM_SOURCE"), ALSubscription->text());
    params->AddObject(m_object->AsEditObject(), nullptr);
    sigCtrl->ExecuteAction(TQuorEditCtrlIOUnitSignals::kActSetStreamSubscription, params);
    params->Reset();
}

// The logic ID goes out as a plain number through the ordinary property change. Without a pending
// ID there is nothing to apply.
void TIOOptionsFrm::GPOSourceIDChange()
{
    auto* pending = dynamic_cast<TLogicID*>(GPOSource->GetPendingID());
    if (!pending)
        return;
    ExecChangeProperty(GPOSource, QStringLiteral("Source"), qint32(pending->GetValue()), GPOSource->text());
}

// The two SDI options belong to a group of channels on the unit, so the edit goes to the unit
// controller and not to the signals list. Its context is refreshed first because the selected
// signal may have moved to another unit. If nothing is selected then, the first root entry is
// taken, and with no entry at all the edit is dropped.
void TIOOptionsFrm::ExecUnitAction(uint32_t action, QComboBox* combo)
{
    if (!m_channel || combo->currentIndex() < 0)
        return;
    m_unitController->SetEditMode(cmEdit);
    m_unitController->UpdateContext(nullptr);
    if (m_unitController->GetSelectedCount() == 0 && m_unitController->GetRootObjectList() &&
        m_unitController->GetRootObjectList()->Size() > 0)
        m_unitController->SelectByIndex(0);
    if (m_unitController->GetSelectedCount() == 0)
        return;
    const quint32 group = PropertiesOf(m_object)->GetPropUInt32(QStringLiteral("ChGroup"));
    const qint32 chosen = combo->currentData().toInt();
    // The converter is only switched on or off for the group, so any value other than 0 means on.
    // The argument order differs between the two calls: choosing audio group 3 for channel group 1
    // calls SetAudioGroupID(3, 1).
    if (action == TQuorEditCtrlOUnitBase::kActSetAsSource)
        m_unitController->SetAsSource(group, chosen != 0);
    else
        // The group's audio group is the chosen one: a flag alone would lose which.
        m_unitController->SetAudioGroupID(quint32(chosen), quint16(group));
}

void TIOOptionsFrm::cbSDISrcSelect() { ExecUnitAction(TQuorEditCtrlOUnitBase::kActSetAsSource, cbSDISrc); }
void TIOOptionsFrm::cbSDIAudiogroupSelect()
{
    ExecUnitAction(TQuorEditCtrlOUnitBase::kActSetAudioGroup, cbSDIAudiogroup);
}

// Points the shared audio frame at a link, together with its current source, before bringing the
// window up, so that a pick made there arrives in that link. The frame and the window are tested
// separately, as either may not exist.
void TIOOptionsFrm::AimAudioFrame(TQuorAudioLink* link, TAudioID* current)
{
    const int device = m_device && m_device->AsKRO() ? int(m_device->AsKRO()->AsBO()->GetID()) : 0;
    if (TQuorAudioFrm* frame = TQuorAudioFrm::Global())
        frame->AssignTarget(device, static_cast<QObject*>(link), false, current);
    if (TQuorAudioSources* form = TQuorAudioSources::Instance()) {
        form->PlaceBeside(link, window());
        form->ShowRestored();
    }
}

void TIOOptionsFrm::Button1Click() { AimAudioFrame(ASourceL, ASourceL->GetAudioID()); }
void TIOOptionsFrm::Button3Click() { AimAudioFrame(ASourceR, ASourceR->GetAudioID()); }
void TIOOptionsFrm::Button4Click() { AimAudioFrame(ALSubscription, ALSubscription->GetAudioID()); }

// The logic counterpart of AimAudioFrame, for the GPO source link.
void TIOOptionsFrm::Button2Click()
{
    const quint32 device = m_device && m_device->AsKRO() ? m_device->AsKRO()->AsBO()->GetID() : 0;
    if (TQuorLogicFrame* frame = TQuorLogicFrame::Global())
        frame->AssignTarget(device, TLogicFrameTarget(static_cast<QObject*>(GPOSource)), false,
                            GPOSource->GetLogicID());
    if (TQuorLogicSources* form = TQuorLogicSources::Instance()) {
        form->PlaceBeside(GPOSource, window());
        form->ShowRestored();
    }
}

// Handles both boxes; Tag says which list is meant. The audio object is changed directly, without
// a controller, so the undo step has to be built here.
void TIOOptionsFrm::ckbAddToSelectorList1Click(QCheckBox* box)
{
    TAudio* audio = AudioOf(m_device);
    if (m_updating || !audio || !m_channel)
        return;
    const quint32 number = box->property("Tag").toUInt();
    // One undo step, as every edit of the project: it is what marks the project modified.
    Bo_ns::IUndoManager* undo = audio->GetUndoManager();
    const QString caption = box->isChecked() ? QStringLiteral("Add to %1").arg(box->text())
                                             : QStringLiteral("Remove from %1").arg(box->text());
    if (undo) {
        undo->BeginEditOperation();
        // Saved before the change, so that undo can bring back the lists as they were.
        undo->SaveObject(audio->GetVector(TAudio::SelSourceLists), caption, QString(), QString());
    }
    if (box->isChecked())
        audio->AddAudioIDToSelectorSourceList(m_channel->GetAudioID(0), number);
    else
        audio->RemoveAudioIDFromSelectorSourceList(m_channel->GetAudioID(0), number);
    if (undo)
        undo->EndEditOperation(caption);
    FillWizardView();
    NotifyModified(true);
}

void TIOOptionsFrm::OnPropActionState(TQuorEditCtrlDragObject* params, int32_t state, uint32_t action)
{
    if (action == kActRename && state == eatActionEnter && m_channel && params)
        // The fader channel takes the new label with the channel when the box says so.
        SetActionParam<bool>(params, QStringLiteral("ChangeFaderChannelName"), ckbAddInputPool->isChecked());
    // The range test takes in every action numbered from kActSetOutputAudioSource to
    // kActSetMuteLogics, so a new action placed between them also refreshes the panels.
    const bool refreshing = action == kActRename || (action >= TQuorEditCtrlIOUnitSignals::kActSetOutputAudioSource &&
                                                     action <= TQuorEditCtrlIOUnitSignals::kActSetMuteLogics);
    // Waits until the action is done, then forces the rebuild. The object and its type are usually
    // the same as before, and without force UpdatePanels would return early and leave the old
    // values showing.
    if (refreshing && state == eatActionDone)
        UpdatePanels(true);
}
