/*
 * Creates property editors in two lookups: the upper-cased kind name leads to a GUID, and the GUID
 * leads to the entry with the create function. Both maps live in function-local statics and take
 * registrations on a first-come basis, so a repeated key changes nothing. RegisterEditorTypes
 * copies the built-in table into them and has to run before CreateEditor can find those kinds.
 * UnregisterEditorTypes empties both maps, after which registration can start again.
 */
#include "TQuorEditorFactory.h"

#include "TQuorEdit_Bitfield.h"
#include "TQuorEdit_Button.h"
#include "TQuorEdit_CheckBox.h"
#include "TQuorEdit_ColorDialog.h"
#include "TQuorEdit_ComboBox.h"
#include "TQuorEdit_InfoIcon.h"
#include "TQuorEdit_InfoText.h"
#include "TQuorEdit_Label.h"
#include "TQuorEdit_PageControl.h"
#include "TQuorEdit_LabelDrop.h"
#include "TQuorEdit_PictureSelect.h"
#include "TQuorEdit_PictureView.h"
#include "TQuorEdit_Pot.h"
#include "TQuorEdit_RadioButton.h"
#include "TQuorEdit_RadioGroup.h"
#include "TQuorEdit_UpDown.h"
#include "TQuorEdt_Simple.h"

#include <cstring>
#include <map>

namespace {

// GUIDs in the order of their bytes in memory.
struct TGUIDComp
{
    // On a little-endian machine this is not the order of the printed GUIDs: 0x4B9E339A starts
    // with byte 9A and 0xF5E0CD1A with byte 1A, so ComboBox sorts before StringRO.
    bool operator()(const QUuid& a, const QUuid& b) const
    {
        // The comparison reads the raw object, so padding would make equal GUIDs differ; 4 + 2 + 2
        // + 8 bytes leave no room for it.
        static_assert(sizeof(QUuid) == 16);
        return std::memcmp(&a, &b, sizeof(QUuid)) < 0;
    }
};

// The map is constructed on the first call, so a registration made during static initialisation
// already finds it ready.
std::map<QUuid, TFactoryInfo, TGUIDComp>& Factories()
{
    static std::map<QUuid, TFactoryInfo, TGUIDComp> factories;
    return factories;
}

// Keys are upper case: RegisterEditorName and both lookups convert the name first, and a key
// stored in another form would not be found.
std::map<QString, QUuid>& Names()
{
    static std::map<QString, QUuid> names;
    return names;
}

// A row points to its GUID instead of copying it, so the GUID has to outlive the table; those in
// EditorKinds have static storage.
struct TBuiltInKind
{
    const char16_t* Name;
    const QUuid* Kind;
    TFactoryInfo Info;
};

// The kinds whose editor class is not built here yet create nothing; the GUI frame then shows
// its fallback editor.
const TBuiltInKind* BuiltInKinds(size_t& count)
{
    static const TBuiltInKind kinds[] = {
        {u"StringRO", &EditorKinds::StringRO,
         {&TQuorEdt_Simple::CreateInstance, &TQuorEdt_Simple::GetClassDoc, QStringLiteral("ED_SimpleRO")}},
        {u"ComboBox", &EditorKinds::ComboBox,
         {&TQuorEdit_ComboBox::CreateInstance, &TQuorEdit_ComboBox::GetClassDoc, QStringLiteral("ED_ComboBox")}},
        {u"CheckBox", &EditorKinds::CheckBox,
         {&TQuorEdit_CheckBox::CreateInstance, &TQuorEdit_CheckBox::GetClassDoc, QStringLiteral("ED_CheckBox")}},
        {u"LabelEdit", &EditorKinds::LabelEdit,
         {&TQuorEdit_Label::CreateInstance, &TQuorEdit_Label::GetClassDoc, QStringLiteral("ED_LabelEdit")}},
        {u"UpDown", &EditorKinds::UpDown, {&TQuorEdit_UpDown::CreateInstance, &TQuorEdit_UpDown::GetClassDoc, QStringLiteral("ED_UpDown")}},
        {u"CheckBoxMulti", &EditorKinds::CheckBoxMulti,
         {&TQuorEdit_Bitfield::CreateInstance, &TQuorEdit_Bitfield::GetClassDoc,
          QStringLiteral("ED_CheckBoxMulti")}},
        {u"LabelDrop", &EditorKinds::LabelDrop,
         {&TQuorEdit_LabelDrop::CreateInstance, &TQuorEdit_LabelDrop::GetClassDoc, QStringLiteral("ED_LabelDrop")}},
        {u"RadioGroup", &EditorKinds::RadioGroup,
         {&TQuorEdit_RadioGroup::CreateInstance, &TQuorEdit_RadioGroup::GetClassDoc, QStringLiteral("ED_RadioGroup")}},
        {u"RadioButton", &EditorKinds::RadioButton,
         {&TQuorEdit_RadioButton::CreateInstance, &TQuorEdit_RadioButton::GetClassDoc,
          QStringLiteral("ED_RadioButton")}},
        {u"InfoText", &EditorKinds::InfoText, {&TQuorEdit_InfoText::CreateInstance, &TQuorEdit_InfoText::GetClassDoc, QStringLiteral("ED_InfoText")}},
        {u"Button", &EditorKinds::Button, {&TQuorEdit_Button::CreateInstance, &TQuorEdit_Button::GetClassDoc, QStringLiteral("ED_Button")}},
        {u"Potentiometer", &EditorKinds::Potentiometer, {&TQuorEdit_Pot::CreateInstance, &TQuorEdit_Pot::GetClassDoc, QStringLiteral("ED_Pot")}},
        {u"Icon", &EditorKinds::Icon, {&TQuorEdit_InfoIcon::CreateInstance, &TQuorEdit_InfoIcon::GetClassDoc, QStringLiteral("ED_Icon")}},
        {u"PageControl", &EditorKinds::PageControl,
         {&TQuorEdit_PageControl::CreateInstance, &TQuorEdit_PageControl::GetClassDoc,
          QStringLiteral("ED_PageControl")}},
        {u"ColorDialog", &EditorKinds::ColorDialog,
         {&TQuorEdit_ColorDialog::CreateInstance, &TQuorEdit_ColorDialog::GetClassDoc,
          QStringLiteral("ED_ColorDialog")}},
        {u"PictureView", &EditorKinds::PictureView,
         {&TQuorEdit_PictureView::CreateInstance, &TQuorEdit_PictureView::GetClassDoc, QStringLiteral("ED_PictureView")}},
        {u"PictureSelect", &EditorKinds::PictureSelect,
         {&TQuorEdit_PictureSelect::CreateInstance, &TQuorEdit_PictureSelect::GetClassDoc,
          QStringLiteral("ED_PictureSelect")}},
    };
    // Taken from the array itself, so a new row is registered without touching the loop in
    // RegisterEditorTypes.
    count = std::size(kinds);
    return kinds;
}

} // namespace

