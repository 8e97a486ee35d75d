#pragma once
// The rows of the main window's device list: one node per record of the last
// refresh, flat, in the core's order. The address column reads as a link.
#include "TDeviceNodeData.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <deque>
#include <vector>

class TDeviceListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    struct TColumn
    {
        const char *caption;
        int width; // 0: the view's default
    };
    static const std::array<TColumn, TDeviceNodeData::kColumnCount> &Columns();
    static constexpr const char *kAddressHint = "Click Address to start Maintenance view";

    explicit TDeviceListModel(QObject *parent = nullptr);

    // Takes the records of a refresh: rows of the same devices change in place, any other change
    // builds the list anew.
    void Refill(const std::deque<TShortDevInfo> &records);
    void Clear();
    const TDeviceNodeData *Node(int row) const;
    // The row of the address, else the first row of the same device; -1 without one.
    int RowOf(const Kestralib_ns::TDeviceAddr &address) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    std::vector<TDeviceNodeData> m_nodes;
};
