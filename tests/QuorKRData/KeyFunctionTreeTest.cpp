// The key-function tree: the load from the database's defines and XML classes
// with shared filter sets, groups met twice, self-listing groups and the
// diagnostic lines; the filter and label queries; the observer codes; and the
// load from the seed database.
#include "HWKFTreeSource.h"
#include "IKFTreeSource.h"
#include "KeyFunctionsConfig.h"

#include "SeedDatabaseFixture.h"

#include "KRProjectManager.h"

#include "XMLClassDef.h"

#include <map>

namespace {

using namespace Keyfunctions_ns;

// A database of the tests: defines by name, XML classes with their static values.
class TFakeSource : public IKFTreeSource
{
public:
    // Falls back to the full name when no label is stored. The lookup is case-sensitive, unlike
    // the one for defines, and count() comes first so that operator[] does not insert an empty
    // label.
    QString GetLabel(const QString& fullName) override { return labels.count(fullName) ? labels[fullName] : fullName; }
    // Only the root define lists members; a question for another define gets an empty list.
    std::vector<TKFMember> ListDefineMembers(const QString& define) override
    {
        return define == QLatin1String("KFTreeRoot") ? rootMembers : std::vector<TKFMember>();
    }
    // Splits the text at commas and gives each name a define. With KEYFUNCTION asked for first,
    // "$Talk" becomes "KEYFUNCTION.Talk", while "$KeyFunctionGroup.Monitor" keeps its own prefix
    // because that define is among those asked for.
    std::vector<TKFMember> ResolveMembers(const QString& text, const QStringList& defines) override
    {
        std::vector<TKFMember> members;
        for (QString name : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            name = name.trimmed().remove(QLatin1Char('$'));
            if (!name.contains(QLatin1Char('.')) || !defines.contains(name.section(QLatin1Char('.'), 0, 0), Qt::CaseInsensitive))
                name.prepend(defines.first() + QLatin1Char('.'));
            // Defines are stored in upper case, so the spelling in a list does not matter for the
            // lookup. A name without a define stays in the result as KFNotResolved, in its place
            // and with its text, so that the tree can name it in its diagnostics.
            const auto it = defines_.find(name.toUpper());
            members.emplace_back(it == defines_.end() ? KFNotResolved : it->second, name);
        }
        return members;
    }
    // Writes kind only when the class is found. The returned pointer leads into the map, whose
    // nodes stay where they are when more classes are added.
    const Bo_ns::TXMLClassDef* FindClass(const QString& type, qint32 value, qint32& kind) override
    {
        // Counted before the search, so failed lookups count too; a test uses the number to see
        // whether a load took place.
        ++classLookups;
        const auto it = classes.find({type, value});
        if (it == classes.end())
            return nullptr;
        kind = it->second.kind;
        return &it->second.def;
    }
    // The caller holds nothing but the definition's address, so the entry is found by comparing
    // addresses. When the class or the name is missing, text is left as it was.
    bool GetStaticValue(const Bo_ns::TXMLClassDef* cls, const QString& name, QString& text) override
    {
        for (auto& [key, c] : classes) {
            if (&c.def == cls && c.statics.count(name)) {
                text = c.statics[name];
                return true;
            }
        }
        return false;
    }

    void Define(const QString& name, qint32 value) { defines_[name.toUpper()] = value; }
    // Registers a function completely: define, class and label. A second call for the same name
    // and ID replaces the static values and resets the label. A test that needs a define without a
    // class calls Define alone.
    void Function(const QString& name, qint32 id, std::map<QString, QString> statics = {}, qint32 kind = kfcKeyFunction)
    {
        Define(QStringLiteral("KEYFUNCTION.") + name, id);
        classes[{QStringLiteral("KR5_KEY_FUNCTION"), id}].kind = kind;
        classes[{QStringLiteral("KR5_KEY_FUNCTION"), id}].statics = std::move(statics);
        labels[QStringLiteral("KEYFUNCTION.") + name] = name + QStringLiteral(" label");
    }
    // The member list becomes the static value "Functions" and overrides an entry of that name in
    // statics. The text is not resolved here but only when the tree asks for it.
    void Group(const QString& name, qint32 id, const QString& functions, std::map<QString, QString> statics = {})
    {
        Define(QStringLiteral("KEYFUNCTIONGROUP.") + name, id);
        statics[QStringLiteral("Functions")] = functions;
        auto& c = classes[{QStringLiteral("KR5_KEY_FUNCTION_GROUP"), id}];
        c.kind = kfcKeyFunctionGroup;
        c.statics = std::move(statics);
        labels[QStringLiteral("KEYFUNCTIONGROUP.") + name] = name + QStringLiteral(" group");
    }

