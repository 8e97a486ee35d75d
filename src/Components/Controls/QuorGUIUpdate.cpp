/*
 * Fills combo boxes and radio groups with the items a reference property may take and selects the
 * current one. The reference is read from the property manager, its definition picks the
 * candidates from the provider's item register, and one template writes them as lines for both
 * kinds of control. Selection is a second step, since it searches the finished lines. The
 * control's signals are blocked while lines and selection change, so a refill does not look like a
 * choice made by the user. Combo box lines keep plain pointers to the items and do not own them.
 */
#include "QuorGUIUpdate.h"

#include "IQuorEditorContainerProvider.h"
#include "TQuorRadioGroup.h"

#include "IBlockObject.h"
#include "IItemIDProvider.h"
#include "IItemIDRefBase.h"
#include "IItemRegister.h"
#include "IQuorItemIDDef.h"
#include "IQuorLanguageProvider.h"
#include "ItemIDRefBase.h"
#include "ListObject.h"
#include "QuorPropertyManager.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QStyle>

namespace {

// Without a provider or a language provider the text comes back as it is, so filling works with
// either missing.
QString Translated(IQuorEditorContainerProvider* provider, const QString& text)
{
    Hwinfo_ns::IQuorLanguageProvider* language = provider ? provider->GetLanguageProvider() : nullptr;
    return language ? language->TranslateWithWildcard(text, QString()) : text;
}

// Holds the control's signals off for a scope.
class TBlockScope
{
public:
    // blockSignals returns the earlier state, and the destructor puts that back instead of plain
    // false: a control that was already blocked before the scope stays blocked after it. The
    // control must outlive the scope.
    explicit TBlockScope(QObject* control) : m_control(control), m_was(control->blockSignals(true)) {}
    ~TBlockScope() { m_control->blockSignals(m_was); }

private:
    QObject* m_control;
    bool m_was;
};

QVariant ProviderData(Bo_ns::IItemIDProvider* provider)
{
    // ComboItemProvider casts the void* back to IItemIDProvider*, so both ends must keep this one
    // type; for another class of the hierarchy the address could differ.
    return QVariant::fromValue(static_cast<void*>(provider));
}

// A combo box line keeps the item it stands for; a radio group's lines have their IDs only.
void SetLineItem(QComboBox* combo, int index, Bo_ns::IItemIDProvider* item)
{
    combo->setItemData(index, ProviderData(item), kComboProviderRole);
}

// Does nothing, but lets FillLines make the same call for both controls.
void SetLineItem(TQuorRadioGroup*, int, Bo_ns::IItemIDProvider*) {}

// The candidates as the control's lines (a combo box or a radio group).
template <class TLines>
void FillLines(TLines* lines, Bo_ns::IQuorClass* object, IQuorEditorContainerProvider* provider,
               Bo_ns::IQuorItemIDDef* definition)
{
    if (!lines)
        return;
    // Stays empty when the provider, its register or the definition is missing; the last loop then
    // removes every line of the control.
    Bo_ns::TObjectsList items(nullptr, QStringLiteral("FillGC_Items"));
    TBlockScope block(lines);
    Bo_ns::IItemRegister* itemRegister = provider ? provider->GetItemRegister() : nullptr;
    if (itemRegister && definition)
        itemRegister->GetProviderList(dynamic_cast<Bo_ns::IBlockObject*>(object), definition, items);
    int i = 0;
    for (const Bo_ns::TListObject& entry : items) {
        const QString text = Translated(provider, entry.Caption());
        if (i < lines->count()) {
            lines->setItemText(i, text);
            lines->setItemData(i, entry.GetValue());
        } else {
            lines->addItem(text, entry.GetValue());
        }
        // Needed for reused lines too, which would otherwise keep the pointer to their former item
        // beside the new text.
        SetLineItem(lines, i, entry.GetObject<Bo_ns::IItemIDProvider>());
        ++i;
    }
    // Runs from the end down, so a removal does not shift the lines still to be visited.
    for (int line = lines->count() - 1; line >= i; --line)
        lines->removeItem(line);
}

} // namespace

Bo_ns::IItemIDProvider* ComboItemProvider(const QComboBox* combo, int index)
{
    if (!combo || index < 0 || index >= combo->count())
        return nullptr;
    // A line without this role yields an invalid QVariant, whose void* value is null.
    return static_cast<Bo_ns::IItemIDProvider*>(combo->itemData(index, kComboProviderRole).value<void*>());
}

QString DataTextPart(const QString& text, int index)
{
    // For "a, b" index 1 gives "b"; a negative index counts from the end, as in QString::section,
    // so -1 gives "b" too.
    return text.section(u',', index, index).trimmed();
}

Bo_ns::IItemIDRefBase* GetItemIDRefBase(Bo_ns::IQuorPropertyManager* manager, const QString& name)
{
    return manager ? dynamic_cast<Bo_ns::IItemIDRefBase*>(manager->GetPropObject(name, true)) : nullptr;
}

