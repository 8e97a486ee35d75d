/*
 * Shows one property as text in a QLineEdit on the editor's panel and writes the typed text back.
 * DoBeginUpdate builds the field and installs an event filter that turns keys and focus changes
 * into calls of the OnEdit handlers; DoUpdate fills the field from the selection's property
 * manager. FModified ties the steps together: keys set it, the background check runs while it is
 * set, and Enter or the loss of focus writes through CommitText, which clears it. Options have to
 * be read before DoUpdate, because the width and the password mode come from them.
 */
#include "TQuorEdit_Label.h"

#include "QuorColorConverter.h"
#include "TEditorEventFilter.h"
#include "TControlOptions.h"
#include "TQuorPanel.h"

#include "EditControllerTrace.h"
#include "PropertyText.h"
#include "TQuorEditControllerBase.h"

#include "BVarString2.h"
#include "CharFilter.h"
#include "IQuorProperty.h"
#include "ListObject.h"
#include "Password.h"
#include "PropertyDescShared.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "ttyp.h"

#include <QEvent>
#include <QKeyEvent>
#include <QValidator>

#include <functional>
#include <limits>

namespace {

using PD = Bo_ns::TQuorPropertyData;

// Takes no typed text longer than the editor's limit (0: none); texts set by the program pass.
class TLengthValidator final : public QValidator
{
public:
    // The limit is held by pointer and read at each validation, so a length that DoUpdate finds
    // later applies without a new validator.
    TLengthValidator(QObject* parent, const int* limit) : QValidator(parent), m_limit(limit) {}
    State validate(QString& input, int&) const override
    {
        // With a limit of 5, a sixth typed character gives Invalid and the field refuses it; there
        // is no Intermediate state.
        return *m_limit > 0 && input.size() > *m_limit ? Invalid : Acceptable;
    }

private:
    const int* m_limit;
};

} // namespace

void SetEditBackground(QWidget* edit, int32_t colour)
{
    if (!edit)
        return;
    // The colour is also kept as a dynamic property, because EditBackground must return the exact
    // number, clWindow included, which the palette could not give back.
    edit->setProperty("QuorColor", colour);
    QPalette palette = edit->palette();
    // The window colour is taken from the application's default palette and not converted, so the
    // field follows the current theme.
    palette.setColor(QPalette::Base, colour == Quorpaint_ns::clWindow ? QPalette().color(QPalette::Base)
                                                                      : Quorpaint_ns::ToQColor(colour));
    edit->setPalette(palette);
}

// The platform's key character of a key event: Ctrl with a letter gives 1 .. 26; 0 for a key
// without a character.
QChar EditKeyCharacter(const QKeyEvent* event, bool ctrl)
{
    // Enter, Backspace and Escape are told by key code before the event's text is looked at, so
    // their codes do not depend on the text that Qt delivers.
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter)
        return QChar(13);
    if (key == Qt::Key_Backspace)
        return QChar(8);
    if (key == Qt::Key_Escape)
        return QChar(27);
    // Ctrl+V gives 'V' - 'A' + 1 = 22, Ctrl+X 24 and Ctrl+C 3: the codes that EditFieldKeyPress
    // tests for.
    if (ctrl && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(key - Qt::Key_A + 1);
    const QString text = event->text();
    return text.isEmpty() ? QChar(0) : text.at(0);
}

// Runs before the field handles the key, so the text is still the old one when markModified is
// called. The mark has to come first all the same: the textChanged signal that follows is checked
// against the type only while the change is marked.
bool EditFieldKeyPress(const TEditFieldKey& key, QLineEdit* field, const Bo_ns::ICharFilter* filter, bool modified,
                       const std::function<void()>& markModified, const std::function<void(const QString&)>& commit)
{
    const ushort code = key.Key.unicode();
    if (code == 13) {
        // The text comes from the sender, not from the field argument; a sender that is no
        // QLineEdit commits nothing, but the key still passes.
        auto* edit = qobject_cast<QLineEdit*>(key.Sender);
        if (edit && modified)
            commit(edit->text());
        return true;
    }
    if (code == 8 || code == 27) {
        markModified();
        return true;
    }
    if (key.Ctrl) {
        if (code == 22) {
            // Without this the pasted text would be joined to characters that the filter refuses.
            // A text that the filter takes stays, and the paste goes in at the cursor.
            if (filter && field && !filter->IsValidText(field->text(), Bo_ns::cfuTyping))
                field->clear();
            markModified();
            return true;
        }
        if (code == 24) {
            markModified();
            return true;
        }
        if (code == 3)
            return true;
    }
    if (filter && !filter->IsValidChar(key.Key, Bo_ns::cfuTyping))
        return false;
    markModified();
    return true;
}