    // Keeps the kind and static values beside the definition, whose address serves as the key for
    // GetStaticValue.
    struct TClass
    {
        Bo_ns::TXMLClassDef def;
        qint32 kind = 0;
        std::map<QString, QString> statics;
    };
    // Keyed by type and value, since a function and a group may use the same number.
    std::map<std::pair<QString, qint32>, TClass> classes;
    // Keys are in upper case; write through Define to keep it so.
    std::map<QString, qint32> defines_;
    std::map<QString, QString> labels;
    std::vector<TKFMember> rootMembers;
    int classLookups = 0;
};

// Carrier types 1 (control) and 2 (fader); part types 10, 20, 30.
class KeyFunctionTree : public ::testing::Test
{
protected:
    // Builds two top-level groups. Control holds NoFct, Talk, Mute, Recall and Monitor, and
    // Monitor holds Talk and itself; Fader holds Start, Recall and a name that is not defined. The
    // tree member exists before this runs, which works because it loads on the first query.
    void SetUp() override
    {
        source.Define(QStringLiteral("KeyCarrierType.kctControl"), 1);
        source.Define(QStringLiteral("KeyCarrierType.kctFader"), 2);
        source.Define(QStringLiteral("PartType.PT_A"), 10);
        source.Define(QStringLiteral("PartType.PT_B"), 20);
        source.Define(QStringLiteral("PartType.PT_C"), 30);
        source.Function(QStringLiteral("NoFct"), 0);
        source.Function(QStringLiteral("Talk"), 0x8002, {{QStringLiteral("ModuleAllowed"), QStringLiteral("PT_A, PT_B")}});
        // The same two part types as for Talk, in another order and with "$", so that sharing of
        // sets is tested on the resolved values and not on equal text.
        source.Function(QStringLiteral("Mute"), 0x8003, {{QStringLiteral("ModuleAllowed"), QStringLiteral("$PT_B,$PT_A")}});
        source.Function(QStringLiteral("Recall"), 0x8004, {{QStringLiteral("ModuleDenied"), QStringLiteral("PT_C")}});
        source.Function(QStringLiteral("Start"), 0x9812);
        source.Group(QStringLiteral("Control"), 1, QStringLiteral("$NoFct, $Talk, $Mute, $Recall, $KeyFunctionGroup.Monitor"),
                     {{QStringLiteral("ModeFilter"), QStringLiteral("kctControl")}});
        // Monitor lists itself on purpose, to show that the load comes to an end.
        source.Group(QStringLiteral("Monitor"), 2, QStringLiteral("$Talk, $KeyFunctionGroup.Monitor"));
        // "Missing" has no define, so a load of this tree leaves one diagnostic line.
        source.Group(QStringLiteral("Fader"), 3, QStringLiteral("$Start, $Recall, $Missing"),
                     {{QStringLiteral("ModeFilter"), QStringLiteral("kctFader")}});
        source.rootMembers = {{1, QStringLiteral("KEYFUNCTIONGROUP.Control")}, {2, QStringLiteral("KEYFUNCTIONGROUP.Fader")}};
    }

    // The node indices of a function in index order.
    std::vector<qint32> NodesOf(quint16 id)
    {
        const TKFInfo info = tree.GetKFInfo(id, false);
        return std::vector<qint32>(info.Nodes.begin(), info.Nodes.end());
    }

