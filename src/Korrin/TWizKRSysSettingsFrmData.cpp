/*
 * Creates, clears and destroys the status rows' records here, where LogicID.h makes TLogicID
 * complete, as the record's unique_ptr needs when Reset or the destructor frees the condition.
 */
#include "TWizKRSysSettingsFrmData.h"

#include "LogicID.h"

TWizKRSysSettingsFrmData::TTFTStateNodeData::TTFTStateNodeData() = default;

TWizKRSysSettingsFrmData::TTFTStateNodeData::~TTFTStateNodeData() = default;

void TWizKRSysSettingsFrmData::TTFTStateNodeData::Reset()
{
    Element.clear();
    Label.clear();
    ColorName.clear();
    ColorIndex = 0;
    Color = QColor();
    Condition.reset();
}

TWizKRSysSettingsFrmData::TWizKRSysSettingsFrmData(QTreeView* states) : States(states) {}

TWizKRSysSettingsFrmData::~TWizKRSysSettingsFrmData() = default;
