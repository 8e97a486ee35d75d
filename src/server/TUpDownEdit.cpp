/*
 * Pairs a line edit with two small arrow buttons and keeps no number of its own: the edit's text
 * is the state, parsed again on each read. An arrow click runs Step, which reads through Position
 * and writes back through SetPosition, and both hold the number to the range.
 */
#include "TUpDownEdit.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

TUpDownEdit::TUpDownEdit(const QString &name, int minimum, int maximum, QWidget *parent)
    : QWidget(parent), m_min(minimum), m_max(maximum)
{
    setObjectName(name + QStringLiteral("Box"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(name);
    m_edit->setMaximumWidth(60);
    m_up = new QToolButton(this);
    m_up->setArrowType(Qt::UpArrow);
    m_down = new QToolButton(this);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {m_up, m_down})
        button->setFixedSize(16, 11);
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->setContentsMargins(0, 0, 0, 0);
    arrows->addWidget(m_up);
    arrows->addWidget(m_down);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    layout->addWidget(m_edit);
    layout->addLayout(arrows);
    connect(m_up, &QToolButton::clicked, this, [this] { Step(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { Step(-1); });
    SetPosition(minimum);
}

void TUpDownEdit::SetRange(int minimum, int maximum)
{
    // The text is not rewritten: an edit showing 90 still shows it after the maximum drops to 50,
    // while Position answers 50. The minimum must not exceed the maximum, as std::clamp requires.
    m_min = minimum;
    m_max = maximum;
}

int TUpDownEdit::Position() const
{
    bool ok = false;
    const int value = m_edit->text().trimmed().toInt(&ok);
    return ok ? std::clamp(value, m_min, m_max) : m_min;
}

void TUpDownEdit::SetPosition(int position)
{
    m_edit->setText(QString::number(std::clamp(position, m_min, m_max)));
}

void TUpDownEdit::Step(int delta)
{
    // With a range of 0 to 100, the text "abc" reads as 0, so the up arrow writes 1; at 100 it
    // writes 100 again.
    SetPosition(Position() + delta);
}
