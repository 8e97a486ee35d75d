/*
 * Paints print jobs onto images in memory and lists the drawing commands beside them. BeginDoc
 * opens a job with its first page; the painter it returns draws on a TPageDevice, whose engine
 * notes each drawing call in the page's Commands and repeats it on the page's Image through a
 * second painter. A non-null m_painter marks a job as open. EndDoc and Abort both close the last
 * page and keep the job with its pages; they differ only in the flag they set.
 */
#include "TQuorRecordingPrintTarget.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QTextItem>

namespace {

using TCommand = TQuorRecordingPrintTarget::TCommand;

// Records every command with the painter's state at the time and draws it on the page image.
class TRecordingEngine : public QPaintEngine
{
public:
    // Both pointers are borrowed from a page, which must stay where it is in memory while the
    // engine draws.
    TRecordingEngine(QImage* image, std::vector<TCommand>* commands)
        : QPaintEngine(QPaintEngine::AllFeatures), m_image(image), m_commands(commands)
    {
    }

    bool begin(QPaintDevice*) override
    {
        m_painter.begin(m_image);
        m_painter.setRenderHint(QPainter::TextAntialiasing);
        return true;
    }
    bool end() override
    {
        m_painter.end();
        return true;
    }
    Type type() const override { return QPaintEngine::User; }

    // Copies just the parts of the state flagged as changed to the image painter. The drawing
    // methods rely on this: they read the transform, pen and brush back from that painter. The
    // transform is set before the clip, because clip shapes are read in the coordinates in force
    // when they are set.
    void updateState(const QPaintEngineState& state) override
    {
        const DirtyFlags flags = state.state();
        if (flags & DirtyPen)
            m_painter.setPen(state.pen());
        if (flags & DirtyBrush)
            m_painter.setBrush(state.brush());
        if (flags & DirtyBrushOrigin)
            m_painter.setBrushOrigin(state.brushOrigin());
        if (flags & DirtyFont)
            m_painter.setFont(state.font());
        if (flags & DirtyBackground)
            m_painter.setBackground(state.backgroundBrush());
        if (flags & DirtyBackgroundMode)
            m_painter.setBackgroundMode(state.backgroundMode());
        if (flags & DirtyTransform)
            m_painter.setTransform(state.transform());
        if (flags & DirtyClipEnabled)
            m_painter.setClipping(state.isClipEnabled());
        if (flags & DirtyClipRegion)
            m_painter.setClipRegion(state.clipRegion(), state.clipOperation());
        if (flags & DirtyClipPath)
            m_painter.setClipPath(state.clipPath(), state.clipOperation());
        if (flags & DirtyHints)
            m_painter.setRenderHints(state.renderHints());
        // The image painter's pen and brush data point at the clip in force when they were
        // set; a clip change alone frees that clip under them (the next line read it), so
        // they are set again after one.
        if (flags & (DirtyClipEnabled | DirtyClipRegion | DirtyClipPath)) {
            const QPen pen = m_painter.pen();
            const QBrush brush = m_painter.brush();
            // QPainter ignores a pen or brush equal to its current one, so both go to none first;
            // otherwise setting the saved ones again would do nothing.
            m_painter.setPen(Qt::NoPen);
            m_painter.setBrush(Qt::NoBrush);
            m_painter.setPen(pen);
            m_painter.setBrush(brush);
        }
        if (flags & DirtyCompositionMode)
            m_painter.setCompositionMode(state.compositionMode());
    }

    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i) {
            TCommand command = Base(TCommand::ckLine);
            // Recorded in page pixels: with the origin moved by (30, 30), a line from (0, 0) to
            // (100, 0) is kept as (30, 30) to (130, 30). The image painter holds the same
            // transform and so gets the unmapped lines below.
            command.Line = m_painter.transform().map(lines[i]);
            m_commands->push_back(command);
        }
        m_painter.drawLines(lines, count);
    }
    void drawRects(const QRectF* rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            TCommand command = Base(TCommand::ckRect);
            // mapRect gives the upright bounding box, so under a rotation the recorded rectangle
            // is larger than the drawn one.
            command.Rect = m_painter.transform().mapRect(rects[i]);
            m_commands->push_back(command);
        }
        m_painter.drawRects(rects, count);
    }
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override
    {
        // Shapes of this kind leave only their pen and brush in the list; their outline is found
        // on the image alone. One command stands for the whole polygon, whatever its number of
        // points.
        m_commands->push_back(Base(TCommand::ckOther));
        if (mode == PolylineMode)
            m_painter.drawPolyline(points, count);
        else
            m_painter.drawPolygon(points, count, mode == WindingMode ? Qt::WindingFill : Qt::OddEvenFill);
    }
    void drawPath(const QPainterPath& path) override
    {
        m_commands->push_back(Base(TCommand::ckOther));
        m_painter.drawPath(path);
    }
    void drawEllipse(const QRectF& rect) override
    {
        m_commands->push_back(Base(TCommand::ckOther));
        m_painter.drawEllipse(rect);
    }
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override
    {
        TCommand command = Base(TCommand::ckImage);
        // The list keeps where the picture lands on the page, not its pixels or the source part.
        command.Rect = m_painter.transform().mapRect(target);
        m_commands->push_back(command);
        m_painter.drawPixmap(target, pixmap, source);
    }
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
                   Qt::ImageConversionFlags flags) override
    {
        TCommand command = Base(TCommand::ckImage);
        command.Rect = m_painter.transform().mapRect(target);
        m_commands->push_back(command);
        m_painter.drawImage(target, image, source, flags);
    }
    void drawTextItem(const QPointF& baseline, const QTextItem& item) override
    {
        TCommand command = Base(TCommand::ckText);
        const QFont font = item.font();
        command.Text = item.text();
        command.FontPixelSize = font.pixelSize();
        // Rounded to whole pixels: an ascent of 18.4 and a descent of 4.3 give 22.7, kept as 23.
        command.FontLineHeight = int(std::lround(QFontMetricsF(font).height()));
        command.Bold = font.bold();
        command.FontFamily = font.family();
        const QPointF at = m_painter.transform().map(baseline);
        // Qt passes the baseline, while the command holds the top of the line: a mapped baseline
        // at y 100 with an ascent of 18 is kept as y 82.
        command.TopLeft = QPointF(at.x(), at.y() - QFontMetricsF(font).ascent());
        m_commands->push_back(command);
        // Not restored afterwards, since each text item sets its own font before it is drawn.
        m_painter.setFont(font);
        m_painter.drawText(baseline, item.text());
    }

