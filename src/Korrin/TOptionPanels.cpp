#include "TOptionPanels.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QScrollArea>
#include <QSignalBlocker>

#include <algorithm>

QFrame* TOptionPanels::MakePanel(QWidget* content, const char* name, int width, int height)
{
    auto* panel = new QFrame(content);
    panel->setObjectName(QLatin1StringView(name));
    panel->setFrameShape(QFrame::NoFrame);
    panel->resize(width, height);
    return panel;
}

QLabel* TOptionPanels::MakeCaption(QWidget* panel, const QString& caption, int captionWidth)
{
    auto* label = new QLabel(caption, panel);
    label->setGeometry(8, 7, captionWidth - 8, 18);
    return label;
}

QComboBox* TOptionPanels::MakeCombo(QWidget* panel, const char* name, const QString& caption, int captionWidth,
                                    int panelWidth, QLabel** label)
{
    QLabel* text = MakeCaption(panel, caption, captionWidth);
    if (label)
        *label = text;
    auto* combo = new QComboBox(panel);
    combo->setObjectName(QLatin1StringView(name));
    combo->setEditable(false);
    combo->setGeometry(captionWidth, 4, panelWidth - captionWidth - 8, 22);
    return combo;
}

void TOptionPanels::SelectByData(QComboBox* combo, qint32 value)
{
    const QSignalBlocker selecting(combo);
    combo->setCurrentIndex(combo->findData(value));
}

void TOptionPanels::Place(QGroupBox* group, QScrollArea* scroller, const QRect& frame, int contentWidth)
{
    group->setGeometry(frame);
    scroller->setGeometry(group->contentsRect().adjusted(4, 14, -4, -4));
    if (QWidget* content = scroller->widget(); content && contentWidth > 0)
        content->resize(std::max(contentWidth, scroller->viewport()->width()), content->height());
}
