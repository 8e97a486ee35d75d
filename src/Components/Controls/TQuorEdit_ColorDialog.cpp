/*
 * Shows a colour as hexadecimal digits on a background of that colour and writes it back from
 * typed text or from a chooser. Stored values have red above blue (0xAARRGGBB), while the chooser
 * and the field background use 0x00BBGGRR, so the bytes are swapped on the way in and on the way
 * out. Both inputs end in WriteColor, which packs the value into the parameters of action 58.
 * FModified links the key handlers to OnEditExit: only text marked as changed is committed on
 * leaving.
 */
#include "TQuorEdit_ColorDialog.h"

#include "Colortools.h"
#include "QuorColorConverter.h"
#include "TEditorEventFilter.h"
#include "TQuorEdit_Label.h"
#include "TQuorPanel.h"

#include "EditControllerTrace.h"
#include "TQuorEditControllerBase.h"
#include "TQuorEditCtrlDragObject.h"

#include "CharFilter.h"
#include "QuorPropertyManager.h"

#include <QColorDialog>
#include <QKeyEvent>

namespace {

// One chooser is shared by all colour editors and is created empty on first use.
TQuorEdit_ColorDialog::TColorChooser& Chooser()
{
    static TQuorEdit_ColorDialog::TColorChooser chooser;
    return chooser;
}

std::optional<int32_t> ChooseWithDialog(QWidget* parent, int32_t colour)
{
    QColorDialog dialog(Quorpaint_ns::ToQColor(colour), parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QColor chosen = dialog.selectedColor();
    // Red goes into the lowest byte: red 0x12, green 0x34 and blue 0x56 give 0x563412.
    return int32_t(chosen.red() | (chosen.green() << 8) | (chosen.blue() << 16));
}

} // namespace

TQuorEdit_ColorDialog::~TQuorEdit_ColorDialog()
{
    // The field is a child of the panel and may already be gone, in which case its QPointer is
    // null. The filter calls back into this editor, so it is taken off a field that still exists.
    if (FColorEdit && FEventFilter)
        FColorEdit->removeEventFilter(FEventFilter.get());
}

TQuorEditorBase* TQuorEdit_ColorDialog::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                       TQuorEditControllerBase* dataSource,
                                                       const QString& propertyName)
{
    return new TQuorEdit_ColorDialog(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_ColorDialog::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("ColorDialog"),
        QStringLiteral("Ist ein Farbfeld mit dem die Farbe (Property RGBValue) als hexadezimaler Wert dargestellt "
                       "und über einen Farbdialog verändert werden kann."),
        NumericDataDoc(), QStringLiteral("Unterstüte Options"),
        {{QStringLiteral("PickProperty"), QStringLiteral("Siehe ..."), {}}});
    return &doc;
}

void TQuorEdit_ColorDialog::SetColorChooser(TColorChooser chooser)
{
    Chooser() = std::move(chooser);
}

void TQuorEdit_ColorDialog::DoBeginUpdate()
{
    // Field and button are checked separately, but the field must come first because the button is
    // placed 10 pixels to the right of it.
    if (!FColorEdit) {
        FColorEdit = new QLineEdit(GetPanel());
        FColorEdit->setProperty("AlignWithMargins", true);
        FColorEdit->setGeometry(150, 5, 150 - 75 - 2 * kControlMargin - 6, FColorEdit->sizeHint().height());
        FColorEdit->setFrame(true);
        FColorEdit->setMaxLength(kDigits);
        FColorEdit->setAlignment(Qt::AlignCenter);
        FColorEdit->setAutoFillBackground(true);
        FColorEdit->show();
        FEventFilter = std::make_unique<TEditorEventFilter>(
            [this](QObject* watched, QEvent* event) { return RouteEditFieldEvent(this, watched, event); });
        FColorEdit->installEventFilter(FEventFilter.get());
    }
    if (FSelectButton)
        return;
    FSelectButton = new QPushButton(GetPanel());
    FSelectButton->setGeometry(FColorEdit->x() + FColorEdit->width() + 10, 5, 75, 25);
    FSelectButton->setText(QStringLiteral("Select..."));
    FSelectButton->show();
    QObject::connect(FSelectButton.data(), &QPushButton::clicked, [this] { OnSelectClick(); });
    QLabel* label = GetLabel();
    label->move(label->x(), 8);
}

