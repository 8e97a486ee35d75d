/*
 * Counts what each device of a project contains and shows the numbers as a table that can also be
 * copied as text. SetProject walks the devices, InsertDevice appends their columns to m_captions
 * and m_cells, and ShowTable then gives the tree its columns and row count. The tree model gets no
 * cell text: it asks the form through NodeData, so both containers have to match what the model
 * was told. m_captions includes the label column and m_cells does not, which shifts their indexes
 * by one. The counting helpers treat an absent part of a device as 0.
 */
#include "TTickStatsFrm.h"

#include "Audio.h"
#include "BlockObject.h"
#include "GlobalData.h"
#include "GlobalResource.h"
#include "IAllocProvider.h"
#include "IBaseDevice.h"
#include "IFittingProcessor.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "ILogic.h"
#include "ILogicProviderID.h"
#include "ISumBus.h"
#include "ITFTScheme.h"
#include "ITFTView.h"
#include "ITalkbackSystem.h"
#include "IVirtualMixer.h"
#include "KRObjectVec.h"
#include "KRRedirector.h"
#include "KeyCarrierCollector.h"
#include "LogicID.h"
#include "QuorPropertyManager.h"
#include "RegisteredValue.h"
#include "TQuorExceptionStruct.h"
#include "TVTFilterableStringTree.h"
#include "TalkbackMatrix.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

// The position of a label is its row number, and DeviceValues, MixerValue, kMixerRows and the
// talkback row in InsertDevice use these numbers directly. Moving or inserting a label means
// changing all of them. The texts are read as UTF-8.
const char* const TTickStatsFrm::kRowLabels[kRowCount] = {
    "Anzahl Mixer/Device",
    "Anzahl Fader (L-FADER)/Mixer",
    "Anzahl (PFL+AUX+PGM)/Mixer",
    "Anzahl N-1/Mixer",
    "Anzahl LogicFunktion",
    "Genutzte LogicFunktion anderer Geräte + GL",
    "Anzahl (OF+SOF)",
    "Anzahl Fixed Processing",
    "Anzahl Level-Detects",
    "Anzahl Logic Delays",
    "Anzahl Scripts",
    "Anzahl Virtual Keys",
    "Anzahl Resourcenteilnehmer, wenn Master",
    "Talkbackmatrix (größe)",
    "Anzahl Inputs in allen LogicFcts",
    "Used DSP Cycles",
    "Used DSP Memory (Code+Data)",
    "Anzahl TFT Views Master",
    "Anzahl TFT Views Fader",
    "Anzahl TFT Elementanzahl Master",
    "Anzahl TFT Elementanzahl Fader",
    "Anzahl 5.1 Busse/Device",
    "Anzahl Bus signal types (Voice+Music)/Device",
    "Anzahl Fader Channels/Device",
    "Anzahl benutzter Logikadr/Device (4000 max)",
    "Anzahl Selectoren/Device",
    "Anzahl Selector logics/Device",
};

