/*
 * Stacks radio buttons and keeps three views of a line in step: its button and its value at the
 * same position of two vectors, and the button's ID in the exclusive group, equal to that
 * position. Adding and removing a line change all three and then lay the buttons out again.
 * Reading or writing a text or value outside the lines gives an empty result or does nothing.
 */
#include "TQuorRadioGroup.h"

#include <QButtonGroup>
#include <QFontMetrics>
#include <QRadioButton>

#include <algorithm>

TQuorRadioGroup::TQuorRadioGroup(QWidget* parent) : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    connect(m_group, &QButtonGroup::idClicked, this, [this](int id) { emit clicked(id); });
}

QString TQuorRadioGroup::itemText(int index) const
{
    return index >= 0 && index < count() ? m_buttons[size_t(index)]->text() : QString();
}

void TQuorRadioGroup::setItemText(int index, const QString& text)
{
    if (index >= 0 && index < count())
        m_buttons[size_t(index)]->setText(text);
}

QVariant TQuorRadioGroup::itemData(int index) const
{
    return index >= 0 && index < count() ? m_values[size_t(index)] : QVariant();
}

void TQuorRadioGroup::setItemData(int index, const QVariant& value)
{
    if (index >= 0 && index < count())
        m_values[size_t(index)] = value;
}

void TQuorRadioGroup::addItem(const QString& text, const QVariant& value)
{
    auto* button = new QRadioButton(text, this);
    // count() is still the old number of lines here, so the first button gets ID 0; pushing the
    // button first would shift the IDs by one.
    m_group->addButton(button, count());
    m_buttons.push_back(button);
    m_values.push_back(value);
    // A child added to a box already on screen stays hidden until it is shown.
    button->show();
    Arrange();
}

void TQuorRadioGroup::removeItem(int index)
{
    if (index < 0 || index >= count())
        return;
    QRadioButton* button = m_buttons[size_t(index)];
    m_group->removeButton(button);
    delete button;
    m_buttons.erase(m_buttons.begin() + index);
    m_values.erase(m_values.begin() + index);
    // The group's IDs are the line indices.
    for (int i = index; i < count(); ++i)
        m_group->setId(m_buttons[size_t(i)], i);
    Arrange();
}

int TQuorRadioGroup::findData(const QVariant& value) const
{
    for (int i = 0; i < count(); ++i)
        if (m_values[size_t(i)] == value)
            return i;
    return -1;
}

int TQuorRadioGroup::currentIndex() const
{
    // The group reports -1 while nothing is checked, so no translation is needed.
    return m_group->checkedId();
}

void TQuorRadioGroup::setCurrentIndex(int index)
{
    if (index >= 0 && index < count()) {
        m_buttons[size_t(index)]->setChecked(true);
        return;
    }
    // An exclusive group keeps one button checked: unchecking needs the exclusivity off.
    m_group->setExclusive(false);
    for (QRadioButton* button : m_buttons)
        button->setChecked(false);
    m_group->setExclusive(true);
}

QRadioButton* TQuorRadioGroup::button(int index) const
{
    return index >= 0 && index < count() ? m_buttons[size_t(index)] : nullptr;
}

void TQuorRadioGroup::resizeEvent(QResizeEvent* event)
{
    QGroupBox::resizeEvent(event);
    Arrange();
}

void TQuorRadioGroup::Arrange()
{
    if (m_buttons.empty())
        return;
    const int top = QFontMetrics(font()).height();
    const int left = 8;
    const int space = std::max(0, height() - top - 4);
    // At height 100 and a caption of 16, three lines share 80 pixels at 26 each, with 2 left over.
    // In a box too low for its lines each still gets 1 pixel.
    const int step = std::max(1, space / count());
    for (int i = 0; i < count(); ++i)
        m_buttons[size_t(i)]->setGeometry(left, top + i * step, std::max(0, width() - 2 * left), step);
}
