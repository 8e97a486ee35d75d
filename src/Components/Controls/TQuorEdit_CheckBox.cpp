/*
 * Shows a property as a check mark and turns a click into a write, an action or a pick.
 * DoBeginUpdate creates the box once, DoUpdate moves the value from the selected object's property
 * manager into the box, and OnCheck takes the way back through the data source. Both directions
 * choose their path by the type code of the property, with item-ID references handled apart from
 * plain numbers. RegisterOptions and ReadOptions keep the action option that OnCheck tests before
 * anything else.
 */
#include "TQuorEdit_CheckBox.h"

#include "IQuorEditorContainerProvider.h"
#include "TControlOptions.h"
#include "TQuorPanel.h"

#include "EditControllerTrace.h"
#include "TQuorEditControllerBase.h"

#include "IItemIDProvider.h"
#include "IItemIDRefBase.h"
#include "IItemRegister.h"
#include "IQuorApp.h"
#include "IQuorItemIDDef.h"
#include "IQuorProperty.h"
#include "ItemIDRefBase.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "ttyp.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QStyle>

#include <algorithm>

namespace {

using PD = Bo_ns::TQuorPropertyData;

} // namespace

TQuorEdit_CheckBox::~TQuorEdit_CheckBox() = default;

TQuorEditorBase* TQuorEdit_CheckBox::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                    TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_CheckBox(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_CheckBox::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("CheckBox"),
        QStringLiteral("Mit der Checkbox wird der Wert der Property in Data verändert. (Check = 1, Uncheck = 0)"),
        {ItemIDDataDoc()},
        QStringLiteral("Unterstüte Options"), {{QStringLiteral("PickProperty"), QStringLiteral("Siehe ..."), {}}});
    return &doc;
}

void TQuorEdit_CheckBox::SetFocus()
{
    // Focus is requested only from a box that can take it. Before DoBeginUpdate has run there is
    // no box and the call does nothing.
    if (FCheckBox && FCheckBox->isEnabled() && FCheckBox->isVisible() && FCheckBox->focusPolicy() != Qt::NoFocus)
        FCheckBox->setFocus();
}

void TQuorEdit_CheckBox::DoBeginUpdate()
{
    if (FCheckBox)
        return;
    // The scale is stored before the box is built, because the geometry below and each later
    // FitWidth use it. Without an application object it keeps its initial 1.0.
    if (Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp())
        FScale = app->GetScaleFactor();
    FCheckBox = new QCheckBox(GetPanel());
    FCheckBox->setProperty("AlignWithMargins", true);
    FCheckBox->setGeometry(int(15 * FScale), 5, int(150 * FScale), int(22 * FScale));
    FCheckBox->setText(FCaption);
    FitWidth();
    // The clicked signal comes from the user and not from setChecked, so DoUpdate can set the mark
    // without starting a write. By the time it arrives the box already has its new state.
    QObject::connect(FCheckBox.data(), &QCheckBox::clicked, [this] { OnCheck(FCheckBox); });
}

void TQuorEdit_CheckBox::FitWidth()
{
    if (!FCheckBox)
        return;
    // For a text 80 pixels wide, a 13 pixel indicator and scale 1.5 the estimate is (80 + 13 + 4)
    // * 1.5 = 145 after the cut. The style's size hint replaces it when that is wider. The height
    // is left as DoBeginUpdate set it.
    const int text = QFontMetrics(FCheckBox->font()).horizontalAdvance(FCheckBox->text());
    const int check = FCheckBox->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, FCheckBox);
    // The style's own spacing between box and text can be wider than the check metric allows for:
    // the text is never cut.
    const int width = std::max(int((text + check + 4) * FScale), FCheckBox->sizeHint().width());
    FCheckBox->resize(width, FCheckBox->height());
}

void TQuorEdit_CheckBox::DoUpdate()
{
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    Bo_ns::IQuorProperty* property = manager ? manager->FindProperty(FPropertyName, true) : nullptr;
    if (!property || !FCheckBox)
        return;
    bool checked = false;
    // A reference counts as checked for any ID other than 0, so ID 7 shows a mark as well,
    // although a click writes only the items with ID 1 or 0. A missing reference object shows as
    // unchecked.
    if (TypeCodeOf(property) == PD::VT_USERDEFINED) {
        auto* reference = dynamic_cast<Bo_ns::TItemIDRefBase*>(manager->GetPropObject(FPropertyName, true));
        checked = reference && reference->GetID() != 0;
    } else {
        PD value;
        manager->GetPropertyValue(FPropertyName, value);
        checked = bool(value);
    }
    FCheckBox->setChecked(checked);
}

void TQuorEdit_CheckBox::DoUpdateEdLabel()
{
    if (!FCheckBox)
        return;
    // The width depends on the text, so it is fitted again after every caption change.
    FCheckBox->setText(FCaption);
    FitWidth();
}

