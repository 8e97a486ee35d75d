/*
 * Prints a project's documentation: tables of connections, channels and GPIO, pin-outs, console
 * and module layouts, key labels and the talkback matrix. Print walks the devices and, for each,
 * the chosen definitions, and puts the current pair into m_device and m_definition, which the
 * chapter methods read. A device chapter first gathers what it has to show and calls BeginDoc only
 * when there is something, so an empty chapter makes no job. BeginDoc sets m_canvas and the scale
 * m_e, so layout units can be turned into pixels only after it. A page break needs the canvas
 * fetched from the printer again, and EndDoc clears it.
 */
#include "TPrintout.h"

#include "IQuorPrintTarget.h"
#include "SortIOPrint.h"
#include "TKRMainForm.h"
#include "TQuorUnitPainter.h"

#include "IBaseDevice.h"
#include "IBlockObject.h"
#include "IConsoleNet.h"
#include "IConsoleNets.h"
#include "KRObjectVec.h"
#include "BOBaseVector.h"
#include "ResourceValue.h"
#include "IHWInfoDB.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IKRProject.h"
#include "IOChannel.h"
#include "IOLogic.h"
#include "IOUnit.h"
#include "IOUnitPortConnect.h"
#include "IQuorPropertyManager.h"
#include "ListObject.h"
#include "PropertyText.h"
#include "QuorAppTrace.h"
#include "IAudioIDProvider.h"
#include "GlobalData.h"
#include "IHWInfo.h"
#include "IHWKey.h"
#include "IHWPartInfo.h"
#include "IKey.h"
#include "IKeyCarrier.h"
#include "ITalkbackSystem.h"
#include "IUnitPortManager.h"
#include "KeyCapDrawing.h"
#include "TalkbackMatrix.h"
#include "TalkbackMember.h"

#include <QColor>
#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QResizeEvent>

#include <map>
#include <memory>

#include <algorithm>
#include <stdexcept>

namespace {

constexpr uint32_t kTraceDebug = 0x405;
// Page margins in layout units, which m_e turns into pixels. The binding margin is at the left of
// a portrait page and at the top of a landscape page.
constexpr int kBinding = 200;
constexpr int kLeading = 50;
constexpr int kRight = 50;
constexpr int kBottom = 50;
// Height of the title block above the bottom margin. PrintPageFrame draws its lines with the
// literal 150, so the two have to change together.
constexpr int kTitleBlock = 150;
// These have no alpha byte; QColor::fromRgb ignores alpha and makes the colours opaque.
constexpr QRgb kOutputRow = 0xEEEEEE;
constexpr QRgb kInputRow = 0xFFFFFF;
// Key labels: rows start at x = 100; the first row under the heading at y = 200.
constexpr int kKeyLeft = 100;
constexpr int kKeyHeadingY = 30;
constexpr int kKeyTop = 200;
// Room kept free at the right and bottom of a label page; a cap that would reach into the right
// one starts a new row, and a row that would start in the bottom one goes to a new page.
constexpr int kKeyRightRoom = 150;
constexpr int kKeyBottomRoom = 500;
// Talkback matrix grid, in layout units.
constexpr int kMatrixSide = 50;
constexpr int kMatrixTop = 200;
constexpr int kMatrixRow = 30;
// Two text lines of 14 units and the inset of 2 fill the 30-unit row exactly, so a larger font
// needs a higher row.
constexpr int kMatrixFont = 14;
constexpr int kMatrixInset = 2;

Bo_ns::IQuorPropertyManager* Props(Krd_ns::IKRObject* object)
{
    return object ? object->AsPropertyManager() : nullptr;
}

bool HasProperty(Krd_ns::IKRObject* object, const QString& name)
{
    Bo_ns::IQuorPropertyManager* props = Props(object);
    return props && props->FindProperty(name, true);
}

// Looks the property up before reading it, so a missing object or property gives an empty text.
// Number does the same and gives 0, which callers cannot tell from a stored 0.
QString Text(Krd_ns::IKRObject* object, const QString& name)
{
    Bo_ns::IQuorPropertyManager* props = Props(object);
    return props && props->FindProperty(name, true) ? GetPropertyText(props, name, false) : QString();
}

int Number(Krd_ns::IKRObject* object, const QString& name)
{
    Bo_ns::IQuorPropertyManager* props = Props(object);
    return props && props->FindProperty(name, true) ? props->GetPropInt32(name) : 0;
}

// The unit's location as the user reads it; empty where none is set (an item ID of 0, which
// would print as "0x00000000").
QString LocationOf(Krd_ns::IKRObject* unit)
{
    const QString location = QStringLiteral("LocationID");
    if (!HasProperty(unit, location) || Props(unit)->GetPropUInt32(location) == 0)
        return QString();
    return Text(unit, location);
}

// An empty name or a missing database gives an empty list, which the callers treat as no matching
// units or no options.
Bo_ns::TObjectsList KeyTerms(const QString& name)
{
    Bo_ns::TObjectsList terms;
    if (Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB(); db && !name.isEmpty())
        db->ListKeyTerms(name, &terms, nullptr);
    return terms;
}

bool HasTermText(const Bo_ns::TObjectsList& terms, const QString& text)
{
    return std::any_of(terms.begin(), terms.end(), [&](const Bo_ns::TListObject& entry) {
        return QString::fromUtf16(entry.GetCaption()).compare(text, Qt::CaseInsensitive) == 0;
    });
}

QString DefineName(const QString& group, qint32 value)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    return db ? db->GetDefineName(group, value) : QString();
}

// Tells the tables apart by address, not by content: a column array copied from one of the tables
// would match none of them and be handled as a channel table.
bool IsTable(const TTableDrawer::TColumnDef* columns, std::span<const TTableDrawer::TColumnDef> table)
{
    return columns == table.data();
}

// Rows count the unit's inputs and outputs as one list. UnitText and UnitColor both come through
// here, which keeps a row's text and its colour on the same channel.
Krd_ns::TIOChannel* RowChannel(Krd_ns::IIOUnit* unit, int row)
{
    auto* ioUnit = dynamic_cast<Krd_ns::TIOUnit*>(unit);
    if (!ioUnit || row < 0)
        return nullptr;
    Krd_ns::TIOUnit::TChannelFilter filter;
    filter.set(Krd_ns::TIOUnit::cfInputs);
    filter.set(Krd_ns::TIOUnit::cfOutputs);
    return ioUnit->GetListedChannel(quint32(row), filter);
}

// The row's GPIO port: the inputs, then the outputs; output tells which.
Krd_ns::IKRObject* RowLogic(Krd_ns::IIOUnit* unit, int row, bool& output)
{
    auto* ioUnit = dynamic_cast<Krd_ns::TIOUnit*>(unit);
    if (!ioUnit || row < 0)
        return nullptr;
    const quint32 inputs = ioUnit->GetGPIs() ? ioUnit->GetGPIs()->Size() : 0;
    // With 4 inputs and 2 outputs, rows 0 to 3 are inputs, row 4 is output 0 and row 6 gives null.
    // The flag is set before the output index is checked, so it counts only with a non-null
    // result.
    output = quint32(row) >= inputs;
    if (!output)
        return ioUnit->GetGPIs()->GetKRObject(quint32(row));
    const quint32 index = quint32(row) - inputs;
    if (!ioUnit->GetGPOs() || index >= ioUnit->GetGPOs()->Size())
        return nullptr;
    return ioUnit->GetGPOs()->GetKRObject(index);
}

