/*
 * Edits a whole-number property through a text field with step arrows and a units label beside it.
 * DoUpdate reads the property and its limits into FPosition, FMin and FMax, and ShowPosition
 * passes them to the controls. Typed text arrives through the key and focus filter, steps through
 * the spin box; both end in CommitText, which clamps the number and hands it to WriteValue.
 * FModified marks typed text that still waits for a commit. ReadOptions must run before DoUpdate
 * for the option limits and units to take effect.
 */
#include "TQuorEdit_UpDown.h"

#include "IQuorEditorContainerProvider.h"
#include "QuorNumericProperty.h"
#include "TControlOptions.h"
#include "TQuorPanel.h"

#include "EditControllerTrace.h"
#include "TQuorEditControllerBase.h"

#include "IQuorProperty.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"

#include <QFocusEvent>
#include <QKeyEvent>

#include <algorithm>
#include <limits>

namespace {

using PD = Bo_ns::TQuorPropertyData;

// Red is in the lowest byte, then green, then blue: 0x0000FF becomes (255, 0, 0). The top byte is
// ignored.
QColor FromTColor(uint32_t color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// Routes the number field's keys, focus-in and focus-out to the editor.
class TEditEvents final : public QObject
{
public:
    // The parent owns the filter, so it goes away with the field. The editor is only pointed to
    // and must outlive the events.
    TEditEvents(QObject* parent, TQuorEdit_UpDown* editor) : QObject(parent), m_editor(editor) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            // The meaning flips here: OnEditKeyPress returns true to let a key through, while an
            // event filter returns true to swallow it.
            return !m_editor->OnEditKeyPress(key->key(), key->text());
        }
        // Focus events are only observed; they go on to the field, which needs them for its
        // cursor.
        case QEvent::FocusIn:
            m_editor->OnEditEnter();
            break;
        case QEvent::FocusOut:
            m_editor->OnEditExit();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TQuorEdit_UpDown* m_editor;
};

// The spin box holds int, so larger numbers are pinned to its ends: 4294967295 becomes 2147483647,
// where a plain cast would give -1.
int ToInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

const QString TQuorEdit_UpDown::kAllowedChars = QStringLiteral("0123456789,.-");

TQuorEdit_UpDown::~TQuorEdit_UpDown() = default;

TQuorEditorBase* TQuorEdit_UpDown::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                  TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_UpDown(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_UpDown::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("UpDown"),
        QStringLiteral("Entspricht einem UpDown-Control um die mit \"data\" angegebenen ItemID zu editieren."),
        NumericDataDoc(), QStringLiteral("Unterstüte Options"),
        {{QStringLiteral("PickProperty"), QStringLiteral("Siehe ..."), {}},
         {QStringLiteral("UDMin"), QStringLiteral("Definiert den minimalen Wert, der editiert werden kann."), {}},
         {QStringLiteral("UDMax"), QStringLiteral("Definiert den maximalen Wert, der editiert werden kann."), {}},
         {QStringLiteral("Units"), QStringLiteral("Einheit für den angezeigten Wert."), {}},
         {QStringLiteral("LabelSize"),
          QStringLiteral("Definiert die Größe in Pixeln des Textes vor dem UpDown control."),
          {}}});
    return &doc;
}

void TQuorEdit_UpDown::DoBeginUpdate()
{
    if (FUpDown)
        return;
    QLabel* label = GetLabel();
    label->move(label->x(), 8);
    FEdit = new QLineEdit(GetPanel());
    FEdit->setProperty("AlignWithMargins", true);
    FEdit->move(label->width(), 5);
    FEdit->installEventFilter(new TEditEvents(FEdit, this));
    FEdit->setAutoFillBackground(true);

    FUpDown = new QSpinBox(GetPanel());
    // Only the buttons show: the number is the field's.
    FUpDown->setFocusPolicy(Qt::NoFocus);
    FUpDown->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    FUpDown->setKeyboardTracking(false);
    const int upDownWidth = 17;
    // The field fills what label and arrows leave of 150 pixels, but at least 30: a label of 60
    // gives 150 - 60 - 17 = 73, one of 130 gives 30.
    FEdit->resize(std::max(30, 150 - label->width() - upDownWidth), FEdit->sizeHint().height());
    FUpDown->setGeometry(FEdit->x() + FEdit->width(), FEdit->y(), upDownWidth, FEdit->height());
    QObject::connect(FUpDown.data(), &QSpinBox::valueChanged, [this](int value) {
        if (FInUpdate)
            return;
        // The step takes the field's focus first, as the buttons do not keep it.
        if (FEdit && FEdit->focusPolicy() != Qt::NoFocus && FEdit->isEnabled() && FEdit->isVisible())
            FEdit->setFocus();
        // Must be set before OnUpDownClick, which commits FPosition and not the field's text.
        // Typed text not yet committed is thus passed over by a step.
        FPosition = value;
        OnUpDownClick();
    });

    FUnitsLabel = new QLabel(GetPanel());
    FUnitsLabel->move(FUpDown->x() + FUpDown->width() + 4, label->y());
    FUnitsLabel->setText(QString());
}

