/*
 * Shows a whole number or an item-ID bit set as check boxes, one for each bit, and writes a toggle
 * back. DoBeginUpdate creates the control, ReadOptions notes which layout options are given, and
 * DoUpdate loads the bits and takes their captions from the registered items. OnBitChanged depends
 * on the two names DoUpdate has split out of the property name. Numbers are written back whole,
 * whereas a bit set is changed through action 59 for the one item behind the bit.
 */
#include "TQuorEdit_Bitfield.h"

#include "IQuorEditorContainerProvider.h"
#include "TControlOptions.h"
#include "TQuorBitFieldEdit.h"
#include "TQuorPanel.h"

#include "TQuorEditControllerBase.h"
#include "TQuorEditCtrlDragObject.h"

#include "IItemIDBits.h"
#include "IItemIDProvider.h"
#include "IItemIDRefBase.h"
#include "IItemRegister.h"
#include "IQuorItemIDDef.h"
#include "IQuorProperty.h"
#include "ItemIDRefBase.h"
#include "ListObject.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorClassBroker.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "StringUtils.h"
#include "ttyp.h"

#include <QLabel>

namespace {

using PD = Bo_ns::TQuorPropertyData;

// The platform's system colour of highlighted text.
constexpr Quorpaint_ns::TColor kHighlightColour = Quorpaint_ns::clSystemColor | 13;


// Null when there is no broker, the name is empty or the named type is not an item-ID definition.
Bo_ns::IQuorItemIDDef* FindItemIDDef(const QString& name)
{
    Bo_ns::TQuorClassBroker* broker = Bo_ns::GetQuorClassBroker();
    return broker && !name.isEmpty() ? dynamic_cast<Bo_ns::IQuorItemIDDef*>(broker->GetDataTypeDef(name)) : nullptr;
}

} // namespace

TQuorEdit_Bitfield::~TQuorEdit_Bitfield() = default;

TQuorEditorBase* TQuorEdit_Bitfield::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                                    TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_Bitfield(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_Bitfield::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("CheckBoxMulti"),
        QStringLiteral("Mit dem Typ der Property in data wird die Anzahl der zu verwendeten Bits definiert. Der Wert "
                       "eines Bits kann mit der entprechenden CheckBox geändert werden."),
        {ItemIDDataDoc(),
         {QStringLiteral("ItemTypeDef"),
          QStringLiteral("Property vom typ [ItemID] (@ref UserdefinedTypes) beschreibt die ItemIDs die gebildet "
                         "werden können."),
          {}}},
        QStringLiteral("Unterstüte Options"),
        {{QStringLiteral("Columns"), QStringLiteral("Definiert die Anzahl an Spalten."), {}},
         {QStringLiteral("InnerMargin"), QStringLiteral("Definiert den Abstand innerhalb der einzelnen Checkboxes."),
          {}}});
    return &doc;
}

bool TQuorEdit_Bitfield::IsNameInList(const QString& name, const Bo_ns::TObjectsList& list)
{
    if (!FDataSource)
        return false;
    // Just the first part of the name counts: for "Flags,FlagDef" the list is searched for
    // "Flags".
    QString field = name;
    GetField(u',', name, 0, field);
    return list.ContainsCaption(field);
}

void TQuorEdit_Bitfield::DoBeginUpdate()
{
    // Created once; later calls leave the control, its callback and the label's place as they are.
    if (FBitField)
        return;
    FBitField = new TQuorBitFieldEdit(GetPanel());
    FBitField->setProperty("AlignWithMargins", true);
    FBitField->setGeometry(150, 5, 350, 22);
    FBitField->OnBitToggled = [this](TQuorBitFieldEdit* sender, uint32_t bit) { OnBitChanged(sender, bit); };
    FBitField->SetColumns(1);
    QLabel* label = GetLabel();
    label->setGeometry(15, 8, 150, label->height());
}

void TQuorEdit_Bitfield::DoEndUpdate()
{
    TQuorEditorBase::DoEndUpdate();
    if (FBitField) {
        FBitField->BeginUpdate();
        FBitField->EndUpdate();
    }
}

