/*
 * Builds the option panels for an IO unit, decides which of them appear for the selected unit, and
 * carries the user's choices back. A selection change in the browse controller arrives through
 * m_adapter at OnBrowseUpdate, which hands the unit to ShowUnitOptions; that rebuilds m_panels
 * from the hardware database when the unit differs, and OnGroupPanelShown fills a panel when it is
 * shown. The combo handlers run the other way, from the chosen item to a call on the controller.
 * Edited property words take their own path, straight into the unit's data. m_unit and m_browse
 * are plain pointers that may be null. m_modes and m_subTypes match their combos index by index
 * and must be refilled together with them.
 */
#include "TUnitOptionsFrm.h"

#include "TOptionPanels.h"

#include "IQuorKR5App.h"
#include "IKRConfig.h"
#include "TEditControllerPropMan.h"
#include "TPropertyFrm.h"
#include "TQuorEditCtrlIOUnitBrowse.h"
#include "TQuorEditorContainer.h"
#include "TXMLGUIFrm.h"

#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "IKRChannel.h"
#include "IKRObject.h"
#include "IOUnit.h"

#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "HWInfoDefs.h"
#include "IHWPartInfo.h"
#include "IUnitPortManager.h"

#include "IQuorApp.h"
#include "IQuorProperty.h"
#include "IQuorPropertyManager.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "QuorAppTrace.h"
#include "QuorClass.h"
#include "QuorEditControllerTypes.h"
#include "QuorGUIUpdate.h"
#include "TECLabelEditGUIProvider.h"
#include "TQuorInfoFormatter.h"
#include "TUnitEditResult.h"
#include "UnitItemIdent.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScopedValueRollback>
#include <QScrollArea>
#include <QSignalBlocker>

#include <cstdlib>
#include <set>

using namespace Krd_ns;

namespace {

constexpr uint32_t kTraceDebug = 0x20005;
// Compared with the result of both confirmation questions; any other answer counts as a refusal.
constexpr int kAnswerYes = 6;
constexpr int kPanelHeight = 30;
constexpr int kInfoHeight = 40;
// Splits a panel into caption and control: a name edit starts at x = 140 and is 380 - 140 - 8 =
// 232 wide.
constexpr int kCaptionWidth = 140;
// The part option lists and key terms the frame reads.
const QString kUnitOptions = QStringLiteral("UnitOptions");
// Handed to ListPartOptions as the key of the wanted list, so the spelling is part of the look-up
// and must not be tidied up.
const QString kReplacableBy = QStringLiteral("ReplacableBy");

Hwinfo_ns::IHWInfoDB* Database()
{
    return Hwinfo_ns::GetHWInfoDB();
}

// Null when there is no unit or no database, so callers have to test the result before they use
// it.
Hwinfo_ns::IHWPartInfo* PartOf(IIOUnit* unit)
{
    Hwinfo_ns::IHWInfoDB* db = Database();
    return unit && db ? db->GetPartInfo(unit->GetPartType()) : nullptr;
}

Bo_ns::IQuorPropertyManager* PropertiesOf(IIOUnit* unit)
{
    IKRObject* object = unit ? unit->AsKRO() : nullptr;
    return object ? object->AsPropertyManager() : nullptr;
}

// Falls back to 1 when the application, its configuration or the settings are not available, so
// FillSubTypes has a filter value even without a configuration.
quint32 ItemFilter()
{
    IQuorKR5App* app = GetQuorKR5App();
    IKRConfig* config = app ? app->GetConfig() : nullptr;
    Bo_ns::IQuorPropertyManager* settings = config ? config->GetPropertyManager() : nullptr;
    return settings ? settings->GetPropUInt32(QStringLiteral("ItemFilter")) : 1u;
}

// A constant of the unit's part and mode; not defined: HWUndefined.
qint32 UnitConstant(IIOUnit* unit, const QString& name)
{
    // A dynamic_cast of a null pointer gives null, so a missing unit ends at HWUndefined just like
    // a unit without the port manager interface.
    auto* ports = dynamic_cast<Hwinfo_ns::IUnitPortManager*>(unit);
    return ports ? ports->GetConstant(name) : Hwinfo_ns::HWUndefined;
}

// The property's XML definition switches the unit's mode bits when it changes.
bool ChangesModeBits(Bo_ns::IQuorProperty* property)
{
    const Bo_ns::tacc* access = property->GetDescription().Access;
    if (!access || !access->Events)
        return false;
    // One matching text is enough, and the word may stand anywhere in it, in any case.
    for (const QString& text : access->Events->Texts)
        if (text.contains(QLatin1StringView("MODEBITSCHANGE"), Qt::CaseInsensitive))
            return true;
    return false;
}

// Gives 0 for a null unit and for one that is not a TIOUnit.
quint32 ModeBitsOf(IIOUnit* unit)
{
    auto* own = dynamic_cast<TIOUnit*>(unit);
    return own ? own->GetModeBits() : 0;
}

} // namespace

