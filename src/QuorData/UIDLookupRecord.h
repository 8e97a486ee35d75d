#pragma once
// The record of the project-wide object look-up message: the sender fills
// the path, whoever answers writes the object (null when the path names none).
namespace Bo_ns {

class IBlockObject;
class TUID;

struct TUIDLookupRecord
{
    IBlockObject* Result = nullptr;
    const TUID* UID = nullptr;
};

} // namespace Bo_ns
