/*
 * Builds, moves, copies, compares and frees property descriptions whose parts may be owned or
 * borrowed. OwnerFlags tells which parts are owned, and an owned type, storage or access lies
 * either in m_copies or on the heap; Holds tells the two apart when a part is freed or moved. The
 * constructors put parts given by value into m_copies and pass pointers and flags to Init, while
 * Clone puts its copies on the heap. BindObject later replaces the type and the storage of an
 * existing description.
 */
#include "QuorPropertyInfoTypesEx.h"

#include "QuorClass.h"
#include "QuorClassInfo.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

#include "StringUtils.h"

#include <optional>
#include <utility>

namespace Bo_ns {

namespace {

// Compares addresses, not contents, so an equal part elsewhere does not count. An empty copy gives
// false.
template <typename T> bool Holds(const std::optional<T>& copy, const T* part)
{
    return copy && &*copy == part;
}

} // namespace

// A part inside m_copies must be destroyed through its optional, since it is no heap block that
// delete could free. A borrowed type is only forgotten. The owner flag stays as it was, so the
// caller has to set it for the part that follows.
void TQuorPropertyInfoTypesEx::DropType()
{
    if (OwnerFlags & piOwnsType) {
        if (Holds(m_copies.type, Type))
            m_copies.type.reset();
        else
            delete Type;
    }
    Type = nullptr;
}

void TQuorPropertyInfoTypesEx::DropStorage()
{
    if (OwnerFlags & piOwnsStorage) {
        if (Holds(m_copies.storage, Storage))
            m_copies.storage.reset();
        else
            delete Storage;
    }
    Storage = nullptr;
}

void TQuorPropertyInfoTypesEx::DropAccess()
{
    if (OwnerFlags & piOwnsAccess) {
        if (Holds(m_copies.access, Access))
            m_copies.access.reset();
        else
            delete Access;
    }
    Access = nullptr;
}

// Stores the pointers as given. The owned bits must match where the parts came from: a missing bit
// leaks a heap part, and a surplus one deletes a borrowed part.
void TQuorPropertyInfoTypesEx::Init(const QString& name, ttyp* type, tstor* storage, tacc* access,
                                    tpres* presentation, quint8 owned)
{
    Name = HasEdgeSpace(name) ? name.trimmed() : name;
    Type = type;
    Storage = storage;
    Access = access;
    Presentation = presentation;
    OwnerFlags = owned;
    // A borrowed object type shares its class info.
    if (Type && !(owned & piOwnsType))
        Type->SetPrivateClassInfo(false);
}

TQuorPropertyInfoTypesEx::TQuorPropertyInfoTypesEx(const QString& name, ttyp type, const tstor& storage,
                                                   tacc access, tpres* presentation)
{
    // 0x07 is type, storage and access (1 + 2 + 4), the three copies placed in m_copies.
    Init(name, &m_copies.type.emplace(std::move(type)), &m_copies.storage.emplace(storage),
         &m_copies.access.emplace(std::move(access)), presentation, 0x07);
}

TQuorPropertyInfoTypesEx::TQuorPropertyInfoTypesEx(const QString& name, ttyp type, const tstor& storage,
                                                   tacc* access, tpres* presentation)
{
    Init(name, &m_copies.type.emplace(std::move(type)), &m_copies.storage.emplace(storage), access,
         presentation, 0x03);
}

TQuorPropertyInfoTypesEx::TQuorPropertyInfoTypesEx(const QString& name, ttyp type, tstor* storage,
                                                   tacc access, tpres* presentation)
{
    // 0x05 is type and access (1 + 4); the borrowed storage must outlive the description.
    Init(name, &m_copies.type.emplace(std::move(type)), storage, &m_copies.access.emplace(std::move(access)),
         presentation, 0x05);
}

TQuorPropertyInfoTypesEx::TQuorPropertyInfoTypesEx(const QString& name, ttyp type, tstor* storage,
                                                   tacc* access, tpres* presentation)
{
    Init(name, &m_copies.type.emplace(std::move(type)), storage, access, presentation, 0x01);
}

TQuorPropertyInfoTypesEx::TQuorPropertyInfoTypesEx(const QString& name, ttyp* type, const tstor& storage,
                                                   tacc access, tpres* presentation)
{
    Init(name, type, &m_copies.storage.emplace(storage), &m_copies.access.emplace(std::move(access)),
         presentation, 0x06);
}

TQuorPropertyInfoTypesEx::TQuorPropertyInfoTypesEx(const QString& name, ttyp* type, const tstor& storage,
                                                   tacc* access, tpres* presentation)
{
    Init(name, type, &m_copies.storage.emplace(storage), access, presentation, 0x02);
}

TQuorPropertyInfoTypesEx::TQuorPropertyInfoTypesEx(const QString& name, ttyp* type, tstor* storage,
                                                   tacc access, tpres* presentation)
{
    Init(name, type, storage, &m_copies.access.emplace(std::move(access)), presentation, 0x04);
}

TQuorPropertyInfoTypesEx::TQuorPropertyInfoTypesEx(const QString& name, ttyp* type, tstor* storage,
                                                   tacc* access, tpres* presentation)
{
    Init(name, type, storage, access, presentation, 0x00);
}

TQuorPropertyInfoTypesEx::TQuorPropertyInfoTypesEx(const QString& name, ttyp type, const tstor& storage,
                                                   tacc access, const tpres& presentation)
{
    // m_copies has no place for a presentation, so its copy goes on the heap, and 0x0F includes
    // the bit 0x08 that makes the destructor delete it.
    Init(name, &m_copies.type.emplace(std::move(type)), &m_copies.storage.emplace(storage),
         &m_copies.access.emplace(std::move(access)), new tpres(presentation), 0x0F);
}

// Heap and borrowed parts change hands by pointer alone. The order of steps matters: the source's
// copies are read before they are reset, and its flags are cleared last because they decide which
// of its pointers become null.
TQuorPropertyInfoTypesEx::TQuorPropertyInfoTypesEx(TQuorPropertyInfoTypesEx&& source) noexcept
    : Name(source.Name), Type(source.Type), Storage(source.Storage), Access(source.Access),
      Presentation(source.Presentation), OwnerFlags(source.OwnerFlags)
{
    // The copies held in place move along, and the parts pointing at them follow.
    TCopies& from = source.m_copies;
    // Without this the pointer would still lead into the source's m_copies, which is emptied
    // below.
    if (Holds(from.type, source.Type))
        Type = &m_copies.type.emplace(std::move(*from.type));
    if (Holds(from.storage, source.Storage))
        Storage = &m_copies.storage.emplace(*from.storage);
    if (Holds(from.access, source.Access))
        Access = &m_copies.access.emplace(std::move(*from.access));
    from.type.reset();
    from.storage.reset();
    from.access.reset();
    if (source.OwnerFlags & piOwnsType)
        source.Type = nullptr;
    if (source.OwnerFlags & piOwnsStorage)
        source.Storage = nullptr;
    if (source.OwnerFlags & piOwnsAccess)
        source.Access = nullptr;
    if (source.OwnerFlags & piOwnsPresentation)
        source.Presentation = nullptr;
    source.OwnerFlags = 0;
}

TQuorPropertyInfoTypesEx::~TQuorPropertyInfoTypesEx()
{
    // Only parts owned on the heap are deleted here; the copies held in place go with m_copies.
    if (OwnerFlags) {
        if ((OwnerFlags & piOwnsType) && !Holds(m_copies.type, Type))
            delete Type;
        if ((OwnerFlags & piOwnsStorage) && !Holds(m_copies.storage, Storage))
            delete Storage;
        if ((OwnerFlags & piOwnsAccess) && !Holds(m_copies.access, Access))
            delete Access;
        // No Holds check is needed, as a presentation is never held in place.
        if (OwnerFlags & piOwnsPresentation)
            delete Presentation;
    }
}

// One owned part is enough to copy them all, since it would go with the source. Flags 0x01 give a
// result with heap copies and 0x0F; flags 0x00 give one that shares the source's pointers. Null
// parts stay null, and deleting null later does nothing.
TQuorPropertyInfoTypesEx TQuorPropertyInfoTypesEx::Clone(const TQuorPropertyInfoTypesEx& source)
{
    TQuorPropertyInfoTypesEx result;
    if (source.OwnerFlags & 0x0F) {
        result.Init(source.Name, source.Type ? new ttyp(*source.Type) : nullptr,
                    source.Storage ? new tstor(*source.Storage) : nullptr,
                    source.Access ? new tacc(*source.Access) : nullptr,
                    source.Presentation ? new tpres(*source.Presentation) : nullptr, 0x0F);
    } else {
        result.Init(source.Name, source.Type, source.Storage, source.Access, source.Presentation,
                    0x00);
    }
    return result;
}

// A description equals itself even with parts missing. Otherwise a missing type, storage or access
// on either side makes the two unequal.
bool TQuorPropertyInfoTypesEx::operator==(const TQuorPropertyInfoTypesEx& other) const
{
    if (this == &other)
        return true;
    if (!Type || !other.Type || !Storage || !other.Storage || !Access || !other.Access)
        return false;
    if (Type->IsObjectType() || other.Type->IsObjectType()) {
        if (Type->Type != other.Type->Type || !Type->ClassInfo || !other.Type->ClassInfo)
            return false;
        const TQuorClassInfo& a = *Type->ClassInfo;
        const TQuorClassInfo& b = *other.Type->ClassInfo;
        // The counts are compared first, so the loop can use one index for both parameter lists;
        // parameters must match position by position.
        if (*a.GetClassID() != *b.GetClassID() || a.GetParamCount() != b.GetParamCount())
            return false;
        for (int i = 0; i < a.GetParamCount(); ++i)
            if (a.GetParams().Get(i) != b.GetParams().Get(i))
                return false;
    } else if (Type->HasLimits != other.Type->HasLimits || Type->Minimum != other.Type->Minimum ||
               Type->Maximum != other.Type->Maximum) {
        return false;
    }
    // The object a storage points to is not compared, so members bound to different objects can
    // still match.
    if (Storage->Kind != other.Storage->Kind || Storage->Mask != other.Storage->Mask ||
        Storage->Position != other.Storage->Position || Storage->Width != other.Storage->Width)
        return false;
    return *Access == *other.Access;
}

// False means that this object is already bound and nothing changed. True covers a rebinding, but
// also a description whose storage is missing or of another kind, which is left alone.
bool TQuorPropertyInfoTypesEx::BindObject(IQuorClass* object)
{
    if (!Storage || Storage->Kind != tstor::tsObject)
        return true;
    if (Storage->Object == object)
        return false;
    const TQuorClassID* classID =
        object && object->GetClassInfo() ? object->GetClassInfo()->GetClassID() : &EmptyClassID;
    // Both drops must run while OwnerFlags still describes the old parts; setting the bits first
    // would delete a borrowed type or storage.
    DropType();
    DropStorage();
    Type = &m_copies.type.emplace(classID, TQuorVarParam());
    Storage = &m_copies.storage.emplace(object);
    // The new parts are owned even where the old ones were borrowed: flags 0x04 become 0x07. The
    // bits for access and presentation keep their state.
    OwnerFlags |= piOwnsType | piOwnsStorage;
    return true;
}

} // namespace Bo_ns