// The figures come in milliwatts and are shown in whole watts, cut off rather than rounded. With
// capacity 100000, consumption 30000 and remaining 60000 the text reads 30W, PSU 40W of 100W, 40%
// load. The PSU figure is capacity minus remaining, so it can differ from the unit's own
// consumption.
QString TUnitOptionsFrm::PowerInfoText(bool known, qint32 capacity, qint32 consumption, qint32 remaining)
{
    if (!known)
        return QStringLiteral("Power Consumption: (unable to determine)");
    // Wide enough for the absolute value of any figure and for the product below.
    const qint64 cap = std::abs(qint64(capacity));
    const qint64 used = std::abs(qint64(consumption));
    const qint64 left = std::abs(qint64(remaining));
    // A capacity of 0 would divide by zero and is shown as 0% load. The division cuts off the free
    // share, so the load is rounded up: 2000 left of 3000 gives 100 - 66 = 34.
    const qint64 load = cap == 0 ? 0 : 100 - left * 100 / cap;
    return QStringLiteral("Power Consumption: %1W (PSU: %2W of %3W, %4% load)")
        .arg(used / 1000)
        .arg((cap - left) / 1000)
        .arg(cap / 1000)
        .arg(load);
}

TUnitOptionsFrm::TUnitOptionsFrm(QWidget* owner)
    : TBaseFrame(owner), m_panels(std::make_unique<Bo_ns::TObjectsList>(nullptr, QStringLiteral("UOP_List"))),
      m_modes(std::make_unique<Bo_ns::TObjectsList>(nullptr, QStringLiteral("FModesList")))
{
    setObjectName(QStringLiteral("UnitOptionsFrm"));
    GroupBox1 = new QGroupBox(QStringLiteral("Unit Options"), this);
    GroupBox1->setObjectName(QStringLiteral("GroupBox1"));
    ScrollBox1 = new QScrollArea(GroupBox1);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->resize(kXMLPanelWidth, 0);
    // Has to come before the first MakePanel, which takes ScrollBox1->widget() as the parent of
    // the new panel. The scroll area owns the content widget from here on, which is why it was
    // created without a parent.
    ScrollBox1->setWidget(content);

    UOP_Info = MakePanel("UOP_Info", kInfoHeight);
    lblType = new QLabel(UOP_Info);
    lblType->setObjectName(QStringLiteral("lblType"));
    QFont bold = lblType->font();
    bold.setBold(true);
    lblType->setFont(bold);
    lblType->setGeometry(8, 2, kPanelWidth - 16, 18);
    lblDescription = new QLabel(UOP_Info);
    lblDescription->setObjectName(QStringLiteral("lblDescription"));
    lblDescription->setGeometry(8, 20, kPanelWidth - 16, 18);

    UOP_Name = MakePanel("UOP_Name", kPanelHeight);
    UOP_LinkName = MakePanel("UOP_LinkName", kPanelHeight);
    const auto makeEdit = [this](QWidget* panel, const char* name, const QString& caption) {
        auto* label = new QLabel(caption, panel);
        label->setGeometry(8, 7, kCaptionWidth - 8, 18);
        auto* edit = new QLineEdit(panel);
        edit->setObjectName(QLatin1StringView(name));
        // QLineEdit applies the limit to setText as well, so a longer unit name appears cut to 16
        // characters.
        edit->setMaxLength(16);
        edit->setGeometry(kCaptionWidth, 4, kPanelWidth - kCaptionWidth - 8, 22);
        // Enter selects the whole text, ready for the next name.
        connect(edit, &QLineEdit::returnPressed, edit, &QLineEdit::selectAll);
        return edit;
    };
    EditName = makeEdit(UOP_Name, "EditName", QStringLiteral("Module Name"));
    LinkName = makeEdit(UOP_LinkName, "LinkName", QStringLiteral("Link Name"));

    UOP_Location = MakePanel("UOP_Location", kPanelHeight);
    cbLocation = MakeCombo(UOP_Location, "cbLocation", QStringLiteral("Mounting Location"));
    UOP_PowerInfo = MakePanel("UOP_PowerInfo", kPanelHeight);
    lblPowerInfo = new QLabel(UOP_PowerInfo);
    lblPowerInfo->setObjectName(QStringLiteral("lblPowerInfo"));
    lblPowerInfo->setGeometry(8, 7, kPanelWidth - 16, 18);
    UOP_Mode = MakePanel("UOP_Mode", kPanelHeight);
    cbModes = MakeCombo(UOP_Mode, "cbModes", QStringLiteral("Operation Mode"));
    UOP_DigiLevel = MakePanel("UOP_DigiLevel", kPanelHeight);
    cbDigiLevel = MakeCombo(UOP_DigiLevel, "cbDigiLevel", QStringLiteral("Digital Level Adjust"));
    UOP_AnalogLevel = MakePanel("UOP_AnalogLevel", kPanelHeight);
    cbAnalogLevel = MakeCombo(UOP_AnalogLevel, "cbAnalogLevel", QStringLiteral("Analog Level Adjust"));
    UOP_Headroom250 = MakePanel("UOP_Headroom250", kPanelHeight);
    cbHeadroom250 = MakeCombo(UOP_Headroom250, "cbHeadroom250", QStringLiteral("Headroom"));
    UOP_Props = MakePanel("UOP_Props", kPanelHeight);
    UOP_SubTypes = MakePanel("UOP_SubTypes", kPanelHeight);
    cbSubTypes = MakeCombo(UOP_SubTypes, "cbSubTypes", QStringLiteral("Change Type:"));
    UOP_XMLOpt = MakePanel("UOP_XMLOpt", kPanelHeight);
    // The XML editor needs more room than the other panels: 734 instead of 380 wide, the same
    // width as the scroll content.
    UOP_XMLOpt->resize(kXMLPanelWidth, kPanelHeight);

    // QComboBox::activated fires on a choice by the user, not on setCurrentIndex or addItem, so
    // filling a combo does not run its handler. It also fires when the user picks the item that is
    // already current.
    connect(cbLocation, &QComboBox::activated, this, [this] { cbLocationSelect(); });
    connect(cbModes, &QComboBox::activated, this, [this] { cbModesSelect(); });
    connect(cbSubTypes, &QComboBox::activated, this, [this] { cbSubTypesSelect(); });
    connect(cbDigiLevel, &QComboBox::activated, this, [this] { cbDigiLevelSelect(); });
    connect(cbAnalogLevel, &QComboBox::activated, this, [this] { cbAnalogLevelSelect(); });
    connect(cbHeadroom250, &QComboBox::activated, this, [this] { cbHeadroom250Select(); });

    m_propertyFrame = new TPropertyFrm(UOP_Props);
    m_propertyFrame->setGeometry(UOP_Props->rect());
    // The property frame edits m_words in place; this callback is what brings the edited words
    // back to the unit.
    m_propertyFrame->OnWordsChanged = [this] { PropertyWordsChanged(); };

    // Hands the panels to the base class. The entries of m_panels refer to them by the names given
    // to MakePanel, such as UOP_Info, so a renamed panel must be renamed in both places.
    for (QWidget* panel : {UOP_Info, UOP_Name, UOP_LinkName, UOP_Location, UOP_PowerInfo, UOP_Mode, UOP_DigiLevel,
                           UOP_AnalogLevel, UOP_Headroom250, UOP_Props, UOP_SubTypes, UOP_XMLOpt})
        AddGroupPanel(panel);

    // The hooks capture this, so they must not outlive the frame; the destructor clears them.
    m_adapter.OnUpdateHook = [this](TQuorEditControllerBase* master, uint32_t reason) {
        OnBrowseUpdate(master, reason);
    };
    m_adapter.OnMasterRemoved = [this](TQuorEditControllerBase*) { SetBrowseController(nullptr); };
    // Keeps the registration on the controllers in step with the adapter's master: the old one
    // drops the adapter as its slave, the new one takes it. Either side may be null, when the
    // first master is set or the last one goes.
    m_adapter.OnMasterChanged = [this](TQuorEditControllerBase* from, TQuorEditControllerBase* to) {
        if (from)
            from->RemoveSlave(&m_adapter);
        if (to)
            to->AddSlave(&m_adapter);
    };
    resize(kXMLPanelWidth + 20, 400);
}

