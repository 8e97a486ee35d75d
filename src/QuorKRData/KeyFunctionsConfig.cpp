/*
 * Loads the tree of key functions and function groups from a source and answers which functions
 * suit a carrier type and a part type. Nodes describe places in the tree, while records hold what
 * belongs to a function or group itself, so one record can serve several nodes; the two are linked
 * by indexes into the vectors. Filters are kept as shared value sets that nodes also name by
 * index. Queries that call GetKeyFunctionTree load on first use, whereas the const ones work only
 * on what is already loaded. An observer is told when loading and clearing begin and end.
 */
#include "KeyFunctionsConfig.h"

#include "HWKFTreeSource.h"
#include "IKFTreeSource.h"
#include "IKeyCarrier.h"

#include "StreamCRC.h"

namespace Keyfunctions_ns {

namespace {

const QString RootName = QStringLiteral("KFTreeRoot");
const QString FunctionPrefix = QStringLiteral("KEYFUNCTION.");

// The registered type a define name stands for; empty for defines the tree does not accept.
QString RegisteredTypeOf(const QString& define)
{
    // Case is ignored, so "KeyFunction.NoFct" and "KEYFUNCTION.NoFct" lead to the same registered
    // type.
    if (define.compare(QLatin1String("KEYFUNCTIONGROUP"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("KR5_KEY_FUNCTION_GROUP");
    if (define.compare(QLatin1String("KEYFUNCTION"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("KR5_KEY_FUNCTION");
    return QString();
}

} // namespace

TKeyFunctionsConfig::TKeyFunctionsConfig(IKFTreeSource* source) : m_source(source)
{
    m_root.Kind = kfkGroup;
}

TKeyFunctionsConfig::~TKeyFunctionsConfig() = default;

TKeyFunctionsConfig& TKeyFunctionsConfig::Instance()
{
    static TKeyFunctionsConfig instance;
    return instance;
}

// A source that was handed in wins and stays its owner's. The hardware source is made only when
// none was given, and is then kept for the life of this object.
IKFTreeSource* TKeyFunctionsConfig::Source()
{
    if (m_source)
        return m_source;
    if (!m_ownSource)
        m_ownSource = std::make_unique<THWKFTreeSource>();
    return m_ownSource.get();
}

void TKeyFunctionsConfig::SetSource(IKFTreeSource* source)
{
    // Clearing comes first because the nodes hold class pointers obtained from the old source.
    // Nothing is loaded here; the next query that needs the tree does that from the new source.
    ClearKeyFunctionsConfig();
    m_source = source;
}

void TKeyFunctionsConfig::Notify(int code)
{
    if (m_observer)
        m_observer(code, m_observerData);
}

// Holds one observer at a time, identified by function and data together, so the same function
// with other data counts as new. The old one hears kfoReplaced before it is dropped. A null
// observer just ends the notifications.
bool TKeyFunctionsConfig::SetKFTreeObserver(TObserver observer, void* data)
{
    if (observer == m_observer && data == m_observerData)
        return false;
    if (m_observer)
        m_observer(kfoReplaced, m_observerData);
    m_observer = observer;
    m_observerData = data;
    Notify(kfoInstalled);
    // An observer that arrives after the load would otherwise wait for an event that has already
    // passed.
    if (m_loaded)
        Notify(kfoLoadEnded);
    return true;
}

// ---- loading and clearing --------------------------------------------------------------

bool TKeyFunctionsConfig::GetKeyFunctionTree(bool reload)
{
    if (reload)
        ClearKeyFunctionsConfig();
    if (!m_loaded)
        Load();
    return m_loaded;
}

// Without a loaded tree this does nothing and sends no events. At kfoClearBegins the old tree can
// still be read; at kfoClearEnded the loaded flag is already off, so a query from there starts a
// fresh load. Indexes kept from before mean nothing afterwards.
void TKeyFunctionsConfig::ClearKeyFunctionsConfig()
{
    if (!m_loaded)
        return;
    Notify(kfoClearBegins);
    m_nodes.clear();
    m_functions.clear();
    m_functionMap.clear();
    m_groups.clear();
    m_groupMap.clear();
    m_root.Children.clear();
    m_modeSets.clear();
    m_moduleSets.clear();
    m_modeCrcs.clear();
    m_moduleCrcs.clear();
    m_rootInfos.clear();
    m_loaded = false;
    Notify(kfoClearEnded);
}

std::vector<TKFMember> TKeyFunctionsConfig::ResolveFunctionNames(const QString& text)
{
    // Both defines are offered because one list may mix functions and groups.
    return Source()->ResolveMembers(text, {QStringLiteral("KEYFUNCTION"), QStringLiteral("KEYFUNCTIONGROUP")});
}

void TKeyFunctionsConfig::Load()
{
    // The loaded flag is set only at the end, so an observer must not query the tree on
    // kfoLoadBegins: the query would start another load, which sends the same event again. On
    // kfoLoadEnded queries are fine.
    IKFTreeSource* source = Source();
    Notify(kfoLoadBegins);
    m_load = TKFLoadInfo();

    TKFGroupInfo root;
    root.FullName = RootName;
    root.Label = source->GetLabel(RootName);
    // The root has no "Functions" text as other groups have, so its members are joined into one,
    // such as "A,B,", and resolved by the same path.
    QString names;
    for (const TKFMember& member : source->ListDefineMembers(RootName))
        names += member.second + QLatin1Char(',');
    root.Members = ResolveFunctionNames(names);
    m_groups.push_back(std::move(root));
    m_groupMap[RootName] = int(m_groups.size()) - 1;

    // The root node lives outside m_nodes and is rebuilt on each load, as clearing empties only
    // its children. Its record must already be in m_groups, because LoadKFNode finds the members
    // through InfoIndex.
    m_root = TKFStructInfo();
    m_root.Kind = kfkGroup;
    m_root.InfoIndex = m_groupMap[RootName];
    m_root.Label = m_groups.back().Label;
    LoadKFNode(-1);

    m_loaded = true;
    // The checksum maps serve only to find equal sets during the load. The sets themselves stay,
    // since the nodes refer to them.
    m_modeCrcs.clear();
    m_moduleCrcs.clear();
    Notify(kfoLoadEnded);
}

// A negative index means the root here, while FindNode answers null for it. LoadKFNode asks again
// by index at each step instead of keeping a reference, since m_nodes grows as it runs.
TKFStructInfo& TKeyFunctionsConfig::Node(int index)
{
    return index < 0 ? m_root : m_nodes[size_t(index)];
}

// Appends one node per resolved member of the group at this index and descends into member groups
// at once, so a group's subtree lies directly behind it in m_nodes. Problems are collected as text
// in m_load, and loading goes on with the next member.
void TKeyFunctionsConfig::LoadKFNode(int index)
{
    ++m_load.Depth;
    if (m_load.Depth == 1) {
        m_rootInfos[index].FirstIndex = index;
        m_load.Visited.clear();
        for (TKFInfo& function : m_functions)
            function.Orphan = 1;
    }
    const bool isGroup = Node(index).Kind == kfkGroup;
    const qint32 groupIndex = isGroup ? Node(index).InfoIndex : -1;
    const bool hasGroup = groupIndex >= 0 && groupIndex < qint32(m_groups.size());
    const QString groupName = hasGroup ? m_groups[size_t(groupIndex)].FullName : QString();
    // A group is expanded only the first time its name turns up, which also ends the recursion
    // when groups contain one another. A later node of the same group keeps its label and record
    // but gets no children.
    if (m_load.Visited.count(groupName) == 0) {
        m_load.Visited.insert(groupName);
        // A copy: the loop appends records.
        const std::vector<TKFMember> members =
            hasGroup ? m_groups[size_t(groupIndex)].Members : std::vector<TKFMember>();
        if (members.empty())
            m_load.Text += QStringLiteral("Got EMPTY KeyFunctions-Group(%1)\n").arg(groupName);
        for (const TKFMember& member : members) {
            if (member.first == KFNotResolved) {
                m_load.Text += QStringLiteral("Could not resolve configured KeyFunction or Group name(%1) parent(%2)\n")
                                   .arg(member.second, groupName);
                continue;
            }
            // The node joins its parent before its class is known. If no class is found or the
            // kind is unexpected, it stays in the tree as a child without a record.
            TKFStructInfo fresh;
            fresh.OwnIndex = qint32(m_nodes.size());
            fresh.Parent = Node(index).OwnIndex;
            m_nodes.push_back(fresh);
            const int child = fresh.OwnIndex;
            Node(index).Children.push_back(quint32(child));

            // A bare name is taken as a function: "NoFct" becomes "KEYFUNCTION.NoFct". A name with
            // a dot is kept, and the part before the first dot selects the registered type.
            const QString fullName = member.second.contains(QLatin1Char('.')) ? member.second
                                                                               : FunctionPrefix + member.second;
            const QString type = RegisteredTypeOf(fullName.section(QLatin1Char('.'), 0, 0));
            qint32 kind = 0;
            const Bo_ns::TXMLClassDef* xmlClass =
                type.isEmpty() ? nullptr : Source()->FindClass(type, member.first, kind);
            Node(child).Class = xmlClass;
            if (!xmlClass) {
                m_load.Text += QStringLiteral("Got NO IDProvider for KeyFunction or Group name(%1)\n").arg(fullName);
                continue;
            }
            if (kind == kfcKeyFunction) {
                const quint16 id = quint16(member.first);
                // The function ID decides whether a record exists already. A function listed in
                // two groups gets two nodes but one record, whose Nodes then holds both indexes.
                auto known = m_functionMap.find(id);
                if (known == m_functionMap.end()) {
                    TKFInfo record;
                    record.FunctionID = id;
                    record.Orphan = 1;
                    record.FullName = fullName;
                    record.Label = Source()->GetLabel(fullName);
                    m_functions.push_back(std::move(record));
                    known = m_functionMap.emplace(id, int(m_functions.size()) - 1).first;
                    // Filters are read only for the node that brings the function in; further
                    // nodes of the same function keep the filter indexes they were created with.
                    ReadFilters(Node(child));
                }
                TKFInfo& record = m_functions[size_t(known->second)];
                Node(child).Kind = kfkFunction;
                Node(child).InfoIndex = known->second;
                Node(child).Label = record.Label;
                if (isGroup) {
                    if (m_groupMap.count(groupName) == 0)
                        m_load.Text += QStringLiteral("Found no related KeyFunctionGroup(%1) for KeyFunction(%2/0x%3)!\n")
                                           .arg(groupName, record.Label)
                                           .arg(id, 4, 16, QLatin1Char('0'));
                    record.Nodes.insert(child);
                    record.Orphan = 0;
                }
            } else if (kind == kfcKeyFunctionGroup) {
                Node(child).Kind = kfkGroup;
                auto known = m_groupMap.find(fullName);
                if (known == m_groupMap.end()) {
                    TKFGroupInfo record;
                    record.FullName = fullName;
                    record.Label = Source()->GetLabel(fullName);
                    m_groups.push_back(std::move(record));
                    known = m_groupMap.emplace(fullName, int(m_groups.size()) - 1).first;
                    QString functions;
                    Source()->GetStaticValue(xmlClass, QStringLiteral("Functions"), functions);
                    // The members are stored before the descent, because the recursive call reads
                    // them from the record and not from the class.
                    m_groups[size_t(known->second)].Members = ResolveFunctionNames(functions);
                    ReadFilters(Node(child));
                }
                // Kind and InfoIndex must both be set before LoadKFNode runs on the child, which
                // otherwise would find no group behind it and take it for empty.
                Node(child).InfoIndex = known->second;
                Node(child).Label = m_groups[size_t(known->second)].Label;
                LoadKFNode(child);
            } else {
                m_load.Text += QStringLiteral("Got UNEXPECTED IDProvider-Type(%1) for KeyFunction or Group name(%2)\n")
                                   .arg(kind)
                                   .arg(fullName);
            }
        }
    }
    if (m_load.Depth == 1)
        m_rootInfos[index].LastIndex = qint32(m_nodes.size()) - 1;
    --m_load.Depth;
}

// ---- filters -----------------------------------------------------------------------------

bool TKeyFunctionsConfig::ReadFilterValues(const Bo_ns::TXMLClassDef* xmlClass, const QString& name,
                                           const QString& define, std::set<quint32>& values, quint32& crc)
{
    // False means that there is no filter: the value is missing, the text is empty, or none of its
    // names could be resolved. The callers turn that into index -1, which lets everything pass.
    QString text;
    if (!xmlClass || !Source()->GetStaticValue(xmlClass, name, text) || text.isEmpty())
        return false;
    for (const TKFMember& member : Source()->ResolveMembers(text, {define})) {
        if (member.first != KFNotResolved)
            values.insert(quint32(member.first));
    }
    if (values.empty())
        return false;
    // From the set, so that texts naming the same values in another order share one set.
    QString key;
    // The values 3 and 1 give "_1_3" in whichever order the text names them, and so the same
    // checksum.
    for (quint32 value : values)
        key += QStringLiteral("_%1").arg(value);
    crc = Bo_ns::Utf16CRC32(key);
    return true;
}

// Returns an index into m_modeSets, reusing the set of an earlier node that had the same values;
// -1 stands for no filter.
qint32 TKeyFunctionsConfig::ReadModeFilter(const Bo_ns::TXMLClassDef* xmlClass)
{
    std::set<quint32> values;
    quint32 crc = 0;
    if (!ReadFilterValues(xmlClass, QStringLiteral("ModeFilter"), QStringLiteral("KeyCarrierType"), values, crc))
        return -1;
    auto known = m_modeCrcs.find(crc);
    if (known == m_modeCrcs.end()) {
        m_modeSets.push_back(std::move(values));
        known = m_modeCrcs.emplace(crc, int(m_modeSets.size()) - 1).first;
    }
    return known->second;
}

qint32 TKeyFunctionsConfig::ReadModuleFilter(const Bo_ns::TXMLClassDef* xmlClass, const QString& name)
{
    std::set<quint32> values;
    quint32 crc = 0;
    if (!ReadFilterValues(xmlClass, name, QStringLiteral("PartType"), values, crc))
        return -1;
    // Allowed and denied lists share one pool of sets, so a list that one function allows and
    // another denies is stored once. Only the node's field tells which way the set is meant.
    auto known = m_moduleCrcs.find(crc);
    if (known == m_moduleCrcs.end()) {
        std::set<quint16> parts;
        for (quint32 value : values)
            parts.insert(quint16(value));
        m_moduleSets.push_back(std::move(parts));
        known = m_moduleCrcs.emplace(crc, int(m_moduleSets.size()) - 1).first;
    }
    return known->second;
}

void TKeyFunctionsConfig::ReadFilters(TKFStructInfo& node)
{
    node.ModuleAllowed = ReadModuleFilter(node.Class, QStringLiteral("ModuleAllowed"));
    node.ModuleDenied = ReadModuleFilter(node.Class, QStringLiteral("ModuleDenied"));
    node.ModeFilter = ReadModeFilter(node.Class);
}

// Carrier type 0 is refused even by a node without a filter. For other types a missing filter
// accepts, and an existing one must contain the type.
bool TKeyFunctionsConfig::PassesModeFilter(quint32 carrierType, const TKFStructInfo& node) const
{
    if (carrierType == 0)
        return false;
    if (node.ModeFilter < 0 || node.ModeFilter >= qint32(m_modeSets.size()))
        return true;
    return m_modeSets[size_t(node.ModeFilter)].count(carrierType) > 0;
}

bool TKeyFunctionsConfig::PassesModuleFilter(quint32 partType, const TKFStructInfo& node) const
{
    if (partType == 0)
        return false;
    // The sets hold 16-bit values, so a larger part type counts as in no set rather than being cut
    // down to a wrong match. It thus fails an allowed list but is not caught by a denied one.
    const auto holds = [&](qint32 set) {
        return partType <= 0xFFFF && m_moduleSets[size_t(set)].count(quint16(partType)) > 0;
    };
    const qint32 sets = qint32(m_moduleSets.size());
    // Both lists must agree, so a part type named in both is refused. With only 4015 allowed,
    // 60000 fails here; with only 4015 denied, 60000 passes.
    if (node.ModuleAllowed >= 0 && node.ModuleAllowed < sets && !holds(node.ModuleAllowed))
        return false;
    if (node.ModuleDenied >= 0 && node.ModuleDenied < sets && holds(node.ModuleDenied))
        return false;
    return true;
}

// One refusing node on the way up is enough, so a group's filter also binds everything below it.
// The walk ends at the top-level node; the root itself is not tested.
bool TKeyFunctionsConfig::PassesModeFilterUpwards(quint32 carrierType, int node) const
{
    if (node < 0)
        return false;
    for (const TKFStructInfo* n = FindNode(node); n; n = n->Parent < 0 ? nullptr : FindNode(n->Parent)) {
        if (!PassesModeFilter(carrierType, *n))
            return false;
    }
    // An index past the end never enters the loop, and this check keeps it from counting as
    // passed.
    return FindNode(node) != nullptr;
}

bool TKeyFunctionsConfig::PassesModuleFilterUpwards(quint32 partType, int node) const
{
    if (node < 0)
        return false;
    for (const TKFStructInfo* n = FindNode(node); n; n = n->Parent < 0 ? nullptr : FindNode(n->Parent)) {
        if (!PassesModuleFilter(partType, *n))
            return false;
    }
    return FindNode(node) != nullptr;
}

// ---- queries -------------------------------------------------------------------------------

const TKFStructInfo* TKeyFunctionsConfig::FindNode(int index) const
{
    // The pointer leads into m_nodes and must not be kept across a clear or a load.
    return index >= 0 && index < int(m_nodes.size()) ? &m_nodes[size_t(index)] : nullptr;
}

const TKFInfo* TKeyFunctionsConfig::FindFunction(quint16 functionID) const
{
    const auto it = m_functionMap.find(functionID);
    return it == m_functionMap.end() ? nullptr : &m_functions[size_t(it->second)];
}

// Hands out a copy, which outlives a reload, though its indexes then no longer fit the new tree.
// An unknown index gives a default node.
TKFStructInfo TKeyFunctionsConfig::GetKFNode(int index)
{
    GetKeyFunctionTree(false);
    const TKFStructInfo* node = FindNode(index);
    return node ? *node : TKFStructInfo();
}

TKFStructInfo TKeyFunctionsConfig::GetRootNode()
{
    GetKeyFunctionTree(false);
    return m_root;
}

int TKeyFunctionsConfig::GetNodeCount()
{
    GetKeyFunctionTree(false);
    return int(m_nodes.size());
}

// Does not load the tree. A bad index or kind gives a visible marker text instead of an empty
// label.
QString TKeyFunctionsConfig::GetKFLabel(int kind, int index) const
{
    if (kind == kfkFunction)
        return index >= 0 && index < int(m_functions.size()) ? m_functions[size_t(index)].Label
                                                             : QStringLiteral("!!! Unknown KeyFunction Index !!!");
    if (kind == kfkGroup)
        return index >= 0 && index < int(m_groups.size())
                   ? m_groups[size_t(index)].Label
                   : QStringLiteral("!!! Unknown KeyFunction Group Index !!!");
    return QStringLiteral("!!! Invalid KeyFunction Info Type !!!");
}

// Takes the first match in the order of the root's list and tests only the top-level nodes
// themselves. The caller's node is left untouched when none fits.
bool TKeyFunctionsConfig::FindTopLevelNode(quint32 carrierType, quint32 partType, TKFStructInfo& node)
{
    GetKeyFunctionTree(false);
    for (quint32 child : m_root.Children) {
        const TKFStructInfo* top = FindNode(int(child));
        if (top && PassesModeFilter(carrierType, *top) && PassesModuleFilter(partType, *top)) {
            node = *top;
            return true;
        }
    }
    return false;
}

TKFInfo TKeyFunctionsConfig::GetKFInfo(quint32 value, bool byIndex)
{
    GetKeyFunctionTree(false);
    if (byIndex)
        return value < m_functions.size() ? m_functions[value] : TKFInfo();
    // A value above 16 bits is refused instead of cut, since 0x19801 would otherwise find the
    // function 0x9801.
    const TKFInfo* record = value <= 0xFFFF ? FindFunction(quint16(value)) : nullptr;
    return record ? *record : TKFInfo();
}

TKFGroupInfo TKeyFunctionsConfig::GetGroupInfo(int index)
{
    GetKeyFunctionTree(false);
    return index >= 0 && index < int(m_groups.size()) ? m_groups[size_t(index)] : TKFGroupInfo();
}

QString TKeyFunctionsConfig::GetKeyFunctionLabel(quint16 functionID, bool withGroup, Krd_ns::IKeyCarrier* carrier)
{
    // Without a carrier there is no type to choose a group by, so the group is dropped even when
    // it was asked for, and the zeros are never tested.
    if (!carrier)
        return GetKeyFunctionLabel(functionID, false, 0, 0);
    return GetKeyFunctionLabel(functionID, withGroup, quint32(carrier->GetKeyCarrierType()),
                               quint32(carrier->GetCarrierPartType()));
}

QString TKeyFunctionsConfig::GetKeyFunctionLabel(quint16 functionID, bool withGroup, quint32 carrierType,
                                                 quint32 partType)
{
    GetKeyFunctionTree(false);
    const TKFInfo* record = FindFunction(functionID);
    // The ID is padded to four hexadecimal digits: 18 appears as 0x0012.
    if (!record)
        return QStringLiteral("!!! Unknown KeyFunctionID(0x%1)  !!!").arg(functionID, 4, 16, QLatin1Char('0'));
    QString label = record->Label;
    if (!withGroup)
        return label;
    // A function may stand in several groups, so the name shown is that of the first one whose
    // whole path suits the carrier, as in "Group->Label". If no path does, the plain label is
    // returned.
    for (qint32 index : record->Nodes) {
        if (!PassesModeFilterUpwards(carrierType, index) || !PassesModuleFilterUpwards(partType, index))
            continue;
        const TKFStructInfo* node = FindNode(index);
        const TKFStructInfo& parent = node->Parent < 0 ? m_root : m_nodes[size_t(node->Parent)];
        return GetKFLabel(kfkGroup, parent.InfoIndex) + QStringLiteral("->") + label;
    }
    return label;
}

// Answers only when there is no doubt: the function has a single node, and the mode filter of the
// top-level node above it names exactly one type. A filter of {2} gives 2, while {1, 2} or no
// filter gives 0. Filters further down are not consulted.
quint32 TKeyFunctionsConfig::GetOnlyCarrierTypeOf(quint16 functionID)
{
    GetKeyFunctionTree(false);
    const TKFInfo* record = FindFunction(functionID);
    if (!record || record->Nodes.size() != 1)
        return 0;
    const TKFStructInfo* node = FindNode(*record->Nodes.begin());
    while (node && node->Parent >= 0)
        node = FindNode(node->Parent);
    if (!node || node->ModeFilter < 0 || node->ModeFilter >= qint32(m_modeSets.size()))
        return 0;
    const std::set<quint32>& types = m_modeSets[size_t(node->ModeFilter)];
    return types.size() == 1 ? *types.begin() : 0;
}

int TKeyFunctionsConfig::FindFunctionNodeBelow(int topLevelNode, quint16 functionID)
{
    GetKeyFunctionTree(false);
    const TKFStructInfo* top = FindNode(topLevelNode);
    const auto info = m_rootInfos.find(topLevelNode);
    const TKFInfo* record = FindFunction(functionID);
    if (!top || top->Parent != -1 || info == m_rootInfos.end() || !record)
        return -1;
    for (qint32 index : record->Nodes) {
        if (index > info->second.FirstIndex && index <= info->second.LastIndex)
            return index;
    }
    return -1;
}

// Decides by the first node found in the record and by that node's own filter; unlike
// PassesModeFilterUpwards, it does not ask the groups above. A record without nodes is refused.
bool TKeyFunctionsConfig::IsFunctionForCarrierType(quint32 carrierType, const TKFInfo& record) const
{
    for (qint32 index : record.Nodes) {
        if (const TKFStructInfo* node = FindNode(index))
            return PassesModeFilter(carrierType, *node);
    }
    return false;
}

// The same rule for part types, so the module lists of the groups above have no say here either.
bool TKeyFunctionsConfig::IsFunctionForPartType(quint32 partType, const TKFInfo& record) const
{
    for (qint32 index : record.Nodes) {
        if (const TKFStructInfo* node = FindNode(index))
            return PassesModuleFilter(partType, *node);
    }
    return false;
}

// An empty result for index -1 means that the node has no filter, not that it accepts no carrier
// type; the caller has to tell the two apart by the index.
std::set<quint32> TKeyFunctionsConfig::GetModeSet(int index) const
{
    return index >= 0 && index < int(m_modeSets.size()) ? m_modeSets[size_t(index)] : std::set<quint32>();
}

std::set<quint32> TKeyFunctionsConfig::GetModuleSet(int index) const
{
    // Widened to 32 bits, so that callers get mode and module sets in the same form.
    std::set<quint32> values;
    if (index >= 0 && index < int(m_moduleSets.size()))
        for (quint16 value : m_moduleSets[size_t(index)])
            values.insert(value);
    return values;
}

} // namespace Keyfunctions_ns
