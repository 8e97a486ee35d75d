#pragma once
// A value that can check and repair itself (validation and repair passes).
namespace Bo_ns {

class TQuorResultInfo;
class TUID;

class IValidateData
{
public:
    enum : int {
        vdValid = 1,
        vdProviderMissing = -2,
        vdProviderNotAccepted = -3,
    };

    virtual int Validate() = 0;
    // Writes its finding into the record; code 0 validates first. 1 when the
    // value was changed, else 0.
    virtual int Fix(TQuorResultInfo* record, int code) = 0;
    // The path of the object that owns the value; false without owner.
    virtual bool GetOwnerUID(TUID& path) = 0;

protected:
    virtual ~IValidateData() = default;
};

} // namespace Bo_ns