// A row past the last connection gives null, and UnitText reports the end of the table from that.
Krd_ns::TIOUnitPortConnect* RowConnection(Krd_ns::IIOUnit* unit, int row)
{
    auto* ioUnit = dynamic_cast<Krd_ns::TIOUnit*>(unit);
    if (!ioUnit || row < 0 || !ioUnit->GetConnects() || quint32(row) >= ioUnit->GetConnects()->Size())
        return nullptr;
    return dynamic_cast<Krd_ns::TIOUnitPortConnect*>(ioUnit->GetConnects()->GetKRObject(quint32(row)));
}

// The unit classes whose keys are printed: modules of the console.
bool HasConsoleKeys(Krd_ns::IIOUnit* unit)
{
    const qint32 code = unit->GetPartClassCode();
    return code == 1 || code == 2;
}

// Every step may be missing, from the project to the talkback system, and each then gives null; a
// caller has this one result to test.
Krd_ns::ITalkbackSystem* TalkbackOf(Krd_ns::IKRProject* project)
{
    Krd_ns::IGlobalData* global = project ? project->GetGlobalData() : nullptr;
    return global ? dynamic_cast<Krd_ns::ITalkbackSystem*>(global->GetTalkbackSystem()) : nullptr;
}

} // namespace

// The clock for the date in the title block. It can be replaced, for example by a function that
// returns a fixed day when pages have to come out the same.
std::function<QDate()> TPrintout::Today = [] { return QDate::currentDate(); };

// PrintPageFrame has positions for six lines; a seventh entry here would not be printed.
const QStringList& TPrintout::MakerContact()
{
    static const QStringList lines = {
        // A sample address: no street, town or number of it can reach anyone.
        QStringLiteral("Velmora Broadcast Systems"), QStringLiteral("Sample Street 0"),
        QStringLiteral("00000 Sample Town"),         QStringLiteral("Phone: +00 0000 000000"),
        QStringLiteral("Fax: +00 0000 000001"),      QStringLiteral("E-Mail: service@velmora.example"),
    };
    return lines;
}

QString TPrintout::MakerBrand()
{
    return QStringLiteral("VELMORA");
}

// Setting m_devices, even to an empty list, chooses the device chapters in Print. The other
// constructor leaves it unset, and then test pages are what Print makes.
TPrintout::TPrintout(IQuorPrintTarget* printer, Krd_ns::IKRProject* project,
                     const std::vector<Bo_ns::IBlockObject*>& devices, const std::vector<const TPrintoutDef*>& definitions)
    : TPrintout(printer, project, definitions)
{
    m_devices = devices;
}

TPrintout::TPrintout(IQuorPrintTarget* printer, Krd_ns::IKRProject* project,
                     const std::vector<const TPrintoutDef*>& definitions)
    : m_printer(printer), m_canvas(printer ? printer->Canvas() : nullptr), m_project(project)
{
    for (const TPrintoutDef* definition : definitions)
        if (definition)
            m_definitions.push_back(*definition);
}

void TPrintout::Print()
{
    // Chapters throw when a job cannot start or a view cannot be shown. The open job is then
    // aborted before the error goes on to the caller, so no half-finished document stays in the
    // printer.
    try {
        if (!m_devices && !m_device) {
            for (const TPrintoutDef& definition : m_definitions) {
                m_definition = &definition;
                if (definition.Kind == TPrintoutDef::pkTestPage)
                    PrintTestPage();
            }
        } else if (m_devices) {
            for (Bo_ns::IBlockObject* object : *m_devices) {
                // An object that is not a device gives null, and the device chapters return at
                // once for it.
                m_device = dynamic_cast<Krd_ns::IBaseDevice*>(object);
                for (const TPrintoutDef& definition : m_definitions) {
                    m_definition = &definition;
                    switch (definition.Kind) {
                    case TPrintoutDef::pkNetwork:
                    case TPrintoutDef::pkAudio:
                    case TPrintoutDef::pkMADI:
                    case TPrintoutDef::pkGPIO:
                        PrintNetDevIO();
                        break;
                    case TPrintoutDef::pkPins:
                        PrintNetDevPins();
                        break;
                    case TPrintoutDef::pkConsoleLayouts:
                        PrintConsoleLayouts();
                        break;
                    case TPrintoutDef::pkModuleLayouts:
                        PrintModuleLayouts();
                        break;
                    case TPrintoutDef::pkKeyLabels:
                        PrintKeyLabels();
                        break;
                    case TPrintoutDef::pkTalkbackMatrix: {
                        // Once per run, with the device that runs the matrix.
                        Krd_ns::ITalkbackSystem* talkback = TalkbackOf(m_project);
                        if (!m_talkbackPrinted && m_device && talkback && talkback->GetMatrixDevice() == m_device) {
                            // Marked before printing, so a second matrix definition or a repeated
                            // device does not print the matrix again.
                            m_talkbackPrinted = true;
                            PrintTalkbackMatrix();
                        }
                        break;
                    }
                    default:
                        break;
                    }
                }
            }
        }
    } catch (...) {
        if (m_printer && m_printer->Printing())
            m_printer->Abort();
        throw;
    }
    // Normally each chapter has closed its own job by now; one that is still open was left
    // unfinished and is discarded.
    if (m_printer && m_printer->Printing())
        m_printer->Abort();
}

QString TPrintout::ProjectText(const QString& property) const
{
    return m_project ? Text(m_project->AsKRO(), property) : QString();
}

QString TPrintout::DeviceName() const
{
    return m_device ? ObjectName(m_device->AsKRO()) : QString();
}

QString TPrintout::ObjectName(Krd_ns::IKRObject* object)
{
    // The name the user gave it ("Studio 1"), not its display text ("DEVICE 1 Studio 1").
    Bo_ns::IQuorEditObject* edit = object ? object->AsEditObject() : nullptr;
    return edit ? edit->GetName() : QString();
}

// Opens a job unless one is open already, which lets a loop call it for each page and have only
// the first call count. An empty title falls back to the definition's caption. With a project
// "Gala", a device "Studio 1" and the caption "Pins", the job is called "Gala - Studio 1 - Pins".
void TPrintout::BeginDoc(int orientation, const QString& title)
{
    if (!m_printer || m_printer->Printing())
        return;
    QString caption = title;
    if (caption.isEmpty() && m_definition)
        caption = QString::fromUtf16(m_definition->Caption);
    const QString projectTitle = ProjectText(QStringLiteral("Title"));
    const QString jobTitle = m_device ? QStringLiteral("%1 - %2 - %3").arg(projectTitle, DeviceName(), caption)
                                      : QStringLiteral("%1 - %2").arg(projectTitle, caption);
    // The orientation goes first because the page values read next describe the page as it is then
    // set up. It is fixed for the whole job.
    if (m_printer->CanSetOrientation())
        m_printer->SetOrientation(orientation);

    const IQuorPrintTarget::TPageValues v = m_printer->PageValues();
    Quorapp::internal::Trace(
        kTraceDebug,
        u"TPrintout::BeginDoc printer values from devicecontext: pyh-total-H/W = %i/%i, phy-res-H/W = %i/%i, "
        u"phy-ofst-Y/X = %i/%i, phy-H/W-calc = %i/%i; Printer-page-H/W = %i/%i; size in mm H/W(%i,%i)",
        v.PhysicalHeight, v.PhysicalWidth, v.PrintableHeight, v.PrintableWidth, v.OffsetY, v.OffsetX,
        v.PrintableHeight + 2 * v.OffsetY, v.PrintableWidth + 2 * v.OffsetX, v.PrintableHeight, v.PrintableWidth,
        v.PrintableHeightMM, v.PrintableWidthMM);

    // Pixels per layout unit. The shorter side of the sheet is 2100 units in either orientation,
    // so on a sheet 210 mm wide a unit is a tenth of a millimetre. A short side of 4200 pixels
    // gives 2.0.
    m_e = std::min(v.PhysicalWidth, v.PhysicalHeight) / 2100.0;
    // A printer that reports no printable height gives 0 instead of a division by zero;
    // PrintNetDevPins then leaves the painter's scale as it is.
    m_dpi = v.PrintableHeightMM > 0 ? (v.PhysicalHeight - v.OffsetY) * 25.4 / v.PrintableHeightMM : 0;
    // The offset is in thousandths: -120 turns a scale of 2.0 into 0.88 * 2.0 = 1.76.
    m_e = (m_scaleOffset * 0.001 + 1) * m_e;

    m_canvas = m_printer->BeginDoc(jobTitle);
    // A job that cannot start is a failed print, not an empty one.
    if (!m_canvas)
        throw std::runtime_error("The print job \"" + jobTitle.toStdString() + "\" could not be started.");
    ++m_jobCount;
    m_canvas->setBackgroundMode(Qt::TransparentMode);
}

