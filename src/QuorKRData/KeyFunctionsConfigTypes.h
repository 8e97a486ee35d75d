#pragma once
// The records of the key-function tree: its nodes, one record per key
// function and per group, and the extent of each top-level subtree.
#include "QuorEditObject.h"

#include <QString>
#include <QtGlobal>

#include <deque>
#include <set>
#include <utility>
#include <vector>

namespace Bo_ns {
class TXMLClassDef;
}

namespace Keyfunctions_ns {

// Kinds of a node and of the XML classes the tree is built from.
enum : qint32
{
    kfkGroup = 1,
    kfkFunction = 2,
    // The schema numbers of the registered types "KR5_KEY_FUNCTION" and "KR5_KEY_FUNCTION_GROUP".
    kfcKeyFunction = 72,
    kfcKeyFunctionGroup = 73,
};

// A member value that the database could not resolve.
inline constexpr qint32 KFNotResolved = 0x7FFFFFFA;

// One resolved member reference: its value and its name.
using TKFMember = std::pair<qint32, QString>;

// A node of the tree; its edit-object name is its label.
class TKFStructInfo : public Bo_ns::TQuorEditObject
{
public:
    QString GetName() const override { return Label; }
    bool SetName(const QString& name) override
    {
        Label = name;
        return true;
    }
    void ReleaseEditObject(IQuorEditObject*) override {}

    QString Label;
    qint32 Kind = -1;
    const Bo_ns::TXMLClassDef* Class = nullptr; // not owned
    qint32 InfoIndex = -1;
    qint32 Parent = -1;
    qint32 OwnIndex = -1;
    std::deque<quint32> Children;
    qint32 ModeFilter = -1;
    qint32 ModuleAllowed = -1;
    qint32 ModuleDenied = -1;
};

// One record per key-function ID.
struct TKFInfo
{
    quint16 FunctionID = 0;
    QString Label;
    QString FullName;
    std::set<qint32> Nodes;
    quint8 Orphan = 0;
};

struct TKFGroupSubInfo
{
    QString Name;
};

// One record per group name.
struct TKFGroupInfo
{
    QString FullName;
    QString Label;
    std::deque<TKFGroupSubInfo> SubInfos; // left empty by the load
    std::vector<TKFMember> Members;
};

// The extent of a top-level node's subtree in the node table.
struct TKFRootInfo
{
    qint32 LastIndex = -1;
    qint32 FirstIndex = -1;
};

// The state of one load.
struct TKFLoadInfo
{
    int Depth = -1;
    std::set<QString> Visited;
    QString Text;
};

} // namespace Keyfunctions_ns