TUnitOptionsFrm::~TUnitOptionsFrm()
{
    // Detaches while the hooks are still in place, because OnMasterChanged is what removes the
    // adapter from the controller's slaves. The hooks are cleared afterwards, so that m_adapter,
    // which is destroyed after this body, cannot call back into a frame that is already being torn
    // down.
    SetBrowseController(nullptr);
    m_adapter.OnUpdateHook = nullptr;
    m_adapter.OnMasterChanged = nullptr;
    m_adapter.OnMasterRemoved = nullptr;
}

QWidget* TUnitOptionsFrm::MakePanel(const char* name, int height)
{
    return TOptionPanels::MakePanel(ScrollBox1->widget(), name, kPanelWidth, height);
}

QComboBox* TUnitOptionsFrm::MakeCombo(QWidget* panel, const char* name, const QString& caption)
{
    return TOptionPanels::MakeCombo(panel, name, caption, kCaptionWidth, kPanelWidth);
}

void TUnitOptionsFrm::resizeEvent(QResizeEvent* event)
{
    TBaseFrame::resizeEvent(event);
    TOptionPanels::Place(GroupBox1, ScrollBox1, rect(), kXMLPanelWidth);
}

// Setting the current controller again does nothing. Otherwise m_browse must be assigned before
// ShowUnitOptions is called, since BrowseSelectedUnit reads the unit from it; with a null
// controller the frame goes on to show no unit.
void TUnitOptionsFrm::SetBrowseController(TQuorEditCtrlIOUnitBrowse* controller)
{
    if (controller == m_browse)
        return;
    m_adapter.SetMaster(controller);
    m_browse = controller;
    ShowUnitOptions(BrowseSelectedUnit(), false);
}