int32_t EditBackground(const QWidget* edit)
{
    // A null field, or one that SetEditBackground never coloured, counts as having the window
    // colour.
    const QVariant colour = edit ? edit->property("QuorColor") : QVariant();
    return colour.isValid() ? colour.toInt() : Quorpaint_ns::clWindow;
}

TQuorEdit_Label::~TQuorEdit_Label()
{
    // The filter's callback holds this editor, so it is detached before the members go. The field
    // is a Qt child of the panel and may already be deleted; the QPointer is null then.
    if (FTextEdit && FEventFilter)
        FTextEdit->removeEventFilter(FEventFilter.get());
}

TQuorEditorBase* TQuorEdit_Label::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                 TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_Label(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_Label::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("LabelEdit"),
        QStringLiteral("Ist ein Textfeld mit dem der Inhalt einer Property (Variable) dargestellt oder verändert "
                       "werden kann."),
        {{QStringLiteral("String"), QStringLiteral("Property vom typ [String] (@ref StringTypes)"), {}}},
        QStringLiteral("Unterstüte Options"),
        {{QStringLiteral("PickProperty"), QStringLiteral("Siehe ..."), {}},
         {QStringLiteral("Width"), QStringLiteral("Definiert die Länge des Textfeldes in Pixeln"), {}}});
    return &doc;
}

