#pragma once
// The whole-number property kinds the numeric editors take (8, 16 and 32 bits, signed and
// unsigned, and item-ID references by their ID): the type's limits, the value as read, the value
// written through Change Property to every selected object. Main thread only.
#include <QString>

#include <cstdint>

class IQuorEditorContainerProvider;
class TQuorEditControllerBase;
namespace Bo_ns {
class IItemRegister;
class IQuorProperty;
class IQuorPropertyManager;
class TQuorPropertyData;
} // namespace Bo_ns

namespace QuorNumeric {

// Whether the editors take the kind: 2, 3, 16, 17, 18, 19 and 29 (an item-ID reference).
bool IsNumericKind(uint16_t kind);
bool IsUnsignedKind(uint16_t kind);
// The type descriptor's limits in the width of the kind; for an item-ID reference the first and
// last ID of its schema. False for another kind or a reference without a definition.
bool TypeLimits(Bo_ns::IQuorPropertyManager* manager, const QString& name, Bo_ns::IQuorProperty* property,
                int64_t& minimum, int64_t& maximum);
// The value as the kind reads it; the ID of an item-ID reference.
bool ReadValue(Bo_ns::IQuorPropertyManager* manager, const QString& name, Bo_ns::IQuorProperty* property,
               int64_t& value);
// The value narrowed to the width of the kind.
Bo_ns::TQuorPropertyData DataOf(uint16_t kind, int64_t value);
// Writes the value through the controller's Change Property: narrowed to the kind's width, or for
// an item-ID reference the object of the item with that ID (nothing when there is none). True
// when something was written. The item is looked up in the given register (the reference's own
// without one), with the reference for the owner check when asked.
bool WriteValue(TQuorEditControllerBase* controller, Bo_ns::IQuorPropertyManager* manager, const QString& name,
                Bo_ns::IQuorProperty* property, int64_t value, Bo_ns::IItemRegister* items, bool ownerCheck);
// A value option read in the width of the kind's sign.
int64_t OptionValue(uint16_t kind, uint32_t raw);

} // namespace QuorNumeric
