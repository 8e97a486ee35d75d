#include "TVisualizerText.h"

#include "IQuorEC_Text.h"
#include "TQuorEditControllerBase.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextCursor>
#include <QTextEdit>

TVisualizerText::TVisualizerText(TQuorEditControllerBase *controller, QObject *control)
    : TVisualizerBase(controller),
      FRichEdit(qobject_cast<QTextEdit *>(control)),
      FMemo(qobject_cast<QPlainTextEdit *>(control)),
      FEdit(qobject_cast<QLineEdit *>(control)),
      FTextControl(control)
{
    if (FRichEdit)
        QObject::connect(FRichEdit.data(), &QTextEdit::textChanged, Binder(), [this] { OnTextChange(); });
    else if (FMemo)
        QObject::connect(FMemo.data(), &QPlainTextEdit::textChanged, Binder(), [this] { OnTextChange(); });
    else if (FEdit)
        QObject::connect(FEdit.data(), &QLineEdit::textChanged, Binder(), [this] { OnTextChange(); });
    if (FRichEdit || FMemo || FEdit)
        WatchFocus(control);
}

TVisualizerText::~TVisualizerText() = default;

QObject *TVisualizerText::GetControl()
{
    return FTextControl.data();
}

IQuorEC_Text *TVisualizerText::TextInterface()
{
    return FController ? static_cast<IQuorEC_Text *>(FController->GetInterface(IQuorEC_Text::InterfaceID()))
                       : nullptr;
}

int TVisualizerText::Tag() const
{
    return FTextControl ? FTextControl->property("Tag").toInt() : 0;
}

void TVisualizerText::DoClearView(TQuorEditControllerBase *)
{
    // Writing the cleared text back would empty what the controller holds (a script's edit
    // buffer) before the refresh shows it again.
    const QScopedValueRollback<bool> clearing(FClearing, true);
    if (FRichEdit) {
        if (FUpdateCount == 1)
            FRichEdit->setUpdatesEnabled(false);
        FCaretPos = FRichEdit->textCursor().position();
        FRichEdit->clear();
    } else if (FMemo) {
        if (FUpdateCount == 1)
            FMemo->setUpdatesEnabled(false);
        FCaretPos = FMemo->textCursor().position();
        FMemo->clear();
    } else if (FEdit) {
        FEdit->setText(QString());
    }
}

void TVisualizerText::DoUpdateView(TQuorEditControllerBase *)
{
    IQuorEC_Text *text = TextInterface();
    if (!text)
        return;
    auto restore = [this](auto *edit) {
        if (FUpdateCount != 1)
            return;
        QTextCursor cursor = edit->textCursor();
        cursor.setPosition(std::min(FCaretPos, int(edit->document()->characterCount()) - 1));
        edit->setTextCursor(cursor);
        edit->setUpdatesEnabled(true);
    };
    if (FRichEdit) {
        struct Finish
        {
            std::function<void()> f;
            ~Finish() { f(); }
        } finish{[&] { restore(FRichEdit.data()); }};
        FRichEdit->setPlainText(text->GetText(Tag()));
    } else if (FMemo) {
        struct Finish
        {
            std::function<void()> f;
            ~Finish() { f(); }
        } finish{[&] { restore(FMemo.data()); }};
        FMemo->setPlainText(text->GetText(Tag()));
    } else if (FEdit) {
        FEdit->setText(text->GetText(Tag()));
    }
}

void TVisualizerText::OnTextChange()
{
    IQuorEC_Text *text = TextInterface();
    if (!text || FClearing)
        return;
    QString value;
    if (FRichEdit)
        value = FRichEdit->toPlainText();
    else if (FMemo)
        value = FMemo->toPlainText();
    else if (FEdit)
        value = FEdit->text();
    text->SetText(value, Tag());
}