// Decides the colour while typing and, in CommitNumber, whether the text goes out as a number. A
// missing type is never valid; types without a case below take any text.
bool TQuorEdit_Label::IsValidValueText(const Bo_ns::ttyp* type, const QString& text)
{
    if (!type)
        return false;
    const QString trimmed = text.trimmed();
    const auto inRange = [&](qint64 low, qint64 high) {
        bool ok = false;
        const qint64 value = trimmed.toLongLong(&ok);
        // Empty text and text such as "12a" fail the conversion; "300" converts but is refused for
        // VT_UI1, whose range ends at 255.
        if (!ok || value < low || value > high)
            return false;
        if (!type->HasLimits)
            return true;
        const bool isSigned = low < 0;
        // The descriptor's limits are read with the sign of the type: the bits 0xFFFFFFF6 mean -10
        // for a signed type and 4294967286 for an unsigned one. Without the step through qint32 a
        // negative minimum could turn into a huge positive one.
        const qint64 minimum = isSigned ? qint64(qint32(type->Minimum)) : qint64(type->Minimum);
        const qint64 maximum = isSigned ? qint64(qint32(type->Maximum)) : qint64(type->Maximum);
        // A minimum above the maximum counts as no limits at all, so with 10 and 0 every value
        // within the type's own range passes.
        return minimum > maximum || (value >= minimum && value <= maximum);
    };
    switch (type->Type) {
    case PD::VT_BOOL:
        // Booleans are typed as 0 or 1; words such as "true" do not convert and are invalid.
        return inRange(0, 1);
    case PD::VT_I1:
        return inRange(-128, 127);
    case PD::VT_UI1:
        return inRange(0, 255);
    case PD::VT_I2:
        return inRange(-32768, 32767);
    case PD::VT_UI2:
        return inRange(0, 65535);
    case PD::VT_I4:
        return inRange(std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    case PD::VT_UI4:
        return inRange(0, std::numeric_limits<quint32>::max());
    case PD::VT_R4:
    case PD::VT_R8: {
        bool ok = false;
        trimmed.toDouble(&ok);
        return ok;
    }
    default:
        return true;
    }
}

// Takes the focus just for an empty field that can be used; a field that already shows text leaves
// the focus where it is.
void TQuorEdit_Label::SetFocus()
{
    if (FTextEdit && FTextEdit->text().isEmpty() && FTextEdit->isEnabled() && FTextEdit->isVisible()
        && FTextEdit->focusPolicy() != Qt::NoFocus)
        FTextEdit->setFocus();
}

void TQuorEdit_Label::DoBeginUpdate()
{
    // Repeated calls keep the existing field, so filter, validator and signal are connected once
    // per field. If the panel has deleted the field, the QPointer is null and a new one is built.
    if (FTextEdit)
        return;
    GetLabel();
    FTextEdit = new QLineEdit(GetPanel());
    FTextEdit->setProperty("AlignWithMargins", true);
    FTextEdit->setGeometry(kDefaultWidth, 5, kDefaultWidth, FTextEdit->sizeHint().height());
    FTextEdit->show();
    // The field's own events reach the editor first: keys, and the focus going and coming
    // (also when it leaves the program's window, so a change is written then too).
    FEventFilter = std::make_unique<TEditorEventFilter>(
        [this](QObject* watched, QEvent* event) { return RouteEditFieldEvent(this, watched, event); });
    FTextEdit->installEventFilter(FEventFilter.get());
    FTextEdit->setValidator(new TLengthValidator(FTextEdit, &FMaxLength));
    // textChanged also fires for texts set by DoUpdate and DoClear; OnEditChange ignores those as
    // long as FModified is false.
    QObject::connect(FTextEdit.data(), &QLineEdit::textChanged, [this] { OnEditChange(); });
}

void TQuorEdit_Label::DoUpdate()
{
    if (!FDataSource || !FTextEdit)
        return;
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    if (!manager)
        return;
    // ReadOptions just notes that a width was given; its value is fetched here at each update.
    FTextEdit->resize(FWidthGiven ? int(GetOptions()->GetPropUInt32(QStringLiteral("Width"))) : kDefaultWidth,
                      FTextEdit->height());
    if (FPasswordMode) {
        const QString mask = PasswordCharacters();
        FTextEdit->setEchoMode(QLineEdit::Password);
        // The style sheet wants the character as a decimal code: '*' becomes 42. 0x25CF is the
        // black circle, used when no character is set.
        FTextEdit->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: %1 }")
                                     .arg(mask.isEmpty() ? 0x25CF : mask.at(0).unicode()));
    }
    Bo_ns::IQuorProperty* property = manager->FindProperty(FPropertyName, true);
    if (!property)
        return;
    // User-defined types hold an object, which is either a password or a string object here; any
    // other object leaves the field's text as it is.
    if (TypeCodeOf(property) == PD::VT_USERDEFINED) {
        Bo_ns::IQuorClass* object = manager->GetPropObject(FPropertyName, true);
        if (FPasswordMode) {
            auto* password = dynamic_cast<Bo_ns::IPassword*>(object);
            if (!password)
                return;
            // The stored value, masked: the field tells that a password is set. What the user
            // types replaces it (OnEditKeyPress), so it never becomes part of a new password.
            FTextEdit->setText(password->GetHashText());
            return;
        }
        auto* string = dynamic_cast<Bo_ns::TBVarString2*>(object);
        if (!string)
            return;
        FCharFilter = string->GetCharFilter();
        // The limit holds for what is typed; a shown text (with its "(Not unique!)") is not cut.
        FMaxLength = string->GetMaxLength();
        FTextEdit->setText(FDataSource->GetSelectedPropertyText(FPropertyName, true));
        return;
    }
    FTextEdit->setText(manager->GetPropertyText(FPropertyName, nullptr, QString()));
}

void TQuorEdit_Label::DoClear()
{
    if (FTextEdit)
        FTextEdit->clear();
}

