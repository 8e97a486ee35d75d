#pragma once
// The program's style over the platform's: a drop-down list whose current text is wider than its
// field shows it shortened with an ellipsis instead of cut off at the field's edge. Main thread
// only.
#include <QProxyStyle>

class TElidingStyle : public QProxyStyle
{
public:
    TElidingStyle();

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};
