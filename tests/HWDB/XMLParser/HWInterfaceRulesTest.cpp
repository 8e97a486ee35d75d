// Interface rules: the registry of keywords and every rule's tests, in the
// order they are tried, as one table.
#include "HWTestObjects.h"
#include "HWTestUnit.h"

#include "HWInterface.h"
#include "HWInterfaceRule.h"
#include "HWInterfaceRules.h"

#include <optional>
#include <vector>

using namespace hwtest;

namespace {

// The base class provides the database, and the rules are registered only as long as it lives.
class HWInterfaceRules : public THWDBTest
{
};

} // namespace

TEST_F(HWInterfaceRules, RegistryHoldsEveryKeywordExactly)
{
    // The list is in the registry's own order, by character code: MADICAGEHOST stands before
    // MADI_INTERLINK because "C" sorts before "_". A new keyword has to be put in its sorted
    // place.
    const char* keywords[] = {"APC_INTERLINK",     "CAGEDOWN",         "CONSOLE61BWOBPORT", "CONSOLE61BWOBPORT1",
                              "CONSOLE61BWPORT",   "CONSOLE61BWPORT1", "CONSOLE61GNPORT",   "CONSOLE61GNPORT2",
                              "EXTENSIONSLOT7348", "GA_INTERLINK",     "MADICAGEHOST",      "MADI_INTERLINK",
                              "RJ45UNITNET",       "RJ45UNITNETGA",    "TFTADAPTERPORT",    "TFTMOUNTPORT",
                              "TFTMOUNTPORTPLUS",  "TFTUNIPORT"};
    std::vector<QString> registered;
    for (const auto& [keyword, rule] : THWInterfaceRules::Registry()) {
        registered.push_back(keyword);
        // The rule's own keyword must match the key it is stored under, or Find would hand out a
        // rule of another name.
        EXPECT_EQ(rule->GetKeyword(), keyword);
        EXPECT_EQ(rule->GetDefaultParamCount(), 2u);
        // The default parameters are the ports on either side of the interface's own: port 10
        // gives 9 and 11. An index past these two gives 0.
        EXPECT_EQ(rule->GetDefaultParam(10, 0), 9u);
        EXPECT_EQ(rule->GetDefaultParam(10, 1), 11u);
        EXPECT_EQ(rule->GetDefaultParam(10, 2), 0u);
    }
    std::vector<QString> expected;
    for (const char* keyword : keywords)
        expected.push_back(QString::fromLatin1(keyword));
    // Comparing whole lists catches a missing keyword, an extra one and a wrong order alike.
    EXPECT_EQ(registered, expected);
    // The lookup is case-sensitive, so neither a lower-case nor a mixed spelling finds a rule.
    EXPECT_FALSE(THWInterfaceRules::Find(QStringLiteral("tftuniport")));
    EXPECT_FALSE(THWInterfaceRules::Find(QStringLiteral("MADICageHost")));
    // The database clears the registry when it goes.
    db.reset();
    EXPECT_TRUE(THWInterfaceRules::Registry().empty());
}

namespace {

// One side of a connection, built up from what differs from a bare unit.
struct TSide
{
    // Names the interface type connected at a port. A second call for the same port replaces the
    // first.
    TSide& Peer(quint32 port, const char* type)
    {
        unit.peers[port] = QString::fromLatin1(type);
        return *this;
    }
    TSide& Const(const char* name, qint32 value)
    {
        unit.consts[QString::fromLatin1(name)] = value;
        return *this;
    }
    TSide& Type(qint32 value)
    {
        unit.type = value;
        return *this;
    }
    // The value is a bit mask: 0x2 sets bit 1, the one that a parameter of 1 or 33 asks for.
    TSide& Mode(quint32 value)
    {
        unit.mode = value;
        return *this;
    }
    // A side that never calls this has no device key, which the interlink rows treat differently
    // from a missing counterpart.
    TSide& Device(quint32 value)
    {
        unit.device = value;
        return *this;
    }
    TSide& Gaps()
    {
        unit.gaps = true;
        return *this;
    }
    TTestPortUnit unit;
};

// Chains start on a temporary. The row copies the side before that temporary ends, so no reference
// to it is left over.
TSide Side()
{
    return TSide();
}

} // namespace