QString TQuorEdit_Label::PasswordCharacters()
{
    // The options hold a text as its quoted literal.
    QString text = GetOptionText(QStringLiteral("PwdChar"));
    // The literal '*' in quotes has three characters and yields the one in the middle. The size
    // test keeps a lone quote, which both starts and ends the text, from being cut.
    if (text.size() >= 2 && text.startsWith(u'\'') && text.endsWith(u'\''))
        text = text.mid(1, text.size() - 2);
    return text;
}

bool TQuorEdit_Label::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::LabelEdit);
    return true;
}

void TQuorEdit_Label::RegisterOptions()
{
    // Both flags go back to their defaults before the options are declared, so a width or password
    // mode from earlier options does not linger if ReadOptions finds none.
    FWidthGiven = false;
    FPasswordMode = false;
    TQuorEditorBase::RegisterOptions();
    if (FDefinition) {
        DeclareOption(QStringLiteral("Width"), Bo_ns::ttypInt32());
        DeclareOption(QStringLiteral("PwdChar"), Bo_ns::ttypString127());
    }
}

void TQuorEdit_Label::ReadOptions(const Bo_ns::TObjectsList& list)
{
    FWidthGiven = list.ContainsCaption(QStringLiteral("Width"));
    // Password mode needs exactly one character between the quotes: '*' switches it on, while '**'
    // or an empty literal leaves a plain text field.
    FPasswordMode = list.ContainsCaption(QStringLiteral("PwdChar")) && PasswordCharacters().size() == 1;
}

bool TQuorEdit_Label::SetDefaultSize()
{
    // The field starts at x = 150 beside a label with text and at 0 when there is none to make
    // room for. It is moved first, because the content size is worked out from the field.
    if (FTextEdit)
        FTextEdit->move(FLabel && !FLabel->text().isEmpty() ? kDefaultWidth : 0, FTextEdit->y());
    return UpdateContentSize(FTextEdit, 0, 0);
}

// Each visit starts unmodified, so leaving the field without typing writes nothing.
void TQuorEdit_Label::OnEditEnter()
{
    FModified = false;
    SetEditBackground(FTextEdit, Quorpaint_ns::clWindow);
}

void TQuorEdit_Label::OnEditExit(QObject* sender)
{
    auto* edit = qobject_cast<QLineEdit*>(sender);
    // An invalid text is committed too: the colour only informs, and CommitText passes on as text
    // what does not convert.
    if (edit && FModified)
        CommitText(edit->text());
}

void TQuorEdit_Label::OnEditChange()
{
    if (FModified)
        CheckText();
}

bool TQuorEdit_Label::OnEditKeyPress(QObject* sender, QChar key, bool ctrl)
{
    // Escape takes back what was typed: the stored text shows again and nothing is written, also
    // not when the field is left. With nothing typed the key is the window's (a dialog's cancel).
    if (key.unicode() == 27) {
        if (!FModified)
            return true;
        // Cleared before DoUpdate, because setText fires textChanged and a set flag would colour
        // the restored text as a typed change.
        FModified = false;
        DoUpdate();
        SetEditBackground(FTextEdit, Quorpaint_ns::clWindow);
        return false;
    }
    // Has to run before the key rules: they set FModified, after which the shown password would no
    // longer be cleared, and the new character would be added to it. Enter and Ctrl+C do not
    // change the text and so keep it.
    ReplaceShownPassword(key.unicode() == 13 || (ctrl && key.unicode() == 3));
    return EditFieldKeyPress({sender, key, ctrl}, FTextEdit, FCharFilter, FModified,
                             [this] {
                                 FModified = true;
                                 CheckText();
                             },
                             [this](const QString& text) { CommitText(text); });
}

void TQuorEdit_Label::ReplaceShownPassword(bool keepsText)
{
    // The first change after the field got the focus starts from an empty field.
    if (FPasswordMode && !FModified && !keepsText && FTextEdit)
        FTextEdit->clear();
}