IIOUnit* TUnitOptionsFrm::BrowseSelectedUnit() const
{
    return m_browse ? m_browse->GetSelectedIOUnit() : nullptr;
}

void TUnitOptionsFrm::OnBrowseUpdate(TQuorEditControllerBase* master, uint32_t reason)
{
    Quorapp::internal::Trace(kTraceDebug, u"%s - UpdtReason(%s) master(%s)",
                             QStringLiteral("TUnitOptionsFrm::DSSlave_Handle_OnUpdate"), GetUpdateReasonName(reason),
                             master ? master->GetName() : QStringLiteral("<NO Master>"));
    // Other update reasons are traced but leave the panels as they are, so a change to the unit
    // that keeps the selection does not refill them here.
    if (reason != surSelection)
        return;
    auto* units = dynamic_cast<TQuorEditCtrlOUnitBase*>(master);
    if (!units)
        return;
    // The unit is taken from the controller that sent the update, not from m_browse.
    IIOUnit* unit = units->GetSelectedIOUnit();
    m_partID = unit ? unit->GetPartType() : 0;
    ShowUnitOptions(unit, false);
}

// The panel list is rebuilt for a different unit or when force is set, because the list depends on
// the unit's part and mode bits. If the mode bits of the same unit have changed, force is needed
// to get the matching list. The panels are shown again in either case.
void TUnitOptionsFrm::ShowUnitOptions(IIOUnit* unit, bool force)
{
    if (unit != m_unit || force) {
        m_panels->Clear();
        m_unit = unit;
        // The info panel comes first and is listed without a unit too, where FillInfo reports that
        // none is selected.
        m_panels->Add(Bo_ns::TListObject(QStringLiteral("UOP_Info")));
        if (unit) {
            if (Hwinfo_ns::IHWInfoDB* db = Database())
                db->ListPartOptions(PartOf(unit), ModeBitsOf(unit), kUnitOptions, m_panels.get());
            // A size of 1 means the database added nothing to the info panel, so name and location
            // serve as the default set.
            if (m_panels->Size() == 1) {
                m_panels->Add(Bo_ns::TListObject(QStringLiteral("UOP_Name")));
                m_panels->Add(Bo_ns::TListObject(QStringLiteral("UOP_Location")));
            }
        }
    }
    ShowGroupPanels(*m_panels);
}

void TUnitOptionsFrm::OnEnableFrame()
{
    m_propertyFrame->move(0, 0);
}

// Forgets the part type but keeps m_unit and m_panels, so showing the same unit again reuses the
// list. The XML frame exists only after its panel was first shown.
void TUnitOptionsFrm::OnDisableFrame()
{
    if (m_xmlFrame)
        m_xmlFrame->OnDisableFrame();
    m_partID = 0;
}

// Picks the filler by comparing panel pointers; a new panel needs a branch here or it stays empty.
void TUnitOptionsFrm::OnGroupPanelShown(QWidget* panel)
{
    const QScopedValueRollback filling(m_filling, true);
    if (panel == UOP_Info)
        FillInfo();
    else if (panel == UOP_PowerInfo) {
        qint32 capacity = 0, consumption = 0, remaining = 0;
        // Without a unit the query is skipped and the label shows "(-)", which differs from a unit
        // that exists but cannot report its figures.
        const bool known = m_unit && m_unit->GetPower48VInfo(capacity, consumption, remaining);
        lblPowerInfo->setText(m_unit ? PowerInfoText(known, capacity, consumption, remaining)
                                     : QStringLiteral("Power Consumption: (-)"));
    }
    else if (panel == UOP_Name)
        FillName(EditName);
    else if (panel == UOP_LinkName)
        FillName(LinkName);
    else if (panel == UOP_Location)
        FillLocation();
    else if (panel == UOP_Mode)
        FillModes();
    else if (panel == UOP_SubTypes)
        FillSubTypes();
    else if (panel == UOP_DigiLevel)
        FillLevel(cbDigiLevel, true);
    else if (panel == UOP_AnalogLevel)
        FillLevel(cbAnalogLevel, false);
    else if (panel == UOP_Headroom250)
        FillHeadroom();
    else if (panel == UOP_Props)
        FillProperties();
    else if (panel == UOP_XMLOpt)
        ShowXMLOptions();
}

