#include "TModeMenuItem.h"

#include "HWPartMode.h"
#include "IHWInfo.h"
#include "IHWInfoDB.h"
#include "IHWPartInfo.h"

#include <QMenu>

namespace {
constexpr qint32 kSeparator = 0x7FFFFFFA;
}

void ClearModeMenu(QMenu* menu)
{
    if (!menu)
        return;
    // The menu's own items go with their tags; an action lent by somebody else is only removed.
    for (QAction* item : menu->actions()) {
        menu->removeAction(item);
        if (item->parent() == menu && item->associatedObjects().isEmpty())
            delete item;
    }
}

void BuildModeMenu(QMenu* menu, const TModeMenuClick& click, const TModeMenuItemCallback& callback, void* data,
                   const Bo_ns::TObjectsList& entries)
{
    if (!menu)
        return;
    ClearModeMenu(menu);
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    for (const Bo_ns::TListObject& source : entries) {
        if (source.GetValue() == kSeparator) {
            auto* separator = new QAction(QStringLiteral("-"), menu);
            separator->setSeparator(true);
            menu->addAction(separator);
            continue;
        }
        Hwinfo_ns::IHWPartInfo* part = db ? db->GetPartInfo(quint32(source.GetValue())) : nullptr;
        if (!part)
            continue;
        auto* mode = dynamic_cast<Hwinfo_ns::THWPartMode*>(db->GetPartMode(part, source.GetData()));
        int image = -1;
        bool enabled = true;
        Bo_ns::TListObject entry(source);
        if (callback) {
            entry.SetObject(part, false);
            callback(data, entry, mode ? qint64(mode->GetActiveFctBlockBits()) : -1, image, enabled);
        }
        const QString modeText = mode ? mode->GetLabel() : QString();
        auto* item = new TModeMenuItem(part->GetName() + QLatin1Char(' ') + modeText, entry, menu);
        const QString hex = QStringLiteral("%1").arg(quint32(source.GetValue()), 8, 16, QLatin1Char('0')).toUpper();
        item->setObjectName(menu->objectName() + QLatin1Char('_') + hex);
        item->setEnabled(enabled);
        item->setProperty("imageIndex", image);
        if (click)
            QObject::connect(item, &QAction::triggered, item, [click, item] { click(item); });
        menu->addAction(item);
    }
    menu->setEnabled(!menu->actions().isEmpty());
}

const Bo_ns::TListObject* ModeMenuEntry(const QAction* item)
{
    const auto* modeItem = dynamic_cast<const TModeMenuItem*>(item);
    return modeItem ? &modeItem->Tag : nullptr;
}
