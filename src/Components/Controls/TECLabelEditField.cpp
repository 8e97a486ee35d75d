/*
 * Connects a line edit to a label-edit provider. A nested listener filters the edit's events and
 * reports focus, keys and user edits to the provider, which may refuse a character. In the other
 * direction the field reads and sets the text and the background colour. Install registers Make,
 * which builds such a binding for a QLineEdit.
 */
#include "TECLabelEditField.h"

#include "TECLabelEditGUIProvider.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {
// 0x00DDFFC2 as a colour: red 0xC2, green 0xFF, blue 0xDD.
const QColor kModifiedColor(0xC2, 0xFF, 0xDD);
} // namespace

// Has no QObject parent; the field owns it, and destroying it removes both the event filter and
// the connection. The provider is a plain pointer and must outlive it.
class TECLabelEditField::Listener : public QObject
{
public:
    Listener(QLineEdit *edit, TECLabelEditGUIProvider *provider) : m_provider(provider)
    {
        edit->installEventFilter(this);
        // textEdited is not emitted for setText, so a text set through SetText does not come back
        // as an edit.
        connect(edit, &QLineEdit::textEdited, this, [this]() { m_provider->OnTextEdited(); });
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_provider->OnEnter();
            break;
        case QEvent::FocusOut: {
            // A popup of the field or a switch of windows is no leaving of the field.
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
                m_provider->OnExit();
            break;
        }
        case QEvent::KeyPress: {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                m_provider->OnKeyDown(13);
                return false;
            case Qt::Key_Escape:
                m_provider->OnKeyDown(27);
                return false;
            case Qt::Key_Delete:
                m_provider->OnKeyDown(46);
                return false;
            case Qt::Key_Backspace:
                // The answer is ignored here, so the provider cannot refuse a backspace.
                m_provider->OnKeyPress(QChar(8), ctrl);
                return false;
            default:
                break;
            }
            QChar ch;
            // Ctrl+C gives 3 and Ctrl+V gives 22, whatever text the event carries.
            if (ctrl && key->key() >= Qt::Key_A && key->key() <= Qt::Key_Z)
                ch = QChar(char16_t(key->key() - Qt::Key_A + 1)); // the control code of the letter
            else if (!key->text().isEmpty())
                ch = key->text().at(0);
            if (ch.isNull())
                return false;
            // The answer is inverted: true from OnKeyPress lets the line edit have the key, false
            // consumes it.
            return !m_provider->OnKeyPress(ch, ctrl);
        }
        default:
            break;
        }
        return false;
    }

private:
    TECLabelEditGUIProvider *m_provider;
};

TECLabelEditField::TECLabelEditField(QLineEdit *edit, TECLabelEditGUIProvider *provider)
    : m_edit(edit), m_listener(std::make_unique<Listener>(edit, provider))
{
}

TECLabelEditField::~TECLabelEditField() = default;

QObject *TECLabelEditField::GetControl() const
{
    return m_edit;
}

QString TECLabelEditField::GetText() const
{
    // m_edit turns null when the widget is destroyed first; the text then reads as empty.
    return m_edit ? m_edit->text() : QString();
}

void TECLabelEditField::SetText(const QString &text)
{
    if (m_edit)
        m_edit->setText(text);
}

void TECLabelEditField::SetModifiedColor(bool modified)
{
    if (!m_edit)
        return;
    QPalette palette = m_edit->palette();
    // Unmodified means the application's base colour for this widget, not a colour the edit had
    // before.
    palette.setColor(QPalette::Base, modified ? kModifiedColor : QApplication::palette(m_edit).color(QPalette::Base));
    m_edit->setPalette(palette);
}

std::unique_ptr<IECLabelEditField> TECLabelEditField::Make(QObject *control, TECLabelEditGUIProvider *provider)
{
    auto *edit = qobject_cast<QLineEdit *>(control);
    if (!edit || !provider)
        return nullptr;
    return std::make_unique<TECLabelEditField>(edit, provider);
}

void TECLabelEditField::Install()
{
    SetLabelEditFieldMaker(&TECLabelEditField::Make);
}