void TUnitOptionsFrm::FillInfo()
{
    Hwinfo_ns::IHWPartInfo* part = PartOf(m_unit);
    if (!m_unit) {
        lblType->setText(QStringLiteral("No unit selected!"));
        lblDescription->clear();
        return;
    }
    // The description depends on the part's mode, so the mode is passed along by address.
    const quint32 mode = m_unit->GetPartMode();
    lblType->setText(QStringLiteral("Type: %1").arg(part ? part->GetName() : QString()));
    lblDescription->setText(QStringLiteral("Description: %1").arg(part ? part->GetDescription(&mode) : QString()));
}

// Serves both name panels, which show the same unit name. No handler in this frame stores the
// typed text; the edit is handed to the controller's label edit provider for that purpose.
void TUnitOptionsFrm::FillName(QLineEdit* edit)
{
    edit->setText(m_unit ? m_unit->GetUnitName() : QString());
    if (m_browse)
        if (TECLabelEditGUIProvider* provider = m_browse->GetLabelEditProvider())
            provider->SetEditControl(edit);
}

void TUnitOptionsFrm::FillLocation()
{
    cbLocation->clear();
    Bo_ns::IQuorPropertyManager* properties = PropertiesOf(m_unit);
    if (!properties)
        return;
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    // The item data set here is what cbLocationSelect later reads back as the LocationID.
    FillComboItemIDRef(cbLocation, properties, app ? app->GetEditorContainerProvider() : nullptr,
                       QStringLiteral("LocationID"));
}

// Fills the combo and m_modes in the same order, because cbModesSelect uses the combo index to
// look up the mode. Each early exit leaves both of them empty.
void TUnitOptionsFrm::FillModes()
{
    const QSignalBlocker filling(cbModes);
    cbModes->clear();
    m_modes->Clear();
    // ListUnitModes receives no unit, so the controller must have a selected unit of its own.
    if (!m_unit || !m_browse || !BrowseSelectedUnit())
        return;
    if (m_browse->ListUnitModes(m_modes.get()) != Krd_ns::uer_Success) {
        m_modes->Clear();
        return;
    }
    const quint32 current = m_unit->GetPartMode();
    for (const Bo_ns::TListObject& mode : *m_modes) {
        // The asterisk marks a mode with nonzero data, for which cbModesSelect asks before
        // switching.
        cbModes->addItem(mode.Caption() + (mode.GetData() ? QStringLiteral(" *") : QString()));
        // If no mode matches, the combo stays on its first item, which Qt selects when an item is
        // added to an empty list.
        if (quint32(mode.GetValue()) == current)
            cbModes->setCurrentIndex(cbModes->count() - 1);
    }
}

void TUnitOptionsFrm::FillSubTypes()
{
    const QSignalBlocker filling(cbSubTypes);
    cbSubTypes->clear();
    m_subTypes.clear();
    Hwinfo_ns::IHWInfoDB* db = Database();
    Hwinfo_ns::IHWPartInfo* part = PartOf(m_unit);
    if (!db || !part)
        return;
    Bo_ns::TObjectsList types(nullptr, QStringLiteral("UOP_SubTypes"));
    db->ListPartOptions(part, ModeBitsOf(m_unit), kReplacableBy, &types);
    db->FilterPartsByItemStatus(&types, ItemFilter());
    const quint32 own = m_unit->GetPartType();
    // The unit's own type may be missing from the list of replacements or dropped by the status
    // filter. It is added after the filter, so that the filter cannot remove it again.
    bool ownListed = false;
    for (const Bo_ns::TListObject& entry : types)
        ownListed |= quint32(entry.GetValue()) == own;
    if (!ownListed)
        types.Add(Bo_ns::TListObject(qint32(own), QString::number(own), 0));

    qint32 baseMode = UnitConstant(m_unit, QStringLiteral("Resource.TypeBaseMode"));
    // The part's default mode stands in when the base mode constant is not defined or not set.
    if (baseMode == kResourceNotSet || baseMode == Hwinfo_ns::HWUndefined)
        baseMode = part->GetDefaultMode();
    for (const Bo_ns::TListObject& entry : types) {
        // Entries the database does not know are skipped, so positions in types and in the combo
        // can drift apart. m_subTypes is therefore filled next to addItem: if the second of three
        // entries is unknown, the third becomes index 1 in both the combo and m_subTypes.
        Hwinfo_ns::IHWPartInfo* listed = db->GetPartInfo(quint32(entry.GetValue()));
        if (!listed)
            continue;
        const quint32 mode = entry.GetData();
        cbSubTypes->addItem(QStringLiteral("%1 (%2)").arg(listed->GetName(), listed->GetDescription(&mode)));
        m_subTypes.emplace_back(quint32(entry.GetValue()), mode);
        // Type and mode must both match, since entries may share a type and differ in mode.
        if (quint32(entry.GetValue()) == own && mode == quint32(baseMode))
            cbSubTypes->setCurrentIndex(cbSubTypes->count() - 1);
    }
    FitComboDropDownWidth(cbSubTypes);
}

