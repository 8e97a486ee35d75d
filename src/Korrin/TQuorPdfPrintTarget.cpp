#include "TQuorPdfPrintTarget.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>

TQuorPdfPrintTarget::TQuorPdfPrintTarget(const QString& folder)
    : m_folder(folder), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    // The system's printer when it has one; PDF files otherwise.
    const QPrinterInfo system = QPrinterInfo::defaultPrinter();
    if (!system.isNull()) {
        m_printer->setPrinterName(system.printerName());
        m_toFiles = m_printer->outputFormat() != QPrinter::NativeFormat;
    }
    if (m_toFiles)
        m_printer->setOutputFormat(QPrinter::PdfFormat);
    m_printer->setPageSize(QPageSize(QPageSize::A4));
    SetupRunner = [](QPrinter& printer, QWidget* parent) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
}

TQuorPdfPrintTarget::~TQuorPdfPrintTarget()
{
    if (Printing())
        Abort();
}

QString TQuorPdfPrintTarget::PrinterName() const
{
    if (!m_toFiles)
        return m_printer->printerName();
    return QStringLiteral("PDF (%1)").arg(QDir::toNativeSeparators(m_folder));
}

int TQuorPdfPrintTarget::Copies() const
{
    return m_printer->copyCount();
}

void TQuorPdfPrintTarget::SetCopies(int copies)
{
    m_printer->setCopyCount(copies);
}

bool TQuorPdfPrintTarget::Collate() const
{
    return m_printer->collateCopies();
}

bool TQuorPdfPrintTarget::Setup(QWidget* parent)
{
    if (Printing() || !SetupRunner)
        return false;
    const bool accepted = SetupRunner(*m_printer, parent);
    // The printer the user chose takes the jobs. A file chosen instead gives the folder of the
    // jobs' files: each job keeps a file of its own there.
    m_toFiles = m_printer->outputFormat() != QPrinter::NativeFormat;
    if (m_toFiles) {
        const QString chosen = m_printer->outputFileName();
        if (!chosen.isEmpty())
            m_folder = QFileInfo(chosen).absolutePath();
        m_printer->setOutputFormat(QPrinter::PdfFormat);
    }
    return accepted;
}

void TQuorPdfPrintTarget::SetOrientation(int orientation)
{
    if (!Printing())
        m_printer->setPageOrientation(orientation == 1 ? QPageLayout::Landscape : QPageLayout::Portrait);
}

int TQuorPdfPrintTarget::Orientation() const
{
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0;
}

IQuorPrintTarget::TPageValues TQuorPdfPrintTarget::PageValues() const
{
    TPageValues values;
    const QRectF paper = m_printer->paperRect(QPrinter::DevicePixel);
    const QRectF page = m_printer->pageRect(QPrinter::DevicePixel);
    const QRectF pageMM = m_printer->pageRect(QPrinter::Millimeter);
    values.PhysicalWidth = int(paper.width());
    values.PhysicalHeight = int(paper.height());
    values.OffsetX = int(page.left() - paper.left());
    values.OffsetY = int(page.top() - paper.top());
    values.PrintableWidth = int(page.width());
    values.PrintableHeight = int(page.height());
    values.PrintableWidthMM = int(pageMM.width());
    values.PrintableHeightMM = int(pageMM.height());
    return values;
}

QString TQuorPdfPrintTarget::NextFilePath(const QString& title) const
{
    QString base = title;
    base.replace(QRegularExpression(QStringLiteral(R"([/\\:*?"<>|\x00-\x1f])")), QStringLiteral("_"));
    base = base.trimmed();
    if (base.isEmpty())
        base = QStringLiteral("Printout");
    const QDir dir(m_folder);
    QString path = dir.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFile::exists(path); ++n)
        path = dir.filePath(QStringLiteral("%1 (%2).pdf").arg(base).arg(n));
    return path;
}

QPainter* TQuorPdfPrintTarget::BeginDoc(const QString& title)
{
    if (Printing())
        return m_painter.get();
    m_title = title;
    m_path.clear();
    if (m_toFiles) {
        if (!QDir().mkpath(m_folder))
            return nullptr;
        m_path = NextFilePath(title);
        m_printer->setOutputFileName(m_path);
    }
    m_printer->setDocName(title);
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(m_printer.get())) {
        if (!m_path.isEmpty())
            QFile::remove(m_path);
        return nullptr;
    }
    m_painter = std::move(painter);
    return m_painter.get();
}

void TQuorPdfPrintTarget::NewPage()
{
    if (Printing())
        m_printer->newPage();
}

void TQuorPdfPrintTarget::EndDoc()
{
    if (!Printing())
        return;
    m_painter->end();
    m_painter.reset();
}

void TQuorPdfPrintTarget::Abort()
{
    if (!Printing())
        return;
    if (!m_toFiles)
        m_printer->abort();
    m_painter->end();
    m_painter.reset();
    // The file the job wrote so far is no printout.
    if (m_toFiles)
        QFile::remove(m_path);
}
