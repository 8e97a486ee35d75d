#pragma once
// A printer that keeps what it is given: the jobs with their titles and orientations, and each
// page as an image together with the drawing commands that made it, for tests and for pictures
// of printouts. Main thread only.
#include "IQuorPrintTarget.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QString>

#include <memory>
#include <vector>

class TQuorRecordingPrintTarget : public IQuorPrintTarget
{
public:
    // One drawing command in page pixels. Texts carry the top-left corner of their line.
    struct TCommand
    {
        enum TKind
        {
            ckLine,
            ckRect,
            ckText,
            ckImage,
            ckOther,
        };
        TKind Kind = ckOther;
        QLineF Line;
        QRectF Rect;
        QPointF TopLeft;
        QString Text;
        double PenWidth = 0;
        QColor PenColor;
        QColor BrushColor; // invalid without a brush
        int FontPixelSize = 0;
        // The height of a line of the font (ascent and descent), the platform's font height.
        int FontLineHeight = 0;
        bool Bold = false;
        QString FontFamily;
    };
    struct TPage
    {
        QImage Image;
        std::vector<TCommand> Commands;
    };
    struct TJob
    {
        QString Title;
        int Orientation = 0;
        bool Aborted = false;
        bool Ended = false;
        std::vector<TPage> Pages;
    };

    // The page values for portrait; landscape swaps widths and heights, X and Y.
    explicit TQuorRecordingPrintTarget(const TPageValues& portrait);
    // An A4 sheet at 150 dots per inch with 5 mm unprintable borders.
    TQuorRecordingPrintTarget();
    ~TQuorRecordingPrintTarget() override;

    const std::vector<TJob>& Jobs() const { return m_jobs; }
    // Set-up answers and whether the orientation can be set.
    bool SetupResult = true;
    int SetupCalls = 0;
    bool OrientationCapable = true;
    QString Name = QStringLiteral("Recorder");

    QString PrinterName() const override { return Name; }
    int Copies() const override { return m_copies; }
    void SetCopies(int copies) override { m_copies = copies; }
    bool Collate() const override { return m_collate; }
    void SetCollate(bool on) { m_collate = on; }
    bool Setup(QWidget* parent) override;
    bool CanSetOrientation() const override { return OrientationCapable; }
    void SetOrientation(int orientation) override;
    int Orientation() const override { return m_orientation; }
    TPageValues PageValues() const override;
    bool Printing() const override { return m_painter != nullptr; }
    QString Title() const override { return m_title; }
    QPainter* BeginDoc(const QString& title) override;
    QPainter* Canvas() override { return m_painter.get(); }
    void NewPage() override;
    void EndDoc() override;
    void Abort() override;

    class TPageDevice;

private:
    void StartPage();
    void FinishPage();

    TPageValues m_portrait;
    int m_orientation = 0;
    int m_copies = 1;
    bool m_collate = false;
    QString m_title;
    std::vector<TJob> m_jobs;
    std::unique_ptr<TPageDevice> m_device;
    std::unique_ptr<QPainter> m_painter;
};
