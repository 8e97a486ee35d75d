#pragma once
// Where the printouts go: a job is opened with its title and orientation and drawn with the
// painter it hands out, page by page. The page values are those a printer's device context gives
// for the orientation of the open job (or the last one set). Main thread only.
#include <QString>

class QPainter;
class QWidget;

class IQuorPrintTarget
{
public:
    // Physical paper size and the printable area's offset and size, in printer pixels; the
    // printable size also in millimetres.
    struct TPageValues
    {
        int PhysicalWidth = 0;
        int PhysicalHeight = 0;
        int OffsetX = 0;
        int OffsetY = 0;
        int PrintableWidth = 0;
        int PrintableHeight = 0;
        int PrintableWidthMM = 0;
        int PrintableHeightMM = 0;
    };

    virtual ~IQuorPrintTarget() = default;

    virtual QString PrinterName() const = 0;
    virtual int Copies() const = 0;
    virtual void SetCopies(int copies) = 0;
    virtual bool Collate() const = 0;
    // The printer's set-up dialog; true when the user accepted it.
    virtual bool Setup(QWidget* parent) = 0;

    virtual bool CanSetOrientation() const = 0;
    // 0 portrait, 1 landscape.
    virtual void SetOrientation(int orientation) = 0;
    virtual int Orientation() const = 0;
    virtual TPageValues PageValues() const = 0;

    virtual bool Printing() const = 0;
    virtual QString Title() const = 0;
    // Opens a job with the title in the current orientation; the painter draws on its first page
    // and lives until the job ends. Null when the job could not be opened.
    virtual QPainter* BeginDoc(const QString& title) = 0;
    virtual QPainter* Canvas() = 0;
    virtual void NewPage() = 0;
    virtual void EndDoc() = 0;
    // Ends the open job without delivering it.
    virtual void Abort() = 0;
};