// Asks for the concrete class, through which FillRadioGroupItemIDRef reads the ID; a reference
// that only implements the interface gives null here but not in GetItemIDRefBase.
Bo_ns::TItemIDRefBase* GetItemIDRefObject(Bo_ns::IQuorPropertyManager* manager, const QString& name)
{
    return manager ? dynamic_cast<Bo_ns::TItemIDRefBase*>(manager->GetPropObject(name, true)) : nullptr;
}

void FillGC_Items(QComboBox* combo, Bo_ns::IQuorClass* object, IQuorEditorContainerProvider* provider,
                  Bo_ns::IQuorItemIDDef* definition)
{
    FillLines(combo, object, provider, definition);
}

void FillGC_Items(TQuorRadioGroup* group, Bo_ns::IQuorClass* object, IQuorEditorContainerProvider* provider,
                  Bo_ns::IQuorItemIDDef* definition)
{
    FillLines(group, object, provider, definition);
}

void FillComboItemIDRef(QComboBox* combo, Bo_ns::IQuorPropertyManager* manager,
                        IQuorEditorContainerProvider* provider, const QString& name)
{
    if (!combo)
        return;
    Bo_ns::IItemIDRefBase* reference = GetItemIDRefBase(manager, name);
    // Without a reference there are no candidates.
    FillGC_Items(combo, dynamic_cast<Bo_ns::IQuorClass*>(manager), provider, reference ? reference->GetDef() : nullptr);
    if (reference) {
        // The ID and the value name are read through the concrete class; for another
        // implementation the ID counts as 0 and the name as empty.
        auto* number = dynamic_cast<Bo_ns::TItemIDRefBase*>(reference);
        Bo_ns::IItemRegister* itemRegister = reference->GetRegister();
        Bo_ns::IQuorItemIDDef* definition = reference->GetDef();
        const uint32_t id = number ? number->GetID() : 0;
        // Looked up in the reference's own register, while the candidates came from the
        // provider's, so an item can be found here without being among the lines.
        Bo_ns::IItemIDProvider* current =
            itemRegister && definition ? itemRegister->FindProvider(definition->GetSchema(), reference, id) : nullptr;
        const uint32_t currentID = current ? current->GetID() : 0;
        // FillLines has released its own block by now, so inserting and selecting need a new one.
        TBlockScope block(combo);
        // A value whose item is not found is not the candidate that happens to have ID 0.
        int index = current ? combo->findData(int(currentID)) : -1;
        if (index < 0) {
            const QString label = current ? current->GetText(nullptr) : (number ? number->GetValueName() : QString());
            combo->insertItem(0, Translated(provider, label), int(currentID));
            combo->setItemData(0, ProviderData(current), kComboProviderRole);
            index = 0;
        }
        combo->setCurrentIndex(index);
    }
    FitComboDropDownWidth(combo);
}

void FillRadioGroupItemIDRef(TQuorRadioGroup* group, Bo_ns::IQuorPropertyManager* manager,
                             IQuorEditorContainerProvider* provider, const QString& name)
{
    if (!group)
        return;
    Bo_ns::TItemIDRefBase* reference = GetItemIDRefObject(manager, name);
    // Runs before the null check on purpose of order: without a reference the definition is null,
    // and this call clears the old lines.
    FillGC_Items(group, dynamic_cast<Bo_ns::IQuorClass*>(manager), provider,
                 reference ? static_cast<Bo_ns::IItemIDRefBase*>(reference)->GetDef() : nullptr);
    if (!reference)
        return;
    // The lines are the candidates: the current ID is checked only when one of them holds it.
    TBlockScope block(group);
    group->setCurrentIndex(group->findData(int(reference->GetID())));
}

// Gets the item from an ID alone, which suits radio group lines, as they store no item pointer.
// The register is the provider's, not the reference's as in FillComboItemIDRef.
Bo_ns::IItemIDProvider* FindLineItem(Bo_ns::IQuorPropertyManager* manager, IQuorEditorContainerProvider* provider,
                                     const QString& name, uint32_t id)
{
    Bo_ns::IItemIDRefBase* reference = GetItemIDRefBase(manager, name);
    Bo_ns::IQuorItemIDDef* definition = reference ? reference->GetDef() : nullptr;
    Bo_ns::IItemRegister* items = provider ? provider->GetItemRegister() : nullptr;
    return definition && items ? items->FindProvider(definition->GetSchema(), reference, id) : nullptr;
}

void FitComboDropDownWidth(QComboBox* combo)
{
    if (!combo)
        return;
    // Starting at the box's own width keeps the list at least that wide. With a box of 120, a
    // widest text of 150 and a scroll bar of 17, the minimum becomes 150 + 17 + 5 = 172, or 155
    // when no scroll bar is needed.
    int width = combo->width();
    const QFontMetrics metrics(combo->font());
    for (int i = 0; i < combo->count(); ++i)
        width = std::max(width, metrics.horizontalAdvance(combo->itemText(i)));
    if (combo->count() > combo->maxVisibleItems())
        width += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    combo->view()->setMinimumWidth(width + 5);
}
