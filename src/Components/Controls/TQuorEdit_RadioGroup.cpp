/*
 * Lists the items an item-ID property can take as lines of a radio group and writes the picked one
 * back. DoUpdate finds the type definition, fills the lines and sizes the group; OnGroupClick
 * resolves the clicked line to an item, writes it and runs DoUpdate again. FBoundProperty is set
 * only in DoUpdate, so a click depends on an earlier update. The height follows the number of
 * registered items, while the width is set by FitWidth and by DoEndUpdate, which takes the
 * panel's.
 */
#include "TQuorEdit_RadioGroup.h"

#include "IQuorEditorContainerProvider.h"
#include "QuorGUIUpdate.h"
#include "TQuorPanel.h"

#include "EditControllerTrace.h"
#include "TQuorEditControllerBase.h"

#include "IItemIDProvider.h"
#include "IItemIDRefBase.h"
#include "IItemRegister.h"
#include "IQuorItemIDDef.h"
#include "ListObject.h"
#include "QuorClassBroker.h"
#include "QuorPropertyManager.h"

#include <QFontMetrics>
#include <QStyle>

TQuorEdit_RadioGroup::~TQuorEdit_RadioGroup() = default;

TQuorEditorBase* TQuorEdit_RadioGroup::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                      TQuorEditControllerBase* dataSource,
                                                      const QString& propertyName)
{
    return new TQuorEdit_RadioGroup(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_RadioGroup::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("RadioGroup"),
        QStringLiteral("Ist eine Gruppe von RadioButtons in der immer nur einer ausgewählt werden kann."),
        {ItemIDDataDoc(),
         {QStringLiteral("ItemTypeDef"),
          QStringLiteral("Property vom typ [ItemID] (@ref UserdefinedTypes) beschreibt die ItemIDs die gebildet "
                         "werden können."),
          {}}},
        QStringLiteral("Zur Zeit nicht unterstützt"), {});
    return &doc;
}

bool TQuorEdit_RadioGroup::IsNameInList(const QString& name, const Bo_ns::TObjectsList& list)
{
    return FDataSource && list.ContainsCaption(DataTextPart(name, 0));
}

void TQuorEdit_RadioGroup::DoBeginUpdate()
{
    // One group serves all later updates; only its lines are filled again.
    if (FGroup)
        return;
    FGroup = new TQuorRadioGroup(GetPanel());
    FGroup->setGeometry(0, 5, 250, FGroup->height());
    FGroup->setTitle(QStringLiteral(" %1 ").arg(FCaption.isEmpty() ? QStringLiteral("No name") : FCaption));
    // Only the user's click writes: filling the lines emits nothing.
    QObject::connect(FGroup.data(), &TQuorRadioGroup::clicked, [this](int) { OnGroupClick(); });
    UpdateContentSize(FGroup, 0, 0);
}

void TQuorEdit_RadioGroup::DoEndUpdate()
{
    TQuorEditorBase::DoEndUpdate();
    // Replaces the width FitWidth computed from the text with the panel's full width and keeps the
    // height.
    if (FGroup && FPanel)
        FGroup->resize(FPanel->width(), FGroup->height());
}

void TQuorEdit_RadioGroup::DoUpdate()
{
    if (!FDataSource)
        return;
    // Stored before the manager is checked, so the name is current even when nothing is selected.
    FBoundProperty = DataTextPart(FPropertyName, 0);
    const QString typeName = DataTextPart(FPropertyName, 1);
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    if (!manager || !FGroup)
        return;
    Bo_ns::IItemIDRefBase* reference = GetItemIDRefBase(manager, FBoundProperty);
    Bo_ns::IQuorItemIDDef* definition = nullptr;
    // A type named in the data text wins over the reference's own definition. If that name cannot
    // be resolved, the reference is not tried instead, because the second branch runs only for an
    // empty name.
    if (!typeName.isEmpty())
        definition = dynamic_cast<Bo_ns::IQuorItemIDDef*>(Bo_ns::GetQuorClassBroker()->GetDataTypeDef(typeName));
    else if (reference)
        definition = reference->GetDef();
    // An unknown type, one that is not an item-ID type, or no reference: the group stays as it is.
    if (!definition)
        return;
    IQuorEditorContainerProvider* provider = GetProvider();
    Bo_ns::IItemRegister* items = provider ? provider->GetItemRegister() : nullptr;
    // This list serves only to count the lines for the height; the group's texts come from
    // FillRadioGroupItemIDRef.
    Bo_ns::TObjectsList schemaItems(nullptr, QStringLiteral("RadioGroupItems"));
    if (items)
        items->GetProviderEntries(definition->GetSchema(), schemaItems);
    FillRadioGroupItemIDRef(FGroup, manager, provider, FBoundProperty);
    // Four entries ask for 4 * 25 = 100 pixels. Without an item register the list stays empty and
    // the requested height is 0.
    FGroup->resize(FGroup->width(), kLineHeight * int(schemaItems.Size()));
    // Must follow the filling, since it measures the lines now in the group.
    FitWidth();
}

void TQuorEdit_RadioGroup::FitWidth()
{
    if (!FGroup)
        return;
    // The longest line is chosen by its number of characters, the first one on a tie, and only
    // that line is measured in pixels. A text of 90 with an indicator of 16 gives 90 + 32 + 8 =
    // 130; an empty group gets just the 40.
    QString longest;
    for (int i = 0; i < FGroup->count(); ++i)
        if (FGroup->itemText(i).size() > longest.size())
            longest = FGroup->itemText(i);
    const int check = FGroup->style()->pixelMetric(QStyle::PM_ExclusiveIndicatorWidth, nullptr, FGroup);
    FGroup->resize(QFontMetrics(FGroup->font()).horizontalAdvance(longest) + 2 * check + 2 * 4, FGroup->height());
}

QString TQuorEdit_RadioGroup::GetInfoText()
{
    return TQuorEditorBase::GetInfoText() + ControlStateText(FGroup);
}

bool TQuorEdit_RadioGroup::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::RadioGroup);
    return true;
}

bool TQuorEdit_RadioGroup::SetDefaultSize()
{
    return UpdateContentSize(FGroup, 0, 0);
}

void TQuorEdit_RadioGroup::OnGroupClick()
{
    EditControllerTrace::NamedScope scope(u"TQuorEdit_RadioGroup::OnGroupClick", GetInfoText());
    if (FInUpdate || !FDataSource || !FGroup)
        return;
    const int index = FGroup->currentIndex();
    // No line is checked, so there is nothing to write and no refresh is needed.
    if (index < 0)
        return;
    // The item is found by the number stored with the line, not by the line's position, so the
    // order of the lines does not matter.
    Bo_ns::IItemIDProvider* item = FindLineItem(GetSelectedPropertyManager(), GetProvider(), FBoundProperty,
                                                uint32_t(FGroup->itemData(index).toInt()));
    if (item)
        FDataSource->SetProperty<Bo_ns::IQuorClass*>(item->AsQuorClass(), FBoundProperty, nullptr, QString());
    // The checked line shows the property, also when nothing was written.
    FInUpdate = true;
    // This refills the lines as well as the mark, and the flag keeps a click raised meanwhile from
    // writing.
    DoUpdate();
    FInUpdate = false;
}
