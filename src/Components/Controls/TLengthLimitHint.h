#pragma once
// A field that takes a limited number of characters says so: a grey "n/limit" at its right end,
// inside the field, follows what is typed. Main thread only.
#include <QLabel>

class QLineEdit;

class TLengthLimitHint : public QLabel
{
    Q_OBJECT

public:
    // Shows the field's own limit (its maximum length); the hint belongs to the field.
    explicit TLengthLimitHint(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Follow();
    void Place();

    QLineEdit* m_field;
};
