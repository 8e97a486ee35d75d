#pragma once
// The key-function tree: which key functions exist, how they are grouped for
// the user and on which keys (carrier types and part types) each may be placed.
// Loaded from the hardware database on first use; a project close empties it so
// that the next query loads it from the database then current. Queries answer
// copies, so nothing a caller holds is invalidated by a clear.
// Main thread only; the tables have no lock.
#include "KeyFunctionsConfigTypes.h"

#include <QString>

#include <deque>
#include <map>
#include <memory>
#include <set>

namespace Krd_ns {
class IKeyCarrier;
}

namespace Keyfunctions_ns {

class IKFTreeSource;

class TKeyFunctionsConfig
{
public:
    // Observer codes.
    enum : int
    {
        kfoLoadBegins = 1,
        kfoLoadEnded = 2,
        kfoClearBegins = 4,
        kfoClearEnded = 5,
        kfoInstalled = 6,
        kfoReplaced = 7,
    };
    using TObserver = void (*)(int code, void* data);

    // Without a source the tree reads the process's hardware database.
    explicit TKeyFunctionsConfig(IKFTreeSource* source = nullptr);
    ~TKeyFunctionsConfig();
    TKeyFunctionsConfig(const TKeyFunctionsConfig&) = delete;
    TKeyFunctionsConfig& operator=(const TKeyFunctionsConfig&) = delete;

    // The process's tree.
    static TKeyFunctionsConfig& Instance();

    // With reload, clears first; loads when not loaded. Answers the loaded flag.
    bool GetKeyFunctionTree(bool reload);
    void ClearKeyFunctionsConfig();
    bool IsLoaded() const { return m_loaded; }

    // The node at the index; the empty node outside the table.
    TKFStructInfo GetKFNode(int index);
    TKFStructInfo GetRootNode();
    int GetNodeCount();
    QString GetKFLabel(int kind, int index) const;
    // The first top-level node that passes the mode filter of the carrier type and the module
    // filter of the part type.
    bool FindTopLevelNode(quint32 carrierType, quint32 partType, TKFStructInfo& node);
    // By index or by function ID; the empty record when missing.
    TKFInfo GetKFInfo(quint32 value, bool byIndex);
    // The group record at the index; the empty record when missing.
    TKFGroupInfo GetGroupInfo(int index);
    QString GetKeyFunctionLabel(quint16 functionID, bool withGroup, Krd_ns::IKeyCarrier* carrier);
    QString GetKeyFunctionLabel(quint16 functionID, bool withGroup, quint32 carrierType, quint32 partType);
    quint32 GetOnlyCarrierTypeOf(quint16 functionID);
    int FindFunctionNodeBelow(int topLevelNode, quint16 functionID);
    bool IsFunctionForCarrierType(quint32 carrierType, const TKFInfo& record) const;
    bool IsFunctionForPartType(quint32 partType, const TKFInfo& record) const;
    // The node's own filters: the carrier type (not 0) in its mode set when it has one; the part
    // type (not 0) in its allowed set and not in its denied set, each when it has one.
    bool PassesModeFilter(quint32 carrierType, const TKFStructInfo& node) const;
    bool PassesModuleFilter(quint32 partType, const TKFStructInfo& node) const;
    bool PassesModeFilterUpwards(quint32 carrierType, int node) const;
    bool PassesModuleFilterUpwards(quint32 partType, int node) const;
    bool SetKFTreeObserver(TObserver observer, void* data);

    // The lines of the last load about entries it skipped.
    QString GetLoadDiagnostics() const { return m_load.Text; }
    // The shared filter sets, for the editors and the tests.
    int GetModeSetCount() const { return int(m_modeSets.size()); }
    int GetModuleSetCount() const { return int(m_moduleSets.size()); }
    std::set<quint32> GetModeSet(int index) const;
    std::set<quint32> GetModuleSet(int index) const;

    // The source the tree reads; null goes back to the hardware database. Clears the tree.
    void SetSource(IKFTreeSource* source);

private:
    void Notify(int code);
    void Load();
    void LoadKFNode(int index);
    TKFStructInfo& Node(int index);
    const TKFStructInfo* FindNode(int index) const;
    const TKFInfo* FindFunction(quint16 functionID) const;
    qint32 ReadModeFilter(const Bo_ns::TXMLClassDef* xmlClass);
    qint32 ReadModuleFilter(const Bo_ns::TXMLClassDef* xmlClass, const QString& name);
    void ReadFilters(TKFStructInfo& node);
    // The resolved values of a class's filter text; false when nothing resolves.
    bool ReadFilterValues(const Bo_ns::TXMLClassDef* xmlClass, const QString& name, const QString& define,
                          std::set<quint32>& values, quint32& crc);
    std::vector<TKFMember> ResolveFunctionNames(const QString& text);
    IKFTreeSource* Source();

    IKFTreeSource* m_source;
    std::unique_ptr<IKFTreeSource> m_ownSource;
    std::deque<TKFStructInfo> m_nodes;
    TKFStructInfo m_root;
    std::deque<TKFInfo> m_functions;
    std::map<quint16, int> m_functionMap;
    std::deque<TKFGroupInfo> m_groups;
    std::map<QString, int> m_groupMap;
    std::deque<std::set<quint32>> m_modeSets;
    std::deque<std::set<quint16>> m_moduleSets;
    std::map<quint32, int> m_modeCrcs;
    std::map<quint32, int> m_moduleCrcs;
    std::map<int, TKFRootInfo> m_rootInfos;
    TKFLoadInfo m_load;
    bool m_loaded = false;
    TObserver m_observer = nullptr;
    void* m_observerData = nullptr;
};

} // namespace Keyfunctions_ns
