/*
 * Keeps block object references and heap-held copies of their UIDs in two parallel lists. Adding
 * fills both, releasing empties the references alone, and resolving rebuilds the references from
 * the UIDs that are left. Between a release and the next resolve the reference list is therefore
 * empty while the UIDs still stand for the objects.
 */
#include "TEditControllerObjGroupsData.h"

#include "IBlockObject.h"

#include <algorithm>

using namespace Bo_ns;

namespace {

IBlockObject* RefAt(const TObjectsList& list, int index)
{
    return list[index].GetObject<IBlockObject>();
}

} // namespace

TEditControllerObjGroupsData::TFindUIDByBO::TFindUIDByBO(IBlockObject* object)
{
    if (!object)
        return;
    TUID uid;
    if (object->GetUID(uid))
        FText = uid.GetText();
}

TEditControllerObjGroupsData::TEditControllerObjGroupsData(void* owner)
    : FObjectRefs(owner, QStringLiteral("ECObjGrpsD_ObjRef"))
{
}

TEditControllerObjGroupsData::~TEditControllerObjGroupsData() = default;

bool TEditControllerObjGroupsData::HoldsObjectRef(const IBlockObject* object) const
{
    for (int i = 0; i < FObjectRefs.Size(); ++i)
        if (RefAt(FObjectRefs, i) == object)
            return true;
    return false;
}

void TEditControllerObjGroupsData::AddObjectRef(IBlockObject* object)
{
    if (!object)
        return;
    auto uid = std::make_unique<TUID>();
    object->GetUID(*uid);
    FObjectRefs.Add(TListObject(object, 0, QString()));
    FUIDRefs.push_back(std::move(uid));
}

void TEditControllerObjGroupsData::RemoveObjectRef(IBlockObject* object)
{
    for (int i = 0; i < FObjectRefs.Size(); ++i) {
        if (RefAt(FObjectRefs, i) == object) {
            FObjectRefs.Erase(FObjectRefs.begin() + i);
            break;
        }
    }
    // Runs whether or not a reference matched, so an object removed while the references are
    // released loses its UID too and is not brought back by the next resolve.
    const TFindUIDByBO match(object);
    const auto found =
        std::find_if(FUIDRefs.begin(), FUIDRefs.end(), [&match](const std::unique_ptr<TUID>& uid) { return match(*uid); });
    if (found != FUIDRefs.end())
        FUIDRefs.erase(found);
}

void TEditControllerObjGroupsData::ResolveObjectRefs()
{
    // Starting from an empty list keeps a repeated call from entering objects twice. With three
    // UIDs of which the second finds no object, the first and third remain, in their old order.
    FObjectRefs.Clear();
    for (auto it = FUIDRefs.begin(); it != FUIDRefs.end();) {
        if (IBlockObject* object = IBlockObject::GetObjectByUID(it->get())) {
            FObjectRefs.Add(TListObject(object, 0, QString()));
            ++it;
        } else {
            it = FUIDRefs.erase(it);
        }
    }
}

void TEditControllerObjGroupsData::ClearObjectRefs()
{
    FObjectRefs.Clear();
    FUIDRefs.clear();
}

void TEditControllerObjGroupsData::ReleaseObjectRefs()
{
    FObjectRefs.ReleaseEditObjects();
    FObjectRefs.Clear();
}
