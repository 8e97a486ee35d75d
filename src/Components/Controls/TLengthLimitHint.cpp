#include "TLengthLimitHint.h"

#include <QEvent>
#include <QLineEdit>

TLengthLimitHint::TLengthLimitHint(QLineEdit* field) : QLabel(field), m_field(field)
{
    setObjectName(field->objectName() + QStringLiteral("Limit"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Disabled, QPalette::Text));
    setPalette(colours);
    connect(field, &QLineEdit::textChanged, this, [this] { Follow(); });
    field->installEventFilter(this);
    Follow();
}

bool TLengthLimitHint::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_field && event->type() == QEvent::Resize)
        Place();
    return QLabel::eventFilter(watched, event);
}

void TLengthLimitHint::Follow()
{
    const int limit = m_field->maxLength();
    setText(QStringLiteral("%1/%2").arg(m_field->text().size()).arg(limit));
    setToolTip(QStringLiteral("At most %1 characters").arg(limit));
    Place();
}

void TLengthLimitHint::Place()
{
    // Room for the widest count, so the hint does not move while the user types.
    const QString widest = QStringLiteral("%1/%1").arg(m_field->maxLength());
    const int width = fontMetrics().horizontalAdvance(widest) + 6;
    m_field->setTextMargins(0, 0, width, 0);
    setGeometry(m_field->width() - width - 4, 0, width, m_field->height());
}