// Clearing m_canvas matters beyond this job: PrintPageFrame and PrintHeading do nothing without
// it, and DrawKeyLabels takes its absence as the sign to begin a new job.
void TPrintout::EndDoc()
{
    if (!m_printer)
        return;
    if (m_canvas && m_printer->Printing())
        m_canvas->setBackgroundMode(Qt::OpaqueMode);
    m_printer->EndDoc();
    m_canvas = nullptr;
}

// Draws the border and the title block with the project, device and page title. The border is a
// rectangle filled with white, so the frame has to be drawn before the page's content, which it
// would otherwise cover. A given scale replaces m_e for the whole frame.
void TPrintout::PrintPageFrame(const QString& title, std::optional<double> scale)
{
    if (!m_canvas)
        return;
    QPainter& canvas = *m_canvas;
    const double s = scale.value_or(m_e);
    const auto px = [s](double units) { return int(units * s); };
    const IQuorPrintTarget::TPageValues v = m_printer->PageValues();
    const int pw = v.PrintableWidth;
    const int ph = v.PrintableHeight;
    const int r = pw - px(kRight);
    const int b = ph - px(kBottom);
    const bool landscape = m_printer->Orientation() == 1;

    canvas.setPen(QPen(Qt::black, 1));
    canvas.setBrush(Qt::white);
    if (landscape)
        canvas.drawRect(TTableDrawer::Corners(px(kLeading), px(kBinding), r, b));
    else
        canvas.drawRect(TTableDrawer::Corners(px(kBinding), px(kLeading), r, b));

    // Title block positions count from the lower right corner of the border, x to the left and y
    // upwards. (950, 150) is therefore the block's upper left corner, and the block stays in place
    // whatever the page size.
    const auto at = [&](int x, int y) { return QPoint(r - px(x), b - px(y)); };
    const auto line = [&](int x1, int y1, int x2, int y2) { canvas.drawLine(at(x1, y1), at(x2, y2)); };
    line(950, 0, 950, 150);
    line(950, 150, 0, 150);
    line(470, 150, 470, 0);
    line(470, 100, 0, 100);
    line(950, 50, 0, 50);
    line(950, 25, 470, 25);
    line(710, 25, 710, 50);

    // Each text stays in its field of the block (up to the next line, or the brand beside the
    // first contact lines): a longer one is written smaller there.
    const auto text = [&](int x, int y, int right, const QString& t) {
        const QPoint p = at(x, y);
        TTableDrawer::FitTextOut(canvas, p.x(), p.y(), px(x - right), t);
    };
    TTableDrawer::SetFontHeight(canvas, px(18));
    const QStringList& contact = MakerContact();
    const int contactY[] = {149, 134, 119, 100, 85, 70};
    // The first three contact lines stop at 710 because the brand stands to their right; those
    // from y = 100 down may run to 480, just before the middle line.
    for (int i = 0; i < int(std::size(contactY)) && i < contact.size(); ++i)
        text(940, contactY[i], contactY[i] > 100 ? 710 : 480, contact[i]);
    // The project stores "(unknown)" where the system named no user: no editor is known.
    QString editor = ProjectText(QStringLiteral("LastEditor"));
    if (editor == QLatin1StringView("(unknown)"))
        editor.clear();
    text(940, 45, 720, QStringLiteral("Name:   ") + editor);
    const QString file = m_project && m_project->GetOwner() ? QFileInfo(m_project->GetOwner()->GetFileName()).fileName()
                                                            : QString();
    text(940, 20, 480, QStringLiteral("File:   ") + file);
    text(700, 45, 480, QStringLiteral("Date:   ") + Today().toString(QStringLiteral("yyyy-MM-dd")));

    TTableDrawer::SetFontHeight(canvas, px(35));
    text(460, 140, 10, ProjectText(QStringLiteral("Title")));
    text(460, 90, 10, DeviceName());
    text(460, 40, 10, title);

    // A short mark at the middle of the binding edge, inside the 200-unit margin and so outside
    // the border.
    if (landscape)
        canvas.drawLine(pw / 2, px(50), pw / 2, px(150));
    else
        canvas.drawLine(px(50), ph / 2, px(150), ph / 2);

    text(700, 140, 480, MakerBrand());
}

// Writes the job's title at a position given in layout units and moves the point 60 units down.
// The caller's point is changed, which is why DrawKeyLabels sets its own again and NextKeyRow
// passes a separate one.
void TPrintout::PrintHeading(QPoint& point)
{
    if (!m_canvas)
        return;
    QFont font = m_canvas->font();
    font.setFamily(QStringLiteral("Tahoma"));
    m_canvas->setFont(font);
    TTableDrawer::SetFontHeight(*m_canvas, Px(35));
    QPen pen = m_canvas->pen();
    pen.setWidth(int(m_e));
    m_canvas->setPen(pen);
    TTableDrawer::TextOut(*m_canvas, Px(point.x()), Px(point.y()), m_printer->Title());
    point.ry() += 60;
}

void TPrintout::PrintTestPage()
{
    // The offset has to change before BeginDoc, which works it into m_e; starting from 0, the page
    // is drawn at 0.88 of the normal scale.
    m_scaleOffset -= 120;
    BeginDoc(0, QString());
    m_canvas->setPen(QPen(Qt::black, 1));
    m_canvas->setBrush(Qt::NoBrush);
    QPoint point(40, 30);
    PrintHeading(point);
    EndDoc();
}

// The table drawer's page break. The canvas is fetched again before the frame is drawn, as the
// frame goes to m_canvas.
int TPrintout::NewPage(const QString& title)
{
    m_printer->NewPage();
    m_canvas = m_printer->Canvas();
    PrintPageFrame(title);
    return 0;
}

