#pragma once
// The project printout: prints every chosen printout for every chosen device of the project,
// each as a job of its own on the print target, with the page frame and title block of the
// program's printouts. 2100 layout units span the paper's shorter side. Main thread only.
#include "TPrintoutDef.h"

#include <QDate>
#include <QPoint>
#include <QSize>
#include <QString>

#include <deque>
#include <functional>
#include <optional>
#include <vector>

class IQuorPrintTarget;
class QColor;
class QPainter;
class QRect;

namespace platform {
class MsgTarget;
}

namespace Bo_ns {
class IBlockObject;
}
namespace Krd_ns {
class IBaseDevice;
class IIOUnit;
class IKey;
class IKRObject;
class IKRProject;
class TQuorUnitPainter;
} // namespace Krd_ns

class TPrintout
{
public:
    // The chapter's units, in the order they print.
    using TPrintOutData = std::deque<Krd_ns::IIOUnit*>;

    TPrintout(IQuorPrintTarget* printer, Krd_ns::IKRProject* project, const std::vector<Bo_ns::IBlockObject*>& devices,
              const std::vector<const TPrintoutDef*>& definitions);
    // Without devices: for the test page.
    TPrintout(IQuorPrintTarget* printer, Krd_ns::IKRProject* project,
              const std::vector<const TPrintoutDef*>& definitions);

    // The maker's block of the title block and its brand line.
    static const QStringList& MakerContact();
    static QString MakerBrand();
    // The day the title block shows; tests fix it.
    static std::function<QDate()> Today;

    void SetScaleOffset(int32_t perMille) { m_scaleOffset = perMille; }
    int32_t GetScaleOffset() const { return m_scaleOffset; }
    // Runs the print; an exception aborts the open job and goes on to the caller.
    void Print();

    // Opens a job unless one is open (0 portrait, 1 landscape); an empty title is the current
    // printout's caption.
    void BeginDoc(int orientation, const QString& title);
    void EndDoc();
    void PrintPageFrame(const QString& title, std::optional<double> scale = std::nullopt);
    // Writes the job's title at the point and moves the point 60 units down.
    void PrintHeading(QPoint& point);
    void PrintTestPage();
    void PrintNetDevIO();
    // The key caps of the device's console modules, row by row, one row per key type.
    void PrintKeyLabels();
    void DrawKeyLabels(const std::vector<Krd_ns::IKey*>& keys, const QString& title);
    // Moves the point to the start of the next row of caps, onto a new page when the row would
    // pass the bottom.
    void NextKeyRow(QPoint& point, int rowHeight);
    // The project's talkback matrix: members against members, one cell per pair.
    void PrintTalkbackMatrix();
    // The hardware key type of a key: that of its position on its unit's part.
    static quint32 HardwareKeyType(Krd_ns::IKey* key);

    double GetScale() const { return m_e; }
    double GetDpi() const { return m_dpi; }
    Krd_ns::IBaseDevice* GetCurrentDevice() const { return m_device; }

    // Drawings of the unit painter.
    struct TPrintInfo
    {
        Krd_ns::IIOUnit* Unit = nullptr;
        bool Landscape = false;
        float BBoxWidth = 0;
        float BBoxHeight = 0;
    };
    void PrintNetDevPins();
    void PrintConsoleLayouts();
    void PrintModuleLayouts();
    // Renders part view 1 of the object into a bitmap of the printable area at the resolution and
    // stretches it, centred, into the target rectangle. An unshowable view throws.
    bool PrintPainterPartViewAsDIB(Krd_ns::TQuorUnitPainter& painter, Bo_ns::IBlockObject* object, float dpi,
                                   const QRect& target);
    // The bitmap area of PrintPainterPartViewAsDIB for a printable size in millimetres.
    static QSize DIBArea(int printableWidthMM, int printableHeightMM, float dpi);
    // Where the console layouts announce their begin and end; the main window's by default.
    void SetMainWindow(platform::MsgTarget* window) { m_mainWindow = window; m_mainWindowSet = true; }
    // An object's own name, as the user named it (the print dialog's trees and the page texts).
    static QString ObjectName(Krd_ns::IKRObject* object);
    // The print jobs this run opened: none when nothing of the chosen printouts had anything to
    // print for the chosen devices.
    int JobCount() const { return m_jobCount; }
    // The collected modules of the last module layouts.
    const std::vector<TPrintInfo>& ModuleInfos() const { return m_printInfos; }

private:
    int Px(double units) const { return int(units * m_e); }
    QString DeviceName() const;
    QString ProjectText(const QString& property) const;
    int UnitText(Krd_ns::IIOUnit* unit, int row, const TTableDrawer::TColumnDef* columns, QString& text, int column);
    void UnitColor(Krd_ns::IIOUnit* unit, int row, const TTableDrawer::TColumnDef* columns, QColor& color, int column);
    int NewPage(const QString& title);

    int32_t m_scaleOffset = 0;
    IQuorPrintTarget* m_printer;
    QPainter* m_canvas = nullptr;
    Krd_ns::IKRProject* m_project;
    std::optional<std::vector<Bo_ns::IBlockObject*>> m_devices;
    std::vector<TPrintoutDef> m_definitions;
    Krd_ns::IBaseDevice* m_device = nullptr;
    const TPrintoutDef* m_definition = nullptr;
    double m_e = 1.0;
    double m_dpi = 0;
    TPrintOutData m_units;
    platform::MsgTarget* m_mainWindow = nullptr;
    bool m_mainWindowSet = false;
    std::vector<TPrintInfo> m_printInfos;
    bool m_talkbackPrinted = false;
    int m_jobCount = 0;
};
