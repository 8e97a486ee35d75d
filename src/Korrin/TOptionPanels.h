#pragma once
// The option frames' common layout: a column of flat panels in a scroll box inside a group box,
// each panel with a caption at its left and its control beside it. Main thread only.
#include <QString>
#include <QtGlobal>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QRect;
class QScrollArea;
class QWidget;

class TOptionPanels
{
public:
    // A flat panel of the column, hidden until the frame shows it.
    static QFrame* MakePanel(QWidget* content, const char* name, int width, int height);
    // A caption at the panel's left; it names the control given (for assistive tools) when there is one.
    static QLabel* MakeCaption(QWidget* panel, const QString& caption, int captionWidth, QWidget* control = nullptr);
    // A drop-down list right of its caption, up to the panel's right margin.
    static QComboBox* MakeCombo(QWidget* panel, const char* name, const QString& caption, int captionWidth,
                                int panelWidth, QLabel** label = nullptr);
    // The group box fills the frame and the scroll box the group; the column is at least
    // contentWidth wide and as wide as the viewport (0: its width is left alone).
    // The item whose data is the value becomes current, none when no item has it; no signal goes.
    static void SelectByData(QComboBox* combo, qint32 value);
    // Widens the caption column of every panel of the column until its longest caption shows whole:
    // the controls that start at the column give up width and keep their right edges. Answers the
    // column's new width.
    static int FitCaptions(QWidget* content, int captionWidth);
    static void Place(QGroupBox* group, QScrollArea* scroller, const QRect& frame, int contentWidth);
};
