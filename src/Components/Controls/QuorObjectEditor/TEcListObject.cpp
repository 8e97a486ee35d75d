/*
 * Gives a list entry the identity of a data-class object, so that it can be created by class ID,
 * copied and compared. All instances share one class info, built on first use. Clone obtains an
 * empty entry from the class broker and fills it through Assign, which ends in AssignEditObject.
 */
#include "TEcListObject.h"

#include "QuorClassBroker.h"

using namespace Bo_ns;

namespace Quor_ctrls {

const TQuorClassID TEcListObject::ClassID{0xA7019113, 0xD2E8, 0x46C6, 0x8A, 0xF0, 0x0F, 0x4F, 0x57, 0xE4, 0xD2, 0x00};

namespace {
TQuorClassInfo *&sharedClassInfo()
{
    static TQuorClassInfo info(&TEcListObject::ClassID, TQuorVarParam(), TQuorClassInfo::cifShared);
    static TQuorClassInfo *pointer = &info;
    return pointer;
}
} // namespace

IQuorClass *TEcListObject::Create(IBlockObject *parent, TQuorClassInfo *&)
{
    return new TEcListObject(parent);
}

TEcListObject::TEcListObject(const TListObject &entry) : IQuorClass(sharedClassInfo()), TListObject(entry) {}

TEcListObject::TEcListObject(IBlockObject *) : IQuorClass(sharedClassInfo()) {}

TEcListObject::~TEcListObject()
{
    ReleaseObject();
}

bool TEcListObject::Assign(IQuorClass *source)
{
    // True means that the source is an edit object; AssignEditObject still ignores one that is no
    // list entry.
    auto *edit = dynamic_cast<IQuorEditObject *>(source);
    if (!edit)
        return false;
    AssignEditObject(edit);
    return true;
}

IQuorClass *TEcListObject::Clone()
{
    TQuorClassInfo *info = nullptr;
    // Cloning depends on the broker knowing ClassID. Without a broker, or when it creates nothing,
    // the result is null.
    IQuorClass *clone = GetQuorClassBroker() ? GetQuorClassBroker()->CreateObject(&ClassID, nullptr, info, false)
                                             : nullptr;
    if (clone)
        clone->Assign(this);
    return clone;
}

int TEcListObject::AssignEditObject(IQuorEditObject *other)
{
    auto *entry = dynamic_cast<TEcListObject *>(other);
    if (!entry || entry == this)
        return 0;
    // Both sides are cast to the list-entry base, so only that part is assigned and the class info
    // stays untouched.
    static_cast<TListObject &>(*this) = static_cast<const TListObject &>(*entry);
    return 1;
}

bool TEcListObject::IsSame(const IQuorEditObject *other) const
{
    // Two wrappers are the same when their entries are equal and their captions differ at most in
    // case; other objects are compared by address.
    if (const auto *entry = dynamic_cast<const TEcListObject *>(other))
        return static_cast<const TListObject &>(*this) == static_cast<const TListObject &>(*entry)
               && Caption().compare(entry->Caption(), Qt::CaseInsensitive) == 0;
    return other == this;
}

} // namespace Quor_ctrls
