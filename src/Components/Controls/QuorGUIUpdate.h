#pragma once
// Helpers that fill list controls with the candidates of an item-ID reference property, select
// the current value and widen a combo box's drop-down list to its widest entry. A line's data
// (Qt::UserRole) is the item's ID, its object (kComboProviderRole) the item itself. Main thread only.
#include <QString>
#include <Qt>

#include <cstdint>

class QComboBox;
class TQuorRadioGroup;
class IQuorEditorContainerProvider;
namespace Bo_ns {
class IItemIDProvider;
class IItemIDRefBase;
class IQuorClass;
class IQuorItemIDDef;
class IQuorPropertyManager;
class TItemIDRefBase;
} // namespace Bo_ns

// The line's data role that holds the item (an item-ID provider) the line stands for.
inline constexpr int kComboProviderRole = Qt::UserRole + 1;
// The item of the line; null for a line without one or an index out of range.
Bo_ns::IItemIDProvider* ComboItemProvider(const QComboBox* combo, int index);

// The part of an editor's data text at the index, the parts split at commas and trimmed; empty
// when the text has fewer parts.
QString DataTextPart(const QString& text, int index);
// The object held in the named object-valued property as item-ID reference; null when absent or
// of another kind.
Bo_ns::IItemIDRefBase* GetItemIDRefBase(Bo_ns::IQuorPropertyManager* manager, const QString& name);
Bo_ns::TItemIDRefBase* GetItemIDRefObject(Bo_ns::IQuorPropertyManager* manager, const QString& name);
// Fills the combo box with the items the object may use for the definition, translated; lines
// that stay are reused in place, lines beyond the candidates go.
void FillGC_Items(QComboBox* combo, Bo_ns::IQuorClass* object, IQuorEditorContainerProvider* provider,
                  Bo_ns::IQuorItemIDDef* definition);
void FillGC_Items(TQuorRadioGroup* group, Bo_ns::IQuorClass* object, IQuorEditorContainerProvider* provider,
                  Bo_ns::IQuorItemIDDef* definition);
// The candidates of the reference property, the current value selected (given a line of its own
// at the top when it is not among them), and the drop-down widened.
void FillComboItemIDRef(QComboBox* combo, Bo_ns::IQuorPropertyManager* manager,
                        IQuorEditorContainerProvider* provider, const QString& name);
// The candidates of the reference property as the group's lines, the current value's line
// checked; none checked when the value is not among them.
void FillRadioGroupItemIDRef(TQuorRadioGroup* group, Bo_ns::IQuorPropertyManager* manager,
                             IQuorEditorContainerProvider* provider, const QString& name);
// The item a line stands for: the item of the line's ID in the provider's item register, in the
// schema of the named reference property; null without one.
Bo_ns::IItemIDProvider* FindLineItem(Bo_ns::IQuorPropertyManager* manager, IQuorEditorContainerProvider* provider,
                                     const QString& name, uint32_t id);
// The drop-down list as wide as the widest item (and a scroll bar when the items do not fit) plus 5.
void FitComboDropDownWidth(QComboBox* combo);
