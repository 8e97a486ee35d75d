/*
 * Ties one radio button to a fixed number of a property. DoBeginUpdate builds the button, and
 * DoUpdate splits the data text into property name and number and checks the button when the
 * selected object's property equals that number. A click runs through OnButtonClick to
 * WriteButtonValue and then back into DoUpdate. FBoundProperty and FButtonValue are filled by
 * DoUpdate alone, so a click relies on an earlier update.
 */
#include "TQuorEdit_RadioButton.h"

#include "IQuorEditorContainerProvider.h"
#include "QuorGUIUpdate.h"
#include "TControlOptions.h"
#include "TQuorPanel.h"

#include "EditControllerTrace.h"
#include "TQuorEditControllerBase.h"

#include "IItemIDProvider.h"
#include "IItemIDRefBase.h"
#include "IItemRegister.h"
#include "IQuorItemIDDef.h"
#include "IQuorProperty.h"
#include "ListObject.h"
#include "QuorPropertyData.h"
#include "QuorPropertyManager.h"

#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

namespace {

using PD = Bo_ns::TQuorPropertyData;

} // namespace

TQuorEdit_RadioButton::~TQuorEdit_RadioButton() = default;

TQuorEditorBase* TQuorEdit_RadioButton::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                       TQuorEditControllerBase* dataSource,
                                                       const QString& propertyName)
{
    return new TQuorEdit_RadioButton(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_RadioButton::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("RadioButton"), QStringLiteral("Ist ein RadioButton."),
        {ItemIDDataDoc(),
         {QStringLiteral("byte"),
          QStringLiteral("Der zweite Parameter vom Typ [BOOL](/ref StaticTypes) gibt an, wann der RadioButton "
                         "gesetzt wird."),
          {}}},
        QStringLiteral("Unterstüte Options"),
        {{QStringLiteral("LabelSize"), QStringLiteral("Definiert die Größe in Pixeln des Textes vor dem UpDown control."),
          {}}});
    return &doc;
}

bool TQuorEdit_RadioButton::IsNameInList(const QString& name, const Bo_ns::TObjectsList& list)
{
    // With the data text "Mode,3" the list is searched for "Mode", so several buttons on one
    // property give the same answer. Without a data source the answer is false.
    return FDataSource && list.ContainsCaption(DataTextPart(name, 0));
}

void TQuorEdit_RadioButton::DoBeginUpdate()
{
    // Repeated calls keep the first button; a second one would sit on the panel with its own
    // connection.
    if (FButton)
        return;
    FButton = new QRadioButton(GetPanel());
    FButton->setProperty("AlignWithMargins", true);
    FButton->setGeometry(15, 4, 150, 22);
    FButton->setText(QStringLiteral(" %1 ").arg(FCaption.isEmpty() ? QStringLiteral("No name") : FCaption));
    // Qt emits clicked for a user's click but not for setChecked, so DoUpdate can move the mark
    // without causing a write.
    QObject::connect(FButton.data(), &QRadioButton::clicked, [this] { OnButtonClick(); });
    FitWidth();
}

void TQuorEdit_RadioButton::FitWidth()
{
    if (!FButton)
        return;
    // Text of 60 and an indicator of 16 give 60 + 16 + 4 = 80; a size hint of 88 raises that to
    // 88. LabelSize can only widen the result: 120 gives 120, while 50 leaves 88.
    const int text = QFontMetrics(FButton->font()).horizontalAdvance(FButton->text());
    const int check = FButton->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, FButton);
    // The style's spacing between the mark and the text can be wider: the text is never cut.
    int width = std::max(text + check + 4, FButton->sizeHint().width());
    if (HasOption(QStringLiteral("LabelSize")))
        width = std::max(width, int(GetOptions()->GetPropInt32(QStringLiteral("LabelSize"))));
    FButton->resize(width, FButton->height());
}

void TQuorEdit_RadioButton::DoUpdate()
{
    if (!FDataSource)
        return;
    FBoundProperty = DataTextPart(FPropertyName, 0);
    const QString valueText = DataTextPart(FPropertyName, 1);
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    if (!manager)
        return;
    // The number is parsed once, at the first update that has a property manager, and kept from
    // then on. "Mode,3" gives 3; a missing, negative or non-decimal second part gives 0.
    if (!FValueRead) {
        bool ok = false;
        const uint32_t value = valueText.toUInt(&ok, 10);
        FButtonValue = ok ? value : 0;
        FValueRead = true;
    }
    // A selected object without the property leaves the mark as it was.
    if (!FButton || !manager->FindProperty(FBoundProperty, true))
        return;
    FButton->setChecked(manager->GetPropUInt32(FBoundProperty, true) == FButtonValue);
    FButton->update();
}

void TQuorEdit_RadioButton::DoUpdateEdLabel()
{
    if (!FButton)
        return;
    // The width was fitted to the old text, so it has to be computed again.
    FButton->setText(FCaption);
    FitWidth();
}

QString TQuorEdit_RadioButton::GetInfoText()
{
    return TQuorEditorBase::GetInfoText() + ControlStateText(FButton);
}

bool TQuorEdit_RadioButton::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::RadioButton);
    return true;
}

bool TQuorEdit_RadioButton::SetDefaultSize()
{
    return UpdateContentSize(FButton, 0, 0);
}

void TQuorEdit_RadioButton::OnButtonClick()
{
    EditControllerTrace::NamedScope scope(u"TQuorEdit_RadioButton::OnButtonClick", GetInfoText());
    if (FInUpdate || !FDataSource)
        return;
    WriteButtonValue();
    // The mark shows the property, not the click: a click on a checked button leaves it checked,
    // one that wrote nothing leaves it as it was.
    FInUpdate = true;
    // Under the flag, a click raised from inside this refresh is dropped by the check at the top.
    DoUpdate();
    FInUpdate = false;
}

void TQuorEdit_RadioButton::WriteButtonValue()
{
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    Bo_ns::IQuorProperty* property = manager ? manager->FindProperty(FBoundProperty, true) : nullptr;
    if (!property)
        return;
    // An item reference is written as an item, not as a number: FButtonValue is looked up as an ID
    // in the schema of the reference's definition. Value 5 therefore selects the item with ID 5
    // there.
    if (TypeCodeOf(property) == PD::VT_USERDEFINED) {
        Bo_ns::IItemIDRefBase* reference = GetItemIDRefBase(manager, FBoundProperty);
        Bo_ns::IQuorItemIDDef* definition = reference ? reference->GetDef() : nullptr;
        IQuorEditorContainerProvider* provider = GetProvider();
        Bo_ns::IItemRegister* items = provider ? provider->GetItemRegister() : nullptr;
        // No owner check: the value names the item by its ID alone.
        Bo_ns::IItemIDProvider* item =
            definition && items ? items->FindProvider(definition->GetSchema(), nullptr, FButtonValue) : nullptr;
        // If the reference, its definition, the register or the item is absent, nothing is
        // written; the return below also keeps the bare number from being written to a reference.
        if (item)
            FDataSource->SetProperty<Bo_ns::IQuorClass*>(item->AsQuorClass(), FBoundProperty, nullptr, QString());
        return;
    }
    FDataSource->SetProperty<unsigned int>(FButtonValue, FBoundProperty, nullptr, QString());
}