// Delete has its own way in, since RouteEditFieldEvent takes it out before asking for a character.
// The field removes the character afterwards, and OnEditChange then checks the new text.
void TQuorEdit_Label::OnEditKeyDown(QObject*, int key)
{
    if (key != 46)
        return;
    ReplaceShownPassword(false);
    FModified = true;
    CheckText();
}

void TQuorEdit_Label::CheckText()
{
    if (!FDataSource || !FTextEdit)
        return;
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    Bo_ns::IQuorProperty* property = manager ? manager->FindProperty(FPropertyName, true) : nullptr;
    if (!property)
        return;
    // Compares the text now in the field with the type in the property's description: light green
    // if it converts, light red if not. Without a property the colour stays as it was.
    const bool valid = IsValidValueText(property->GetDescription().Type, FTextEdit->text());
    SetEditBackground(FTextEdit, valid ? kValidColor : kInvalidColor);
}

// Uses FDataSource untested, so callers must have checked it, as CommitText does.
bool TQuorEdit_Label::CommitNumber(const QString& text)
{
    // The property managers take a text for a number as no number at all (0): a valid number
    // goes as a value of the property's own type; anything else goes as text for Change
    // Property to judge.
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    Bo_ns::IQuorProperty* property = manager ? manager->FindProperty(FPropertyName, true) : nullptr;
    const Bo_ns::ttyp* type = property ? property->GetDescription().Type : nullptr;
    // False sends CommitText down the text path: "300" for VT_UI1 is written as the text "300",
    // while " 42 " is written as the number 42.
    if (!type || !IsValidValueText(type, text))
        return false;
    const QString number = text.trimmed();
    switch (type->Type) {
    case PD::VT_BOOL:
    case PD::VT_UI1:
        // The casts here and below lose nothing, because IsValidValueText has already held the
        // number to the range of its type.
        FDataSource->SetProperty<unsigned char>((unsigned char)number.toUInt(), FPropertyName, nullptr, QString());
        return true;
    case PD::VT_I1:
        FDataSource->SetProperty<char>(char(number.toInt()), FPropertyName, nullptr, QString());
        return true;
    case PD::VT_I2:
        FDataSource->SetProperty<short>(short(number.toInt()), FPropertyName, nullptr, QString());
        return true;
    case PD::VT_UI2:
        FDataSource->SetProperty<unsigned short>((unsigned short)number.toUInt(), FPropertyName, nullptr, QString());
        return true;
    case PD::VT_I4:
        FDataSource->SetProperty<int>(number.toInt(), FPropertyName, nullptr, QString());
        return true;
    case PD::VT_UI4:
        FDataSource->SetProperty<unsigned int>(number.toUInt(), FPropertyName, nullptr, QString());
        return true;
    case PD::VT_R4:
    case PD::VT_R8:
        // Both floating-point types are written as double.
        FDataSource->SetProperty<double>(number.toDouble(), FPropertyName, nullptr, QString());
        return true;
    // Text types pass the validity test above with any text and end here, so they too are written
    // as text.
    default:
        return false;
    }
}

void TQuorEdit_Label::CommitText(const QString& text)
{
    EditControllerTrace::NamedScope scope(u"TQuorEdit_Label::CommitText", GetInfoText());
    // A refused write leaves FModified set, so after a refused Enter the next Enter, or leaving
    // the field, tries again.
    if (!FDataSource || FDataSource->IsGUILocked() || FDataSource->IsActionRunning(58))
        return;
    if (FPasswordMode) {
        // The password object lives only until the end of this block; the property gets its
        // address for the length of the call.
        Bo_ns::TPassword password;
        password.SetPassword(text);
        FDataSource->SetProperty<Bo_ns::IQuorClass*>(&password, FPropertyName, nullptr, QString());
    } else if (!CommitNumber(text)) {
        FDataSource->SetProperty<QString>(text, FPropertyName, nullptr, QString());
    }
    // Reset after the write, so a colour set while the write refreshes the field does not stay.
    // With FModified cleared, leaving the field after Enter does not write twice, and in password
    // mode the next changing key starts from an empty field again.
    SetEditBackground(FTextEdit, Quorpaint_ns::clWindow);
    FModified = false;
}
