#pragma once
// What the tag-group controller keeps beside its lists: the group vector and tag manager of its
// context, and the objects it was given for tagging as plain references together with their UIDs,
// so that the references can be let go while the controller sleeps and found again on wake-up.
// Main thread only.
#include "ListObject.h"
#include "UID.h"

#include <QString>

#include <memory>
#include <vector>

namespace Bo_ns {
class IBlockObject;
class TObjectGroups;
class TObjectTagManager;
} // namespace Bo_ns

class TEditControllerObjGroupsData
{
public:
    // Matches the UID of one block object by its text (empty for no object).
    class TFindUIDByBO
    {
    public:
        explicit TFindUIDByBO(Bo_ns::IBlockObject* object);
        bool operator()(const Bo_ns::TUID& uid) const { return uid.GetText() == FText; }
        const QString& Text() const { return FText; }

    private:
        QString FText;
    };

    explicit TEditControllerObjGroupsData(void* owner);
    ~TEditControllerObjGroupsData();

    // Appends the object and its UID.
    void AddObjectRef(Bo_ns::IBlockObject* object);
    // Drops the object and the first UID equal to its own.
    void RemoveObjectRef(Bo_ns::IBlockObject* object);
    // Finds the objects of the remembered UIDs again; a UID whose object is gone is dropped with
    // it, so the two lists stay in step.
    void ResolveObjectRefs();
    // Drops the objects and their UIDs.
    void ClearObjectRefs();
    // Lets the objects go and keeps their UIDs (hibernation).
    void ReleaseObjectRefs();

    const Bo_ns::TObjectsList& ObjectRefs() const { return FObjectRefs; }
    const std::vector<std::unique_ptr<Bo_ns::TUID>>& UIDRefs() const { return FUIDRefs; }
    bool HoldsObjectRef(const Bo_ns::IBlockObject* object) const;

    Bo_ns::TObjectGroups* Groups = nullptr;
    Bo_ns::TObjectTagManager* Manager = nullptr;

private:
    Bo_ns::TObjectsList FObjectRefs;
    // In step with the objects.
    std::vector<std::unique_ptr<Bo_ns::TUID>> FUIDRefs;
};