void TQuorEdit_ColorDialog::DoUpdate()
{
    if (!FDataSource || !FColorEdit)
        return;
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    if (!manager)
        return;
    const int32_t value = manager->GetPropInt32(QStringLiteral("RGBValue"), true);
    // The swap turns the stored order into the one the paint helpers expect: the colour bits
    // 0x123456 become 0x563412.
    const auto colour = Quorpaint_ns::TColor(Quorpaint_ns::SwapRedBlue(quint32(value)));
    SetEditBackground(FColorEdit, colour);
    // The palette is fetched after the background was set, so that putting it back with the new
    // text colour keeps that background.
    QPalette palette = FColorEdit->palette();
    palette.setColor(QPalette::Text, Quorpaint_ns::IsBrightColor(colour, kBrightThreshold) ? QColor(Qt::black)
                                                                                            : QColor(Qt::white));
    FColorEdit->setPalette(palette);
    // Padding to eight digits keeps the cut at a fixed place: 0xFF123456 gives "FF123456" and
    // shows "123456", and 0x56 gives "00000056" and shows "000056".
    FColorEdit->setText(QStringLiteral("%1").arg(quint32(value), 8, 16, QLatin1Char('0')).toUpper().mid(2, kDigits));
}

void TQuorEdit_ColorDialog::DoClear()
{
    if (FLabel)
        FLabel->setText(QStringLiteral("<empty>"));
}

bool TQuorEdit_ColorDialog::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::ColorDialog);
    return true;
}

bool TQuorEdit_ColorDialog::SetDefaultSize()
{
    return UpdateContentSize(FSelectButton, 0, 0);
}

void TQuorEdit_ColorDialog::OnSelectClick()
{
    if (FInUpdate || !FDataSource)
        return;
    const TColorChooser& chooser = Chooser();
    // The background that DoUpdate painted serves as the current colour, so the chooser starts
    // from the colour shown and not from digits still being typed.
    const int32_t current = FColorEdit ? EditBackground(FColorEdit) : Quorpaint_ns::clBlack;
    const std::optional<int32_t> chosen = chooser ? chooser(GetPanel(), current) : ChooseWithDialog(GetPanel(), current);
    // A cancelled choice writes nothing. A confirmed one is converted back to the stored byte
    // order first.
    if (chosen)
        WriteColor(int32_t(Quorpaint_ns::ColorToARGB(*chosen)));
}

void TQuorEdit_ColorDialog::WriteColor(int32_t value)
{
    EditControllerTrace::NamedScope scope(u"TQuorEdit_ColorDialog::WriteColor", GetInfoText());
    // Without a data source or without parameters for the action the write is dropped. The
    // property name is fixed to RGBValue below, matching what DoUpdate reads.
    TQuorEditCtrlDragObject* params = FDataSource ? FDataSource->CreateActionParams(58, nullptr, true, true) : nullptr;
    if (!params)
        return;
    SetActionParam<int>(params, QStringLiteral("PropertyValue"), value);
    SetActionParam<QString>(params, QStringLiteral("PropertyName"), QStringLiteral("RGBValue"));
    SetActionParam<QString>(params, QStringLiteral("PropertyValueStr"), QStringLiteral("Set new Color"));
    FDataSource->ExecuteAction(58, params);
}

void TQuorEdit_ColorDialog::CommitText(const QString&)
{
    if (FInUpdate)
        return;
    // These returns leave FModified set, so the text still counts as changed and a later exit from
    // the field tries again.
    if (!FDataSource || FDataSource->IsGUILocked() || FDataSource->IsActionRunning(58) || !FColorEdit)
        return;
    // Only a whole colour is written: fewer than six digits (or a pasted text that is no
    // hexadecimal number) would store a colour nobody typed, so the stored one is shown again.
    const QString digits = FColorEdit->text();
    // The typed digits already have the stored order, so only the top byte is added: "12AB3F"
    // becomes 0xFF12AB3F.
    if (digits.size() == kDigits && Bo_ns::CharsHexDigits->IsValidText(digits, Bo_ns::cfuTyping))
        WriteColor(int32_t(0xFF000000u | digits.toUInt(nullptr, 16)));
    else
        DoUpdate();
    FModified = false;
}

void TQuorEdit_ColorDialog::OnEditEnter()
{
    // Entering the field starts a new edit, so leaving it without a change commits nothing.
    FModified = false;
}

void TQuorEdit_ColorDialog::OnEditExit(QObject* sender)
{
    auto* edit = qobject_cast<QLineEdit*>(sender);
    if (edit && FModified)
        CommitText(edit->text());
}

bool TQuorEdit_ColorDialog::OnEditKeyPress(QObject* sender, QChar key, bool ctrl)
{
    // The shared key handler gets the allowed characters and two callbacks, one to mark the text
    // as changed and one to commit it. Its result is passed on as the verdict on the key.
    return EditFieldKeyPress({sender, key, ctrl}, FColorEdit, Bo_ns::CharsHexDigits, FModified,
                             [this] { FModified = true; }, [this](const QString& text) { CommitText(text); });
}

void TQuorEdit_ColorDialog::OnEditKeyDown(QObject*, int key)
{
    // Key code 46 marks the text as changed here, so that leaving the field afterwards commits it.
    if (key == 46)
        FModified = true;
}