void TPrintout::PrintNetDevIO()
{
    if (!m_device || !m_definition)
        return;
    m_units.clear();
    // The definition names a key term list whose values are part types; a unit is printed when its
    // part type is among them. The text built from the list serves the trace alone.
    const Bo_ns::TObjectsList terms = KeyTerms(QString::fromUtf16(m_definition->UnitKeyTerms));
    QString listed;
    for (int i = 0; i < terms.Size(); ++i)
        listed += platform::WideFormat::sprintf(u"%d:%s%s", terms[i].GetValue(), QString::fromUtf16(terms[i].GetCaption()),
                                                i + 1 < terms.Size() ? QStringLiteral(", ") : QString());
    Quorapp::internal::Trace(kTraceDebug, u"PrintNetDevIO Units: %s", listed);
    for (Krd_ns::IIOUnit* unit : m_device->GetIOUnits())
        if (unit && terms.IndexOfValue(qint32(unit->GetPartType())) >= 0)
            m_units.push_back(unit);
    if (m_units.empty())
        return;
    // The sort is stable, so units the order holds equal stay as the device lists them.
    std::stable_sort(m_units.begin(), m_units.end(), SortIOPrint());

    const QString caption = QString::fromUtf16(m_definition->Caption);
    // The job must be open before the drawer is made, since its canvas, scale and table size come
    // from it.
    BeginDoc(m_definition->Landscape, caption);
    PrintPageFrame(caption);
    const IQuorPrintTarget::TPageValues v = m_printer->PageValues();
    // The table may use the page without margins and title block. At a scale of 1, a printable
    // area of 2000 by 2870 leaves 2000 - 250 = 1750 by 2870 - 250 = 2620. Tables start 30 units
    // inside the left and top margins.
    TTableDrawer drawer(m_canvas, float(m_e),
                        QPoint(v.PrintableWidth - Px(kBinding + kRight),
                               v.PrintableHeight - Px(kTitleBlock + kLeading + kBottom)),
                        m_definition->Columns, unsigned(m_definition->ColumnCount), caption);
    drawer.OnCellText = [this](void* object, int row, const TTableDrawer::TColumnDef* columns, QString& text,
                               int column) {
        return UnitText(static_cast<Krd_ns::IIOUnit*>(object), row, columns, text, column);
    };
    drawer.OnCellColor = [this](void* object, int row, const TTableDrawer::TColumnDef* columns, QColor& color,
                                int column) { UnitColor(static_cast<Krd_ns::IIOUnit*>(object), row, columns, color, column); };
    drawer.OnNewPage = [this](const QString& title) { return NewPage(title); };
    for (Krd_ns::IIOUnit* unit : m_units)
        drawer.DrawObject(unit, QPoint(Px(kBinding + 30), Px(kLeading + 30)));
    EndDoc();
}

// Supplies the text of one cell or heading line. The result is 0 when the line exists and 1 when
// the unit has no such row, also where an existing row has nothing to show in a column. In that
// last case the text may stay as it was passed in.
int TPrintout::UnitText(Krd_ns::IIOUnit* unit, int row, const TTableDrawer::TColumnDef* columns, QString& text,
                        int column)
{
    if (!unit)
        return 1;
    if (column < 0) {
        if (row > 1)
            return 1;
        if (row == 1) {
            text.clear();
            return 0;
        }
        text = column == TTableDrawer::kContinuedHeader ? QStringLiteral("Continued: ") : QString();
        QString name = unit->GetUnitName();
        // In the audio table a unit inside another is named with its parent, as in "Rack.Card",
        // because card names alone may repeat.
        if (IsTable(columns, TPrintoutDef::AudioColumns()) && unit->GetParentUnitId() != 0 && m_device)
            if (Krd_ns::IIOUnit* parent = m_device->GetUnit(unit->GetParentUnitId()))
                name = parent->GetUnitName() + QLatin1Char('.') + name;
        text += QStringLiteral("Module \"%1\"").arg(name);
        if (const QString location = LocationOf(unit->AsKRO()); !location.isEmpty())
            text += QStringLiteral(", located at %1").arg(location);
        return 0;
    }
    const QString caption = QString::fromUtf16(columns[column].Caption);

    if (IsTable(columns, TPrintoutDef::NetworkColumns())) {
        Krd_ns::TIOUnitPortConnect* connection = RowConnection(unit, row);
        if (!connection)
            return 1;
        // The connection's own ID is the port number, not its row; the interface name and the
        // connected unit are both looked up by it.
        const quint32 port = connection->AsBO()->GetID();
        Krd_ns::IIOUnit* connected = unit->GetConnectedUnit(port);
        if (column == 0)
            text = unit->GetInterfaceName(port);
        else if (column == 1)
            text = connected ? connected->GetUnitName() : QStringLiteral("-");
        else if (column == 2)
            text = connected ? LocationOf(connected->AsKRO()) : QString();
        if (column == 2 && text.isEmpty())
            text = QStringLiteral("-");
        return 0;
    }

    if (IsTable(columns, TPrintoutDef::GPIOColumns())) {
        bool output = false;
        Krd_ns::IKRObject* logic = RowLogic(unit, row, output);
        if (!logic)
            return 1;
        // The columns are recognised by their caption, so a caption changed in the column table
        // must be changed here too, or the cell gets no text from this code.
        if (caption == u"#")
            text = QString::number(row + 1);
        else if (caption == u"Original Label")
            text = dynamic_cast<Krd_ns::TIOLogic*>(logic) ? dynamic_cast<Krd_ns::TIOLogic*>(logic)->GetFullHWLabel(false)
                                                          : QString();
        else if (caption == u"Label")
            text = Text(logic, QStringLiteral("Label"));
        else if (caption == u"Source" && HasProperty(logic, QStringLiteral("Source")))
            text = Text(logic, QStringLiteral("Source"));
        return 0;
    }

    Krd_ns::TIOChannel* channel = RowChannel(unit, row);
    if (!channel)
        return 1;
    // The name of the channel's I/O type doubles as the name of a key term list with the options
    // the type supports. Without signal information it stays empty and no option is found.
    QString ioTypeName;
    if (channel->GetSignalInfo())
        ioTypeName = DefineName(QStringLiteral("IOTYPE"), qint32(channel->GetIOType()));
    const auto hasOption = [&](const char* option) {
        return !ioTypeName.isEmpty() && HasTermText(KeyTerms(ioTypeName), QLatin1StringView(option));
    };
    if (caption == u"#") {
        text = QString::number(row + 1);
    } else if (caption == u"Original Label") {
        text = channel->GetHWLabel();
    } else if (caption == u"Label") {
        text = Text(channel, QStringLiteral("Label"));
    } else if (caption == u"Format") {
        text = Text(channel, QStringLiteral("Format"));
    } else if (caption == u"Level Adjust") {
        if (auto* ioUnit = dynamic_cast<Krd_ns::TIOUnit*>(unit))
            text = ioUnit->GetLevelText(channel, Number(channel, QStringLiteral("Headroom")));
    } else if (caption == u"SRC") {
        // A property may hold a value although the hardware type has no such feature; the cell is
        // filled only when the type lists the option.
        if (hasOption("IO_OPTIONS.IOP_SRC"))
            text = DefineName(QStringLiteral("IOP_SRC"), Number(channel, QStringLiteral("SRC")));
    } else if (caption == u"Dither") {
        if (hasOption("IO_OPTIONS.IOP_DITHER"))
            text = DefineName(QStringLiteral("IOP_Dither"), Number(channel, QStringLiteral("Dither")));
    } else if (caption == u"Mode") {
        if (hasOption("IO_OPTIONS.IOP_DIGIOUTMODE"))
            text = DefineName(QStringLiteral("IOP_OM"), Number(channel, QStringLiteral("OutputMode")));
    } else if (caption == u"Mute") {
        bool sourceSet = false;
        if (hasOption("IO_OPTIONS.IOP_MUTELOGIC") && channel->GetMuteLogics(sourceSet) != 0)
            text = QStringLiteral("X");
    } else if (caption == u"Source") {
        text = Text(channel, QStringLiteral("Source"));
    }
    return 0;
}