void TQuorEdit_UpDown::ShowPosition()
{
    if (!FUpDown || !FEdit)
        return;
    // Both setRange and setValue can emit valueChanged, which would be handled as a user's step
    // and written. The previous blocking state is restored afterwards, so a block set by a caller
    // survives.
    const bool was = FUpDown->blockSignals(true);
    // The range goes first: with an old range of 0 to 99, setting 200 before it would leave 99.
    FUpDown->setRange(ToInt(FMin), ToInt(FMax));
    FUpDown->setValue(ToInt(FPosition));
    FUpDown->blockSignals(was);
    // The field shows the full 64-bit number even where the arrows hold a pinned one.
    FEdit->setText(QString::number(FPosition));
}

void TQuorEdit_UpDown::DoUpdate()
{
    if (!FDataSource || !FEdit)
        return;
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    Bo_ns::IQuorProperty* property = manager ? manager->FindProperty(FPropertyName, true) : nullptr;
    const uint16_t kind = TypeCodeOf(property);
    int64_t minimum = 0;
    int64_t maximum = 0;
    int64_t value = 0;
    // The members change only when the limits and the value could all be read. Otherwise the
    // previous position and range are shown again.
    if (property && QuorNumeric::IsNumericKind(kind) &&
        QuorNumeric::TypeLimits(manager, FPropertyName, property, minimum, maximum) &&
        QuorNumeric::ReadValue(manager, FPropertyName, property, value)) {
        // An item ID keeps its schema's range.
        if (kind != PD::VT_USERDEFINED) {
            // An option replaces the type's limit instead of being combined with it.
            if (FHasMin)
                minimum = QuorNumeric::OptionValue(kind, GetOptions()->GetPropUInt32(QStringLiteral("UDMin")));
            if (FHasMax)
                maximum = QuorNumeric::OptionValue(kind, GetOptions()->GetPropUInt32(QStringLiteral("UDMax")));
        }
        FMin = minimum;
        FMax = maximum;
        FPosition = value;
    }
    // Only the display is limited: a stored 150 in a range of 0 to 100 shows as 100 and is not
    // written back. The lower limit is applied last, so it wins if the limits cross.
    if (FPosition > FMax)
        FPosition = FMax;
    if (FPosition < FMin)
        FPosition = FMin;
    ShowPosition();
    FUnitsLabel->setText(FHasUnits ? GetOptionText(QStringLiteral("Units")) : QString());
    FUnitsLabel->adjustSize();
    // The units follow the arrows, whose place can have changed since the label was created.
    FUnitsLabel->move(FUpDown->x() + FUpDown->width() + 3, FUnitsLabel->y());
}

void TQuorEdit_UpDown::DoClear()
{
    if (FLabel)
        FLabel->setText(QStringLiteral("<empty>"));
}

QString TQuorEdit_UpDown::GetInfoText()
{
    return TQuorEditorBase::GetInfoText() + ControlStateText(FUpDown);
}

bool TQuorEdit_UpDown::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::UpDown);
    return true;
}

void TQuorEdit_UpDown::RegisterOptions()
{
    TQuorEditorBase::RegisterOptions();
    if (FDefinition) {
        DeclareOption(QStringLiteral("UDMin"), Bo_ns::ttypInt32());
        DeclareOption(QStringLiteral("UDMax"), Bo_ns::ttypInt32());
        DeclareOption(QStringLiteral("Units"), Bo_ns::ttypString4096());
    }
    // Until ReadOptions finds the limits in its list, DoUpdate uses the type's own.
    FHasMin = false;
    FHasMax = false;
}

void TQuorEdit_UpDown::ReadOptions(const Bo_ns::TObjectsList& list)
{
    // Only the presence of the options is noted here; their values are fetched at each DoUpdate.
    FHasMin = list.ContainsCaption(QStringLiteral("UDMin"));
    FHasMax = list.ContainsCaption(QStringLiteral("UDMax"));
    FHasUnits = list.ContainsCaption(QStringLiteral("Units"));
}

