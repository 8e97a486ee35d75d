/*
 * Converts a routing record between its fields and two outside forms: a nested block handled by
 * one filter routine in both directions, and a raw big-endian payload that is only read. In both
 * forms the count byte comes before the crosspoints and decides how many pairs follow.
 */
#include "BCRouting.h"

#include "UDPMsg.h"

#include "BlockFilter.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

namespace Kestralib_ns {

using namespace Bo_ns;

namespace {

// The big-endian word at offset, with bytes past the payload taken as zero.
uint32_t Word(const uint8_t *payload, size_t length, size_t offset)
{
    uint8_t bytes[4] = {};
    // A word cut off by the payload's end keeps its leading bytes: with length 8 and offset 6,
    // bytes 12 34 give 0x12340000.
    if (offset < length)
        std::memcpy(bytes, payload + offset, std::min<size_t>(4, length - offset));
    return qFromBigEndian<uint32_t>(bytes);
}

} // namespace

TBCRouting::TBCRouting(IBlockObject *parent) : TBlockObject(parent), Crosspoints(this, 0, u"Vector", 0) {}

qint16 TBCRouting::DoIOObject(TBlockFilter *filter)
{
    TBlockFilter *values = filter;
    // The status returned at the end is the one from opening the block; the field calls do not
    // change it.
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOUInt32(u"PID", PID);
    values->DoIOUInt8(u"DID", DID);
    values->DoIOUInt8(u"CPCount", CPCount);
    if (values->GetMode() == bfmWrite) {
        for (uint32_t i = 0; i < CPCount; ++i) {
            // A count beyond the crosspoints held writes zero pairs, so the
            // block still holds as many pairs as its count says.
            const TBCCrosspoint *cp = i < Crosspoints.Size() ? Crosspoints[i] : nullptr;
            uint32_t out = cp ? cp->OutputAddr : 0;
            uint32_t in = cp ? cp->InputAddr : 0;
            values->DoIOUInt32(u"CP->OutputAddr", out);
            values->DoIOUInt32(u"CP->InputAddr", in);
        }
    } else if (values->GetMode() == bfmRead) {
        // Old pairs go first, so reading into a record already in use does not append to them.
        Crosspoints.Clear();
        for (uint32_t i = 0; i < CPCount; ++i) {
            auto *cp = static_cast<TBCCrosspoint *>(Crosspoints.InsertNew(BO_END_POS));
            values->DoIOUInt32(u"OutAddr", cp->OutputAddr);
            values->DoIOUInt32(u"InAddr", cp->InputAddr);
        }
    }
    EndIOBlock(values);
    return state;
}

void TBCRouting::AssignRaw(const uint8_t *payload, size_t length)
{
    PID = Word(payload, length, 0);
    DID = length > 4 ? payload[4] : 0;
    CPCount = length > 5 ? payload[5] : 0;
    for (size_t i = 0; i < CPCount; ++i) {
        auto *cp = static_cast<TBCCrosspoint *>(Crosspoints.InsertNew(BO_END_POS));
        // Pairs start after the four-byte PID, the DID byte and the count byte, eight bytes apart:
        // pair 2 has its output at 22 and its input at 26.
        cp->OutputAddr = Word(payload, length, 6 + 8 * i);
        cp->InputAddr = Word(payload, length, 10 + 8 * i);
    }
}

QString TBCRouting::GetPIDText() const
{
    return FourCC2String(PID);
}

} // namespace Kestralib_ns
