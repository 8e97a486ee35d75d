/*
 * Describes where a property's value lives and, for bit fields, which bits of the member it takes.
 * The constructor chosen fixes the kind; the bit constructors then derive the mask from position,
 * width and member size. A value is first checked against the descriptor, after which the member
 * is read or replaced as a whole. Shifting and merging with the mask is left to the caller.
 */
#include "tstor.h"

#include "QuorPropertyData.h"

namespace Bo_ns {

tstor::tstor(quint8 kind) : Kind(kind) {}

tstor::tstor(quint8* member, quint16 position, quint16 width)
    : Address(member), Position(position), Width(width), Kind(tsBits8)
{
    // Has to come after the initializers, since the mask depends on Position, Width and Kind.
    ComputeMask();
}

tstor::tstor(quint16* member, quint16 position, quint16 width)
    : Address(member), Position(position), Width(width), Kind(tsBits16)
{
    ComputeMask();
}

tstor::tstor(quint32* member, quint16 position, quint16 width)
    : Address(member), Position(position), Width(width), Kind(tsBits32)
{
    ComputeMask();
}

tstor::tstor(IQuorClass* object) : Object(object), Kind(tsObject) {}

// No Address is set here, so ReadMember gives 0 and WriteMember does nothing for this kind.
tstor::tstor(quint32 childID, quint16 elementIndex, quint16 position, quint16 width)
    : ChildID(childID), ElementIndex(elementIndex), Position(position), Width(width),
      Kind(tsVectorBits)
{
    ComputeMask();
}

quint32 tstor::MemberBits() const
{
    switch (Kind) {
    case tsBits8: return 8;
    case tsBits16: return 16;
    case tsBits32:
    case tsVectorBits: return 32;
    default: return 0;
    }
}

// Width ones at the position; a width reaching the member's size gives all ones
// from the position up. A field that would reach past bit 31 gets no mask at all,
// so it refuses every value instead of shifting past the word.
void tstor::ComputeMask()
{
    const quint32 bits = MemberBits();
    if (Position >= 32 || quint32(Position) + Width > 32) {
        Mask = 0;
        return;
    }
    // Shifting 1u by 32 would be undefined, so a full width takes its own branch. Otherwise
    // position 4 and width 3 give 7 << 4, which is 0x70.
    if (Width >= bits)
        Mask = 0xFFFFFFFFu << Position;
    else
        Mask = ((1u << Width) - 1u) << Position;
}

bool tstor::CanHold(const TQuorPropertyData& value) const
{
    using PD = TQuorPropertyData;
    const quint16 type = value.GetType();
    const bool integral = type == PD::VT_I2 || type == PD::VT_I4 || type == PD::VT_BOOL ||
                          type == PD::VT_I1 || type == PD::VT_UI1 || type == PD::VT_UI2 ||
                          type == PD::VT_UI4;
    // The mask is only limited to 32 bits, so the member's own size is checked here: position 6
    // with width 3 in an 8-bit member would end at bit 9 and is refused. A width of 0 gives an
    // empty mask and is refused too.
    if (IsBits() && integral)
        return quint32(Position) + Width <= MemberBits() && Mask != 0;
    // Real numbers are judged by Width alone, whatever the kind.
    if (type == PD::VT_R4)
        return Width == 0;
    if (type == PD::VT_R8)
        return Width <= 1;
    return true;
}

quint32 tstor::ReadMember() const
{
    switch (Kind) {
    case tsBits8: return *static_cast<const quint8*>(Address);
    case tsBits16: return *static_cast<const quint16*>(Address);
    case tsBits32: return *static_cast<const quint32*>(Address);
    default: return 0;
    }
}

// Replaces the neighbouring bits as well, so a caller changing one field must merge it into the
// result of ReadMember first. Bits above the member's size are cut off.
void tstor::WriteMember(quint32 value) const
{
    switch (Kind) {
    case tsBits8: *static_cast<quint8*>(Address) = quint8(value); break;
    case tsBits16: *static_cast<quint16*>(Address) = quint16(value); break;
    case tsBits32: *static_cast<quint32*>(Address) = value; break;
    default: break;
    }
}

} // namespace Bo_ns
