/*
 * Checks the tables that describe the methods of three interface versions, and the name lookup for
 * them. The first test reads method and parameter names by slot; the second resolves a method
 * name, followed by parameter names, to a dispatch id and zero-based positions, in the manner of
 * COM's IDispatch::GetIDsOfNames.
 */
#include "KestraTlb.h"

#include <gtest/gtest.h>

using namespace Kestra_tlb;

namespace {

// Parameter names and order written from the method tables of the automation contract.
TEST(KestraTlb, MethodsCarryTheContractsParameterNamesInSlotOrder)
{
    // The sizes are asserted first because the slots below index the spans without a check of
    // their own; slot 26 is the last of the 27 in MethodsV5.
    ASSERT_EQ(MethodsV3().size(), 14u);
    ASSERT_EQ(MethodsV4().size(), 26u);
    ASSERT_EQ(MethodsV5().size(), 27u);
    struct Case
    {
        std::span<const TMethodInfo> methods;
        std::size_t slot; // counted from the first own method
        const char *name;
        std::vector<const char *> params;
    } cases[] = {
        {MethodsV4(), 0, "CloseConnection", {"aHandle", "Result"}},
        {MethodsV4(), 15, "LogText", {"aHandle", "aAction", "aText", "aLogType", "Result"}},
        {MethodsV4(), 22, "SendUDPBlockV6", {"aHanlde", "aUDPBlock", "Result"}},
        {MethodsV4(), 25, "SendOSBroadCast", {"aHandle", "aOSBC", "Result"}},
        {MethodsV5(), 26, "KestraCommand", {"Command", "Handle", "Data", "Result"}},
        {MethodsV3(), 1, "GetUDPStatus", {"aHandle", "Status"}},
        {MethodsV3(), 9, "ReadBlockEx", {"aHandle", "aTimeOut", "aCANBlock", "Success"}},
        {MethodsV3(), 13, "Ping", {"aHost", "aTimeOut", "ResponseTime"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TMethodInfo &m = c.methods[c.slot];
        EXPECT_STREQ(m.Name, c.name);
        ASSERT_EQ(m.Params.size(), c.params.size());
        for (std::size_t i = 0; i < c.params.size(); ++i)
            EXPECT_STREQ(m.Params[i], c.params[i]);
    }
}

TEST(KestraTlb, NamesResolveToDispatchIdsAndPositions)
{
    struct Case
    {
        QUuid iid;
        QStringList names;
        bool found;
        // The first id is the method's, the rest are parameter positions in the order asked, so
        // {23, 1, 0} puts aUDPBlock at 1 and aHanlde at 0. Spelling counts but case doesn't:
        // aHandle fails for that method. Ids can't be computed from slots: slot 22 has id 23, yet
        // slot 26 has 28.
        std::vector<std::int32_t> ids;
    } cases[] = {
        {IID_IKestraIntfV4, {QStringLiteral("SendUDPBlockV6"), QStringLiteral("aUDPBlock"), QStringLiteral("aHanlde")},
         true, {23, 1, 0}},
        {IID_IKestraIntfV4, {QStringLiteral("readblockex"), QStringLiteral("ATIMEOUT")}, true, {10, 1}},
        {IID_IKestraIntfV4, {QStringLiteral("SendUDPBlockV6"), QStringLiteral("aHandle")}, false, {}},
        {IID_IKestraIntfV4, {QStringLiteral("KestraCommand")}, false, {}},
        {IID_IKestraIntfV5, {QStringLiteral("KestraCommand"), QStringLiteral("Data")}, true, {28, 2}},
        {IID_IKestraIntfV3, {QStringLiteral("OpenTCPConnection"), QStringLiteral("Success")}, true, {0x60020004, 3}},
        {IID_IKestraIntfV3, {QStringLiteral("SetLogging")}, false, {}},
        {QUuid(), {QStringLiteral("Ping")}, false, {}},
        {IID_IKestraIntfV5, {}, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.names.join(u' ').toStdString());
        // The -7 shows that the list is replaced on success and emptied on failure.
        std::vector<std::int32_t> ids{-7};
        EXPECT_EQ(GetIDsOfNames(c.iid, c.names, ids), c.found);
        EXPECT_EQ(ids, c.ids);
    }
}

} // namespace