// Collects the headroom values of the channels whose IOType is among the controller's digital or
// analog signal types, then offers the levels from -30 to 0, 31 items in all. Without a matching
// channel the combo gets a single placeholder item.
void TUnitOptionsFrm::FillLevel(QComboBox* combo, bool digital)
{
    const QSignalBlocker filling(combo);
    combo->clear();
    auto* unit = dynamic_cast<TIOUnit*>(m_unit);
    if (!unit || !m_browse) {
        combo->addItem(QStringLiteral("(no such channel)"));
        return;
    }
    std::set<qint32> types;
    for (const Bo_ns::TListObject& entry : m_browse->SignalTypes(digital))
        types.insert(entry.GetValue());
    Bo_ns::TObjectsList channels(nullptr, digital ? QStringLiteral("UOP_DIGLVL") : QStringLiteral("UOP_ANALVL"));
    unit->ListPortSignals(TUnitItemIdent(), 0xC0000001u, &channels);
    IKRChannel* first = nullptr;
    std::set<qint32> levels;
    for (const Bo_ns::TListObject& listed : channels) {
        auto* channel = listed.GetObject<IKRChannel>();
        IKRObject* object = channel ? channel->AsKRO() : nullptr;
        if (!object || !types.count(object->AsPropertyManager()->GetPropInt32(QStringLiteral("IOType"))))
            continue;
        // The first matching channel supplies the wording of the level texts for the whole list.
        if (!first)
            first = channel;
        // The cast keeps the value signed whatever the platform's plain char is: the byte 0xFA
        // goes in as -6, not 250.
        levels.insert(qint8(object->AsPropertyManager()->GetPropInt8(QStringLiteral("Headroom"))));
    }
    if (!first) {
        combo->addItem(QStringLiteral("(no such channel)"));
        return;
    }
    // The set drops duplicates, so its size tells whether the channels agree. Channels at -6, -6
    // and 0 give two entries and select "(various)"; channels all at -6 give one entry and select
    // -6. The marker 128 lies outside -30 to 0 and cannot collide with a real level.
    const bool various = levels.size() > 1;
    if (various)
        combo->addItem(QStringLiteral("(various)"), kVariousLevels);
    for (qint32 level = kLowestLevel; level <= 0; ++level)
        combo->addItem(unit->GetLevelText(first, level), level);
    // The set is not empty here: a non-null first means at least one level was inserted.
    TOptionPanels::SelectByData(combo, various ? kVariousLevels : *levels.begin());
}

void TUnitOptionsFrm::FillHeadroom()
{
    const QSignalBlocker filling(cbHeadroom250);
    cbHeadroom250->clear();
    if (!m_unit)
        return;
    qint32 maximum = UnitConstant(m_unit, QStringLiteral("RESOURCE.CARD_HEADROOM_MAX"));
    // The not-set marker is a huge positive number, so without this test the loop below would try
    // to add about two billion items. An unusable maximum leaves the single item "0 dB"; a maximum
    // of 6 gives seven items.
    if (maximum == Hwinfo_ns::HWUndefined || maximum == kResourceNotSet || maximum < 0)
        maximum = 0;
    for (qint32 value = 0; value <= maximum; ++value)
        cbHeadroom250->addItem(QStringLiteral("%1 dB").arg(value), value);
    Bo_ns::IQuorPropertyManager* properties = PropertiesOf(m_unit);
    TOptionPanels::SelectByData(cbHeadroom250, properties ? qint8(properties->GetPropInt8(QStringLiteral("MaxLevelIn"))) : 0);
}

