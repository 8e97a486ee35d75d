#pragma once
// Shows the text a controller offers (IQuorEC_Text) in a rich edit, a memo or a
// one-line edit; the user's changes go back to the controller.
#include "TVisualizerBase.h"

#include <QPointer>

class QLineEdit;
class QPlainTextEdit;
class QTextEdit;
class IQuorEC_Text;

class TVisualizerText : public TVisualizerBase
{
public:
    TVisualizerText(TQuorEditControllerBase *controller, QObject *control);
    ~TVisualizerText() override;

    QObject *GetControl() override;
    void OnTextChange();

protected:
    void DoClearView(TQuorEditControllerBase *controller) override;
    void DoUpdateView(TQuorEditControllerBase *controller) override;
    uint32_t DoGetItemCount() override { return 1; }

private:
    IQuorEC_Text *TextInterface();
    // The control's "Tag" property tells the text views of one controller apart.
    int Tag() const;

    QPointer<QTextEdit> FRichEdit;
    QPointer<QPlainTextEdit> FMemo;
    QPointer<QLineEdit> FEdit;
    QPointer<QObject> FTextControl;
    int FCaretPos = 0;
    // Set while the view empties itself for a refresh: that empty text is no edit.
    bool FClearing = false;
};