QString TQuorEdit_CheckBox::GetInfoText()
{
    return TQuorEditorBase::GetInfoText() + ControlStateText(FCheckBox);
}

bool TQuorEdit_CheckBox::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::CheckBox);
    return true;
}

void TQuorEdit_CheckBox::RegisterOptions()
{
    // The stored action is forgotten before the options are registered again, so an ACTID from an
    // earlier definition cannot stay in force. ReadOptions sets both fields anew.
    FHasActionID = false;
    FActionID = 0;
    TQuorEditorBase::RegisterOptions();
    if (FDefinition)
        DeclareOption(QStringLiteral("ACTID"), Bo_ns::ttypInt32());
}

void TQuorEdit_CheckBox::ReadOptions(const Bo_ns::TObjectsList& list)
{
    // Presence is kept apart from the number, so an ACTID of 0 still counts as given and sends
    // clicks to the action.
    FHasActionID = list.ContainsCaption(QStringLiteral("ACTID"));
    if (FHasActionID)
        FActionID = GetOptions()->GetPropInt32(QStringLiteral("ACTID"));
}

bool TQuorEdit_CheckBox::SetDefaultSize()
{
    return UpdateContentSize(FCheckBox, 0, 0);
}

void TQuorEdit_CheckBox::DoHighlight(bool highlighted)
{
    if (!FCheckBox)
        return;
    QPalette palette = FCheckBox->palette();
    // The normal colour comes from the application's default palette, so switching the highlight
    // off needs no saved colour.
    palette.setColor(QPalette::WindowText, QPalette().color(highlighted ? QPalette::Highlight : QPalette::WindowText));
    FCheckBox->setPalette(palette);
}

void TQuorEdit_CheckBox::OnCheck(QObject* sender)
{
    EditControllerTrace::NamedScope scope(u"TQuorEdit_CheckBox::OnCheck", GetInfoText());
    if (FInUpdate || !FDataSource)
        return;
    // The order of the tests decides what a click means: an ACTID wins over the pick mode, and
    // both win over writing the property.
    if (FHasActionID) {
        FDataSource->ExecuteAction(TQuorEditControllerAction(FActionID), nullptr);
        return;
    }
    // The click has already flipped the box. When it was used up as a pick, DoUpdate puts the mark
    // back to the stored value.
    if (DoPickProperty(sender)) {
        DoUpdate();
        return;
    }
    // While action 58 is running no further write is started from here.
    if (FDataSource->IsActionRunning(58))
        return;
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    Bo_ns::IQuorProperty* property = manager ? manager->FindProperty(FPropertyName, true) : nullptr;
    if (!property || !FCheckBox)
        return;
    const int mark = FCheckBox->isChecked() ? 1 : 0;
    const quint16 type = TypeCodeOf(property);
    // The template argument has to follow the type code, since it fixes the type in which the 1 or
    // 0 is handed on. VT_BOOL shares the one-byte unsigned case with VT_UI1.
    switch (type) {
    case PD::VT_I4:
        FDataSource->SetProperty<int>(mark, FPropertyName, nullptr, QString());
        break;
    case PD::VT_BOOL:
    case PD::VT_UI1:
        FDataSource->SetProperty<unsigned char>((unsigned char)mark, FPropertyName, nullptr, QString());
        break;
    case PD::VT_I1:
        FDataSource->SetProperty<char>(char(mark), FPropertyName, nullptr, QString());
        break;
    case PD::VT_UI2:
        FDataSource->SetProperty<unsigned short>((unsigned short)mark, FPropertyName, nullptr, QString());
        break;
    case PD::VT_UI4:
        FDataSource->SetProperty<unsigned int>((unsigned int)mark, FPropertyName, nullptr, QString());
        break;
    // A reference takes an item and not a number: the mark is used as the ID to look up in the
    // schema of the reference's own definition. If the definition, the item register or the item
    // is missing, nothing is written.
    case PD::VT_USERDEFINED: {
        auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(manager->GetPropObject(FPropertyName, true));
        Bo_ns::IQuorItemIDDef* definition = reference ? reference->GetDef() : nullptr;
        IQuorEditorContainerProvider* provider = GetProvider();
        Bo_ns::IItemRegister* items = provider ? provider->GetItemRegister() : nullptr;
        Bo_ns::IItemIDProvider* item =
            definition && items ? items->FindProvider(definition->GetSchema(), nullptr, uint32_t(mark)) : nullptr;
        if (item)
            FDataSource->SetProperty<Bo_ns::IQuorClass*>(item->AsQuorClass(), FPropertyName, nullptr, QString());
        break;
    }
    // Other types can be displayed by DoUpdate but are not written; the click leaves only a
    // warning in the trace.
    default:
        EditControllerTrace::Print(EditControllerTrace::kMsgWarning,
                                   u"TQuorEdit_CheckBox::OnCheck - does not provide write support for property "
                                   u"data type %s!",
                                   QString::fromUtf16(PD::TypeName(type)));
        break;
    }
}