void TQuorEdit_Bitfield::DoUpdate()
{
    if (!FDataSource || !FBitField)
        return;
    // Asked for only when given; otherwise the control keeps its column count, 1 from
    // DoBeginUpdate.
    if (FColumnsGiven)
        FBitField->SetColumns(GetOptions()->GetPropUInt8(QStringLiteral("Columns")));
    if (FInnerMarginGiven)
        FBitField->SetInnerMargin(GetOptions()->GetPropUInt8(QStringLiteral("InnerMargin")));
    // Without a caption the control moves into the label's place at x 15 and ends at 365; with one
    // it starts at 150 and ends at 485.
    if (FCaption.isEmpty())
        FBitField->setGeometry(15, FBitField->y(), 350, FBitField->height());
    else
        FBitField->setGeometry(150, FBitField->y(), 335, FBitField->height());
    // "Flags,FlagDef" gives the value property "Flags" and the definition name "FlagDef". Both
    // stay in fields because OnBitChanged needs them later.
    GetField(u',', FPropertyName, 0, FValueProperty);
    GetField(u',', FPropertyName, 1, FIDDefName);

    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    if (!manager)
        return;
    FBitField->BeginUpdate();
    // Ends the control's update on every way out, the early return for a missing definition or
    // register included.
    struct TEnd
    {
        TQuorBitFieldEdit* edit;
        ~TEnd() { edit->EndUpdate(); }
    } end{FBitField};
    // Cleared ahead of that early return, so captions from an earlier selection do not stay when
    // no items can be listed.
    FBitField->ClearBitTexts();

    Bo_ns::IItemIDBits* bitSet = nullptr;
    Bo_ns::IQuorProperty* property = manager->FindProperty(FValueProperty, true);
    switch (TypeCodeOf(property)) {
    case PD::VT_I4:
        // Widened with its sign: -1 sets all 64 bits. OnBitChanged cuts the data back to the low
        // 32 bits, so the value survives the round trip.
        FBitField->SetDataBits(uint64_t(int64_t(manager->GetPropInt32(FValueProperty, true))));
        break;
    case PD::VT_UI1:
        FBitField->SetDataBits(manager->GetPropUInt8(FValueProperty, true));
        break;
    case PD::VT_UI2:
        FBitField->SetDataBits(manager->GetPropUInt16(FValueProperty, true));
        break;
    case PD::VT_UI4:
        FBitField->SetDataBits(manager->GetPropUInt32(FValueProperty, true));
        break;
    case PD::VT_USERDEFINED: {
        Bo_ns::IQuorClass* object = manager->GetPropObject(FValueProperty, true);
        bitSet = dynamic_cast<Bo_ns::IItemIDBits*>(object);
        // The bits come from the object's ID, which needs both interfaces; bitSet is also kept to
        // filter the items below.
        if (auto* number = dynamic_cast<Bo_ns::TItemIDRefBase*>(object); bitSet && number)
            FBitField->SetDataBits(number->GetID());
        break;
    }
    default:
        break;
    }

    Bo_ns::IQuorItemIDDef* definition = FindItemIDDef(FIDDefName);
    IQuorEditorContainerProvider* provider = GetProvider();
    Bo_ns::IItemRegister* items = provider ? provider->GetItemRegister() : nullptr;
    if (!definition || !items)
        return;
    Bo_ns::TObjectsList entries(nullptr, QStringLiteral("BitfieldItems"));
    items->GetProviderEntries(definition->GetSchema(), entries);
    uint32_t count = 0;
    for (const Bo_ns::TListObject& entry : entries) {
        auto* item = entry.GetObject<Bo_ns::IItemIDProvider>();
        if (!item)
            continue;
        // A bit set accepts only items whose ID path fits its own. Plain numbers have no path to
        // compare, so there each item with a caption gets its box.
        if (bitSet && !item->IDPathMatch(bitSet->AsItemIDRefBase()))
            continue;
        if (entry.Caption().isEmpty())
            continue;
        const uint32_t bit = item->GetID();
        FBitField->SetBitText(bit, entry.Caption());
        // Ends one above the highest bit, not at the number of items: bits 0, 3 and 5 give 6, so
        // the gaps are counted in.
        if (bit >= count)
            count = bit + 1;
    }
    FBitField->SetUsedBits(count);
}

void TQuorEdit_Bitfield::DoClear()
{
    if (FBitField)
        FBitField->ClearBitTexts();
}

void TQuorEdit_Bitfield::DoUpdateEdLabel()
{
    if (!FLabel)
        return;
    FLabel->setText(FCaption);
    // Hidden for an empty caption, because DoUpdate then puts the control in the label's place.
    FLabel->setVisible(!FCaption.isEmpty());
}

QString TQuorEdit_Bitfield::GetInfoText()
{
    return TQuorEditorBase::GetInfoText() + ControlStateText(FBitField);
}

bool TQuorEdit_Bitfield::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::CheckBoxMulti);
    return true;
}

