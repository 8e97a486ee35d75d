#pragma once
// Access descriptor of a property: direct or through getter and setter, and
// the change events. Accessors and handlers are held as callables.
#include "QuorVarParam.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

namespace Bo_ns {

class IQuorProperty;
class TQuorPropertyData;

// A getter fills the value, a setter stores it; both answer success.
using TPropAccessFn = std::function<bool(TQuorPropertyData& value, const TQuorVarParam& params)>;
// Change handler: (property, first, second, phase 1 before / 2 after).
using TPropEventFn = std::function<void(IQuorProperty* property, const TQuorPropertyData& a,
                                        const TQuorPropertyData& b, int phase)>;
// The same two, written once for every object of a class: they are given the object that the access
// descriptor of each property is bound to (tacc::BoundTo), so that a class's objects share them
// instead of each holding callables of its own.
using TPropObjectAccessFn = bool (*)(void* object, TQuorPropertyData& value, const TQuorVarParam& params);
using TPropObjectEventFn = void (*)(void* object, IQuorProperty* property, const TQuorPropertyData& a,
                                    const TQuorPropertyData& b, int phase);

// One accessor: the callable, the object and method it is bound to (for
// comparing two descriptors) and the parameters passed on every call.
struct taccfct
{
    TPropAccessFn Call;
    // Or the code of a class, given the object its access descriptor is bound to.
    TPropObjectAccessFn Code = nullptr;
    const void* Object = nullptr;
    QByteArray Method;
    TQuorVarParam Params;

    explicit operator bool() const { return bool(Call) || Code; }

    // An accessor of every object of a class (see tacc::OfClass).
    static taccfct OfClass(TPropObjectAccessFn code, const TQuorVarParam& params = TQuorVarParam())
    {
        taccfct f;
        f.Code = code;
        f.Params = params;
        return f;
    }

    // A function of the value alone, with its owner (compared by the accessor's equality).
    static taccfct Of(const void* owner, std::function<bool(TQuorPropertyData&)> fn)
    {
        taccfct f;
        f.Call = [fn = std::move(fn)](TQuorPropertyData& value, const TQuorVarParam&) { return fn(value); };
        f.Object = owner;
        return f;
    }

    template <class C>
    static taccfct Bind(C* object, bool (C::*method)(TQuorPropertyData&, const TQuorVarParam&),
                        const TQuorVarParam& params = TQuorVarParam())
    {
        using TMethod = bool (C::*)(TQuorPropertyData&, const TQuorVarParam&);
        // The callable holds the object and the process's copy of the method, two pointers that
        // the handler keeps in place; the method's bytes for comparing refer to that copy too.
        const void* held = HeldMethod(&method, sizeof method);
        taccfct f;
        f.Call = [object, held](TQuorPropertyData& v, const TQuorVarParam& p) {
            TMethod m;
            std::memcpy(&m, held, sizeof m);
            return (object->*m)(v, p);
        };
        f.Object = object;
        f.Method = QByteArray::fromRawData(static_cast<const char*>(held), qsizetype(sizeof method));
        f.Params = params;
        return f;
    }

private:
    // One lasting copy of each distinct method pointer's bytes, kept until the process ends.
    static const void* HeldMethod(const void* bytes, std::size_t size);
};

struct taccevents
{
    TPropEventFn Before;
    TPropEventFn After;
    // Or the handlers of a class, given the object the access descriptor is bound to.
    TPropObjectEventFn BeforeOf = nullptr;
    TPropObjectEventFn AfterOf = nullptr;
    QString Texts[3];
};

class tacc
{
public:
    enum : quint8
    {
        taNone = 0,
        taDirect = 1,
        taFunction = 2
    };

    tacc(quint8 readKind, quint8 writeKind, TPropEventFn before = {}, TPropEventFn after = {});
    // Direct read and write.
    tacc(TPropEventFn before, TPropEventFn after);
    // Through getter and setter; a missing one leaves its kind at taNone.
    // Taken by value: a declaration's accessors are temporaries, moved in rather than copied.
    tacc(taccfct getter, taccfct setter, TPropEventFn before = {}, TPropEventFn after = {});
    tacc(const tacc& other);
    tacc(tacc&& other) noexcept = default;
    // A read-only accessor, and one with a setter, over functions of the value alone.
    static tacc Getter(const void* owner, std::function<bool(TQuorPropertyData&)> read)
    {
        return tacc(taccfct::Of(owner, std::move(read)), taccfct());
    }
    static tacc GetterSetter(const void* owner, std::function<bool(TQuorPropertyData&)> read,
                             std::function<bool(TQuorPropertyData&)> write, TPropEventFn after = {})
    {
        return tacc(taccfct::Of(owner, std::move(read)), taccfct::Of(owner, std::move(write)), {},
                    std::move(after));
    }
    tacc& operator=(const tacc&) = delete;

    // An access descriptor made once for a class, from accessors of the class (taccfct::OfClass) and
    // handlers given their object; each object's properties take a copy bound to the object
    // (BoundTo), which shares the accessors, their parameter lists and the handlers with the class's.
    static tacc OfClass(taccfct getter, taccfct setter, TPropObjectEventFn before = nullptr,
                        TPropObjectEventFn after = nullptr);
    // Direct read and write, with handlers of the class.
    static tacc OfClass(TPropObjectEventFn before, TPropObjectEventFn after);
    tacc BoundTo(const void* object) const;

    quint8 ReadKind() const { return Mode & 0x0F; }
    quint8 WriteKind() const { return Mode >> 4; }
    bool HasGetter() const;
    bool HasSetter() const;
    bool CallGetter(TQuorPropertyData& value) const;
    bool CallSetter(TQuorPropertyData& value) const;
    bool HasBefore() const { return Events && (Events->Before || Events->BeforeOf); }
    bool HasAfter() const { return Events && (Events->After || Events->AfterOf); }
    // Call the present handler. The handler may drop the property and its description with this
    // descriptor: a handler of the class is taken, with its object, before it is called.
    void CallBefore(IQuorProperty* property, const TQuorPropertyData& a, const TQuorPropertyData& b,
                    int phase) const;
    void CallAfter(IQuorProperty* property, const TQuorPropertyData& a, const TQuorPropertyData& b,
                   int phase) const;

    // Read kinds, getters and setters agree (events are not compared).
    bool operator==(const tacc& other) const;

    quint8 Mode = 0;
    // Shared by the copies, as are the accessors: every property copies the accessor it is
    // declared with, and copying the callables is an allocation each. The handlers are set up
    // before an accessor is first copied.
    std::shared_ptr<taccevents> Events;
    // The object that the accessors and handlers of a class are given (none for bound callables).
    const void* BoundObject = nullptr;

private:
    void SetEvents(TPropEventFn before, TPropEventFn after);
    // Getter first, setter second; one block for the pair and its count.
    struct TFunctions
    {
        taccfct Items[2];
        std::size_t Count = 0;
    };
    const taccfct& Function(std::size_t index) const { return m_functions->Items[index]; }
    std::size_t FunctionCount() const { return m_functions ? m_functions->Count : 0; }

    std::shared_ptr<const TFunctions> m_functions;
};

} // namespace Bo_ns
