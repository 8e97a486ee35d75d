#include "TElidingStyle.h"

#include <QFontMetrics>
#include <QStyleOptionComboBox>

#include <algorithm>

TElidingStyle::TElidingStyle() = default;

void TElidingStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                const QWidget* widget) const
{
    const auto* combo = qstyleoption_cast<const QStyleOptionComboBox*>(option);
    if (element != CE_ComboBoxLabel || !combo || combo->editable || combo->currentText.isEmpty()) {
        QProxyStyle::drawControl(element, option, painter, widget);
        return;
    }
    // The room the platform's drawing gives the text: the edit field less a pixel each side, and
    // less the icon with its gap when there is one.
    int room = proxy()->subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, widget).width() - 2;
    if (!combo->currentIcon.isNull())
        room -= combo->iconSize.width() + 4;
    QStyleOptionComboBox shortened(*combo);
    shortened.currentText = combo->fontMetrics.elidedText(combo->currentText, Qt::ElideRight, std::max(room, 0));
    QProxyStyle::drawControl(element, &shortened, painter, widget);
}
