/*
 * Writes the caption and the property's current text into a label; nothing here writes back to the
 * data source. DoUpdate passes straight on to DoUpdateEdLabel, which reads the text afresh on each
 * call. SetDefaultSize measures whatever text the label holds at that moment, so the text has to
 * be set before the size is taken.
 */
#include "TQuorEdt_Simple.h"

#include "TQuorPanel.h"

#include "TQuorEditControllerBase.h"

#include <QFontMetrics>
#include <QLabel>

TQuorEdt_Simple::~TQuorEdt_Simple() = default;

TQuorEditorBase* TQuorEdt_Simple::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                 TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdt_Simple(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdt_Simple::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("StringRO"),
        QStringLiteral("Entspricht einem einfachen Label, welches nur lesend auf den wert der property aus \"data\" "
                       "zugreift."),
        {{QStringLiteral("String"), QStringLiteral("Property vom typ [String] (@ref StringTypes)"), {}}},
        QStringLiteral("Zur Zeit nicht unterstützt"), {});
    return &doc;
}

void TQuorEdt_Simple::DoBeginUpdate()
{
    GetPanel();
    QLabel* label = GetLabel();
    label->resize(150, label->height());
}

void TQuorEdt_Simple::DoUpdate()
{
    DoUpdateEdLabel();
}

void TQuorEdt_Simple::DoClear()
{
    if (FLabel)
        FLabel->clear();
}

void TQuorEdt_Simple::DoUpdateEdLabel()
{
    if (!FLabel)
        return;
    // Caption "Width" and text "12" give "Width", a tab and "12". Without a data source or
    // property name, or while the GUI is locked, only the prefix is shown; the EMPTY mark is kept
    // for a property that was read and had no text.
    const QString prefix = FCaption.isEmpty() ? QString() : FCaption + u'\t';
    QString value;
    if (FDataSource && !FPropertyName.isEmpty() && !FDataSource->IsGUILocked()) {
        value = FDataSource->GetSelectedPropText(FPropertyName);
        if (value.isEmpty())
            value = QStringLiteral("<EMPTY \"%1\">").arg(FPropertyName);
    }
    FLabel->setText(prefix + value);
}

QString TQuorEdt_Simple::GetInfoText()
{
    // The check-box editors' state text without the panel part.
    QString state = ControlStateText(FPanel);
    // Without the marker indexOf gives -1, which truncate treats as 0, so the whole state text is
    // dropped.
    state.truncate(state.indexOf(QStringLiteral("/Panel(")));
    return TQuorEditorBase::GetInfoText() + state + u')';
}

bool TQuorEdt_Simple::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::StringRO);
    return true;
}

QString TQuorEdt_Simple::GetDefinitionInfo()
{
    return (FLabel ? FLabel->text() : QString()) + u'\n' + TQuorEditorBase::GetDefinitionInfo();
}

bool TQuorEdt_Simple::SetDefaultSize()
{
    QLabel* label = GetLabel();
    const QMargins panel = GetPanel()->contentsMargins();
    // A tab in the text is measured as the label shows it.
    const int text = QFontMetrics(label->font()).horizontalAdvance(label->text());
    // A text 80 wide with panel margins of 4 and 4 gives a label 138 wide.
    label->resize(text + panel.left() + panel.right() + 50, label->height());
    return UpdateContentSize(label, 0, 0);
}