void TUnitOptionsFrm::FillProperties()
{
    auto* unit = dynamic_cast<TIOUnit*>(m_unit);
    Hwinfo_ns::IHWInfoDB* db = Database();
    Hwinfo_ns::IHWPartInfo* part = PartOf(m_unit);
    // The frame works on this copy of the unit's words, so the copy is emptied even when there is
    // nothing to show; otherwise the words of the previous unit would remain.
    m_words.clear();
    if (!unit || !db || !part) {
        m_propertyFrame->SetProperties(&m_words, nullptr);
        UOP_Props->resize(UOP_Props->width(), m_propertyFrame->GetNeededHeight());
        return;
    }
    if (TIOUnit::TNumberList* data = unit->GetPropertyDataList())
        for (quint32 i = 0; i < data->Size(); ++i)
            m_words.push_back((*data)[i]);
    // The properties of the function blocks the unit's mode makes active.
    Bo_ns::TObjectsList all(nullptr, QStringLiteral("UOP_PropsAll"));
    db->ListProperties(part, 0, &all);
    Bo_ns::TObjectsList shown(nullptr, QStringLiteral("UOP_Props"));
    const quint32 modeBits = unit->GetModeBits();
    for (const Bo_ns::TListObject& entry : all) {
        auto* definition = entry.GetObject<Hwinfo_ns::IHWInfo>();
        Bo_ns::IQuorPropertyManager* attributes = definition ? definition->GetPropertyManager() : nullptr;
        const quint32 blocks = attributes ? attributes->GetPropUInt32(QStringLiteral("FctBits")) : 0;
        // A property without block bits belongs to no particular block and is shown, and a unit
        // without mode bits filters nothing. Otherwise one common bit is enough: blocks 6 with
        // mode bits 4 share bit 4 and are shown, blocks 6 with mode bits 8 are not.
        if (blocks == 0 || modeBits == 0 || (blocks & modeBits) != 0)
            shown.Add(entry);
    }
    m_propertyFrame->SetProperties(&m_words, &shown);
    // The height is asked for after SetProperties, since it follows from the properties just set;
    // the panel and the frame inside it get the same height.
    UOP_Props->resize(UOP_Props->width(), m_propertyFrame->GetNeededHeight());
    m_propertyFrame->setGeometry(0, 0, UOP_Props->width(), m_propertyFrame->GetNeededHeight());
}

void TUnitOptionsFrm::PropertyWordsChanged()
{
    // The words go back into the unit, whose property data the frame copied.
    auto* unit = dynamic_cast<TIOUnit*>(m_unit);
    TIOUnit::TNumberList* data = unit ? unit->GetPropertyDataList() : nullptr;
    if (!data)
        return;
    // The unit's list is only ever enlarged. If it is longer than m_words, the words past the copy
    // keep their values.
    if (data->Size() < m_words.size())
        data->Resize(quint32(m_words.size()));
    for (size_t i = 0; i < m_words.size(); ++i)
        (*data)[quint32(i)] = m_words[i];
    NotifyModified(true);
}

void TUnitOptionsFrm::ShowXMLOptions()
{
    UOP_XMLOpt->setVisible(true);
    // The XML frame is created when its panel is first shown and kept for later units. UOP_XMLOpt
    // is its parent and deletes it.
    if (!m_xmlFrame) {
        m_xmlFrame = new TXMLGUIFrm(UOP_XMLOpt);
        m_xmlFrame->setGeometry(UOP_XMLOpt->rect());
        m_xmlFrame->show();
        m_xmlFrame->GetController()->SetOnNotifyActionState(
            [this](TQuorEditControllerBase*, TQuorEditControllerBase*, TQuorEditCtrlDragObject* params, int32_t state,
                   TQuorEditControllerAction action) { OnXMLActionState(params, state, action); });
        m_xmlFrame->OnEnableFrame();
    }
    m_xmlFrame->SetGUIFrame(QLatin1StringView(kGUIFrameType));
    IKRObject* object = m_unit ? m_unit->AsKRO() : nullptr;
    // Without a unit, or when its object is not an IQuorClass, the editor is given null and so
    // lets go of the previous unit's object.
    m_xmlFrame->SetObject(object ? dynamic_cast<Bo_ns::IQuorClass*>(object->AsBO()) : nullptr, true);
    // Read after SetObject, because the height depends on the editors that the object brings in.
    const int height = m_xmlFrame->GetEditorContainer()->GetHeight() + 10;
    UOP_XMLOpt->resize(kXMLPanelWidth, height);
    m_xmlFrame->setGeometry(0, 0, kXMLPanelWidth, height);
}

// Puts the unit tree to sleep on state 1 and wakes it on state 6; other states have no effect. It
// reacts to action 58 on exactly one object, and only if the named property changes mode bits, so
// ordinary option edits leave the tree alone.
void TUnitOptionsFrm::OnXMLActionState(TQuorEditCtrlDragObject* params, int32_t state, uint32_t action)
{
    if (action != 58 || !params || params->Objects().Size() != 1 || !m_browse)
        return;
    Bo_ns::IQuorPropertyManager* properties =
        dynamic_cast<Bo_ns::IQuorPropertyManager*>(params->Objects()[0].GetEditObject());
    const QString name = GetActionParam<QString>(params, QStringLiteral("PropertyName"));
    Bo_ns::IQuorProperty* property = properties ? properties->FindProperty(name, true) : nullptr;
    if (!property || !ChangesModeBits(property))
        return;
    // A change of the unit's mode bits rebuilds the unit: the tree sleeps through it.
    if (state == 1)
        m_browse->Hibernate();
    else if (state == 6)
        m_browse->WakeUp(nullptr);
}

