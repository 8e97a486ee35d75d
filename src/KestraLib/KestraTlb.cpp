/*
 * Describes the methods of three interface versions in static tables and resolves method and
 * parameter names to numeric ids from them. Versions 4 and 5 share one table, of which version 4
 * sees all but the last entry, while version 3 has its own because its result parameters are named
 * differently. GetIDsOfNames picks the table by interface id, finds the method by the first name
 * and turns the remaining names into parameter positions.
 */
#include "KestraTlb.h"

namespace Kestra_tlb {

namespace {

// Casts a member of the id enumeration to the integer type stored in the table, so the ids
// themselves are defined in one place only. Both macros are undefined again after the tables.
#define D4(m) std::int32_t(DispV4::m)
#define D3(m) std::int32_t(DispV3::m)

// The order of parameters within an entry matters, because a parameter's id is its index there.
// KestraCommand must stay the last entry, since MethodsV4 leaves out exactly that one.
const std::vector<TMethodInfo> &V5Table()
{
    static const std::vector<TMethodInfo> table = {
        {"CloseConnection", D4(CloseConnection), {"aHandle", "Result"}},
        {"GetUDPStatus", D4(GetUDPStatus), {"aHandle", "Result"}},
        {"GetVersion", D4(GetVersion), {"Version"}},
        {"OpenSerialConnection", D4(OpenSerialConnection), {"aHandle", "aPort", "Result"}},
        {"OpenTCPConnection", D4(OpenTCPConnection), {"aHandle", "aHost", "aPort", "Result"}},
        {"ReadBlock", D4(ReadBlock), {"aHandle", "aCANBlock", "Result"}},
        {"ReadUDPBlock", D4(ReadUDPBlock), {"aHandle", "aUDPBlock", "Result"}},
        {"SendBlock", D4(SendBlock), {"aHandle", "aCANBlock", "Result"}},
        {"SendUDPBlock", D4(SendUDPBlock), {"aHandle", "aUDPBlock", "Result"}},
        {"ReadBlockEx", D4(ReadBlockEx), {"aHandle", "aTimeOut", "aCANBlock", "Result"}},
        {"SetFilter", D4(SetFilter), {"aHandle", "aFilter", "aFilterMask", "Result"}},
        {"ReadUDPBroadCasts", D4(ReadUDPBroadCasts), {"aHandle", "aUDPVector", "Result"}},
        {"OpenConnection", D4(OpenConnection), {"aHandle", "aDeviceAddress", "Result"}},
        {"Ping", D4(Ping), {"aHost", "aTimeOut", "ResponseTime"}},
        {"SetLogging", D4(SetLogging), {"aHandle", "aLogTypes", "Result"}},
        {"LogText", D4(LogText), {"aHandle", "aAction", "aText", "aLogType", "Result"}},
        {"AddKnownDevice", D4(AddKnownDevice), {"aHandle", "aDeviceAddress", "Result"}},
        {"RemoveKnownDevice", D4(RemoveKnownDevice), {"aHandle", "aDeviceAddress", "Result"}},
        {"ReadBlock2", D4(ReadBlock2), {"aHandle", "aCANBlock", "Result"}},
        {"ReadBlockEx2", D4(ReadBlockEx2), {"aHandle", "aTimeOut", "aCANBlock", "Result"}},
        {"GetUDPStatusV6", D4(GetUDPStatusV6), {"aHandle", "Result"}},
        {"ReadUDPBlockV6", D4(ReadUDPBlockV6), {"aHandle", "aUDPBlock", "Result"}},
        {"SendUDPBlockV6", D4(SendUDPBlockV6), {"aHanlde", "aUDPBlock", "Result"}},
        {"ReadUDPBroadCastsV6", D4(ReadUDPBroadCastsV6), {"aHandle", "aUDPVector", "Result"}},
        {"ReadOSBroadCasts", D4(ReadOSBroadCasts), {"aHandle", "aUDPVector", "Result"}},
        {"SendOSBroadCast", D4(SendOSBroadCast), {"aHandle", "aOSBC", "Result"}},
        {"KestraCommand", D4(KestraCommand), {"Command", "Handle", "Data", "Result"}},
    };
    // The table is a constant static, so the spans handed out by MethodsV4 and MethodsV5 stay
    // valid while the program runs.
    return table;
}

// The last parameter is called "Success" or "Status" here where the newer table says "Result", so
// a caller of version 3 asking for "Result" is refused.
const std::vector<TMethodInfo> &V3Table()
{
    static const std::vector<TMethodInfo> table = {
        {"CloseConnection", D3(CloseConnection), {"aHandle", "Success"}},
        {"GetUDPStatus", D3(GetUDPStatus), {"aHandle", "Status"}},
        {"GetVersion", D3(GetVersion), {"Version"}},
        {"OpenSerialConnection", D3(OpenSerialConnection), {"aHandle", "aPort", "Success"}},
        {"OpenTCPConnection", D3(OpenTCPConnection), {"aHandle", "aHost", "aPort", "Success"}},
        {"ReadBlock", D3(ReadBlock), {"aHandle", "aCANBlock", "Success"}},
        {"ReadUDPBlock", D3(ReadUDPBlock), {"aHandle", "aUDPBlock", "Success"}},
        {"SendBlock", D3(SendBlock), {"aHandle", "aCANBlock", "Success"}},
        {"SendUDPBlock", D3(SendUDPBlock), {"aHandle", "aUDPBlock", "Success"}},
        {"ReadBlockEx", D3(ReadBlockEx), {"aHandle", "aTimeOut", "aCANBlock", "Success"}},
        {"SetFilter", D3(SetFilter), {"aHandle", "aFilter", "aFilterMask", "Success"}},
        {"ReadUDPBroadCasts", D3(ReadUDPBroadCasts), {"aHandle", "aUDPVector", "Success"}},
        {"OpenConnection", D3(OpenConnection), {"aHandle", "aDeviceAddress", "Success"}},
        {"Ping", D3(Ping), {"aHost", "aTimeOut", "ResponseTime"}},
    };
    return table;
}

#undef D4
#undef D3

} // namespace

std::span<const TMethodInfo> MethodsV3()
{
    return V3Table();
}

std::span<const TMethodInfo> MethodsV4()
{
    // Of the 27 entries the first 26 are returned. A method added for version 5 alone would need
    // this count adjusted, or version 4 would show it too.
    return std::span<const TMethodInfo>(V5Table()).first(V5Table().size() - 1); // without KestraCommand
}

std::span<const TMethodInfo> MethodsV5()
{
    return V5Table();
}

bool GetIDsOfNames(const QUuid &iid, const QStringList &names, std::vector<std::int32_t> &ids)
{
    // Cleared at the start so that every failing path leaves the caller with an empty list.
    ids.clear();
    // Stays empty for an unknown interface id; the search loop then has nothing to visit and the
    // function returns false.
    std::span<const TMethodInfo> methods;
    if (iid == IID_IKestraIntfV3)
        methods = MethodsV3();
    else if (iid == IID_IKestraIntfV4)
        methods = MethodsV4();
    else if (iid == IID_IKestraIntfV5)
        methods = MethodsV5();
    if (names.isEmpty())
        return false;
    for (const TMethodInfo &m : methods) {
        // The first name must be a method, compared without regard to case; later names are looked
        // up only among that method's parameters.
        if (names[0].compare(QLatin1String(m.Name), Qt::CaseInsensitive) != 0)
            continue;
        // Collected in a local list so that a failure halfway does not leave partial ids. For
        // "ReadBlockEx", "aCANBlock", "aTimeOut" it ends up as the method's id followed by 2 and
        // 1.
        std::vector<std::int32_t> out{m.DispId};
        for (qsizetype i = 1; i < names.size(); ++i) {
            std::int32_t position = -1;
            for (std::size_t p = 0; p < m.Params.size(); ++p)
                if (names[i].compare(QLatin1String(m.Params[p]), Qt::CaseInsensitive) == 0)
                    position = std::int32_t(p);
            // One unknown parameter name fails the whole request, even if the method and the other
            // names were found.
            if (position < 0)
                return false;
            out.push_back(position);
        }
        ids = std::move(out);
        return true;
    }
    return false;
}

} // namespace Kestra_tlb