    TFakeSource source;
    // Declared after source because it is built with its address, and so destroyed before it.
    TKeyFunctionsConfig tree{&source};
};

TEST_F(KeyFunctionTree, LoadsTopLevelGroupsInRootOrderWithTheirFunctions)
{
    ASSERT_TRUE(tree.GetKeyFunctionTree(false));
    const TKFStructInfo root = tree.GetRootNode();
    EXPECT_EQ(root.Kind, kfkGroup);
    // The root is not a node of the list, so its own index is -1, and the top-level groups give
    // the same -1 as their parent.
    EXPECT_EQ(root.OwnIndex, -1);
    EXPECT_EQ(tree.GetGroupInfo(root.InfoIndex).FullName, QStringLiteral("KFTreeRoot"));
    ASSERT_EQ(root.Children.size(), 2u);
    const TKFStructInfo control = tree.GetKFNode(int(root.Children[0]));
    EXPECT_EQ(control.Kind, kfkGroup);
    EXPECT_EQ(control.Parent, -1);
    EXPECT_EQ(control.Label, QStringLiteral("Control group"));
    EXPECT_EQ(control.GetName(), QStringLiteral("Control group"));
    ASSERT_EQ(control.Children.size(), 5u);
    const TKFStructInfo talk = tree.GetKFNode(int(control.Children[1]));
    EXPECT_EQ(talk.Kind, kfkFunction);
    EXPECT_EQ(talk.Parent, control.OwnIndex);
    // The flag selects the key: true takes an index into the table of functions, false a function
    // ID.
    EXPECT_EQ(tree.GetKFInfo(quint32(talk.InfoIndex), true).FunctionID, 0x8002);
    EXPECT_EQ(tree.GetKFInfo(0x8002, false).FullName, QStringLiteral("KEYFUNCTION.Talk"));
    EXPECT_EQ(tree.GetKFLabel(kfkFunction, talk.InfoIndex), QStringLiteral("Talk label"));
    // Each top-level subtree marks every function an orphan until it places it: only the last
    // subtree's functions end unmarked.
    EXPECT_EQ(tree.GetKFInfo(0x8002, false).Orphan, 1);
    // Start lies in Fader, the last subtree, and keeps its 0. Talk was placed under Control, then
    // marked again when Fader began and never placed there.
    EXPECT_EQ(tree.GetKFInfo(0x9812, false).Orphan, 0);
}

TEST_F(KeyFunctionTree, EqualFilterTextsShareOneSet)
{
    tree.GetKeyFunctionTree(false);
    const TKFStructInfo talk = tree.GetKFNode(NodesOf(0x8002).front());
    const TKFStructInfo mute = tree.GetKFNode(NodesOf(0x8003).front());
    ASSERT_GE(talk.ModuleAllowed, 0);
    EXPECT_EQ(talk.ModuleAllowed, mute.ModuleAllowed);
    // The set holds the values of the defines PT_A and PT_B, not their names.
    EXPECT_EQ(tree.GetModuleSet(talk.ModuleAllowed), (std::set<quint32>{10, 20}));
    // Allowed {10,20} and denied {30}.
    EXPECT_EQ(tree.GetModuleSetCount(), 2);
    // One set holds kctControl and one kctFader. Monitor has no mode filter and adds none.
    EXPECT_EQ(tree.GetModeSetCount(), 2);
}

TEST_F(KeyFunctionTree, OnlyTheFirstNodeOfAFunctionCarriesItsFilters)
{
    tree.GetKeyFunctionTree(false);
    // Talk: in Control and (once per subtree) in Monitor.
    const std::vector<qint32> talk = NodesOf(0x8002);
    ASSERT_EQ(talk.size(), 2u);
    EXPECT_GE(tree.GetKFNode(talk[0]).ModuleAllowed, 0);
    // -1 means that the node has no filter. Code that needs a function's own filter has to look at
    // its first node.
    EXPECT_EQ(tree.GetKFNode(talk[1]).ModuleAllowed, -1);
    EXPECT_EQ(tree.GetOnlyCarrierTypeOf(0x8002), 0u);
    // Start has one node under a group whose mode filter holds only kctFader.
    EXPECT_EQ(tree.GetOnlyCarrierTypeOf(0x9812), 2u);
    // 0 is the answer both for a function without a single carrier type, such as Talk, and for an
    // ID that the tree does not know.
    EXPECT_EQ(tree.GetOnlyCarrierTypeOf(0x1234), 0u);
}

TEST_F(KeyFunctionTree, ASelfListingGroupIsExpandedOncePerSubtree)
{
    tree.GetKeyFunctionTree(false);
    const TKFStructInfo control = tree.GetKFNode(int(tree.GetRootNode().Children[0]));
    const TKFStructInfo monitor = tree.GetKFNode(int(control.Children[4]));
    EXPECT_EQ(monitor.Kind, kfkGroup);
    ASSERT_EQ(monitor.Children.size(), 2u);
    // Its own entry is a node of its own that is not expanded again.
    const TKFStructInfo again = tree.GetKFNode(int(monitor.Children[1]));
    EXPECT_EQ(again.Kind, kfkGroup);
    // The two nodes share one group entry, so the name and label are stored once while parent and
    // children differ.
    EXPECT_EQ(again.InfoIndex, monitor.InfoIndex);
    EXPECT_TRUE(again.Children.empty());
    EXPECT_EQ(again.ModeFilter, -1);
}

TEST_F(KeyFunctionTree, DescribesWhatItSkipped)
{
    // These additions count because nothing has loaded the tree yet; after a load they would need
    // a clear or a forced reload.
    source.Group(QStringLiteral("Empty"), 4, QString());
    // A define without a class: the name resolves but the class lookup fails, which gives another
    // message than a name with no define.
    source.Define(QStringLiteral("KEYFUNCTION.NoClass"), 0x8100);
    source.Function(QStringLiteral("Odd"), 0x8101, {}, 99);
    source.rootMembers.push_back({3, QStringLiteral("KEYFUNCTIONGROUP.Empty")});
    source.rootMembers.push_back({4, QStringLiteral("NoClass")});
    source.rootMembers.push_back({5, QStringLiteral("Odd")});
    tree.GetKeyFunctionTree(false);
    // The lines follow the order of the load, so the entry from the Fader group comes before those
    // of the three members added last.
    EXPECT_EQ(tree.GetLoadDiagnostics(),
              QStringLiteral("Could not resolve configured KeyFunction or Group name(KEYFUNCTION.Missing) parent(KEYFUNCTIONGROUP.Fader)\n"
                             "Got EMPTY KeyFunctions-Group(KEYFUNCTIONGROUP.Empty)\n"
                             "Got NO IDProvider for KeyFunction or Group name(KEYFUNCTION.NoClass)\n"
                             "Got UNEXPECTED IDProvider-Type(99) for KeyFunction or Group name(KEYFUNCTION.Odd)\n"));
}

TEST_F(KeyFunctionTree, NamesWithoutADotAreKeyFunctions)
{
    source.rootMembers = {{1, QStringLiteral("Talk")}};
    tree.GetKeyFunctionTree(false);
    // The root is not counted, so a single member gives a count of 1.
    ASSERT_EQ(tree.GetNodeCount(), 1);
    EXPECT_EQ(tree.GetKFNode(0).Kind, kfkFunction);
    // The member was listed with the number 1, yet the function is found under 0x8002: the ID
    // comes from resolving the name, not from the number in the root list.
    EXPECT_EQ(tree.GetKFInfo(0x8002, false).FullName, QStringLiteral("KEYFUNCTION.Talk"));
}

TEST_F(KeyFunctionTree, FiltersPassOnlyKnownCarrierAndPartTypes)
{
    tree.GetKeyFunctionTree(false);
    const qint32 talk = NodesOf(0x8002).front();
    const qint32 recall = NodesOf(0x8004).front();
    const struct
    {
        // Carrier and part are judged apart, so each row expects two answers. Talk has no mode
        // filter of its own; the {1} of the Control group above it decides, so carrier 1 passes
        // and 2 fails. Recall has only a denied set, {30}, and part 0 fails although it is not in
        // that set.
        const char* name;
        quint32 carrier;
        quint32 part;
        qint32 node;
        bool mode;
        bool module;
    } cases[] = {
        {"allowed part on a control carrier", 1, 10, talk, true, true},
        {"part outside the allowed set", 1, 30, talk, true, false},
        {"fader carrier below the control group", 2, 10, talk, false, true},
        {"carrier type 0 passes nothing", 0, 10, talk, false, true},
        {"part type 0 passes nothing, not even no filter", 1, 0, recall, true, false},
        {"denied part", 1, 30, recall, true, false},
        {"part not denied", 1, 20, recall, true, true},
        {"index below 0", 1, 10, -1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tree.PassesModeFilterUpwards(c.carrier, c.node), c.mode);
        EXPECT_EQ(tree.PassesModuleFilterUpwards(c.part, c.node), c.module);
    }
    EXPECT_TRUE(tree.IsFunctionForPartType(10, tree.GetKFInfo(0x8002, false)));
    EXPECT_FALSE(tree.IsFunctionForPartType(30, tree.GetKFInfo(0x8002, false)));
    // An info without nodes passes for no carrier type.
    EXPECT_FALSE(tree.IsFunctionForCarrierType(1, TKFInfo()));
    // The function's own node has no mode filter: its group's is not asked.
    EXPECT_TRUE(tree.IsFunctionForCarrierType(2, tree.GetKFInfo(0x8002, false)));
}

TEST_F(KeyFunctionTree, FindsTopLevelNodesAndFunctionsBelowThem)
{
    tree.GetKeyFunctionTree(false);
    TKFStructInfo top;
    // Carrier 2 fails the filter of Control, the first group, so the search goes on to Fader.
    ASSERT_TRUE(tree.FindTopLevelNode(2, 10, top));
    EXPECT_EQ(top.Label, QStringLiteral("Fader group"));
    EXPECT_FALSE(tree.FindTopLevelNode(0, 10, top));
    // top still has to be the fader group here: the failed search just before must leave it
    // unchanged, and the next lookups rely on that as well.
    EXPECT_EQ(tree.FindFunctionNodeBelow(top.OwnIndex, 0x9812), NodesOf(0x9812).front());
    // Recall lies under both top-level groups; below the fader group its second node.
    EXPECT_EQ(tree.FindFunctionNodeBelow(top.OwnIndex, 0x8004), NodesOf(0x8004).back());
    // Talk is placed only under Control and Monitor, so below Fader the answer is -1, the same as
    // for an unknown ID.
    EXPECT_EQ(tree.FindFunctionNodeBelow(top.OwnIndex, 0x8002), -1);
    const int control = int(tree.GetRootNode().Children[0]);
    EXPECT_EQ(tree.FindFunctionNodeBelow(control, 0x8004), NodesOf(0x8004).front());
    // Not a top-level node.
    EXPECT_EQ(tree.FindFunctionNodeBelow(NodesOf(0x8002).front(), 0x8002), -1);
    EXPECT_EQ(tree.FindFunctionNodeBelow(control, 0x7777), -1);
}

TEST_F(KeyFunctionTree, LabelsFunctionsWithTheirGroupForACarrier)
{
    // No load is asked for in this test; the label query brings it about. With the flag false the
    // group is left out.
    EXPECT_EQ(tree.GetKeyFunctionLabel(0x9812, false, 2, 10), QStringLiteral("Start label"));
    EXPECT_EQ(tree.GetKeyFunctionLabel(0x9812, true, 2, 10), QStringLiteral("Fader group->Start label"));
    // Recall's first node (control group) fails for a fader carrier; its second passes.
    EXPECT_EQ(tree.GetKeyFunctionLabel(0x8004, true, 2, 10), QStringLiteral("Fader group->Recall label"));
    // For carrier 1 the first node passes, so the same function now gets the name of the other
    // group.
    EXPECT_EQ(tree.GetKeyFunctionLabel(0x8004, true, 1, 10), QStringLiteral("Control group->Recall label"));
    // Part 30 is in Recall's denied set. No group can be named for it, so the plain label is
    // returned instead of an error text.
    EXPECT_EQ(tree.GetKeyFunctionLabel(0x8004, true, 1, 30), QStringLiteral("Recall label"));
    // The ID is printed with four lower-case hex digits, padded with a zero.
    EXPECT_EQ(tree.GetKeyFunctionLabel(0x0ABC, true, 1, 10), QStringLiteral("!!! Unknown KeyFunctionID(0x0abc)  !!!"));
}

TEST_F(KeyFunctionTree, LabelsOfIndicesAndKinds)
{
    tree.GetKeyFunctionTree(false);
    // Kind 3 is neither function nor group, and this is found out before the index matters.
    EXPECT_EQ(tree.GetKFLabel(3, 0), QStringLiteral("!!! Invalid KeyFunction Info Type !!!"));
    EXPECT_EQ(tree.GetKFLabel(kfkFunction, 999), QStringLiteral("!!! Unknown KeyFunction Index !!!"));
    EXPECT_EQ(tree.GetKFLabel(kfkGroup, -1), QStringLiteral("!!! Unknown KeyFunction Group Index !!!"));
    // Queries by a wrong index return an entry that can be told by its kind of -1; they do not
    // fail otherwise.
    EXPECT_EQ(tree.GetKFNode(999).Kind, -1);
    // An unknown index gives the function ID 0, which NoFct has too, so the ID alone does not tell
    // the two apart.
    EXPECT_EQ(tree.GetKFInfo(999, true).FunctionID, 0);
}

// data must point to a vector of int that lives as long as the observer is set.
void Record(int code, void* data)
{
    static_cast<std::vector<int>*>(data)->push_back(code);
}

// Adds 100 so that one vector shows which of the two observers was called: code 6 arrives as 106.
void RecordOther(int code, void* data)
{
    static_cast<std::vector<int>*>(data)->push_back(100 + code);
}

TEST_F(KeyFunctionTree, TellsItsObserverOfLoadsClearsAndReplacement)
{
    std::vector<int> codes;
    EXPECT_TRUE(tree.SetKFTreeObserver(&Record, &codes));
    // Setting the same function and data again returns false and sends no second 6.
    EXPECT_FALSE(tree.SetKFTreeObserver(&Record, &codes));
    tree.GetKeyFunctionTree(false);
    tree.GetKeyFunctionTree(false);
    tree.ClearKeyFunctionsConfig();
    tree.ClearKeyFunctionsConfig();
    // Setting the observer gives 6, the first load 1 and 2, the first clear 4 and 5. The second
    // load finds the tree there and the second clear finds it empty, so neither sends a code.
    EXPECT_EQ(codes, (std::vector<int>{6, 1, 2, 4, 5}));
    tree.GetKeyFunctionTree(false);
    codes.clear();
    // The new observer hears at once that the tree is there.
    EXPECT_TRUE(tree.SetKFTreeObserver(&RecordOther, &codes));
    // The old observer gets 7 first, then the new one gets 6 and, as the tree is loaded, 2.
    EXPECT_EQ(codes, (std::vector<int>{7, 106, 102}));
    codes.clear();
    // codes is local while tree belongs to the fixture, so the observer is removed before the
    // vector goes out of scope. The outgoing observer still hears its 7.
    tree.SetKFTreeObserver(nullptr, nullptr);
    EXPECT_EQ(codes, (std::vector<int>{107}));
}

TEST_F(KeyFunctionTree, AClearEmptiesTheTablesAndTheNextQueryLoadsAgain)
{
    const TKFInfo before = tree.GetKFInfo(0x8002, false);
    tree.ClearKeyFunctionsConfig();
    EXPECT_FALSE(tree.IsLoaded());
    // What a caller took before the clear is its own copy.
    EXPECT_EQ(before.FullName, QStringLiteral("KEYFUNCTION.Talk"));
    source.Function(QStringLiteral("Talk"), 0x8002);
    // Has to follow the call of Function, which sets the label back to "Talk label".
    source.labels[QStringLiteral("KEYFUNCTION.Talk")] = QStringLiteral("Talk again");
    // The query itself loads the cleared tree; the new label shows that it was read from the
    // source again.
    EXPECT_EQ(tree.GetKFInfo(0x8002, false).Label, QStringLiteral("Talk again"));
    EXPECT_TRUE(tree.IsLoaded());
    const int lookups = source.classLookups;
    // True forces a load although the tree is already there, which the higher count of class
    // lookups proves.
    tree.GetKeyFunctionTree(true);
    EXPECT_GT(source.classLookups, lookups);
}

// The tree of the seed database under xml/.
class SeedKeyFunctionTree : public krtest::SeedProjectTest
{
protected:
    THWKFTreeSource source;
};

TEST_F(SeedKeyFunctionTree, LoadsTheSeedTree)
{
    TKeyFunctionsConfig tree(&source);
    ASSERT_TRUE(tree.GetKeyFunctionTree(false));
    // The seed data lists one undefined name in its fader group; a second message here would mean
    // that the data or the name resolution has changed.
    EXPECT_EQ(tree.GetLoadDiagnostics().toStdString(),
              "Could not resolve configured KeyFunction or Group name(KEYFUNCTION.UnknownFct) "
              "parent(KEYFUNCTIONGROUP.KFG_FADER)\n");
    const TKFStructInfo root = tree.GetRootNode();
    ASSERT_EQ(root.Children.size(), 2u);
    EXPECT_EQ(tree.GetKFNode(int(root.Children[0])).Label, QStringLiteral("General"));
    EXPECT_EQ(tree.GetKeyFunctionLabel(0x9812, true, 2, 120), QStringLiteral("Fader->Fader start"));
    EXPECT_EQ(tree.GetOnlyCarrierTypeOf(0x9812), 2u);
    const TKFInfo user = tree.GetKFInfo(0x8001, false);
    EXPECT_TRUE(tree.IsFunctionForPartType(60000, user));
    EXPECT_FALSE(tree.IsFunctionForPartType(100, user));
    // Talkback's allowed parts are written in another order: one shared set.
    EXPECT_EQ(tree.GetKFNode(*tree.GetKFInfo(0x8002, false).Nodes.begin()).ModuleAllowed,
              tree.GetKFNode(*user.Nodes.begin()).ModuleAllowed);
    EXPECT_FALSE(tree.IsFunctionForPartType(60000, tree.GetKFInfo(0x821E, false)));
    EXPECT_TRUE(tree.IsFunctionForPartType(4015, tree.GetKFInfo(0x821E, false)));
}

TEST_F(SeedKeyFunctionTree, ReadsStaticValuesOfTheClasses)
{
    qint32 kind = 0;
    const Bo_ns::TXMLClassDef* start = source.FindClass(QStringLiteral("KR5_KEY_FUNCTION"), 0x9812, kind);
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(kind, kfcKeyFunction);
    QString text;
    // The test source above and this one answer alike: true with the text when the class has the
    // value, false when it has not, as for ModeFilter below.
    EXPECT_TRUE(source.GetStaticValue(start, QStringLiteral("FCTCHANGESCRIPT"), text));
    EXPECT_EQ(text, QStringLiteral("$PFaderSel:0x40FF"));
    EXPECT_FALSE(source.GetStaticValue(start, QStringLiteral("ModeFilter"), text));
    EXPECT_NE(source.FindClass(QStringLiteral("KR5_KEY_FUNCTION_GROUP"), 2, kind), nullptr);
    EXPECT_EQ(kind, kfcKeyFunctionGroup);
    // kind is not checked after a failed lookup, as it may still hold the value of the call
    // before.
    EXPECT_EQ(source.FindClass(QStringLiteral("KR5_KEY_FUNCTION"), 0x7777, kind), nullptr);
}

// Member lists are read as the expression parser reads name lists: blanks separate as commas
// do, "$" is dropped, a name keeps its own define only when it is one of those asked for, and
// a name the database does not define stays unresolved.
TEST_F(SeedKeyFunctionTree, MemberListsAreReadAsNameLists)
{
    // The text mixes a blank, a double comma, a tab and a comma with a blank. The double comma
    // yields no empty member, so five names give five entries. The test source above is simpler
    // and splits at commas only.
    const std::vector<TKFMember> members = source.ResolveMembers(
        QStringLiteral("$NoFct $KEYFUNCTIONGROUP.KFG_Fader,,TStart\tPartType.Other, $UnknownFct"),
        {QStringLiteral("KEYFUNCTION"), QStringLiteral("KEYFUNCTIONGROUP")});
    const std::vector<TKFMember> expected = {
        {0, QStringLiteral("KEYFUNCTION.NoFct")},
        {3, QStringLiteral("KEYFUNCTIONGROUP.KFG_Fader")},
        {0x9812, QStringLiteral("KEYFUNCTION.TStart")},
        {KFNotResolved, QStringLiteral("KEYFUNCTION.PartType.Other")},
        {KFNotResolved, QStringLiteral("KEYFUNCTION.UnknownFct")},
    };
    EXPECT_EQ(members, expected);
}

} // namespace

namespace {

using namespace Keyfunctions_ns;

TEST_F(SeedKeyFunctionTree, AProjectCloseEmptiesTheProcessTree)
{
    // This is the tree shared by the whole process, not one of the test's own, so what happens to
    // it here outlasts the test.
    TKeyFunctionsConfig& tree = TKeyFunctionsConfig::Instance();
    ASSERT_TRUE(tree.GetKeyFunctionTree(false));
    const TKFInfo kept = tree.GetKFInfo(0x9812, false);
    Krd_ns::TKRProjectManager manager;
    // The manager is not given the tree, and no project was opened through it; closing still
    // empties the shared instance.
    manager.CloseProject();
    EXPECT_FALSE(tree.IsLoaded());
    // What the caller took is its own; the next query loads from the database then current.
    EXPECT_EQ(kept.FullName.toStdString(), "KEYFUNCTION.TStart");
    // This query has to come before the last check, as it is what loads the tree again.
    EXPECT_EQ(tree.GetKFInfo(0x9812, false).Label.toStdString(), "Fader start");
    EXPECT_TRUE(tree.IsLoaded());
}

} // namespace
