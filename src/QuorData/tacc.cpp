/*
 * Builds, copies, calls and compares the descriptors through which a property is read, written and
 * watched. A descriptor starts from access kinds or from a getter and setter, and its copies share
 * one block of accessors and one of handlers, so binding a copy to an object changes a single
 * pointer. That pointer is handed to accessors and handlers given as class code, while the other
 * callables get no object from the descriptor. Reads and writes check for an accessor first and
 * answer false without one.
 */
#include "tacc.h"

#include "QuorPropertyData.h"

#include <mutex>
#include <set>
#include <string>
#include <string_view>

namespace Bo_ns {

const void* taccfct::HeldMethod(const void* bytes, std::size_t size)
{
    static std::mutex lock;
    // Never destroyed: accessors of process-wide objects may be compared after the statics' end.
    static auto* const held = new std::set<std::string, std::less<>>();
    // The size is passed because the bytes of a method pointer may include zeros, which would end
    // a C string. The set's transparent comparison searches with this view, so a string is built
    // only for bytes not held yet.
    const std::string_view key(static_cast<const char*>(bytes), size);
    std::lock_guard<std::mutex> guard(lock);
    auto it = held->find(key);
    if (it == held->end())
        it = held->emplace(key).first;
    // A set's strings stay where they are.
    return it->data();
}

// The read kind takes the low four bits of Mode and the write kind the high four: taDirect with
// taFunction gives 0x21.
tacc::tacc(quint8 readKind, quint8 writeKind, TPropEventFn before, TPropEventFn after)
    : Mode(quint8((readKind & 0x0F) | (writeKind << 4)))
{
    SetEvents(std::move(before), std::move(after));
}

tacc::tacc(TPropEventFn before, TPropEventFn after) : Mode(0x11)
{
    SetEvents(std::move(before), std::move(after));
}

tacc::tacc(taccfct getter, taccfct setter, TPropEventFn before, TPropEventFn after)
{
    const quint8 readKind = getter ? taFunction : taNone;
    const quint8 writeKind = setter ? taFunction : taNone;
    Mode = quint8(readKind | (writeKind << 4));
    if (getter || setter) {
        // Made in place from the accessors: assigning them into a made block would copy their
        // parameter lists (a list has no move assignment).
        const bool withSetter = bool(setter);
        // A setter without a getter still makes the count 2, with an empty first item, so the
        // setter's index is 1 in either case. Both kinds were worked out above, before the
        // accessors are moved from.
        m_functions = std::make_shared<const TFunctions>(
            TFunctions{{std::move(getter), withSetter ? std::move(setter) : taccfct()}, withSetter ? 2u : 1u});
    }
    SetEvents(std::move(before), std::move(after));
}

tacc::tacc(const tacc& other)
    : Mode(other.Mode), Events(other.Events), BoundObject(other.BoundObject), m_functions(other.m_functions)
{
}

tacc tacc::OfClass(taccfct getter, taccfct setter, TPropObjectEventFn before, TPropObjectEventFn after)
{
    tacc access(std::move(getter), std::move(setter));
    // The constructor got no handlers, so Events is still null here and stays null when neither is
    // passed.
    if (before || after) {
        access.Events = std::make_shared<taccevents>();
        access.Events->BeforeOf = before;
        access.Events->AfterOf = after;
    }
    return access;
}

tacc tacc::OfClass(TPropObjectEventFn before, TPropObjectEventFn after)
{
    tacc access(taDirect, taDirect);
    if (before || after) {
        access.Events = std::make_shared<taccevents>();
        access.Events->BeforeOf = before;
        access.Events->AfterOf = after;
    }
    return access;
}

tacc tacc::BoundTo(const void* object) const
{
    tacc bound(*this);
    // The pointer is not owned: the object must be alive whenever class code is called through
    // this copy.
    bound.BoundObject = object;
    return bound;
}

void tacc::CallBefore(IQuorProperty* property, const TQuorPropertyData& a, const TQuorPropertyData& b,
                      int phase) const
{
    if (!Events)
        return;
    // Class code takes precedence; the callable runs only when there is none.
    if (const TPropObjectEventFn code = Events->BeforeOf) {
        void* const object = const_cast<void*>(BoundObject);
        code(object, property, a, b, phase);
    } else if (Events->Before) {
        Events->Before(property, a, b, phase);
    }
}

void tacc::CallAfter(IQuorProperty* property, const TQuorPropertyData& a, const TQuorPropertyData& b,
                     int phase) const
{
    if (!Events)
        return;
    if (const TPropObjectEventFn code = Events->AfterOf) {
        void* const object = const_cast<void*>(BoundObject);
        code(object, property, a, b, phase);
    } else if (Events->After) {
        Events->After(property, a, b, phase);
    }
}

void tacc::SetEvents(TPropEventFn before, TPropEventFn after)
{
    if (!before && !after)
        return;
    Events = std::make_shared<taccevents>();
    Events->Before = std::move(before);
    Events->After = std::move(after);
}

bool tacc::HasGetter() const
{
    // The count comes first because Function dereferences the block, which is null in a descriptor
    // made from kinds alone. The last test catches the empty first item of a setter-only pair.
    return FunctionCount() > 0 && ReadKind() == taFunction && bool(Function(0));
}

bool tacc::HasSetter() const
{
    return FunctionCount() > 1 && WriteKind() == taFunction && bool(Function(1));
}

bool tacc::CallGetter(TQuorPropertyData& value) const
{
    if (!HasGetter())
        return false;
    const taccfct& getter = Function(0);
    // A false result means either that there is no getter or that the getter itself failed.
    return getter.Code ? getter.Code(const_cast<void*>(BoundObject), value, getter.Params)
                       : getter.Call(value, getter.Params);
}

bool tacc::CallSetter(TQuorPropertyData& value) const
{
    if (!HasSetter())
        return false;
    const taccfct& setter = Function(1);
    return setter.Code ? setter.Code(const_cast<void*>(BoundObject), value, setter.Params)
                       : setter.Call(value, setter.Params);
}

bool tacc::operator==(const tacc& other) const
{
    if (this == &other)
        return true;
    if (ReadKind() != other.ReadKind())
        return false;
    if ((FunctionCount() == 0) != (other.FunctionCount() == 0))
        return false;
    if (HasGetter() != other.HasGetter() || HasSetter() != other.HasSetter())
        return false;
    // A class's accessor is its code given the bound object.
    auto same = [this, &other](const taccfct& a, const taccfct& b) {
        // Class code never equals a callable, since one of the two Code pointers is then null.
        if (a.Code || b.Code)
            return a.Code == b.Code && BoundObject == other.BoundObject;
        // Accessors made by Of have an empty Method, so between two of them the owner alone
        // decides.
        return a.Object == b.Object && a.Method == b.Method;
    };
    if (HasGetter() && !same(Function(0), other.Function(0)))
        return false;
    if (HasSetter() && !same(Function(1), other.Function(1)))
        return false;
    return true;
}

} // namespace Bo_ns