// Shades output rows and leaves input rows white. A row that does not exist leaves the colour as
// the drawer passed it.
void TPrintout::UnitColor(Krd_ns::IIOUnit* unit, int row, const TTableDrawer::TColumnDef* columns, QColor& color,
                          int)
{
    if (IsTable(columns, TPrintoutDef::NetworkColumns())) {
        color = QColor::fromRgb(kInputRow);
        return;
    }
    if (IsTable(columns, TPrintoutDef::GPIOColumns())) {
        bool output = false;
        if (RowLogic(unit, row, output))
            color = QColor::fromRgb(output ? kOutputRow : kInputRow);
        return;
    }
    Krd_ns::TIOChannel* channel = RowChannel(unit, row);
    if (!channel)
        return;
    Krd_ns::IAudioIDProvider* provider = channel->GetProvider(0);
    // The top bit of the first audio ID word marks an output: 0x8003 is an output, 0x0003 an
    // input. A channel without a provider is coloured as an input.
    const bool output = provider && (provider->GetFirstAudioIDWord() & 0x8000u) != 0;
    color = QColor::fromRgb(output ? kOutputRow : kInputRow);
}

namespace {

constexpr uint32_t kTraceError = 0x20002;
constexpr uint32_t kMsgHWDBImageCache = 0x400 + 111;
// The answer to request 2 that says the image cache was cleared. PrintConsoleLayouts repeats the
// request at the end when it got this answer.
constexpr intptr_t kCacheCleared = 100;
constexpr quint32 kPinView = 150;
constexpr quint32 kLayoutView = 1;
constexpr float kLayoutDpi = 300.0f;

// Puts the unit's view into the painter, or throws. The exception reaches Print, which aborts the
// job, so a page with an empty frame is not passed off as a finished one.
void ShowPartView(Krd_ns::TQuorUnitPainter& painter, Bo_ns::IBlockObject* object, quint32 view)
{
    // The painter finds the part of a live unit itself.
    auto* unit = dynamic_cast<Krd_ns::IIOUnit*>(object);
    if (!painter.SetPartView(object, nullptr, true, QPoint(0, 0), 1.0f, view))
        throw std::runtime_error(QStringLiteral("View %1 of the unit \"%2\" cannot be shown.")
                                     .arg(view)
                                     .arg(unit ? unit->GetUnitName() : QString())
                                     .toStdString());
}

// The painter's bounds. It is never shown, and a widget that is not shown hears of a new size
// only when it is: the size is told at once, so that fitting the view uses it.
void SetPainterBounds(Krd_ns::TQuorUnitPainter& painter, int width, int height)
{
    const QSize old = painter.size();
    painter.setGeometry(0, 0, width, height);
    QResizeEvent resized(painter.size(), old);
    QCoreApplication::sendEvent(&painter, &resized);
}

// Centring and fitting are switched on before the bounds are set, so that the resize already works
// with them.
void SetUpPainter(Krd_ns::TQuorUnitPainter& painter, int width, int height, bool cache)
{
    painter.SetCenterViewOn(true);
    painter.SetFitToView(true);
    SetPainterBounds(painter, width, height);
    painter.SetCacheWMFBitmaps(cache);
    painter.SetTransparentMode(true);
}

// The consoles of the device, in the order of its console list.
std::vector<Krd_ns::IConsoleNet*> ConsolesOf(Krd_ns::IBaseDevice* device)
{
    std::vector<Krd_ns::IConsoleNet*> consoles;
    Krd_ns::IConsoleNets* nets = device ? device->GetConsoleNets() : nullptr;
    Krd_ns::IKRObjectVec* list = nets ? nets->AsKRObjectVec() : nullptr;
    Bo_ns::IBOBaseVector* elements =
        list && list->AsBaseObjectVector() ? list->AsBaseObjectVector()->GetBOBaseVector() : nullptr;
    if (!elements)
        return consoles;
    // The callback returns false for each element, so the search does not stop early and all
    // consoles are collected.
    elements->FindFirst([&consoles](Bo_ns::IBlockObject* element) {
        if (auto* console = dynamic_cast<Krd_ns::IConsoleNet*>(element))
            consoles.push_back(console);
        return false;
    });
    return consoles;
}

// A part resource of the unit's part for the unit's function blocks; 0 when the part lacks it.
float PartResource(Hwinfo_ns::IHWInfoDB* db, Krd_ns::IIOUnit* unit, const QString& name)
{
    auto* ioUnit = dynamic_cast<Krd_ns::TIOUnit*>(unit);
    Hwinfo_ns::IHWPartInfo* part = ioUnit ? ioUnit->GetPartInfo() : db->GetPartInfo(unit->GetPartType());
    auto* ports = dynamic_cast<Hwinfo_ns::IUnitPortManager*>(unit);
    // The units' present mode bits select the function blocks; a unit without a port manager uses
    // the default blocks of its part, and one without a part uses 0.
    const quint32 bits = ports ? ports->GetModeBits() : (part ? part->GetDefaultFctBlockBits() : 0);
    const Hwinfo_ns::TResourceValue value =
        db->GetPartResource(unit->GetPartType(), bits, QStringLiteral("RESOURCE.") + name);
    // The database has marker values for unset and undefined resources. They are turned into 0
    // here so that they are not taken for a size.
    if (!value.IsValid() || value.Value == Hwinfo_ns::HWNotSet || value.Value == Hwinfo_ns::HWUndefined)
        return 0;
    return float(value.Value);
}

// A console without a unit of its own is named by its display text instead.
QString ConsoleName(Krd_ns::IConsoleNet* console)
{
    if (Krd_ns::IIOUnit* unit = console->GetConsoleUnit())
        return unit->GetUnitName();
    return console->AsKRObject() ? console->AsKRObject()->GetDisplayName() : QString();
}

} // namespace

void TPrintout::PrintNetDevPins()
{
    if (!m_device || !m_definition)
        return;
    m_units.clear();
    const Bo_ns::TObjectsList terms = KeyTerms(QStringLiteral("PRINT_UNITS_PINS"));
    for (Krd_ns::IIOUnit* unit : m_device->GetIOUnits())
        if (unit && terms.IndexOfValue(qint32(unit->GetPartType())) >= 0)
            m_units.push_back(unit);
    if (m_units.empty())
        return;
    std::stable_sort(m_units.begin(), m_units.end(), SortIOPrint());

    Krd_ns::TQuorUnitPainter painter;
    painter.SetDataBase(Hwinfo_ns::GetHWInfoDB());
    const QString caption = QString::fromUtf16(m_definition->Caption);
    bool first = true;
    for (Krd_ns::IIOUnit* unit : m_units) {
        // The first unit opens the job, the others add a page to it. Both come before the
        // measurements below, which need the job's scale.
        if (first)
            BeginDoc(0, caption);
        else {
            m_printer->NewPage();
            m_canvas = m_printer->Canvas();
        }
        first = false;
        // The pin-out fills the frame above the title block, not the whole sheet: fitted to the
        // sheet, a tall one ran under the title block. It is drawn straight onto the printer, so
        // the painter's scale is the printer's: at the screen's, the highest zoom left the
        // drawing a few centimetres wide.
        const IQuorPrintTarget::TPageValues v = m_printer->PageValues();
        // m_dpi / 254 is pixels per tenth of a millimetre: 508 dots per inch give 2.0.
        if (m_dpi > 0)
            painter.SetScreenScale(float(m_dpi / 254.0));
        const QPoint topLeft(Px(kBinding), Px(kLeading));
        SetUpPainter(painter, v.PrintableWidth - Px(kRight) - topLeft.x(),
                     v.PrintableHeight - Px(kBottom + kTitleBlock) - topLeft.y(), false);
        // The frame fills its inside with white, so it is drawn before the pin-out.
        PrintPageFrame(QStringLiteral("Pinout ") + unit->GetUnitName());
        ShowPartView(painter, dynamic_cast<Bo_ns::IBlockObject*>(unit), kPinView);
        painter.PaintTo(*m_canvas, topLeft.x(), topLeft.y());
    }
    EndDoc();
}

