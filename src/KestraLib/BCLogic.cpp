/*
 * Keeps logic states packed eight to a byte and answers whether a given logic function is on. The
 * bytes come from a block filter or from a raw payload, and m_offset, fixed at construction,
 * decides which function number the first bit stands for.
 */
#include "BCLogic.h"

#include "UDPMsg.h"

#include "BlockFilter.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace Kestralib_ns {

using namespace Bo_ns;

TBCLogic::TBCLogic(IBlockObject *parent, uint32_t offset)
    : TBlockObject(parent), States(this, 0, u"BVVector", 0), m_offset(offset)
{
}

qint16 TBCLogic::DoIOObject(TBlockFilter *filter)
{
    TBlockFilter *values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOUInt32(u"PID", PID);
    values->DoIOUInt8(u"DID", DID);
    if (values->GetMode() == bfmWrite) {
        // The length travels in one byte: never write more states than it counts.
        Len = uint8_t(std::min<size_t>(States.Size(), kMaxBlockStates));
        values->DoIOUInt8(u"Len", Len);
        for (uint32_t i = 0; i < Len; ++i)
            values->DoIOUInt8(u"Data", States[i]);
    } else {
        // Len must be read before the states, since it sets how many follow. In modes other than
        // read and write States is left alone.
        values->DoIOUInt8(u"Len", Len);
        if (values->GetMode() == bfmRead) {
            States.Resize(Len);
            for (uint32_t i = 0; i < Len; ++i)
                values->DoIOUInt8(u"Data", States[i]);
        }
    }
    EndIOBlock(values);
    return state;
}

void TBCLogic::AssignRaw(const uint8_t *payload, size_t length)
{
    uint8_t pid[4] = {};
    // Missing bytes count as zero: a payload of just 41 42 gives PID 0x41420000.
    std::memcpy(pid, payload, std::min<size_t>(4, length));
    PID = qFromBigEndian<uint32_t>(pid);
    DID = length > 4 ? payload[4] : 0;
    const size_t count = length > 5 ? length - 5 : 0;
    States.Resize(uint32_t(count));
    for (size_t i = 0; i < count; ++i)
        States[uint32_t(i)] = payload[5 + i];
    // States keeps all bytes while Len stops at 255: a payload of 305 bytes gives 300 states and
    // Len 255.
    Len = uint8_t(std::min(count, kMaxBlockStates));
}

QString TBCLogic::GetPIDText() const
{
    return FourCC2String(PID);
}

bool TBCLogic::GetLogicState(uint32_t logicId, bool &state) const
{
    if ((logicId >> 24) != DID)
        return false;
    // With offset 0, number 13 gives index 9, which is byte 1, bit 1. A number below the start
    // wraps to a huge unsigned index, so the range check rejects it and state stays unchanged.
    uint32_t index = (logicId & 0xFFFF) - m_offset;
    if (m_offset == 0)
        index -= 4;
    if (index / 8 >= States.Size())
        return false;
    state = ((States[index / 8] >> (index & 7)) & 1) != 0;
    return true;
}

QString TBCLogic::ToString(int count) const
{
    QString text = m_offset > 0 ? QStringLiteral("LX1") : QStringLiteral("LX0");
    // A negative count shows all states.
    const uint32_t shown = count < 0 ? States.Size() : std::min<uint32_t>(uint32_t(count), States.Size());
    for (uint32_t i = 0; i < shown; ++i)
        text += QString::asprintf(" %02X", States[i]);
    return text;
}

} // namespace Kestralib_ns
