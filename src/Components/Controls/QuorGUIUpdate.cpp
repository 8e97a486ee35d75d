#include "QuorGUIUpdate.h"

#include "IQuorEditorContainerProvider.h"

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

QString Translated(IQuorEditorContainerProvider* provider, const QString& text)
{
    Hwinfo_ns::IQuorLanguageProvider* language = provider ? provider->GetLanguageProvider() : nullptr;
    return language ? language->TranslateWithWildcard(text, QString()) : text;
}

// Holds the combo box's signals off for a scope.
class TBlockScope
{
public:
    explicit TBlockScope(QComboBox* combo) : m_combo(combo), m_was(combo->blockSignals(true)) {}
    ~TBlockScope() { m_combo->blockSignals(m_was); }

private:
    QComboBox* m_combo;
    bool m_was;
};

QVariant ProviderData(Bo_ns::IItemIDProvider* provider)
{
    return QVariant::fromValue(static_cast<void*>(provider));
}

} // namespace

Bo_ns::IItemIDProvider* ComboItemProvider(const QComboBox* combo, int index)
{
    if (!combo || index < 0 || index >= combo->count())
        return nullptr;
    return static_cast<Bo_ns::IItemIDProvider*>(combo->itemData(index, kComboProviderRole).value<void*>());
}

Bo_ns::IItemIDRefBase* GetItemIDRefBase(Bo_ns::IQuorPropertyManager* manager, const QString& name)
{
    return manager ? dynamic_cast<Bo_ns::IItemIDRefBase*>(manager->GetPropObject(name, true)) : nullptr;
}

Bo_ns::TItemIDRefBase* GetItemIDRefObject(Bo_ns::IQuorPropertyManager* manager, const QString& name)
{
    return manager ? dynamic_cast<Bo_ns::TItemIDRefBase*>(manager->GetPropObject(name, true)) : nullptr;
}

void FillGC_Items(QComboBox* combo, Bo_ns::IQuorClass* object, IQuorEditorContainerProvider* provider,
                  Bo_ns::IQuorItemIDDef* definition)
{
    if (!combo)
        return;
    Bo_ns::TObjectsList items(nullptr, QStringLiteral("FillGC_Items"));
    TBlockScope block(combo);
    Bo_ns::IItemRegister* itemRegister = provider ? provider->GetItemRegister() : nullptr;
    if (itemRegister && definition)
        itemRegister->GetProviderList(dynamic_cast<Bo_ns::IBlockObject*>(object), definition, items);
    int i = 0;
    for (const Bo_ns::TListObject& entry : items) {
        const QString text = Translated(provider, entry.Caption());
        if (i < combo->count()) {
            combo->setItemText(i, text);
            combo->setItemData(i, entry.GetValue());
        } else {
            combo->addItem(text, entry.GetValue());
        }
        combo->setItemData(i, ProviderData(entry.GetObject<Bo_ns::IItemIDProvider>()), kComboProviderRole);
        ++i;
    }
    for (int line = combo->count() - 1; line >= i; --line)
        combo->removeItem(line);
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
        auto* number = dynamic_cast<Bo_ns::TItemIDRefBase*>(reference);
        Bo_ns::IItemRegister* itemRegister = reference->GetRegister();
        Bo_ns::IQuorItemIDDef* definition = reference->GetDef();
        const uint32_t id = number ? number->GetID() : 0;
        Bo_ns::IItemIDProvider* current =
            itemRegister && definition ? itemRegister->FindProvider(definition->GetSchema(), reference, id) : nullptr;
        const uint32_t currentID = current ? current->GetID() : 0;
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

void FitComboDropDownWidth(QComboBox* combo)
{
    if (!combo)
        return;
    int width = combo->width();
    const QFontMetrics metrics(combo->font());
    for (int i = 0; i < combo->count(); ++i)
        width = std::max(width, metrics.horizontalAdvance(combo->itemText(i)));
    if (combo->count() > combo->maxVisibleItems())
        width += combo->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, combo);
    combo->view()->setMinimumWidth(width + 5);
}
