#pragma once
// The panel on which a property editor places its controls: a frame without bevels that traces
// every move and resize of itself. Main thread only.
#include <QFrame>

class TQuorPanel : public QFrame
{
    Q_OBJECT
public:
    explicit TQuorPanel(QWidget* parent = nullptr);

signals:
    // The panel (or a control inside it) took the input focus.
    void entered();

protected:
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void OnFocusChanged(QWidget* old, QWidget* now);
};
