#pragma once
// The typed answer of a unit edit: what a unit edit controller reports instead of raising.
namespace Krd_ns {

enum TUnitEditResult : int
{
    uer_UnknownResult = 0,
    uer_Accepted = 1,
    uer_NotAccepted = 2,
    uer_Success = 3,
    uer_Failed = 4,
    uer_NoImpl = 5,
    uer_InvalidSrc = 6,
    uer_UnitsNotConnctd = 7,
    uer_UnitsConnctd = 8,
    uer_ErrUnitUnkown = 9,
    uer_ErrUnkownUnitID = 10,
    uer_PortNotConnected = 11,
    uer_PortConnected = 12,
    uer_NoHandler = 13,
    uer_InvalidPort = 14,
};

} // namespace Krd_ns
