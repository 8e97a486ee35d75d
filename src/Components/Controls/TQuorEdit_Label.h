#pragma once
// The text-field editor, kind "LabelEdit": shows a property of the selected objects as text and
// writes the typed text back on Enter or when the field loses the focus after a change. While the
// user types, the background says whether the text is a valid value of the property. It edits
// string objects with their character filter and length, and passwords ("PwdChar"). Main thread
// only.
#include "TQuorEditorBase.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <functional>

namespace Bo_ns {
class ICharFilter;
class ttyp;
} // namespace Bo_ns

class TQuorEdit_Label : public TQuorEditorBase
{
public:
    // The background colours (0x00BBGGRR) while the text is valid and while it is not.
    static constexpr int32_t kValidColor = 0x00DDFFC2;
    static constexpr int32_t kInvalidColor = 0x008080FF;
    static constexpr int kDefaultWidth = 150;

    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_Label() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();
    // Whether the text converts into a value of the type: numbers within the type's and the
    // descriptor's limits, any text for texts and objects.
    static bool IsValidValueText(const Bo_ns::ttyp* type, const QString& text);

    void SetFocus() override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void RegisterOptions() override;
    void ReadOptions(const Bo_ns::TObjectsList& list) override;
    bool SetDefaultSize() override;

    void OnEditEnter();
    void OnEditExit(QObject* sender);
    void OnEditChange();
    // False when the key is dropped.
    bool OnEditKeyPress(QObject* sender, QChar key, bool ctrl);
    // In password mode the shown (stored) value gives way to the first key that changes the text.
    void ReplaceShownPassword(bool keepsText);
    void OnEditKeyDown(QObject* sender, int key);
    void CheckText();
    void CommitText(const QString& text);
    // Writes a valid number as a value of the property's numeric type; false for other types.
    bool CommitNumber(const QString& text);

    QLineEdit* GetTextEdit() const { return FTextEdit; }
    bool IsModified() const { return FModified; }
    bool IsPasswordMode() const { return FPasswordMode; }

private:
    // The option "PwdChar" without its quotes.
    QString PasswordCharacters();

    QPointer<QLineEdit> FTextEdit;
    std::unique_ptr<QObject> FEventFilter;
    bool FModified = false;
    bool FWidthGiven = false;
    bool FPasswordMode = false;
    const Bo_ns::ICharFilter* FCharFilter = nullptr;
    int FMaxLength = 0;
};

// The background (0x00BBGGRR) of an edit field whose typed value is not yet committed: the light
// green the other edit fields show for a typed change.
inline constexpr int32_t EditPendingColor = 0x00DDFFC2;

// The field's background in the platform colour (0x00BBGGRR); clWindow for the window colour.
void SetEditBackground(QWidget* edit, int32_t colour);
// The field's background as a platform colour (0x00BBGGRR).
int32_t EditBackground(const QWidget* edit);
// The platform's key character of a key event: Enter 13, Backspace 8, Escape 27, Ctrl with a
// letter 1 .. 26, else the event's first character; 0 for a key without a character.
QChar EditKeyCharacter(const QKeyEvent* event, bool ctrl);

// A key typed into a text field: the field, its key character, whether Ctrl was held.
struct TEditFieldKey
{
    QObject* Sender;
    QChar Key;
    bool Ctrl;
};
// The key rules of the text and colour fields: Enter commits the sender's text after a change;
// Backspace and Escape mark the text changed; Ctrl+V empties a field whose text the filter does
// not take (the paste follows), Ctrl+X marks it, Ctrl+C passes; any other character passes and
// marks only when the filter takes it (every character without a filter). False when the key is
// dropped.
bool EditFieldKeyPress(const TEditFieldKey& key, QLineEdit* field, const Bo_ns::ICharFilter* filter, bool modified,
                       const std::function<void()>& markModified, const std::function<void(const QString&)>& commit);

// Routes a text field's events to an editor with the text field's handlers: Delete to
// OnEditKeyDown (46), other keys with a character to OnEditKeyPress, the focus coming and going
// to OnEditEnter and OnEditExit. True when the key is dropped.
template <class TEditor>
bool RouteEditFieldEvent(TEditor* editor, QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            editor->OnEditKeyDown(watched, 46);
            return false;
        }
        const bool ctrl = key->modifiers().testFlag(Qt::ControlModifier);
        const QChar character = EditKeyCharacter(key, ctrl);
        // Keys without a character only move the cursor.
        if (character.isNull())
            return false;
        return !editor->OnEditKeyPress(watched, character, ctrl);
    }
    case QEvent::FocusIn:
        editor->OnEditEnter();
        return false;
    case QEvent::FocusOut:
        editor->OnEditExit(watched);
        return false;
    default:
        return false;
    }
}
