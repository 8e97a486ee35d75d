#include "tacc.h"

#include "QuorPropertyData.h"

namespace Bo_ns {

tacc::tacc(quint8 readKind, quint8 writeKind, TPropEventFn before, TPropEventFn after)
    : Mode(quint8((readKind & 0x0F) | (writeKind << 4)))
{
    SetEvents(std::move(before), std::move(after));
}

tacc::tacc(TPropEventFn before, TPropEventFn after) : Mode(0x11)
{
    SetEvents(std::move(before), std::move(after));
}

tacc::tacc(const taccfct& getter, const taccfct& setter, TPropEventFn before, TPropEventFn after)
{
    const quint8 readKind = getter ? taFunction : taNone;
    const quint8 writeKind = setter ? taFunction : taNone;
    Mode = quint8(readKind | (writeKind << 4));
    if (getter || setter) {
        Functions.push_back(getter);
        if (setter)
            Functions.push_back(setter);
    }
    SetEvents(std::move(before), std::move(after));
}

tacc::tacc(const tacc& other) : Mode(other.Mode), Functions(other.Functions)
{
    if (other.Events)
        Events = std::make_unique<taccevents>(*other.Events);
}

void tacc::SetEvents(TPropEventFn before, TPropEventFn after)
{
    if (!before && !after)
        return;
    Events = std::make_unique<taccevents>();
    Events->Before = std::move(before);
    Events->After = std::move(after);
}

bool tacc::HasGetter() const
{
    return !Functions.empty() && ReadKind() == taFunction && bool(Functions[0]);
}

bool tacc::HasSetter() const
{
    return Functions.size() > 1 && WriteKind() == taFunction && bool(Functions[1]);
}

bool tacc::CallGetter(TQuorPropertyData& value) const
{
    if (!HasGetter())
        return false;
    return Functions[0].Call(value, Functions[0].Params);
}

bool tacc::CallSetter(TQuorPropertyData& value) const
{
    if (!HasSetter())
        return false;
    return Functions[1].Call(value, Functions[1].Params);
}

bool tacc::operator==(const tacc& other) const
{
    if (this == &other)
        return true;
    if (ReadKind() != other.ReadKind())
        return false;
    if (Functions.empty() != other.Functions.empty())
        return false;
    if (HasGetter() != other.HasGetter() || HasSetter() != other.HasSetter())
        return false;
    auto same = [](const taccfct& a, const taccfct& b) {
        return a.Object == b.Object && a.Method == b.Method;
    };
    if (HasGetter() && !same(Functions[0], other.Functions[0]))
        return false;
    if (HasSetter() && !same(Functions[1], other.Functions[1]))
        return false;
    return true;
}

} // namespace Bo_ns