bool TQuorEdit_UpDown::SetDefaultSize()
{
    if (HasOption(QStringLiteral("LabelSize")) && FEdit && FUpDown) {
        const int32_t size = GetOptions()->GetPropInt32(QStringLiteral("LabelSize"));
        // A negative size keeps the current layout. Otherwise each control is placed from the
        // right edge of the one before it, so the order matters: label 80 and field 73 put the
        // arrows at 153 and the units at 153 + 17 + 4 = 174.
        if (size >= 0) {
            QLabel* label = GetLabel();
            label->resize(size, label->height());
            FEdit->move(label->width(), FEdit->y());
            FUpDown->move(FEdit->x() + FEdit->width(), FEdit->y());
            FUnitsLabel->move(FUpDown->x() + FUpDown->width() + 4, FUnitsLabel->y());
        }
    }
    // The rightmost control with something to show sets the content size: the units label if it
    // has text, else the arrows.
    return UpdateContentSize(FUnitsLabel && !FUnitsLabel->text().isEmpty() ? FUnitsLabel.data()
                                                                             : static_cast<QWidget*>(FUpDown),
                             0, 0);
}

// Returns whether the key may reach the field, and marks the text as modified on the way. Enter
// commits only a modified text, so pressing it on an untouched field writes nothing.
bool TQuorEdit_UpDown::OnEditKeyPress(int key, const QString& text)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (FModified && FEdit)
            CommitText(FEdit->text());
        return true;
    // Backspace and Delete carry no printable character; without their own case they would pass
    // the test below unmarked, and the edit would not be committed.
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Escape:
    case Qt::Key_Period:
        MarkModified();
        return true;
    default:
        break;
    }
    // Keys without a character (arrows, Home, ...) only move the cursor.
    if (text.isEmpty() || !text.at(0).isPrint())
        return true;
    // An empty set allows every character. With digits only, "7" is marked and passed on, while
    // "a" is refused and never reaches the field.
    if (!FAllowedChars.isEmpty() && !FAllowedChars.contains(text.at(0)))
        return false;
    MarkModified();
    return true;
}

void TQuorEdit_UpDown::MarkModified()
{
    // The palette is changed only at the first key of an edit.
    if (FModified)
        return;
    FModified = true;
    SetEditColor(true);
}

void TQuorEdit_UpDown::SetEditColor(bool modified)
{
    if (!FEdit)
        return;
    QPalette palette = FEdit->palette();
    // The unmarked color comes from the default palette, so it does not depend on what the field
    // had before.
    palette.setColor(QPalette::Base, modified ? FromTColor(kModifiedColor) : QPalette().color(QPalette::Base));
    FEdit->setPalette(palette);
}

void TQuorEdit_UpDown::OnEditEnter()
{
    // Each visit starts with nothing pending, so leaving the field without typing writes nothing.
    FModified = false;
    SetEditColor(false);
}

void TQuorEdit_UpDown::OnEditExit()
{
    if (FModified && FEdit)
        CommitText(FEdit->text());
}

void TQuorEdit_UpDown::OnUpDownClick()
{
    // Going through text gives a step the same lock checks and clamping as a typed number.
    CommitText(QString::number(FPosition));
}

void TQuorEdit_UpDown::CommitText(const QString& text)
{
    EditControllerTrace::NamedScope scope(u"TQuorEdit_UpDown::CommitText", GetInfoText());
    if (FInUpdate || !FDataSource || FDataSource->GetGUILockLevel() > 0)
        return;
    bool ok = false;
    // Surrounding blanks are accepted, so " 42 " gives 42; an empty text, "1,5" or a number beyond
    // 64 bits fails.
    int64_t value = text.trimmed().toLongLong(&ok, 10);
    // Not a whole number: nothing is applied and the field stays marked.
    if (!ok)
        return;
    const int64_t typed = value;
    // std::clamp requires the lower bound not to exceed the upper. With FMin 10 and FMax 5 the
    // inner max makes both bounds 10.
    value = std::clamp(value, FMin, std::max(FMin, FMax));
    WriteValue(value);
    // The field is corrected only if clamping changed the number: 150 typed in a range of 0 to 100
    // writes 100 and shows 100.
    if (value != typed && FEdit)
        FEdit->setText(QString::number(value));
}

// The caller must have checked FDataSource. While action 58 runs, or when the property is absent
// or not numeric, nothing is written, but the mark is still cleared and the text no longer counts
// as pending.
void TQuorEdit_UpDown::WriteValue(int64_t value)
{
    if (!FDataSource->IsActionRunning(58)) {
        Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
        Bo_ns::IQuorProperty* property = manager ? manager->FindProperty(FPropertyName, true) : nullptr;
        IQuorEditorContainerProvider* provider = GetProvider();
        if (property && QuorNumeric::IsNumericKind(TypeCodeOf(property)))
            QuorNumeric::WriteValue(FDataSource, manager, FPropertyName, property, value,
                                    provider ? provider->GetItemRegister() : nullptr, true);
    }
    SetEditColor(false);
    FModified = false;
}