void TPrintout::PrintConsoleLayouts()
{
    if (!m_device)
        return;
    platform::MsgTarget* window = m_mainWindow;
    if (!m_mainWindowSet)
        if (TKRMainForm* main = TKRMainForm::Instance())
            window = main->GetWindow();
    // Without a window the answer is 0, so the cache counts as not cleared and the painter does
    // not cache bitmaps.
    const auto tell = [window](quintptr request) { return window ? window->send(kMsgHWDBImageCache, request, 0) : 0; };

    auto painter = std::make_unique<Krd_ns::TQuorUnitPainter>();
    tell(1);
    // Once begun, the views take their pictures back and the project-change nesting closes
    // however the chapter ends.
    struct TEnd
    {
        std::unique_ptr<Krd_ns::TQuorUnitPainter>& Painter;
        std::function<intptr_t(quintptr)> Tell;
        bool Cleared = false;
        ~TEnd()
        {
            // The painter is destroyed before the requests go out, so its pictures are released by
            // then. It is held by reference, which works because it is declared before this object
            // and so outlives it.
            Painter.reset();
            if (Cleared)
                Tell(2);
            Tell(3);
        }
    } end{painter, tell};
    end.Cleared = tell(2) == kCacheCleared;
    const bool cleared = end.Cleared;
    painter->SetDataBase(Hwinfo_ns::GetHWInfoDB());

    const std::vector<Krd_ns::IConsoleNet*> consoles = ConsolesOf(m_device);
    for (size_t i = 0; i < consoles.size(); ++i) {
        // Only the first pass opens a job; later ones find it printing and return at once. The
        // empty title makes the definition's caption the job's name.
        BeginDoc(1, QString());
        const IQuorPrintTarget::TPageValues v = m_printer->PageValues();
        const int pw = v.PrintableWidth;
        const int ph = v.PrintableHeight;
        // The drawing is centred with 75 units free at each side and 250 above and below. That
        // clears the binding margin of 200 at the top and the 200 units of title block and margin
        // at the bottom.
        const int w = int(pw - 150 * m_e);
        const int h = int(ph - 500 * m_e);
        const int x0 = pw / 2 - w / 2;
        const int y0 = ph / 2 - h / 2;
        SetUpPainter(*painter, w, h, cleared);
        PrintPageFrame(QStringLiteral("Layout ") + ConsoleName(consoles[i]));
        Krd_ns::IIOUnit* unit = consoles[i]->GetConsoleUnit();
        PrintPainterPartViewAsDIB(*painter, dynamic_cast<Bo_ns::IBlockObject*>(unit), kLayoutDpi,
                                  QRect(x0, y0, w, h));
        if (i + 1 == consoles.size())
            EndDoc();
        else {
            m_printer->NewPage();
            m_canvas = m_printer->Canvas();
        }
    }
}

// Collects the modules mounted in the device's consoles, then prints them in two jobs, portrait
// and landscape. The list is complete before the first job starts, because the passes keep
// pointers into it.
void TPrintout::PrintModuleLayouts()
{
    m_printInfos.clear();
    if (!m_device)
        return;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    std::map<quint32, bool> taken;
    for (Krd_ns::IConsoleNet* console : ConsolesOf(m_device)) {
        Bo_ns::TObjectsList mounted(nullptr, QStringLiteral("PrintMountedUnits"));
        console->GetSubMountedUnits(console->GetConsoleUnit(), &mounted, false);
        for (const Bo_ns::TListObject& entry : mounted) {
            Krd_ns::IIOUnit* unit = m_device->GetUnit(quint32(entry.GetValue()));
            if (!unit)
                continue;
            const qint32 unitClass = unit->GetPartClassCode();
            // Linked units are left out, as are classes other than 1 and 2.
            if ((unitClass != 1 && unitClass != 2) || unit->GetLinkMarker() != 0)
                continue;
            const quint32 id = quint32(entry.GetValue());
            // A class 1 unit with an ordinary ID is printed once per part type, through its view
            // object. Units of class 2, and those with IDs from 0xFF00 to 0xFFFF, are printed one
            // by one, so two of the same type give two pages.
            if (unitClass == 1 && (id < 0xFF00 || id > 0xFFFF)) {
                if (taken.count(unit->GetPartType()))
                    continue;
                unit = unit->GetViewObject();
            }
            taken[unit->GetPartType()] = true;
            if (!db || !db->GetPartInfo(unit->GetPartType()))
                continue;
            TPrintInfo info;
            info.Unit = unit;
            info.BBoxWidth = PartResource(db, unit, QStringLiteral("BBoxWidth"));
            info.BBoxHeight = PartResource(db, unit, QStringLiteral("BBoxHeight"));
            // A module must be wider than high to count as landscape. Equal sides, or a part with
            // neither size (0 and 0), go with the portrait pages.
            info.Landscape = info.BBoxWidth > info.BBoxHeight;
            m_printInfos.push_back(info);
        }
    }

    // The orientation cannot change inside a job, so each one gets its own: "Modules Layout 1" for
    // portrait and "Modules Layout 2" for landscape. A pass without modules makes no job.
    for (int orientation : {0, 1}) {
        std::vector<const TPrintInfo*> pass;
        for (const TPrintInfo& info : m_printInfos)
            if (int(info.Landscape) == orientation)
                pass.push_back(&info);
        if (pass.empty())
            continue;
        BeginDoc(orientation, QStringLiteral("Modules Layout %1").arg(orientation + 1));
        const IQuorPrintTarget::TPageValues v = m_printer->PageValues();
        const double w = v.PrintableWidth - 150 * m_e;
        const double h = v.PrintableHeight - 500 * m_e;
        Krd_ns::TQuorUnitPainter painter;
        painter.SetDataBase(db);
        for (size_t i = 0; i < pass.size(); ++i) {
            PrintPageFrame(QStringLiteral("Modul ") + pass[i]->Unit->GetUnitName());
            const int x0 = int(v.PrintableWidth / 2 - w / 2);
            const int y0 = int(v.PrintableHeight / 2 - h / 2);
            SetUpPainter(painter, int(w), int(h), false);
            PrintPainterPartViewAsDIB(painter, dynamic_cast<Bo_ns::IBlockObject*>(pass[i]->Unit), kLayoutDpi,
                                      QRect(QPoint(x0, y0), QSize(int(x0 + w) - x0, int(y0 + h) - y0)));
            // No page is added after the last module, which would leave an empty sheet at the end.
            if (i + 1 < pass.size()) {
                m_printer->NewPage();
                m_canvas = m_printer->Canvas();
            }
        }
        EndDoc();
    }
}

// Bitmap size in pixels for a printable area in millimetres, less 7.5 at each side and 25 at top
// and bottom. For 190 by 277 mm at 300 dpi that is 175 / 25.4 * 300 = 2066 by 227 / 25.4 * 300 =
// 2681, fractions cut off.
QSize TPrintout::DIBArea(int printableWidthMM, int printableHeightMM, float dpi)
{
    return QSize(int((printableWidthMM - 2 * 7.5) / 25.4 * dpi), int((printableHeightMM - 2 * 25.0) / 25.4 * dpi));
}

