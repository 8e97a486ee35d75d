#pragma once
// What the wizard's "System Settings" page reads of the device while it is shown: the main view
// whose status elements it lists (its number as the first entry's value), the colour codes of the
// project's palette and the records of the status rows. Main thread only.
#include "TVSTNodeDataHlpr.h"
#include "TVSTTreeModel.h"

#include "ListObject.h"

#include <QColor>
#include <QString>

#include <memory>

class QTreeView;

namespace Krd_ns {
class TLogicID;
}

class TWizKRSysSettingsFrmData
{
public:
    // One row of the status list: the element text, the label, the colour's name, index and RGB
    // value, and the row's condition (owned).
    class TTFTStateNodeData : public TVSTNodeRecord
    {
    public:
        TTFTStateNodeData();
        ~TTFTStateNodeData() override;
        void Reset();

        QString Element;
        QString Label;
        QString ColorName;
        int ColorIndex = 0;
        QColor Color;
        std::unique_ptr<Krd_ns::TLogicID> Condition;
    };

    explicit TWizKRSysSettingsFrmData(QTreeView* states);
    ~TWizKRSysSettingsFrmData();

    Bo_ns::TObjectsList MainViews;
    // Entries carry the palette's colour codes (IColorCode) with their IDs as values.
    Bo_ns::TObjectsList ColorCodes;
    TVSTNodeDataHlpr<TTFTStateNodeData> States;
};
