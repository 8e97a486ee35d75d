/*
 * Streams, searches and empties the description and item list of an installer database. DoIOObject
 * serves reading and writing alike, so its order of blocks is the stored layout.
 */
#include "TQuorInstallerDataSet.h"

#include "BlockFilter.h"

namespace Inst_ns {

TQuorInstallerDataSet::TQuorInstallerDataSet(Bo_ns::IBlockObject *parent)
    : TBlockObject(parent)
    , Description(this, 1024, QString(), Bo_ns::vsoBigSize)
    , Items(this, 2, u"Quor InstallDB DataSet", 0)
{
}

qint16 TQuorInstallerDataSet::DoIOObject(Bo_ns::TBlockFilter *filter)
{
    Bo_ns::TBlockFilter *values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOValue(u"Description", &Description);
    EndIOBlock(values);
    Bo_ns::IBlockObject *items = &Items;
    filter->DoIONamedBO(u"&Files", items, 2);
    return state;
}

TQuorInstallItem *TQuorInstallerDataSet::FindItem(uint32_t id)
{
    // Searches by sibling ID, not by position.
    return Items.GetByID(id);
}

TQuorInstallItem *TQuorInstallerDataSet::GetOrCreateItem(uint32_t id)
{
    if (TQuorInstallItem *item = FindItem(id))
        return item;
    auto *item = new TQuorInstallItem(&Items);
    // The ID is set before the insertion, so the item enters the list already carrying the ID that
    // FindItem looks for.
    item->SetID(id, 0);
    Items.InsertElem(Bo_ns::BO_END_POS, item, true);
    return item;
}

void TQuorInstallerDataSet::ClearItems()
{
    Items.Clear();
    Description.SetText(QString());
}

} // namespace Inst_ns
