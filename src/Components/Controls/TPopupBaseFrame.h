#pragma once
// The base of every frame of the program: a frame can be shown on its own in a modal pop-up
// with a row of result buttons, whose enabled ones it names.
//
// Threads: main thread only.
#include <QString>
#include <QWidget>

#include <set>

namespace Quor_ctrls {

class TPopupBaseFrame : public QWidget
{
    Q_OBJECT
public:
    explicit TPopupBaseFrame(QWidget* parent = nullptr);

    // The modal results whose buttons are enabled while the frame is shown in a pop-up.
    virtual void GetPopupResults(std::set<int>& results);
    virtual QString GetPopupCaption();
    // Refreshes the caption of the pop-up the frame sits in, if any.
    virtual void UpdatePopupCaption();

    // Shows the frame in a modal pop-up with the buttons of the code; its modal result.
    int ShowPopup(const QString& buttonCode);

protected:
    // No context menu opens from the frame's own surface.
    void contextMenuEvent(QContextMenuEvent* event) override;
};

} // namespace Quor_ctrls
