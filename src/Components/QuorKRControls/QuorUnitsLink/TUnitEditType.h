#pragma once
// What a unit edit asks for: the edit type a unit drag object carries and a unit edit controller
// records for its direct edits. The "accept" types only ask whether the edit would be possible.
namespace Krd_ns {

enum TUnitEditType : int
{
    uet_Unkown = 0,
    uet_AddPartAccept = 1,
    uet_AddPart = 2,
    uet_AddConnectPartAccept = 3,
    uet_AddConnectPart = 4,
    uet_ConnectUnitAccept = 5,
    uet_ConnectUnit = 6,
    uet_DisconnectUnitAccept = 7,
    uet_DisconnectUnit = 8,
    uet_AreUnitsConnected = 9,
    uet_IsPortConnected = 10,
    uet_ReConnectUnitAccept = 11,
    uet_ReConnectUnit = 12,
    uet_SwapUnitsAccept = 13,
    uet_SwapUnits = 14,
    // 15 to 17 and 19 have no action of the unit edit controller; descendants give them meaning.
    uet_DeleteUnit = 18,
    uet_LinkPorts = 20,
    uet_ChangeUnitMode = 24,
};

} // namespace Krd_ns