bool RegisterEditorFactory(const QUuid& kind, const TFactoryInfo& info)
{
    return Factories().emplace(kind, info).second;
}

bool RegisterEditorName(const QString& name, const QUuid& kind)
{
    // "ComboBox" and "COMBOBOX" give the same key, so the second of them is refused even with a
    // different GUID.
    return Names().emplace(name.toUpper(), kind).second;
}

const TFactoryInfo& FindFactoryInfo(const QUuid& kind)
{
    // Static because the function returns a reference. A reference to a registered entry points
    // into the map: later insertions leave it valid, UnregisterEditorTypes does not.
    static const TFactoryInfo null{nullptr, nullptr, QStringLiteral("ED_NULL")};
    const auto found = Factories().find(kind);
    return found == Factories().end() ? null : found->second;
}

QUuid FindEditorKind(const QString& name)
{
    const auto found = Names().find(name.toUpper());
    return found == Names().end() ? QUuid() : found->second;
}

TQuorEditorBase* CreateEditor(const QString& kindName, IQuorEditorGUIFrame* frame, QWidget* parent,
                              TQuorEditControllerBase* dataSource, const QString& propertyName)
{
    const auto name = Names().find(kindName.toUpper());
    if (name == Names().end())
        return nullptr;
    // Names and factories are registered separately, so a known name can still lack an entry.
    // "checkbox" becomes "CHECKBOX", then the CheckBox GUID, then
    // TQuorEdit_CheckBox::CreateInstance.
    const auto factory = Factories().find(name->second);
    if (factory == Factories().end() || !factory->second.Create)
        return nullptr;
    return factory->second.Create(frame, parent, dataSource, propertyName);
}

uint32_t RegisterEditorTypes()
{
    size_t count = 0;
    const TBuiltInKind* kinds = BuiltInKinds(count);
    // The results are ignored on purpose of repetition: a second call adds nothing, and an entry
    // registered earlier under the same GUID stays in force.
    for (size_t i = 0; i < count; ++i) {
        RegisterEditorFactory(*kinds[i].Kind, kinds[i].Info);
        RegisterEditorName(QString::fromUtf16(kinds[i].Name), *kinds[i].Kind);
    }
    // Counts the whole map, not the rows just added: 17 from an empty factory, 18 when the group
    // kind was there before.
    return uint32_t(Factories().size());
}

bool RegisterGroupEditorKind(TFactoryInfo::TCreateFunction create, TFactoryInfo::TDocFunction documentation)
{
    const bool registered =
        RegisterEditorFactory(EditorKinds::EDGroup, {create, documentation, QStringLiteral("ED_Group")});
    // The name is registered on the left of &&, so this happens even if the GUID was taken. The
    // answer is true when both were new.
    return RegisterEditorName(QStringLiteral("EDGroup"), EditorKinds::EDGroup) && registered;
}

void UnregisterEditorTypes()
{
    Factories().clear();
    Names().clear();
}
