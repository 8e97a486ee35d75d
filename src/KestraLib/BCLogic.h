#pragma once
// The logic-state record of a device broadcast: one bit per logic function,
// counted from 4 (offset 0) or from 2000 (offset 2000).

#include "IBCLogic.h"

#include "BVVector.h"
#include "BlockObject.h"

#include <cstddef>
#include <cstdint>

namespace Kestralib_ns {

class TBCLogic : public Bo_ns::TBlockObject, public IBCLogic
{
public:
    // The length of a record in block format is one byte.
    static constexpr size_t kMaxBlockStates = 255;

    explicit TBCLogic(Bo_ns::IBlockObject *parent = nullptr, uint32_t offset = 0);

    qint16 DoIOObject(Bo_ns::TBlockFilter *filter) override;
    // Fills the record from a raw logic payload: identity in bytes 0-4, the
    // states from byte 5; a payload shorter than 5 bytes holds no states.
    void AssignRaw(const uint8_t *payload, size_t length);
    QString GetPIDText() const;
    uint32_t GetOffset() const { return m_offset; }

    Bo_ns::IBlockObject *AsBlockObject() override { return this; }
    bool GetLogicState(uint32_t logicId, bool &state) const override;
    uint32_t GetPID() const override { return PID; }
    QString ToString(int count) const override;

    uint8_t DID = 0;
    uint32_t PID = 0;
    uint8_t Len = 0;
    Bo_ns::TBVVector<unsigned char> States;

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Kestralib_ns::TBCLogic"); }

private:
    uint32_t m_offset;
};

} // namespace Kestralib_ns