void TQuorEdit_Bitfield::RegisterOptions()
{
    // Switched off first, so that options given by an earlier definition do not carry over.
    FColumnsGiven = false;
    FInnerMarginGiven = false;
    TQuorEditorBase::RegisterOptions();
    if (FDefinition) {
        DeclareOption(QStringLiteral("Columns"), Bo_ns::ttypUInt8());
        DeclareOption(QStringLiteral("InnerMargin"), Bo_ns::ttypUInt8());
    }
}

void TQuorEdit_Bitfield::ReadOptions(const Bo_ns::TObjectsList& list)
{
    // Records only that an option is present; its value is fetched in DoUpdate.
    FColumnsGiven = list.ContainsCaption(QStringLiteral("Columns"));
    FInnerMarginGiven = list.ContainsCaption(QStringLiteral("InnerMargin"));
}

bool TQuorEdit_Bitfield::SetDefaultSize()
{
    return UpdateContentSize(FBitField, 0, 0);
}

void TQuorEdit_Bitfield::DoHighlight(bool highlighted)
{
    if (FBitField)
        FBitField->SetTextColor(highlighted ? kHighlightColour : Quorpaint_ns::clWindowText);
}

void TQuorEdit_Bitfield::OnBitChanged(QObject* sender, uint32_t bit)
{
    if (FInUpdate || !FDataSource || !FBitField)
        return;
    // When the pick takes the click, the toggle is not written; DoUpdate loads the property again
    // over the control's changed bits.
    if (DoPickProperty(sender)) {
        DoUpdate();
        return;
    }
    if (FDataSource->IsActionRunning(58))
        return;
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    Bo_ns::IQuorProperty* property = manager ? manager->FindProperty(FValueProperty, true) : nullptr;
    if (!property)
        return;
    // Bits up to 63: the mask is as wide as the control's data.
    const uint64_t data = FBitField->GetDataBits();
    // The range is tested first because shifting a 64-bit value by 64 or more is undefined. Data
    // 0x28 with bit 3 gives true, with bit 4 false.
    const bool set = bit < 64 && ((data >> bit) & 1u) != 0;
    const QString text = QStringLiteral("%1 = %2").arg(FBitField->GetBitText(bit), set ? u"On" : u"Off");
    // The number cases write the control's whole data, not just the toggled bit, cut to the
    // property's width: 0x1FF reaches a one-byte property as 0xFF. TypeCodeOf picks the same types
    // here as in DoUpdate, so a type added to one switch needs its case in the other.
    switch (TypeCodeOf(property)) {
    case PD::VT_I4:
        FDataSource->SetProperty<int>(int(uint32_t(data)), FValueProperty, FBitField, text);
        break;
    case PD::VT_UI1:
        FDataSource->SetProperty<unsigned char>((unsigned char)(data & 0xFFu), FValueProperty, FBitField, text);
        break;
    case PD::VT_UI2:
        FDataSource->SetProperty<unsigned short>((unsigned short)(data & 0xFFFFu), FValueProperty, FBitField,
                                                 text);
        break;
    case PD::VT_UI4:
        FDataSource->SetProperty<unsigned int>(uint32_t(data), FValueProperty, FBitField, text);
        break;
    case PD::VT_USERDEFINED: {
        // The bit set is not changed directly. Its register is asked for the item that stands for
        // this bit under the definition's schema, and without such an item no action is started.
        auto* bitSet = dynamic_cast<Bo_ns::IItemIDBits*>(manager->GetPropObject(FValueProperty, true));
        Bo_ns::IQuorItemIDDef* definition = FindItemIDDef(FIDDefName);
        Bo_ns::IItemIDRefBase* reference = bitSet ? bitSet->AsItemIDRefBase() : nullptr;
        Bo_ns::IItemRegister* items = reference ? reference->GetRegister() : nullptr;
        Bo_ns::IItemIDProvider* item = definition && items ? items->FindProvider(definition->GetSchema(), reference, bit)
                                                           : nullptr;
        if (!item)
            return;
        TQuorEditCtrlDragObject* params = FDataSource->CreateActionParams(59, nullptr, true, true);
        if (!params)
            return;
        // The action gets the new state, the property's name and the item found; the control's
        // other bits are not passed on.
        SetActionParam<bool>(params, QStringLiteral("Value"), set);
        SetActionParam<QString>(params, QStringLiteral("Property"), FValueProperty);
        SetActionParam<Bo_ns::IQuorClass*>(params, QStringLiteral("Provider"), item->AsQuorClass());
        FDataSource->ExecuteAction(59, params);
        break;
    }
    default:
        break;
    }
}
