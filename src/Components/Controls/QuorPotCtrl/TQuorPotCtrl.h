#pragma once
// A rotary potentiometer: a caption, a knob with a gradient, grip bumps and a marker that turn
// with the value, a scale of ticks and a value field. It is turned by dragging around the knob,
// by the wheel and by keys; the pulse style is an encoder whose position is not held in range
// and which reports its last step. Main thread only.
#include "Colortools.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <vector>

enum TQuorPotCtrlStyle
{
    qpsNormal = 0,
    qpsPulse = 1
};

class TQuorPotCtrl : public QWidget
{
    Q_OBJECT
public:
    using TColor = Quorpaint_ns::TColor;

    explicit TQuorPotCtrl(QWidget* parent = nullptr);
    ~TQuorPotCtrl() override;

    int Position() const { return m_position; }
    void SetPosition(int value);
    int Min() const { return m_min; }
    void SetMin(int value);
    int Max() const { return m_max; }
    void SetMax(int value);
    int Scaling() const { return m_scaling; }
    // The divisor of the pulse style's horizontal drag; 0 counts as 1.
    void SetScaling(int value);

    TColor FGColor() const { return m_fgColor; }
    void SetFGColor(TColor colour);
    TColor BGColor() const { return m_bgColor; }
    void SetBGColor(TColor colour);
    TColor CtrlColor() const { return m_ctrlColor; }
    void SetCtrlColor(TColor colour);
    TColor BorderColor() const { return m_borderColor; }
    void SetBorderColor(TColor colour);
    TColor MarkerColor() const { return m_markerColor; }
    void SetMarkerColor(TColor colour);
    TColor MarkerColorSelected() const { return m_markerColorSelected; }
    void SetMarkerColorSelected(TColor colour);

    bool DisableHideValue() const { return m_disableHideValue; }
    void SetDisableHideValue(bool on);
    // Not owned; while set, the background is not filled.
    const QImage* BG() const { return m_bg; }
    void SetBG(const QImage* image);
    TQuorPotCtrlStyle Style() const { return m_style; }
    void SetStyle(TQuorPotCtrlStyle style);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString& text);
    QString Units() const { return m_units; }
    void SetUnits(const QString& text);
    QString MinStr() const { return m_minStr; }
    void SetMinStr(const QString& text);
    int Difference() const { return m_difference; }
    int PotSize() const { return m_potSize; }
    void SetPotSize(int value);
    int PotX() const { return m_potX; }
    void SetPotX(int value);
    int PotY() const { return m_potY; }
    void SetPotY(int value);
    int Effect3D() const { return m_effect3D; }
    // Held within -100..100.
    void SetEffect3D(int value);
    int ScalaSize() const { return m_scalaSize; }
    void SetScalaSize(int value);
    // The control's own enabled flag: while false no input is taken.
    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    int ValueFieldLength() const { return m_valueFieldLength; }
    void SetValueFieldLength(int value);
    int BorderStyle() const { return m_borderStyle; }
    void SetBorderStyle(int value);
    bool BorderVisible() const { return m_borderVisible; }
    void SetBorderVisible(bool on);
    bool Sliding() const { return m_sliding; }
    bool SimpleMarker() const { return m_simpleMarker; }
    void SetSimpleMarker(bool on);
    bool ChangeImmediate() const { return m_changeImmediate; }
    void SetChangeImmediate(bool on);

    std::function<void(TQuorPotCtrl* sender)> OnChange;
    std::function<void(TQuorPotCtrl* sender)> OnRClick;
    std::function<void(TQuorPotCtrl* sender)> OnEnter;
    std::function<void(TQuorPotCtrl* sender)> OnExit;
    std::function<void(TQuorPotCtrl* sender, QString& text)> OnGetValueStr;

    // |Max - Min|, at least 1.
    int64_t Range() const { return m_range; }
    int Span() const { return m_span; }
    int StartAngle() const { return m_start; }
    // The angles of the scale's ticks, in degrees clockwise from straight down.
    std::vector<float> TickAngles() const;
    // The text of the value field, and what it shows (a "-" while disabled).
    QString ValueText() const;
    QString ShownValueText() const;
    // The point at the radius for the value, and its angle in radians.
    QPoint ValueToPoint(int value, double radius, float* angle = nullptr) const;
    // The value a drag at (x, y) gives; stored as the position.
    int PointToValue(Qt::KeyboardModifiers shift, int x, int y);
    bool HasFocusFlag() const { return m_focus; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int ClampPosition(int64_t value) const;
    void DoChange(bool forced);
    void RangeChanged();
    // Repaints, and tells a screen reader of a turn, however it was made.
    void Repaint();
    void PaintBuffer(QPainter& p);
    template <typename Fn> void Guarded(const char16_t* handler, Fn&& fn);

    int m_position = 0;
    int m_min = 0;
    int m_max = 100;
    int m_scaling = 2;
    TColor m_fgColor = Quorpaint_ns::clBlack;
    TColor m_bgColor = Quorpaint_ns::clBtnFace;
    TColor m_ctrlColor = Quorpaint_ns::clSilver;
    TColor m_borderColor = Quorpaint_ns::clWhite;
    TColor m_markerColor = Quorpaint_ns::clBlack;
    TColor m_markerColorSelected = Quorpaint_ns::clSkyBlue;
    bool m_disableHideValue = false;
    const QImage* m_bg = nullptr;
    TQuorPotCtrlStyle m_style = qpsNormal;
    QString m_caption;
    QString m_units;
    QString m_minStr;
    int m_difference = 0;
    int m_potSize = 10;
    int m_potX = 50;
    int m_potY = 15;
    int m_effect3D = 100;
    int m_scalaSize = 15;
    bool m_enabled = true;
    int m_valueFieldLength = 50;
    int m_borderStyle = 1;
    bool m_borderVisible = false;
    bool m_sliding = false;
    bool m_simpleMarker = false;
    bool m_changeImmediate = false;

    int64_t m_range = 100;
    int m_span = 270;
    int m_start = 45;
    bool m_focus = false;
    // The position a screen reader was last told of.
    int m_toldPosition = 0;
    bool m_tracking = false;
    bool m_captured = false;
    QPoint m_dragStart;
    int m_lastX = 0;
    QImage m_buffer;
};