TEST_F(HWInterfaceRules, EachRuleResolvesByItsTestsInOrder)
{
    // No counterpart at all is not the same as a bare one. With device 3, GA_INTERLINK stays as it
    // is against none but becomes $NONE against Side(), whose key is not set.
    const std::optional<TSide> none;
    const char* gn = "RESOURCE.GNMounted";
    const char* kv = "RESOURCE.KVMounted";
    // Rows of one keyword differ in as little as possible, and several set two conditions at once
    // to fix which test comes first. For CONSOLE61BWPORT with parameters 4 and 6, a connection at
    // port 6 alone gives CONSOLE61BWPORT1, but a CONSOLE61BWSLOT2 at port 4 as well gives $NONE,
    // so P0 is asked before P1. When the tests of a rule change order, these combined rows are the
    // ones that fail.
    struct
    {
        const char* keyword;
        // The order counts: the first value is P0 and the second P1. For cages, {5, 33} means own
        // port 5 and mode bit 33 mod 32 = 1, so mode 0x2 gives CAGEINTERNAL and mode 0x1 does not.
        // A third value, even 0, switches the cage test off.
        std::vector<quint32> params; // the interface's own port is 5
        TSide context;
        // Left empty, it reaches the rule as a null pointer, so each rule has to cope with a
        // connection that has no other side.
        std::optional<TSide> counterpart;
        // The type after the rule has been applied. $NONE means that the interface is disabled,
        // and the plain keyword that no test matched or that the match keeps the type.
        const char* result;
    } rows[] = {
        // Console ports: a slot at P0 disables, a connection at P1 selects the second variant.
        {"CONSOLE61BWPORT", {4, 6}, Side(), none, "CONSOLE61BWPORT"},
        {"CONSOLE61BWPORT", {4, 6}, Side().Peer(6, "ANY"), none, "CONSOLE61BWPORT1"},
        {"CONSOLE61BWPORT", {4, 6}, Side().Peer(4, "CONSOLE61BWSLOT2").Peer(6, "ANY"), none, "$NONE"},
        {"CONSOLE61BWPORT", {4, 6}, Side().Peer(4, "CONSOLE61BWOBSLOT2"), none, "CONSOLE61BWPORT"},
        {"CONSOLE61BWOBPORT", {4, 6}, Side().Peer(4, "CONSOLE61BWOBSLOT2").Peer(6, "ANY"), none, "$NONE"},
        {"CONSOLE61BWOBPORT", {4, 6}, Side().Peer(6, "ANY"), none, "CONSOLE61BWOBPORT1"},
        {"CONSOLE61BWPORT1", {4, 6}, Side().Peer(4, "CONSOLE61BWSLOT2"), none, "$NONE"},
        {"CONSOLE61BWPORT1", {4, 6}, Side().Peer(6, "ANY"), none, "CONSOLE61BWPORT1"},
        {"CONSOLE61BWOBPORT1", {4, 6}, Side().Peer(4, "CONSOLE61BWOBSLOT2"), none, "$NONE"},
        {"CONSOLE61BWOBPORT1", {4, 6}, Side().Peer(4, "CONSOLE61BWSLOT2"), none, "CONSOLE61BWOBPORT1"},
        {"CONSOLE61GNPORT", {4, 6}, Side().Peer(4, "CONSOLE61GNSLOT4"), none, "$NONE"},
        {"CONSOLE61GNPORT", {4, 6}, Side().Const(kv, 1), Side().Const(gn, 1), "$NONE"},
        {"CONSOLE61GNPORT", {4, 6}, Side().Const(gn, 1), Side().Const(kv, 1), "$NONE"},
        {"CONSOLE61GNPORT", {4, 6}, Side().Peer(6, "ANY").Const(gn, 1), Side().Const(gn, 1), "CONSOLE61GNPORT2"},
        {"CONSOLE61GNPORT", {4, 6}, Side().Peer(6, "ANY").Const(kv, 1), none, "CONSOLE61GNPORT2"},
        {"CONSOLE61GNPORT", {4, 6}, Side(), none, "CONSOLE61GNPORT"},
        {"CONSOLE61GNPORT2", {4, 6}, Side().Peer(4, "CONSOLE61GNSLOT4"), none, "$NONE"},
        {"CONSOLE61GNPORT2", {4, 6}, Side().Const(kv, 1), Side().Const(gn, 1), "$NONE"},
        {"CONSOLE61GNPORT2", {4, 6}, Side().Peer(6, "ANY"), none, "CONSOLE61GNPORT2"},
        // TFT adapter: a table stand 8 around it disables it unless the unit has gaps.
        {"TFTADAPTERPORT", {4, 6}, Side().Peer(4, "TFTTABLESTAND8"), none, "$NONE"},
        {"TFTADAPTERPORT", {4, 6}, Side().Peer(6, "TFTTABLESTAND8"), none, "$NONE"},
        {"TFTADAPTERPORT", {4, 6}, Side().Peer(6, "TFTTABLESTAND8").Gaps(), none, "TFTADAPTERPORT"},
        {"TFTADAPTERPORT", {4, 6}, Side().Peer(4, "TFTTABLESTAND8").Peer(5, "TFTTABLESTAND7").Gaps(), none,
         "TFTADAPTERPORT7"},
        {"TFTADAPTERPORT", {4, 6}, Side().Peer(6, "TFTTABLESTAND7"), none, "TFTADAPTERPORT7"},
        {"TFTADAPTERPORT", {4, 6}, Side().Peer(5, "TFTTABLESTAND7"), none, "TFTADAPTERPORT7"},
        {"TFTADAPTERPORT", {4, 6}, Side().Peer(5, "TFTTABLESTAND8"), none, "TFTADAPTERPORT8"},
        // TFT mounts: the own connection first, then the parameter ports.
        {"TFTMOUNTPORT", {4, 6}, Side().Peer(5, "TFTMOUNT7").Peer(4, "TFTMOUNT8"), none, "TFTMOUNTPORT7"},
        {"TFTMOUNTPORT", {4, 6}, Side().Peer(5, "TFTMOUNT7A"), none, "TFTMOUNTPORT7A"},
        {"TFTMOUNTPORT", {4, 6}, Side().Peer(5, "TFTMOUNT8"), none, "TFTMOUNTPORT8"},
        {"TFTMOUNTPORT", {4, 6}, Side().Peer(6, "TFTMOUNT8").Peer(4, "TFTMOUNT7"), none, "$NONE"},
        {"TFTMOUNTPORT", {4, 6}, Side().Peer(6, "TFTMOUNT7"), none, "TFTMOUNTPORT7"},
        {"TFTMOUNTPORT", {4, 6}, Side().Peer(5, "TFTMOUNT10"), none, "TFTMOUNTPORT"},
        // With a mount 8 at P0 the plus port is a 7, before its own connection counts.
        {"TFTMOUNTPORTPLUS", {4, 6}, Side().Peer(4, "TFTMOUNT8").Peer(5, "TFTMOUNT8"), none, "TFTMOUNTPORT7"},
        {"TFTMOUNTPORTPLUS", {4, 6}, Side().Peer(4, "TFTMOUNT7").Peer(5, "TFTMOUNT7"), none, "TFTMOUNTPORT8"},
        {"TFTMOUNTPORTPLUS", {4, 6}, Side().Peer(5, "TFTMOUNT7").Peer(6, "TFTMOUNT8"), none, "TFTMOUNTPORT7"},
        {"TFTMOUNTPORTPLUS", {4, 6}, Side().Peer(5, "TFTMOUNT8"), none, "TFTMOUNTPORT8"},
        {"TFTUNIPORT", {4, 6}, Side().Peer(5, "TFTMOUNT7"), none, "TFTUNIPORT7"},
        {"TFTUNIPORT", {4, 6}, Side().Peer(5, "TFTMOUNT8"), none, "TFTUNIPORT8"},
        {"TFTUNIPORT", {4, 6}, Side().Peer(5, "TFTMOUNT10"), none, "TFTUNIPORT10"},
        {"TFTUNIPORT", {4, 6}, Side().Peer(4, "TFTMOUNT8"), none, "TFTUNIPORT"},
        {"EXTENSIONSLOT7348", {4, 6}, Side().Peer(5, "ZPANELPORT"), none, "ZPANELSLOT7348"},
        {"EXTENSIONSLOT7348", {4, 6}, Side().Peer(4, "ZPANELPORT"), none, "EXTENSIONSLOT7348"},
        // Network sockets: pairs of unit types, either way round.
        {"RJ45UNITNET", {}, Side().Type(49999), Side().Type(8561), "$NONE"},
        {"RJ45UNITNET", {}, Side().Type(8561), Side().Type(49999), "$NONE"},
        {"RJ45UNITNET", {}, Side().Type(49999), none, "RJ45UNITNET"},
        {"RJ45UNITNET", {}, Side().Type(49999), Side().Type(8642), "RJ45UNITNET"},
        {"RJ45UNITNETGA", {}, Side().Type(8642), Side().Type(49997), "$NONE"},
        {"RJ45UNITNETGA", {}, Side().Type(49997), Side().Type(8642), "$NONE"},
        {"RJ45UNITNETGA", {}, Side().Type(49997), Side().Type(8561), "$NONE"},
        {"RJ45UNITNETGA", {}, Side().Type(49997), Side().Type(49997), "RJ45UNITNETGA"},
        // Cages: exactly two parameters, the own port at P0 and the mode bit P1 mod 32.
        {"CAGEDOWN", {5, 33}, Side().Mode(0x2), none, "CAGEINTERNAL"},
        {"CAGEDOWN", {5, 33}, Side().Mode(0x1), none, "CAGEDOWN"},
        {"CAGEDOWN", {6, 1}, Side().Mode(0x2), none, "CAGEDOWN"},
        {"CAGEDOWN", {5, 1, 0}, Side().Mode(0x2), none, "CAGEDOWN"},
        {"MADICAGEHOST", {5, 31}, Side().Mode(0x80000000), none, "CAGEINTERNAL"},
        {"MADICAGEHOST", {5, 31}, Side(), none, "MADICAGEHOST"},
        // Interlinks: both device keys set and different.
        {"GA_INTERLINK", {}, Side().Device(3), none, "GA_INTERLINK"},
        {"GA_INTERLINK", {}, Side().Device(3), Side().Device(3), "$NONE"},
        {"GA_INTERLINK", {}, Side(), Side().Device(4), "$NONE"},
        {"GA_INTERLINK", {}, Side().Device(3), Side(), "$NONE"},
        {"GA_INTERLINK", {}, Side().Device(3), Side().Device(4), "GA_INTERLINK"},
        {"APC_INTERLINK", {}, Side().Device(3), Side().Device(3), "$NONE"},
        {"APC_INTERLINK", {}, Side().Device(3), none, "APC_INTERLINK"},
        {"MADI_INTERLINK", {}, Side(), Side(), "$NONE"},
        {"MADI_INTERLINK", {}, Side().Device(1), Side().Device(2), "MADI_INTERLINK"},
        // Without parameters P0 and P1 ask port 0.
        {"CONSOLE61BWPORT", {}, Side().Peer(0, "ANY"), none, "CONSOLE61BWPORT1"},
        {"CONSOLE61BWPORT", {}, Side(), none, "CONSOLE61BWPORT"},
    };
    for (auto& row : rows) {
        // Many rows share a keyword and a result, so the trace adds the row's index, taken from
        // its distance to the start of the table.
        SCOPED_TRACE(testing::Message() << row.keyword << " -> " << row.result << " (row " << (&row - rows) << ")");
        // Each row gets a new interface, since parameters are added one by one and would pile up
        // on a shared one.
        THWInterface port(nullptr);
        // The own port must be 5, because the rows place their connections around it: 4 and 6 are
        // its neighbours, and the cage rows compare P0 with it.
        port.SetID(5, sidNormal);
        port.SetIFType(QString::fromLatin1(row.keyword));
        // Rows with an empty list add nothing, which is how the last two come to ask port 0.
        for (quint32 value : row.params)
            port.AddParam(value);
        // Without a rule the type could come back unchanged and pass every row that expects its
        // own keyword, so this is checked first.
        ASSERT_TRUE(port.GetRule());
        // The context is the unit that owns the port and the counterpart the one at the other end.
        // Swapping them would change rows such as CONSOLE61BWPORT, which look at the context's
        // connections.
        EXPECT_EQ(port.GetResolvedType(&row.context.unit, row.counterpart ? &row.counterpart->unit : nullptr),
                  QString::fromLatin1(row.result));
    }
}