// ---- the user's choices ----------------------------------------------------------------------

void TUnitOptionsFrm::cbLocationSelect()
{
    if (!m_unit || !m_browse || cbLocation->currentIndex() < 0)
        return;
    m_browse->SetProperty<quint32>(cbLocation->currentData().toUInt(), QStringLiteral("LocationID"), cbLocation,
                                   cbLocation->currentText());
}

void TUnitOptionsFrm::cbModesSelect()
{
    const int index = cbModes->currentIndex();
    // The index is checked against m_modes and not just for -1, because it is used to look up the
    // mode there.
    if (!m_unit || !m_browse || !BrowseSelectedUnit() || index < 0 || index >= int(m_modes->Size()))
        return;
    const Bo_ns::TListObject& mode = (*m_modes)[quint32(index)];
    // Only modes with nonzero data, those marked with an asterisk, need the user's consent; the
    // others are switched at once.
    if (mode.GetData() &&
        Quorinfo_ns::QuorInfo().ShowMessageById(kMsgOutputRoutings, QStringLiteral("YN")) != kAnswerYes) {
        // The combo already shows the refused choice; refilling it sets it back to the unit's real
        // mode.
        FillModes();
        return;
    }
    auto* definition = mode.GetObject<Hwinfo_ns::IHWInfo>();
    Bo_ns::IQuorPropertyManager* attributes = definition ? definition->GetPropertyManager() : nullptr;
    // Without the mode's definition there is no BitFilter to pass on, so the unit is left as it
    // is.
    if (!attributes)
        return;
    // The unit controller switches a unit by the mode's ID (the mode names its function blocks).
    m_browse->SetUnitMode(m_unit, quint32(mode.GetValue()), attributes->GetPropUInt32(QStringLiteral("BitFilter")));
}

void TUnitOptionsFrm::cbSubTypesSelect()
{
    const int index = cbSubTypes->currentIndex();
    if (!m_unit || !m_browse || index < 0 || index >= int(m_subTypes.size()))
        return;
    Hwinfo_ns::IHWInfoDB* db = Database();
    const QString text = db ? db->Translate(QStringLiteral("MSGID_WARN_SUBTYPECHANGE")) : QString();
    // Unlike a mode change, a type change is confirmed every time. On refusal the refill puts the
    // combo back to the unit's type.
    if (Quorinfo_ns::QuorInfo().ShowMsg(0, text, QStringLiteral("YN")) != kAnswerYes) {
        FillSubTypes();
        return;
    }
    IKRObject* object = m_unit->AsKRO();
    // Fetched before the type change, so that nothing after SetIOUnitType has to go through
    // m_unit, which a selection update may have replaced by then.
    IBaseDevice* device = object ? object->GetDevice() : nullptr;
    // This copies the pair. The address of mode is passed to SetIOUnitType, and a reference into
    // m_subTypes would dangle if the change led to a refill of the list.
    const auto [type, mode] = m_subTypes[size_t(index)];
    // The device updates its hardware fitting only after a successful change, and only if the unit
    // had a device.
    if (m_browse->SetIOUnitType(type, nullptr, &mode) && device)
        device->UpdateHWFitting(false);
}

// "(various)" stands for the channels' own, unequal levels: choosing it keeps them (its object
// 128, cut to a level, would set every channel to -128).
void TUnitOptionsFrm::cbDigiLevelSelect()
{
    // The remaining item values, -30 to 0, fit into qint8 unchanged. The index test comes first
    // because an empty combo has no current data.
    if (m_unit && m_browse && cbDigiLevel->currentIndex() >= 0 && cbDigiLevel->currentData().toInt() != kVariousLevels)
        m_browse->SetDigitalLevel(qint8(cbDigiLevel->currentData().toInt()));
}

void TUnitOptionsFrm::cbAnalogLevelSelect()
{
    if (m_unit && m_browse && cbAnalogLevel->currentIndex() >= 0 &&
        cbAnalogLevel->currentData().toInt() != kVariousLevels)
        m_browse->SetAnalogLevel(qint8(cbAnalogLevel->currentData().toInt()));
}

void TUnitOptionsFrm::cbHeadroom250Select()
{
    // The item data is the headroom in dB as FillHeadroom stored it; it is written to MaxLevelIn,
    // the same property the combo's selection is read from.
    if (m_unit && m_browse && cbHeadroom250->currentIndex() >= 0)
        m_browse->SetProperty<char>(char(cbHeadroom250->currentData().toInt()), QStringLiteral("MaxLevelIn"),
                                      cbHeadroom250, cbHeadroom250->currentText());
}