// Paints the unit's layout into a bitmap at the given resolution and stretches that onto the page,
// centred in the target. The bitmap's size depends on dpi and page, not on the printer's own
// resolution. False means that nothing was drawn; a view that cannot be shown throws instead.
bool TPrintout::PrintPainterPartViewAsDIB(Krd_ns::TQuorUnitPainter& painter, Bo_ns::IBlockObject* object, float dpi,
                                          const QRect& target)
{
    if (!m_canvas)
        return false;
    const IQuorPrintTarget::TPageValues v = m_printer->PageValues();
    const QSize area = DIBArea(v.PrintableWidthMM, v.PrintableHeightMM, dpi);
    const int tw = target.width();
    const int th = target.height();
    const double fx = area.width() > 0 ? double(tw) / area.width() : 0;
    const double fy = area.height() > 0 ? double(th) / area.height() : 0;
    // This replaces the size the caller gave in SetUpPainter: the view has to be fitted to the
    // bitmap, not to the target in printer pixels.
    SetPainterBounds(painter, area.width(), area.height());
    Quorapp::internal::Trace(kTraceDebug, u"TPrintout::PrintPainterPartViewAsDIB target x/y = %i/%i, w/h = %i/%i",
                             target.left(), target.top(), tw, th);
    ShowPartView(painter, object, kLayoutView);
    painter.SetFitToView(true);
    painter.SetViewPosition(QPoint(0, 0));
    // The painter's rectangle has exclusive right and bottom edges.
    const QRect paintRect = painter.GetViewPaintRect();
    const QSize c(paintRect.right() - paintRect.left(), paintRect.bottom() - paintRect.top());

    // At least one pixel each way, so that a painter can be opened on the bitmap even for an empty
    // view; the test further down then reports the failure.
    QImage bitmap(std::max(1, c.width()), std::max(1, c.height()), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
    {
        // The inner scope ends this painter before the bitmap is drawn to the page.
        QPainter into(&bitmap);
        painter.PaintTo(into, 0, 0);
    }
    Quorapp::internal::Trace(kTraceDebug, u"TPrintout::PrintPainterPartViewAsDIB painted w/h = %i/%i", c.width(),
                             c.height());
    // Half of what the scaled view leaves free. A view of 1000 by 2681 in an area of 2066 by 2681,
    // with a target of 4132 by 5362, doubles to 2000 by 5362; ox is (4132 - 2000) / 2 = 1066 and
    // oy is 0.
    const int ox = (tw - int(c.width() * fx)) / 2;
    const int oy = (th - int(c.height() * fy)) / 2;
    const QRect destination(QPoint(target.left() + ox, target.top() + oy), QSize(tw - 2 * ox, th - 2 * oy));
    Quorapp::internal::Trace(kTraceDebug,
                             u"TPrintout::PrintPainterPartViewAsDIB destination %i/%i - %i/%i, offsets %i/%i",
                             destination.left(), destination.top(), destination.left() + destination.width(),
                             destination.top() + destination.height(), ox, oy);
    if (bitmap.isNull() || c.isEmpty() || destination.width() <= 0 || destination.height() <= 0) {
        Quorapp::internal::Trace(kTraceError, u"TPrintout::PrintPainterPartViewAsDIB copy+stretch image to printer failed!");
        return false;
    }
    const QPainter::CompositionMode mode = m_canvas->compositionMode();
    // Source mode copies the pixels without blending. The old mode is put back because the canvas
    // is used further for the job.
    m_canvas->setCompositionMode(QPainter::CompositionMode_Source);
    m_canvas->drawImage(destination, bitmap, QRect(QPoint(0, 0), c));
    m_canvas->setCompositionMode(mode);
    return true;
}

// Finds the type in the part's key list for the unit's present mode, matching the entry whose ID
// equals the key's. Without a unit, a part or a matching entry the key's own panel type is used.
// The list is read anew on each call.
quint32 TPrintout::HardwareKeyType(Krd_ns::IKey* key)
{
    if (!key)
        return 0;
    // A unit's key takes the type its part defines at the key's position.
    Krd_ns::IKeyCarrier* carrier = key->GetKeyCarrier();
    auto* unit = carrier ? dynamic_cast<Krd_ns::TIOUnit*>(carrier) : nullptr;
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWPartInfo* part = unit ? unit->GetPartInfo() : nullptr;
    if (db && part && key->AsKRO()) {
        auto* ports = dynamic_cast<Hwinfo_ns::IUnitPortManager*>(unit);
        const quint32 mode = ports ? ports->GetModeBits() : part->GetDefaultFctBlockBits();
        Bo_ns::TObjectsList keys;
        db->ListKeys(part, mode, &keys);
        const quint32 number = key->AsKRO()->AsBO()->GetID();
        for (const Bo_ns::TListObject& entry : keys) {
            auto* info = entry.GetObject<Hwinfo_ns::IHWInfo>();
            if (info && info->AsBlockObject() && info->AsBlockObject()->GetID() == number && info->GetPropertyManager())
                return info->GetPropertyManager()->GetPropUInt32(QStringLiteral("Type"));
        }
    }
    return key->GetPanelKeyType();
}

// Collects the keys of the device's console modules, grouped by type, and has them drawn. Units
// with an excluded part type or an ID from 0xFF00 to 0xFFFF are left out.
void TPrintout::PrintKeyLabels()
{
    if (!m_device)
        return;
    const Bo_ns::TObjectsList excluded = KeyTerms(QStringLiteral("PRINT_KEYLABEL_MODES_BL"));
    std::vector<std::pair<quint32, Krd_ns::IKey*>> typed;
    for (Krd_ns::IIOUnit* unit : m_device->GetIOUnits()) {
        if (!unit || !unit->AsKRO() || excluded.IndexOfValue(qint32(unit->GetPartType())) >= 0)
            continue;
        const quint32 id = unit->AsKRO()->AsBO()->GetID();
        if ((id >= 0xFF00 && id <= 0xFFFF) || !HasConsoleKeys(unit))
            continue;
        auto* ioUnit = dynamic_cast<Krd_ns::TIOUnit*>(unit);
        Hwinfo_ns::IHWPartInfo* part = ioUnit ? ioUnit->GetPartInfo() : nullptr;
        if (!part)
            continue;
        Krd_ns::IKeyCarrier* carrier = ioUnit;
        // Key positions start at 1 and run up to and including the key count; positions without a
        // key are skipped.
        for (quint32 position = 1; position <= part->GetKeyCount(); ++position)
            if (Krd_ns::IKey* key = carrier->GetKey(position))
                typed.emplace_back(HardwareKeyType(key), key);
    }
    // The type was read once per key above, so comparisons stay cheap. Being stable, the sort
    // keeps unit and position order within a type; DrawKeyLabels starts a row at each change of
    // type, so unsorted keys would scatter over many short rows.
    std::stable_sort(typed.begin(), typed.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Krd_ns::IKey*> keys;
    keys.reserve(typed.size());
    for (const auto& entry : typed)
        keys.push_back(entry.second);
    DrawKeyLabels(keys, DeviceName());
}

// Lays the caps out in rows from left to right, with a new row where the type changes or the width
// runs out. The point and the row height are in layout units and are scaled only when drawn or
// compared with the page.
void TPrintout::DrawKeyLabels(const std::vector<Krd_ns::IKey*>& keys, const QString& title)
{
    if (!m_printer)
        return;
    QPoint point(kKeyLeft, kKeyHeadingY);
    int rowHeight = 0;
    // Unset until a key has been drawn, so the first key is told apart from a key whose type has
    // an empty name.
    std::optional<QString> previous;
    Krd_ns::TKeyDrawInfo caps;
    const QPen pen(QColor::fromRgba(0xFF000000), 1.0);
    for (Krd_ns::IKey* key : keys) {
        if (!key)
            continue;
        const QString type = DefineName(QStringLiteral("QUOR_HW_KEYTYPE"), qint32(HardwareKeyType(key)));
        const auto readCaps = [&] {
            caps = Krd_ns::TKeyDrawInfo();
            Krd_ns::ReadKeyTypeGeometry(Hwinfo_ns::GetHWInfoDB(), HardwareKeyType(key), caps);
        };
        if (!previous || *previous != type)
            readCaps();
        // The job is opened by the first real key, so a list that is empty or holds only nulls
        // prints nothing.
        if (!m_canvas || !m_printer->Printing()) {
            BeginDoc(0, title);
            m_canvas->setPen(QPen(Qt::black, 1));
            m_canvas->setBrush(Qt::NoBrush);
            PrintHeading(point);
            point = QPoint(kKeyLeft, kKeyTop);
        }
        const int pageWidth = m_printer->PageValues().PrintableWidth;
        if (previous && *previous != type) {
            NextKeyRow(point, rowHeight);
            // At a scale of 2 on a page 4000 pixels wide, a cap of 180 units must satisfy (x +
            // 180) * 2 <= 4000 - 300, so a new row starts once x is above 1670.
            rowHeight = 0;
        } else if ((point.x() + caps.OuterWidth) * m_e > pageWidth - kKeyRightRoom * m_e) {
            NextKeyRow(point, rowHeight);
            rowHeight = 0;
            readCaps();
        }
        // The highest cap decides how far the next row moves down; the value is cleared at each
        // new row.
        rowHeight = std::max(rowHeight, int(caps.OuterHeight));
        const QRectF rect(point.x() * m_e, point.y() * m_e, caps.OuterWidth * m_e, caps.OuterHeight * m_e);
        // The label and font are read into a copy, since caps holds the geometry shared by the
        // following keys of the same type.
        Krd_ns::TKeyDrawInfo label = caps;
        Krd_ns::ReadKeyLabel(key, label);
        Krd_ns::ReadKeyFont(key->AsKRO(), label, QStringLiteral("FontOptions"));
        m_canvas->save();
        m_canvas->setPen(pen);
        m_canvas->setBrush(Qt::NoBrush);
        m_canvas->drawRect(rect);
        m_canvas->restore();
        Krd_ns::TKeyDrawOptions options;
        options.PixelsPerInch = qint32(m_dpi);
        options.Bits = Krd_ns::TKeyDrawOptions::kdoLabel;
        options.TextScale = 1.0f;
        Krd_ns::DrawKeyText(*m_canvas, rect, label, options);
        point.rx() += int(caps.OuterWidth);
        previous = type;
    }
    if (m_printer && m_printer->Printing())
        EndDoc();
}

// Moves the point to the start of the next row, on a new page when fewer than 500 units would be
// left below it. The heading is written with a point of its own, and the rows go on below it at y
// = 200.
void TPrintout::NextKeyRow(QPoint& point, int rowHeight)
{
    point.rx() = kKeyLeft;
    point.ry() += rowHeight;
    if (point.y() * m_e > m_printer->PageValues().PrintableHeight - kKeyBottomRoom * m_e) {
        m_printer->NewPage();
        m_canvas = m_printer->Canvas();
        QPoint heading(kKeyLeft, kKeyHeadingY);
        PrintHeading(heading);
        point.ry() = kKeyTop;
    }
}

void TPrintout::PrintTalkbackMatrix()
{
    if (!m_printer)
        return;
    Krd_ns::ITalkbackSystem* system = TalkbackOf(m_project);
    auto* matrix = system ? dynamic_cast<Krd_ns::TTalkbackMatrix*>(system->GetMatrix()) : nullptr;
    if (!matrix || matrix->GetMemberCount() == 0)
        return;
    const QString caption = QStringLiteral("Talkback Matrix");
    BeginDoc(1, caption);
    PrintPageFrame(caption);
    QPainter& canvas = *m_canvas;
    // The grid has room for the largest matrix the system allows, while names and cells are filled
    // for the present members; the rest stays an empty grid.
    const int n = int(system->GetMaxTalkbackSize());
    const int m = int(matrix->GetMemberCount());
    const int pageWidth = m_printer->PageValues().PrintableWidth;
    const double rowHeight = kMatrixRow * m_e;
    // One column more than the matrix has entries, for the names. With 2900 pixels, a scale of 1
    // and n = 27 it is 2800 / 28 = 100 pixels.
    const double columnWidth = (pageWidth - (kMatrixSide + kMatrixSide) * m_e) / (n + 1);
    const double inset = kMatrixInset * m_e;
    const double top = kMatrixTop * m_e;
    QFont font = canvas.font();
    // Qt does not accept a pixel size of 0, which a very small scale would give.
    font.setPixelSize(std::max(1, Px(kMatrixFont)));
    font.setBold(false);
    QFont bold = font;
    bold.setBold(true);
    const int f = font.pixelSize();
    canvas.setFont(font);
    canvas.setBrush(Qt::NoBrush);
    const auto gridPen = [](int index) { return QPen(Qt::black, index % 5 == 0 ? 3 : 1); };
    // Row and column 0 carry the names, so grid index 1 stands for member 0; the cells below are
    // shifted in the same way.
    const auto name = [&](int index) {
        Krd_ns::TTalkbackMember* member = matrix->GetMember(quint32(index - 1));
        return member ? member->AsKRO()->GetDisplayName() : QString();
    };
    // Sets font and pen on each call, because the grid lines drawn in between change the pen and
    // the cells switch between bold and normal.
    const auto write = [&](double x, double y, const QString& text, const QFont& with) {
        canvas.setFont(with);
        canvas.setPen(QPen(Qt::black, 1));
        TTableDrawer::TextOut(canvas, int(x), int(y), text);
    };
    for (int t = 0; t <= n; ++t) {
        const double y = top + t * rowHeight;
        if (t >= 1 && t <= m)
            write(kMatrixSide * m_e + inset, y + inset, name(t), font);
        canvas.setPen(gridPen(t));
        canvas.drawLine(QLineF(kMatrixSide * m_e, y, pageWidth - kMatrixSide * m_e, y));
        for (int i = 0; i <= n; ++i) {
            const double x = kMatrixSide * m_e + i * columnWidth;
            if (t == 0 && i >= 1 && i <= m)
                write(x + inset, top + inset, name(i), font);
            if (t >= 1 && t <= m && i >= 1 && i <= m) {
                const quint8 cell = matrix->GetEntry(quint32(t - 1), quint32(i - 1));
                // A state of 0 leaves the cell empty, whatever its other bits say. State 1 is
                // written with an exclamation mark, the other states without.
                const quint8 mode = cell & Krd_ns::ITalkbackMatrix::StateMask;
                if (mode != 0) {
                    write(x + inset, y + inset, mode == 1 ? QStringLiteral("ALLOW (!)") : QStringLiteral("ALLOW"), bold);
                    // The second line of the cell is one font height lower, with the right-hand
                    // entry starting at half the column width.
                    if (cell & Krd_ns::ITalkbackMatrix::PriorityBit)
                        write(x + inset, y + inset + f, QStringLiteral("PRIO"), font);
                    if (!(cell & Krd_ns::ITalkbackMatrix::ListBit))
                        write(x + inset + columnWidth / 2, y + inset + f, QStringLiteral("LIST"), font);
                }
            }
            // The columns' lines once, with the first row.
            if (t == 0) {
                canvas.setPen(gridPen(i));
                canvas.drawLine(QLineF(x, top, x, top + (n + 1) * rowHeight));
            }
        }
    }
    EndDoc();
}
