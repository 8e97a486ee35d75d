/*
 * Builds the caption-and-control rows of option pages and arranges them in their scroll areas.
 * Panels are laid out by hand with fixed coordinates, so FitCaptions can later find a control by
 * its x position and a caption by a property set when it was made. Run it after the panels are
 * filled, with the caption width they were built with.
 */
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

namespace {

// Marks the captions that FitCaptions lines up.
const char* const kCaptionProperty = "OptionCaption";
constexpr int kCaptionLeft = 8;
constexpr int kCaptionGap = 8;
// A control keeps at least this much of its width when the captions grow.
constexpr int kLeastControlWidth = 60;

} // namespace

QLabel* TOptionPanels::MakeCaption(QWidget* panel, const QString& caption, int captionWidth, QWidget* control)
{
    auto* label = new QLabel(caption, panel);
    label->setGeometry(kCaptionLeft, 7, captionWidth - kCaptionLeft, 18);
    // FitCaptions measures and widens just the labels carrying this mark; other labels in a panel
    // don't count towards the width.
    label->setProperty(kCaptionProperty, true);
    if (control)
        label->setBuddy(control);
    return label;
}

QComboBox* TOptionPanels::MakeCombo(QWidget* panel, const char* name, const QString& caption, int captionWidth,
                                    int panelWidth, QLabel** label)
{
    auto* combo = new QComboBox(panel);
    QLabel* text = MakeCaption(panel, caption, captionWidth, combo);
    if (label)
        *label = text;
    combo->setObjectName(QLatin1StringView(name));
    combo->setEditable(false);
    // The left edge must equal captionWidth exactly, since FitCaptions recognises the control by
    // it.
    combo->setGeometry(captionWidth, 4, panelWidth - captionWidth - 8, 22);
    return combo;
}

void TOptionPanels::SelectByData(QComboBox* combo, qint32 value)
{
    // Showing a stored value must not look like a user's choice, so the combo's signals are held
    // back. A value without an entry gives index -1, which clears the selection.
    const QSignalBlocker selecting(combo);
    combo->setCurrentIndex(combo->findData(value));
}

void TOptionPanels::Place(QGroupBox* group, QScrollArea* scroller, const QRect& frame, int contentWidth)
{
    // The group's contentsRect depends on its size, so its geometry comes first.
    group->setGeometry(frame);
    scroller->setGeometry(group->contentsRect().adjusted(4, 14, -4, -4));
    if (QWidget* content = scroller->widget(); content && contentWidth > 0)
        content->resize(std::max(contentWidth, scroller->viewport()->width()), content->height());
}

// Returns the width now in use, which a further call must be given. With captionWidth 100 and a
// longest text of 120 pixels, needed is 8 + 120 + 8 = 136: labels become 128 wide and controls
// move from x 100 to 136, their right edges fixed.
int TOptionPanels::FitCaptions(QWidget* content, int captionWidth)
{
    const QList<QLabel*> captions = content->findChildren<QLabel*>();
    int needed = captionWidth;
    for (const QLabel* label : captions)
        if (label->property(kCaptionProperty).toBool())
            needed = std::max(needed, kCaptionLeft + label->fontMetrics().horizontalAdvance(label->text()) + kCaptionGap);
    const int delta = needed - captionWidth;
    if (delta <= 0)
        return captionWidth;
    for (QWidget* panel : content->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        for (QWidget* child : panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            QRect place = child->geometry();
            if (child->property(kCaptionProperty).toBool()) {
                place.setWidth(needed - kCaptionLeft);
            } else if (place.x() == captionWidth) {
                // The control beside the caption gives up width; what stands further right stays.
                place.setLeft(std::min(needed, place.right() + 1 - kLeastControlWidth));
            } else {
                continue;
            }
            child->setGeometry(place);
        }
    return needed;
}
