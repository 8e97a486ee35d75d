#pragma once
// The object held by an object-valued property, for the tree passes that
// walk into such objects.
namespace Bo_ns {

class IQuorClass;
class IQuorProperty;

// Null unless the property's type is an object (type 29).
IQuorClass* GetPropertyObject(IQuorProperty* property);

} // namespace Bo_ns
