/*
 * Edits a numeric or item-reference property with a rotary control. DoUpdate moves the property's
 * range and value into the control, and OnPotChange writes a turned position back. For a reference
 * with a list of items the position is an index into FItems, otherwise it is the number itself;
 * DoUpdate, OnGetValueStr and OnPotChange all tell the two cases apart by whether FItems is empty.
 * FItems must therefore keep its order between an update and the next turn.
 */
#include "TQuorEdit_Pot.h"

#include "IQuorEditorContainerProvider.h"
#include "QuorGUIUpdate.h"
#include "QuorNumericProperty.h"
#include "TControlOptions.h"
#include "TQuorPanel.h"

#include "EditControllerTrace.h"
#include "TQuorEditControllerBase.h"

#include "IBlockObject.h"
#include "IItemIDProvider.h"
#include "IItemIDRefBase.h"
#include "IItemRegister.h"
#include "IQuorItemIDDef.h"
#include "IQuorLanguageProvider.h"
#include "IQuorProperty.h"
#include "ObjectIDSchema.h"
#include "PropertyDescShared.h"
#include "QuorPropertyData.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"

#include <algorithm>
#include <limits>

namespace {

using PD = Bo_ns::TQuorPropertyData;

constexpr Quorpaint_ns::TColor kClHighlight = Quorpaint_ns::clSystemColor | 13;
constexpr Quorpaint_ns::TColor kClWindowText = Quorpaint_ns::clWindowText;

// The control works with int while limits and values are 64 bits wide. A plain cast could wrap;
// the clamp turns an unsigned maximum of 4294967295 into 2147483647.
int ToInt(int64_t value)
{
    return int(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

} // namespace

TQuorEdit_Pot::~TQuorEdit_Pot() = default;

TQuorEditorBase* TQuorEdit_Pot::CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                               TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    return new TQuorEdit_Pot(frame, parent, dataSource, propertyName);
}

const TQuorClassDocInfo* TQuorEdit_Pot::GetClassDoc()
{
    static const TQuorClassDocInfo doc = MakeEditorClassDoc(
        QStringLiteral("Potentiometer"), QStringLiteral("Description of Potentiometer"), NumericDataDoc(),
        QStringLiteral("Unterstüte Options"),
        {{QStringLiteral("PickProperty"), QStringLiteral("Siehe ..."), {}},
         {QStringLiteral("PotMin"), QStringLiteral("Definiert den minimalen Wert, der editiert werden kann."), {}},
         {QStringLiteral("PotMax"), QStringLiteral("Definiert den maximalen Wert, der editiert werden kann."), {}},
         {QStringLiteral("Units"), QStringLiteral("Definiert die Einheit, die als Text hinter dem Zahlenwert auftaucht."),
          {}},
         {QStringLiteral("MinStr"),
          QStringLiteral("Definiert den Text, der anstelle des Zahlenwertes auftaucht, wenn dieser gleich PotMin ist."),
          {}}});
    return &doc;
}

// Creates the control once, with its measures derived from the Size option. Size is read at that
// moment, so the options must be in place before the first call.
void TQuorEdit_Pot::DoBeginUpdate()
{
    if (FPot)
        return;
    FPot = new TQuorPotCtrl(GetPanel());
    int32_t size = HasOption(QStringLiteral("Size")) ? GetOptions()->GetPropInt32(QStringLiteral("Size")) : 0;
    // A missing, zero or negative Size becomes 20. That gives a scale of 24, a centre value of 26
    // for Y, a control height of 50 and a panel height of 55.
    if (size < 1)
        size = 20;
    FPot->SetPotSize(size);
    FPot->SetScalaSize(int(size * 1.2));
    FPot->SetPotX(100);
    FPot->SetPotY(int(size * 1.3));
    FPot->setGeometry(0, 5, 300, int(size * 2.5));
    // The control asks for its value text through this callback and reports turns and focus
    // through the two below; each lambda holds this editor's pointer.
    FPot->OnGetValueStr = [this](TQuorPotCtrl* sender, QString& text) { OnGetValueStr(sender, text); };
    FPot->SetValueFieldLength(100);
    FPot->OnChange = [this](TQuorPotCtrl* sender) { OnPotChange(sender); };
    FPot->OnEnter = [this](TQuorPotCtrl* sender) { OnControlClick(sender); };
    FPot->show();
    GetPanel()->resize(GetPanel()->width(), FPot->height() + 5);
}

// Range and position change when the property exists, is numeric and both its limits and its value
// can be read; otherwise they stay as they were, and so does FItems. Units, minimum text and
// caption are set in either case.
void TQuorEdit_Pot::DoUpdate()
{
    if (!FDataSource || !FPot)
        return;
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    Bo_ns::IQuorProperty* property = manager ? manager->FindProperty(FPropertyName, true) : nullptr;
    const uint16_t kind = TypeCodeOf(property);
    int64_t minimum = 0;
    int64_t maximum = 0;
    int64_t value = 0;
    if (property && QuorNumeric::IsNumericKind(kind) &&
        QuorNumeric::TypeLimits(manager, FPropertyName, property, minimum, maximum) &&
        QuorNumeric::ReadValue(manager, FPropertyName, property, value)) {
        // Emptied for each update, so a property that is no longer a reference falls back to plain
        // numbers.
        FItems.Clear();
        if (kind == PD::VT_USERDEFINED) {
            Bo_ns::IItemIDRefBase* reference = GetItemIDRefBase(manager, FPropertyName);
            IQuorEditorContainerProvider* provider = GetProvider();
            Bo_ns::IItemRegister* items = provider ? provider->GetItemRegister() : nullptr;
            if (items && reference && reference->GetDef())
                items->GetProviderList(dynamic_cast<Bo_ns::IBlockObject*>(manager), reference->GetDef(), FItems);
            // Sorted before the index is searched, because the positions count along the sorted
            // list.
            FItems.Sort();
        }
        if (FItems.Size() > 0) {
            // The positions are the list's indices; the stored ID shows at its item's index.
            minimum = 0;
            maximum = int64_t(FItems.Size()) - 1;
            int64_t index = 0;
            // With entries of IDs 7, 12 and 30 in that order the range is 0 to 2, and a stored 12
            // gives position 1. An ID that is not in the list gives 0; if an ID occurs twice, the
            // later entry counts.
            for (int64_t i = 0; i <= maximum; ++i)
                if (FItems[int(i)].GetValue() == int32_t(value))
                    index = i;
            value = index;
        } else {
            // PotMin and PotMax replace the type's limits one by one, so a definition may set just
            // one of them. Over an item list they have no effect.
            if (FHasMin)
                minimum = QuorNumeric::OptionValue(kind, GetOptions()->GetPropUInt32(QStringLiteral("PotMin")));
            if (FHasMax)
                maximum = QuorNumeric::OptionValue(kind, GetOptions()->GetPropUInt32(QStringLiteral("PotMax")));
        }
        FPot->SetMin(ToInt(minimum));
        FPot->SetMax(ToInt(maximum));
        FPot->SetPosition(ToInt(value));
    }
    // An empty text is set when the option is absent, so no earlier text stays in the control.
    FPot->SetUnits(FHasUnits ? GetOptionText(QStringLiteral("Units")) : QString());
    FPot->SetMinStr(FHasMinStr ? GetOptionText(QStringLiteral("MinStr")) : QString());
    FPot->SetCaption(FCaption);
}

// Leaving the text untouched keeps what the control passed in. This happens without a property,
// for an index outside the list, for a default presentation and when FormatValue fails.
void TQuorEdit_Pot::OnGetValueStr(TQuorPotCtrl* sender, QString& text)
{
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    Bo_ns::IQuorProperty* property = manager ? manager->FindProperty(FPropertyName, true) : nullptr;
    if (!property || !sender)
        return;
    IQuorEditorContainerProvider* provider = GetProvider();
    Hwinfo_ns::IQuorLanguageProvider* language = provider ? provider->GetLanguageProvider() : nullptr;
    // Without a language provider the text is shown untranslated.
    const auto translated = [language](const QString& shown) {
        return language ? language->TranslateWithWildcard(shown, QString()) : shown;
    };
    // Over items the position is an index: the item's name is what it stands for.
    if (FItems.Size() > 0) {
        const int position = sender->Position();
        if (position >= 0 && position < FItems.Size())
            text = translated(FItems[position].Caption());
        return;
    }
    const Bo_ns::tpres* presentation = property->GetDescription().Presentation;
    const uint16_t kind = TypeCodeOf(property);
    if (!presentation || presentation == Bo_ns::tpresDefault() || kind == PD::VT_USERDEFINED ||
        !QuorNumeric::IsNumericKind(kind))
        return;
    // The text is formatted from the control's position and not from the stored value, so it
    // follows the knob even before anything is written.
    const PD data = QuorNumeric::DataOf(kind, sender->Position());
    QString shown;
    if (property->FormatValue(shown, &data))
        text = translated(shown);
}

// The pick mode comes first: if DoPickProperty takes the event, nothing is written. A change is
// also dropped while FInUpdate is set or action 58 is running.
void TQuorEdit_Pot::OnPotChange(TQuorPotCtrl* sender)
{
    EditControllerTrace::NamedScope scope(u"TQuorEdit_Pot::OnPotChange", GetInfoText());
    if (DoPickProperty(sender))
        return;
    if (FInUpdate || !FDataSource || !sender || FDataSource->IsActionRunning(58))
        return;
    Bo_ns::IQuorPropertyManager* manager = GetSelectedPropertyManager();
    Bo_ns::IQuorProperty* property = manager ? manager->FindProperty(FPropertyName, true) : nullptr;
    if (!property || !QuorNumeric::IsNumericKind(TypeCodeOf(property)))
        return;
    const int position = sender->Position();
    // The position is turned back into its item through the same list DoUpdate counted along: with
    // IDs 7, 12 and 30, position 2 writes the reference to item 30. An entry without an item
    // provider writes nothing.
    if (FItems.Size() > 0) {
        if (position < 0 || position >= FItems.Size())
            return;
        const Bo_ns::TListObject& entry = FItems[position];
        if (auto* item = entry.GetObject<Bo_ns::IItemIDProvider>())
            FDataSource->SetProperty<Bo_ns::IQuorClass*>(item->AsQuorClass(), FPropertyName, nullptr, QString());
        return;
    }
    IQuorEditorContainerProvider* provider = GetProvider();
    QuorNumeric::WriteValue(FDataSource, manager, FPropertyName, property, position,
                            provider ? provider->GetItemRegister() : nullptr, false);
}

QString TQuorEdit_Pot::GetInfoText()
{
    return TQuorEditorBase::GetInfoText() + ControlStateText(FPot);
}

bool TQuorEdit_Pot::InitFactoryInfo()
{
    FFactoryInfo = &FindFactoryInfo(EditorKinds::Potentiometer);
    return true;
}

void TQuorEdit_Pot::RegisterOptions()
{
    TQuorEditorBase::RegisterOptions();
    if (FDefinition) {
        DeclareOption(QStringLiteral("PotMin"), Bo_ns::ttypInt32());
        DeclareOption(QStringLiteral("PotMax"), Bo_ns::ttypInt32());
        DeclareOption(QStringLiteral("Size"), Bo_ns::ttypInt32());
        DeclareOption(QStringLiteral("Units"), Bo_ns::ttypString4096());
        DeclareOption(QStringLiteral("MinStr"), Bo_ns::ttypString4096());
    }
    // Cleared even without a definition. ReadOptions sets the flags from the list, so it has to
    // run after this method or its result would be lost.
    FHasMin = false;
    FHasMax = false;
    FHasUnits = false;
    FHasMinStr = false;
}

// Just the presence of the options is noted here; their values are fetched at each DoUpdate, which
// reads an option only when its flag is set.
void TQuorEdit_Pot::ReadOptions(const Bo_ns::TObjectsList& list)
{
    FHasMin = list.ContainsCaption(QStringLiteral("PotMin"));
    FHasMax = list.ContainsCaption(QStringLiteral("PotMax"));
    FHasUnits = list.ContainsCaption(QStringLiteral("Units"));
    FHasMinStr = list.ContainsCaption(QStringLiteral("MinStr"));
}

bool TQuorEdit_Pot::SetDefaultSize()
{
    return UpdateContentSize(FPot, 0, 5);
}

// Changes the control's foreground and nothing else; before DoBeginUpdate there is no control and
// the call does nothing.
void TQuorEdit_Pot::DoHighlight(bool highlighted)
{
    if (FPot)
        FPot->SetFGColor(highlighted ? kClHighlight : kClWindowText);
}
