#include "TDeviceListModel.h"

#include <QBrush>
#include <QFont>

const std::array<TDeviceListModel::TColumn, TDeviceNodeData::kColumnCount> &TDeviceListModel::Columns()
{
    static const std::array<TColumn, TDeviceNodeData::kColumnCount> kColumns{{
        {"Project ID", 60},
        {"Hardware Name", 90},
        {"Device Name", 90},
        {"MAC-Addr.", 120},
        {"Device Type", 100},
        {"FW-Version", 80},
        {"Broadcast", 60},
        {"Conn", 40},
        {"IP-Address", 120},
        {"Applications", 100},
        {"Protocol State", 80},
        {"Log Level", 60},
        {"Traffic", 0},
        {"Delay", 0},
    }};
    return kColumns;
}

TDeviceListModel::TDeviceListModel(QObject *parent) : QAbstractTableModel(parent)
{
}

void TDeviceListModel::Refill(const std::deque<TShortDevInfo> &records)
{
    std::vector<TDeviceNodeData> nodes;
    nodes.reserve(records.size());
    for (const TShortDevInfo &record : records)
        nodes.push_back(TDeviceNodeData::FromRecord(record));
    bool sameDevices = nodes.size() == m_nodes.size();
    for (std::size_t i = 0; sameDevices && i < nodes.size(); ++i)
        sameDevices = Kestralib_ns::TDeviceAddr::IsSameAddress(nodes[i].Addr, m_nodes[i].Addr);
    if (sameDevices)
    {
        // Selection, focus and scroll position stay.
        m_nodes = std::move(nodes);
        if (!m_nodes.empty())
            emit dataChanged(index(0, 0), index(int(m_nodes.size()) - 1, TDeviceNodeData::kColumnCount - 1));
        return;
    }
    beginResetModel();
    m_nodes = std::move(nodes);
    endResetModel();
}

void TDeviceListModel::Clear()
{
    beginResetModel();
    m_nodes.clear();
    endResetModel();
}

const TDeviceNodeData *TDeviceListModel::Node(int row) const
{
    return row >= 0 && row < int(m_nodes.size()) ? &m_nodes[std::size_t(row)] : nullptr;
}

int TDeviceListModel::RowOf(const Kestralib_ns::TDeviceAddr &address) const
{
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        if (Kestralib_ns::TDeviceAddr::IsSameAddress(m_nodes[i].Addr, address))
            return int(i);
    // The device's row changes its address when a connection to it comes or goes.
    for (std::size_t i = 0; i < m_nodes.size(); ++i)
        if (Kestralib_ns::TDeviceAddr::IsSameDevice(address, m_nodes[i].Addr))
            return int(i);
    return -1;
}

int TDeviceListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_nodes.size());
}

int TDeviceListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : TDeviceNodeData::kColumnCount;
}

QVariant TDeviceListModel::data(const QModelIndex &index, int role) const
{
    const TDeviceNodeData *node = Node(index.row());
    if (!node || index.column() < 0 || index.column() >= TDeviceNodeData::kColumnCount)
        return {};
    switch (role)
    {
    case Qt::DisplayRole:
        return node->Texts[std::size_t(index.column())];
    case Qt::ForegroundRole:
        if (index.column() == TDeviceNodeData::kAddressColumn)
            return QBrush(Qt::blue);
        return {};
    case Qt::FontRole:
        if (index.column() == TDeviceNodeData::kAddressColumn)
        {
            QFont font;
            font.setUnderline(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant TDeviceListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= TDeviceNodeData::kColumnCount)
        return {};
    if (role == Qt::DisplayRole)
        return QString::fromLatin1(Columns()[std::size_t(section)].caption);
    if (role == Qt::ToolTipRole && section == TDeviceNodeData::kAddressColumn)
        return QString::fromLatin1(kAddressHint);
    return {};
}
