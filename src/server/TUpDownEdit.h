#pragma once
// A number edit with an up-down beside it. The edit takes any text (the forms
// check it themselves); the arrows step the number within the range and write
// it back into the edit.
#include <QWidget>

class QLineEdit;
class QToolButton;

class TUpDownEdit : public QWidget
{
    Q_OBJECT

public:
    TUpDownEdit(const QString &name, int minimum, int maximum, QWidget *parent = nullptr);

    QLineEdit *Edit() const { return m_edit; }
    void SetRange(int minimum, int maximum);
    int Maximum() const { return m_max; }
    // The edit's number held to the range; the minimum for a text that is no number.
    int Position() const;
    void SetPosition(int position);
    void Step(int delta);

private:
    QLineEdit *m_edit = nullptr;
    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    int m_min = 0;
    int m_max = 100;
};
