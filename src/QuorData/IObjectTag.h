#pragma once
// Interfaces of object tags, tag groups, the tag manager and the objects that
// can carry a tag. Main thread only.
#include <QtGlobal>

#include <deque>

namespace Bo_ns {

class IBlockObject;
class IBOBaseVector;
class IBVBaseVector;
class IQuorEditObject;
class IUIDAuto;
class IObjectTagManager;
class TBVarString2;
class TObjectsList;
class TUID;

using TGroupColors = std::deque<qint32>;

// A named, coloured category; its identity is its sibling ID (1 to 255).
class IObjectGroup
{
public:
    virtual IQuorEditObject* GetEditObject() = 0;
    virtual IBlockObject* GetBlockObject() = 0;
    // True when the stored colour changed; no undo step, no notice.
    virtual bool SetColor(const qint32& color) = 0;
    virtual qint32 GetColor() = 0;

protected:
    ~IObjectGroup() = default;
};

// The record of one tagged object: a reference to it, the groups it belongs
// to and a description.
class IObjectTag
{
public:
    // Group IDs are sibling IDs of groups; only 1 to 255 can be stored, other
    // IDs are refused (false).
    virtual bool AddGroup(quint32 groupID) = 0;
    virtual bool RemoveGroup(quint32 groupID) = 0;
    virtual bool HasGroup(quint32 groupID) = 0;
    virtual void SetObject(IBlockObject* object) = 0;
    virtual IBlockObject* GetObject() = 0;
    virtual void GetGroupColors(TGroupColors& colors) = 0;
    virtual IObjectTagManager* GetManager() = 0;
    virtual TBVarString2* GetDescription() = 0;
    virtual bool IsEmpty() = 0;
    virtual IBlockObject* GetBlockObject() = 0;
    virtual IBVBaseVector* GetGroupIDs() = 0;
    virtual IUIDAuto* GetUIDAuto() = 0;

protected:
    ~IObjectTag() = default;
};

class IObjectTagManager
{
public:
    virtual int GetTagsOfGroup(const quint32& groupID, TObjectsList* list) = 0;
    virtual void GetGroupColors(IObjectTag* tag, TGroupColors& colors) = 0;
    virtual IObjectTag* AddTag(IBlockObject* object) = 0;
    virtual IObjectTag* GetTag(IBlockObject* object) = 0;
    virtual bool RemoveTag(IBlockObject* object) = 0;
    virtual IBOBaseVector* GetTags() = 0;
    virtual IBOBaseVector* GetGroups() = 0;
    virtual IBlockObject* GetBlockObject() = 0;
    virtual int CopyTags(const TUID& source, const TUID& target) = 0;

protected:
    ~IObjectTagManager() = default;
};

// Implemented by the project data classes, which decide per class whether
// tagging is allowed; every operation answers false or null otherwise.
class IQuorTaggableObject
{
public:
    virtual IObjectTag* GetObjectTag(bool create) = 0;
    virtual bool RemoveEmptyObjectTag() = 0;
    virtual bool IsTaggable() = 0;
    virtual bool HasObjectTag() = 0;
    virtual bool DeleteObjectTag() = 0;

protected:
    ~IQuorTaggableObject() = default;
};

} // namespace Bo_ns
