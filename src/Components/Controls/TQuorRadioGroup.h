#pragma once
// A radio group: a captioned box of radio buttons, one per line, of which at most one is checked.
// Each line carries a text and a value (an item's ID); the buttons share the box's height evenly
// below the caption. The item index is -1 while no button is checked. Only a click of the user
// emits clicked; setting the index does not. Main thread only.
#include <QGroupBox>
#include <QVariant>

#include <vector>

class QButtonGroup;
class QRadioButton;

class TQuorRadioGroup : public QGroupBox
{
    Q_OBJECT
public:
    explicit TQuorRadioGroup(QWidget* parent = nullptr);

    int count() const { return int(m_buttons.size()); }
    QString itemText(int index) const;
    void setItemText(int index, const QString& text);
    QVariant itemData(int index) const;
    void setItemData(int index, const QVariant& value);
    void addItem(const QString& text, const QVariant& value);
    void removeItem(int index);
    // The first line holding the value, or -1.
    int findData(const QVariant& value) const;
    int currentIndex() const;
    // -1 (or any index outside the lines) unchecks every button.
    void setCurrentIndex(int index);
    QRadioButton* button(int index) const;

signals:
    // The user checked the button of the line.
    void clicked(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Arrange();

    QButtonGroup* m_group;
    std::vector<QRadioButton*> m_buttons;
    std::vector<QVariant> m_values;
};
