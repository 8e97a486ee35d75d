#pragma once
// The part-mode menu of the IO unit editors: one item per part type and mode of a list, each
// carrying its own copy of the list entry. Main thread only.
#include "ListObject.h"

#include <QAction>

#include <functional>

class QMenu;

// An item of the mode menu; it owns the copy of its entry (its tag), freed with the item.
class TModeMenuItem : public QAction
{
public:
    TModeMenuItem(const QString& caption, const Bo_ns::TListObject& entry, QObject* parent)
        : QAction(caption, parent), Tag(entry)
    {
    }
    Bo_ns::TListObject Tag;
};

using TModeMenuClick = std::function<void(QAction* item)>;
// (callback data, entry with the part definition as its object, the mode's "ActiveFctBlockBits" or
// -1 when the part has no such mode, image index, enabled).
using TModeMenuItemCallback =
    std::function<void(void* data, Bo_ns::TListObject& entry, qint64 fctBlockBits, int& imageIndex, bool& enabled)>;

// Replaces the menu's items by one per entry (value: part type, data: mode); 0x7FFFFFFA is a
// separator, a type the database does not know adds nothing. The menu is enabled exactly when it
// has items.
void BuildModeMenu(QMenu* menu, const TModeMenuClick& click, const TModeMenuItemCallback& callback, void* data,
                   const Bo_ns::TObjectsList& entries);
// Removes and frees every item with its tag; nothing for no menu.
void ClearModeMenu(QMenu* menu);
// The entry copy an item carries; null for a separator or a foreign action.
const Bo_ns::TListObject* ModeMenuEntry(const QAction* item);
