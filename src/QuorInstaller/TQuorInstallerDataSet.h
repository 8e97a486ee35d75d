#pragma once
// The content of an installer database: a description and the install items, whose sibling ids
// are the item ids.

#include "TQuorInstallItem.h"

#include "BOVector.h"

namespace Inst_ns {

class IQuorInstallerDataSet
{
public:
    virtual Bo_ns::IBOBaseVector *GetItems() = 0;

protected:
    ~IQuorInstallerDataSet() = default;
};

class TQuorInstallerDataSet : public Bo_ns::TBlockObject, public IQuorInstallerDataSet
{
public:
    explicit TQuorInstallerDataSet(Bo_ns::IBlockObject *parent = nullptr);

    qint16 DoIOObject(Bo_ns::TBlockFilter *filter) override;
    Bo_ns::IBOBaseVector *GetItems() override { return &Items; }

    // The item with that id, null when there is none.
    TQuorInstallItem *FindItem(uint32_t id);
    // The item with that id, or a new one appended at the end and given the id.
    TQuorInstallItem *GetOrCreateItem(uint32_t id);
    void ClearItems();

    Bo_ns::TBVarString2 Description;
    Bo_ns::TBOVector<TQuorInstallItem, 0, 0> Items;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Inst_ns::TQuorInstallerDataSet"); }
};

} // namespace Inst_ns