namespace {

// Rows that hold one value per mixer; all others hold one value per device.
constexpr int kMixerRows[] = {1, 2, 3};
constexpr quint32 kGlobalLogicKind = 24;
constexpr quint32 kFormat51 = 2;

bool IsMixerRow(int row)
{
    return std::find(std::begin(kMixerRows), std::end(kMixerRows), row) != std::end(kMixerRows);
}

// A null vector, or one without a base object vector, counts as 0, so callers pass on what a
// getter returns without checking it.
qint64 SizeOf(Krd_ns::IKRObjectVec* vector)
{
    Bo_ns::IBaseObjectVector* objects = vector ? vector->AsBaseObjectVector() : nullptr;
    return objects ? qint64(objects->GetBOBaseVector()->Size()) : 0;
}

qint64 SizeOf(Bo_ns::IBOBaseVector* vector)
{
    return vector ? qint64(vector->Size()) : 0;
}

qint64 SizeOf(Krd_ns::TKRObjectVec* vector)
{
    // The cast selects the overload for IBOBaseVector; without it the call would match this
    // function again and never end.
    return SizeOf(static_cast<Bo_ns::IBOBaseVector*>(vector));
}

// Calls fn for the elements that are a T and skips the others without notice. The size is read
// again on each pass, so the loop stays in range if fn changes the vector. T has to be named by
// the caller, Fn is deduced.
template <class T, class Fn>
void ForEach(Bo_ns::IBOBaseVector* vector, Fn&& fn)
{
    if (!vector)
        return;
    for (quint32 i = 0; i < vector->Size(); ++i)
        if (T* element = dynamic_cast<T*>(vector->GetByIndex(i)))
            fn(element);
}

Bo_ns::IBOBaseVector* VectorOf(Krd_ns::IKRObjectVec* vector)
{
    Bo_ns::IBaseObjectVector* objects = vector ? vector->AsBaseObjectVector() : nullptr;
    return objects ? objects->GetBOBaseVector() : nullptr;
}

// Gives 0 for an object without a property manager, so a caller cannot tell that case from a
// property whose value is 0.
qint32 IntProperty(Bo_ns::IBlockObject* object, const char16_t* name)
{
    auto* kro = dynamic_cast<Krd_ns::IKRObject*>(object);
    Bo_ns::TQuorPropertyManager* properties = kro ? kro->AsPropertyManager() : nullptr;
    return properties ? properties->GetPropValue<qint32>(name) : 0;
}

// The values of a mixer row for the mixer.
qint64 MixerValue(int row, Krd_ns::IVirtualMixer* mixer)
{
    // The cases must match kMixerRows: a row listed there but not handled here would show 0 for
    // each mixer.
    switch (row) {
    case 1:
        return mixer->GetFaders() ? qint64(mixer->GetFaders()->GetCount()) : 0;
    case 2: {
        Krd_ns::IKRRedirector* buses = mixer->GetBuses();
        qint64 count = 0;
        // Buses of a higher type are left out: types 0, 1, 2, 2 and 5 give a count of 4. A null
        // redirector ends the loop before the first pass.
        for (quint32 i = 0; buses && i < buses->GetCount(); ++i)
            if (auto* bus = dynamic_cast<Krd_ns::ISumBus*>(buses->GetItem(i)); bus && bus->GetBusType() <= 2)
                ++count; // PGM 0, AUX 1, PFL 2
        return count;
    }
    case 3:
        return mixer->GetN1Buses() ? qint64(mixer->GetN1Buses()->GetCount()) : 0;
    default:
        return 0;
    }
}

// The values of the device rows, in row order (mixer rows hold 0 here).
std::vector<qint64> DeviceValues(Krd_ns::IBaseDevice* device, Krd_ns::IKRProject* project)
{
    // Everything starts at 0, so a device without logic, audio or a TFT scheme simply keeps zeros
    // in those rows. Row 13 stays 0 as well; InsertDevice takes that cell from TalkbackSize.
    std::vector<qint64> values(TTickStatsFrm::kRowCount, 0);
    values[0] = qint64(device->GetVirtualMixers().size());
    if (Krd_ns::ILogic* logic = device->GetLogic()) {
        values[4] = SizeOf(logic->GetLogicFcts());
        values[8] = SizeOf(logic->GetLevelDetects());
        values[9] = SizeOf(logic->GetLogicDelays());
        values[10] = SizeOf(logic->GetScripts());
        values[14] = qint64(logic->GetLogicFctSourceCount());
        values[26] = SizeOf(logic->GetSelectorLogics());
    }
    // Counts the logic IDs owned by this device whose source lies elsewhere. An ID owned by device
    // A with its source on device B counts for A and not for B. An ID with its source on A itself,
    // or with no source device, counts only if its kind is kGlobalLogicKind.
    if (Bo_ns::TRegisteredValues* references = project ? project->GetRegisteredValues(1) : nullptr)
        for (Bo_ns::IRegisteredValue* value : *references)
            if (auto* reference = dynamic_cast<Krd_ns::TLogicID*>(value);
                reference && reference->GetOwnerDevice() == device &&
                (reference->GetSourceKind() == kGlobalLogicKind ||
                 (reference->GetDevice() && reference->GetDevice() != device)))
                ++values[5];
    if (auto* audio = dynamic_cast<Krd_ns::TAudio*>(device->GetAudio())) {
        values[6] = SizeOf(audio->GetVector(Krd_ns::TAudio::OutputFcts)) +
                    SizeOf(audio->GetVector(Krd_ns::TAudio::SuperOutputFcts));
        values[7] = SizeOf(audio->GetVector(Krd_ns::TAudio::FixedProcs));
        // Goes through the buses as block objects because both tests need the same element: one as
        // a bus, one by its property. A bus can therefore count in row 21 and in row 22.
        ForEach<Bo_ns::IBlockObject>(audio->GetVector(Krd_ns::TAudio::PgmBuses), [&](Bo_ns::IBlockObject* element) {
            if (auto* bus = dynamic_cast<Krd_ns::ISumBus*>(element); bus && bus->GetBusFormat() == kFormat51)
                ++values[21];
            const qint32 signalType = IntProperty(element, u"SignalType");
            if (signalType == 1 || signalType == 2)
                ++values[22];
        });
        values[23] = SizeOf(audio->GetVector(Krd_ns::TAudio::FaderChs));
        values[25] = SizeOf(audio->GetVector(Krd_ns::TAudio::Selectors));
    }
    if (Krd_ns::IKeyCarrierCollector* keys = device->GetVirtualKeyCollector())
        values[11] = SizeOf(keys->GetCarriers());
    Krd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    if (global) {
        // Only resources mastered by this device add up: two of them with 3 and 2 subscribers give
        // 5, and a resource mastered by another device adds nothing here.
        ForEach<Krd_ns::IGlobalResource>(VectorOf(global->GetGlobalResources()), [&](Krd_ns::IGlobalResource* resource) {
            if (resource->GetMasterDevice() == device)
                values[12] += SizeOf(resource->GetSubscribers());
        });
    }
    if (Krd_ns::IFittingProcessor* fitting = device->GetFittingProcessor()) {
        values[15] = fitting->GetTotalCount();
        values[16] = fitting->GetTotalMemory();
    }
    if (Krd_ns::ITFTScheme* scheme = device->GetTFTScheme()) {
        values[17] = scheme->CountViewsOfType(1);
        values[18] = scheme->CountViewsOfType(0);
        // Adds up the controls, not the views: two views of type 0 with 12 and 8 controls put 20
        // into row 20. A view type other than 0 goes to row 19.
        ForEach<Krd_ns::ITFTView>(scheme->GetViews(), [&](Krd_ns::ITFTView* view) {
            const qint64 elements = SizeOf(view->GetControls());
            values[IntProperty(view->AsKRO()->AsBO(), u"viewtype") != 0 ? 19 : 20] += elements;
        });
    }
    // A provider takes at least one address even if it reports a count of 0, so counts of 0, 1 and
    // 8 give 10. Null entries are skipped.
    if (auto* allocation = dynamic_cast<Krd_ns::IAllocProvider*>(device->AsKRO()->AsBO()))
        for (Krd_ns::ILogicProviderID* provider : allocation->GetRegisteredLogicProviders())
            if (provider)
                values[24] += std::max<qint64>(1, provider->GetCount());
    return values;
}

// The talkback matrix's size when the device is the master of the project's talkback system.
bool TalkbackSize(Krd_ns::IBaseDevice* device, Krd_ns::IKRProject* project, qint64& size)
{
    Krd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    auto* talkback = global ? dynamic_cast<Krd_ns::ITalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
    // False and a size of 0 are different answers: a device that is not the master gets a blank
    // cell, while a master without a matrix shows 0.
    if (!talkback || talkback->GetMatrixDevice() != device)
        return false;
    auto* matrix = dynamic_cast<Krd_ns::TTalkbackMatrix*>(talkback->GetMatrix());
    size = matrix ? qint64(matrix->GetMemberCount()) : 0;
    return true;
}

// A cell in the delimited form: quoted when it holds a blank, a control character, a quote or
// the delimiter.
QString Delimited(const QString& cell)
{
    // An empty cell needs no quotes and comes back unchanged. Bus "A" holds a blank and quotes, so
    // it becomes "Bus ""A""", with each inner quote doubled.
    const bool quote = std::any_of(cell.begin(), cell.end(), [](QChar c) {
        return c.unicode() <= u' ' || c == u'"' || c == u';';
    });
    if (!quote)
        return cell;
    QString text = cell;
    text.replace(u'"', QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// Qt::Window makes this a window of its own even with an owner, which still deletes it as a child.
TTickStatsFrm::TTickStatsFrm(QWidget* owner) : QWidget(owner, Qt::Window)
{
    setObjectName(QStringLiteral("TTickStatsFrm"));
    setWindowTitle(QStringLiteral("Ticket Stats"));
    QFont font(QStringLiteral("Tahoma"));
    font.setPointSize(8);
    setFont(font);
    resize(643, 341);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    List = new TVTFilterableStringTree(this);
    List->setObjectName(QStringLiteral("List"));
    List->setRootIsDecorated(false);
    List->setHeaderHidden(false);
    List->Model()->SetSource(this);
    layout->addWidget(List);
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(6, 4, 6, 6);
    CheckBox1 = new QCheckBox(QStringLiteral("Reihen mit Beschriftung kopieren"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    Button2 = new QPushButton(QStringLiteral("Clipboard"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    Button1 = new QPushButton(QStringLiteral("Close"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    bar->addWidget(CheckBox1);
    bar->addStretch();
    bar->addWidget(Button2);
    bar->addWidget(Button1);
    layout->addLayout(bar);
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
    connect(Button2, &QPushButton::clicked, this, [this] { Button2Click(); });
}

// List is a child widget and is deleted only in the base class destructor, when m_cells and the
// node source part of this object are already gone. The model is therefore emptied and detached
// here, so that it cannot ask for data after that.
TTickStatsFrm::~TTickStatsFrm()
{
    List->Model()->Clear();
    List->Model()->SetSource(nullptr);
}

void TTickStatsFrm::SetProject(Krd_ns::IKRProject* project)
{
    m_project = project;
    if (!project)
        return;
    // Painting stays off until the TShow object below is destroyed, because the old nodes remain
    // in the model while the containers are cleared and refilled.
    List->setUpdatesEnabled(false);
    m_captions.clear();
    m_cells.clear();
    // The rows and columns made so far are shown also when a device throws.
    struct TShow
    {
        TTickStatsFrm* form;
        ~TShow()
        {
            // Runs on each way out of SetProject once the object exists, including an exception.
            // The table is set up before painting is switched on again, so the list is not drawn
            // half built.
            form->ShowTable();
            form->List->setUpdatesEnabled(true);
        }
    } show{this};
    ForEach<Krd_ns::IBaseDevice>(project->GetAllDevices(), [&](Krd_ns::IBaseDevice* device) {
        // Devices of other kinds get no column at all, rather than a column of zeros.
        const quint8 kind = device->GetDeviceKind();
        if (kind != 2 && kind != 3 && kind != 7)
            return;
        QuorGuardedCall(__FILE__, "TTickStatsFrm::SetProject", __LINE__, "InsertDevice(BD)",
                        [&] { InsertDevice(device); });
    });
}

void TTickStatsFrm::InsertDevice(Krd_ns::IBaseDevice* device)
{
    // The first device starts the table with an empty caption for the label column and one empty
    // cell list per row. If no device qualifies, both containers stay empty and ShowTable shows
    // neither columns nor rows.
    if (m_captions.isEmpty()) {
        m_captions << QString();
        m_cells.assign(kRowCount, QStringList());
    }
    const std::vector<Krd_ns::IVirtualMixer*> mixers = device->GetVirtualMixers();
    // Device values and talkback size are gathered before the first caption is appended, so an
    // exception while reading them adds no column for this device.
    const std::vector<qint64> values = DeviceValues(device, m_project);
    qint64 talkbackSize = 0;
    const bool talkbackMaster = TalkbackSize(device, m_project, talkbackSize);
    const int columns = std::max(1, int(mixers.size()));
    // A device with mixers 0 and 1 gets two columns, and one without mixers still gets one, headed
    // "(no mixer)", to hold its device values. Column j belongs to the mixer whose number is j,
    // whatever its place in the list.
    for (int j = 0; j < columns; ++j) {
        Krd_ns::IVirtualMixer* mixer = nullptr;
        for (Krd_ns::IVirtualMixer* candidate : mixers)
            if (candidate && candidate->GetMixerNumber() == j)
                mixer = candidate;
        m_captions << (mixer ? mixer->AsKRO()->GetDisplayName() : QStringLiteral("(no mixer)"));
        for (int row = 0; row < kRowCount; ++row) {
            QString cell;
            // Mixer rows are filled in each column that has a mixer. Device rows are filled only
            // in the device's first column and stay blank in the others, so that a value is not
            // read as belonging to each mixer.
            if (IsMixerRow(row)) {
                if (mixer)
                    cell = QString::number(MixerValue(row, mixer));
            } else if (j == 0) {
                if (row == 13)
                    cell = talkbackMaster ? QString::number(talkbackSize) : QString();
                else
                    cell = QString::number(values[size_t(row)]);
            }
            // Each row gets a cell for each column, blank or not; leaving one out would move the
            // cells of later devices to the left in that row.
            m_cells[size_t(row)] << cell;
        }
    }
}

void TTickStatsFrm::ShowTable()
{
    TVSTTreeModel* model = List->Model();
    model->Clear();
    model->SetColumns(m_captions.isEmpty() ? QStringList() : m_captions);
    model->SetRootNodeCount(m_captions.isEmpty() ? 0 : kRowCount);
    if (!m_captions.isEmpty()) {
        // At least its own width, and as wide as the longest label in the window's font.
        const int margin = List->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, List) + 1;
        // With a margin of 3, a label 200 pixels wide gives 200 + 6 + 2 = 208. If no label needs
        // more than kLabelWidth, the column is 150 wide.
        int width = kLabelWidth;
        for (const char* label : kRowLabels)
            width = std::max(width, List->fontMetrics().horizontalAdvance(QString::fromUtf8(label)) + 2 * margin + 2);
        List->header()->resizeSection(0, width);
        for (int column = 1; column < m_captions.size(); ++column)
            List->header()->resizeSection(column, kColumnWidth);
    }
}

void TTickStatsFrm::Button1Click()
{
    close();
}

void TTickStatsFrm::Button2Click()
{
    QApplication::clipboard()->setText(ClipboardText());
}

// Builds one caption line and one line per row. With labels, captions of M1 and M2 and a first row
// of 2 and a blank, it gives ";M1;M2;" and then "Anzahl Mixer/Device;2;". The caption of column 0
// is empty, and its semicolon keeps the other captions above their values. Without labels the text
// starts at column 1.
QString TTickStatsFrm::ClipboardText() const
{
    const bool labels = CheckBox1->isChecked();
    QString text;
    for (qsizetype column = labels ? 0 : 1; column < m_captions.size(); ++column)
        text += m_captions[column] + u';';
    text += u'\n';
    for (size_t row = 0; row < m_cells.size(); ++row) {
        if (labels)
            text += QString::fromUtf8(kRowLabels[row]) + u';';
        const QStringList& cells = m_cells[row];
        // A single blank cell is written as a pair of quotes, because joining it would leave
        // nothing at all for the row. This happens when the table has one value column, for
        // example in the talkback row of a device that is not the master.
        if (cells.size() == 1 && cells.front().isEmpty()) {
            text += QStringLiteral("\"\"");
        } else {
            QStringList delimited;
            for (const QString& cell : cells)
                delimited << Delimited(cell);
            text += delimited.join(u';');
        }
        text += u'\n';
    }
    return text;
}

QVariant TTickStatsFrm::NodeData(TVSTNode* node, int column, int role)
{
    // The row is checked against m_cells because the model may still have nodes while the cells
    // are cleared; such a node gets no text.
    if (role != Qt::DisplayRole || !node || node->Level != 0 || node->Row >= int(m_cells.size()))
        return QVariant();
    if (column == 0)
        return QString::fromUtf8(kRowLabels[node->Row]);
    const QStringList& cells = m_cells[size_t(node->Row)];
    // The cell lists begin with table column 1, hence the shift by one. A column past the end of
    // its row shows as blank.
    return column - 1 < cells.size() ? cells[column - 1] : QString();
}

Qt::ItemFlags TTickStatsFrm::NodeFlags(TVSTNode*, int)
{
    // Cells can be selected but not edited, as the editable flag is left out.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