private:
    // Starts a command with the pen and brush in force. A pen of style NoPen counts as width 0,
    // whatever width it still carries.
    TCommand Base(TCommand::TKind kind) const
    {
        TCommand command;
        command.Kind = kind;
        const QPen pen = m_painter.pen();
        command.PenWidth = pen.style() == Qt::NoPen ? 0 : pen.widthF();
        command.PenColor = pen.color();
        if (m_painter.brush().style() != Qt::NoBrush)
            command.BrushColor = m_painter.brush().color();
        return command;
    }

    QImage* m_image;
    std::vector<TCommand>* m_commands;
    QPainter m_painter;
};

} // namespace

// One page: its size and resolution are those of the job's printable area.
class TQuorRecordingPrintTarget::TPageDevice : public QPaintDevice
{
public:
    TPageDevice(const TPageValues& values, TPage* page)
        : m_values(values), m_page(page), m_engine(&page->Image, &page->Commands)
    {
    }
    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // Dots per inch follow from pixels and millimetres, rounded to the nearest: 1180 pixels on
        // 199 mm give 150.6, so 151, and 1694 on 286 mm give 150.4, so 150. A size of 0 mm would
        // divide by zero and falls back to 96.
        const int dpiX = m_values.PrintableWidthMM > 0
                             ? int(m_values.PrintableWidth * 25.4 / m_values.PrintableWidthMM + 0.5)
                             : 96;
        const int dpiY = m_values.PrintableHeightMM > 0
                             ? int(m_values.PrintableHeight * 25.4 / m_values.PrintableHeightMM + 0.5)
                             : 96;
        switch (metric) {
        case PdmWidth:
            return m_values.PrintableWidth;
        case PdmHeight:
            return m_values.PrintableHeight;
        case PdmWidthMM:
            return m_values.PrintableWidthMM;
        case PdmHeightMM:
            return m_values.PrintableHeightMM;
        case PdmNumColors:
            return INT_MAX;
        case PdmDepth:
            return 32;
        case PdmDpiX:
        case PdmPhysicalDpiX:
            return dpiX;
        case PdmDpiY:
        case PdmPhysicalDpiY:
            return dpiY;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // The same ratio of 1, in the fixed-point scale in which Qt asks for it.
            return int(devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    TPageValues m_values;
    TPage* m_page;
    // Mutable because paintEngine() is const but has to hand out an engine that Qt can change.
    mutable TRecordingEngine m_engine;
};

TQuorRecordingPrintTarget::TQuorRecordingPrintTarget(const TPageValues& portrait) : m_portrait(portrait) {}

TQuorRecordingPrintTarget::TQuorRecordingPrintTarget()
    : TQuorRecordingPrintTarget(TPageValues{1240, 1754, 30, 30, 1180, 1694, 199, 286})
{
}

TQuorRecordingPrintTarget::~TQuorRecordingPrintTarget()
{
    // Ends the painter while its device and image still exist.
    if (Printing())
        Abort();
}

bool TQuorRecordingPrintTarget::Setup(QWidget*)
{
    ++SetupCalls;
    return SetupResult;
}

void TQuorRecordingPrintTarget::SetOrientation(int orientation)
{
    // Ignored while a job is open, so that the pages of a job all match the orientation stored
    // with it. Values other than 1 count as portrait.
    if (!Printing())
        m_orientation = orientation == 1 ? 1 : 0;
}

IQuorPrintTarget::TPageValues TQuorRecordingPrintTarget::PageValues() const
{
    if (m_orientation == 0)
        return m_portrait;
    TPageValues v = m_portrait;
    std::swap(v.PhysicalWidth, v.PhysicalHeight);
    std::swap(v.OffsetX, v.OffsetY);
    std::swap(v.PrintableWidth, v.PrintableHeight);
    std::swap(v.PrintableWidthMM, v.PrintableHeightMM);
    return v;
}

// Opens a new page in the last job, which must already be in m_jobs. It serves both the first
// page, where no painter exists yet, and the following ones.
void TQuorRecordingPrintTarget::StartPage()
{
    // The state of the painter goes on to the next page, as on a printer's canvas. The old page
    // is finished before the list of pages grows and moves it.
    QPen pen;
    QBrush brush;
    QFont font;
    Qt::BGMode mode = Qt::OpaqueMode;
    const bool carry = m_painter != nullptr;
    if (carry) {
        pen = m_painter->pen();
        brush = m_painter->brush();
        font = m_painter->font();
        mode = m_painter->backgroundMode();
        m_painter->end();
    }
    TJob& job = m_jobs.back();
    job.Pages.emplace_back();
    TPage& page = job.Pages.back();
    const TPageValues values = PageValues();
    // The image covers the printable area, not the whole sheet, so its (0, 0) is the corner inside
    // the border.
    page.Image = QImage(values.PrintableWidth, values.PrintableHeight, QImage::Format_RGB32);
    page.Image.fill(Qt::white);
    m_device = std::make_unique<TPageDevice>(values, &page);
    // The same QPainter object serves all pages of a job, so the pointer from BeginDoc stays valid
    // across NewPage.
    if (!m_painter)
        m_painter = std::make_unique<QPainter>();
    m_painter->begin(m_device.get());
    if (carry) {
        // begin() resets the painter, so the state can only be put back after it. Transform and
        // clip are not carried and start afresh on each page.
        m_painter->setPen(pen);
        m_painter->setBrush(brush);
        m_painter->setFont(font);
        m_painter->setBackgroundMode(mode);
    }
}

QPainter* TQuorRecordingPrintTarget::BeginDoc(const QString& title)
{
    // A second call during a job returns the running painter and leaves the title and the job as
    // they are.
    if (Printing())
        return m_painter.get();
    m_title = title;
    TJob job;
    job.Title = title;
    job.Orientation = m_orientation;
    m_jobs.push_back(std::move(job));
    StartPage();
    return m_painter.get();
}

void TQuorRecordingPrintTarget::NewPage()
{
    if (Printing())
        StartPage();
}

void TQuorRecordingPrintTarget::FinishPage()
{
    // The painter has to end before the device it draws on is freed. Resetting it is also what
    // makes Printing() false.
    m_painter->end();
    m_painter.reset();
    m_device.reset();
}

void TQuorRecordingPrintTarget::EndDoc()
{
    if (!Printing())
        return;
    FinishPage();
    m_jobs.back().Ended = true;
}

void TQuorRecordingPrintTarget::Abort()
{
    if (!Printing())
        return;
    FinishPage();
    m_jobs.back().Aborted = true;
}
