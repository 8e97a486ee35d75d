#pragma once
// The interface of an object path: the sibling IDs from a tree's root down to
// one object.
#include <QString>
#include <QtGlobal>

namespace Bo_ns {

class IBVBaseVector;

class IUID
{
public:
    virtual IBVBaseVector* GetIDs() = 0;
    virtual const IBVBaseVector* GetIDs() const = 0;
    // CRC-32 of the "UID_…" text as UTF-16 little-endian bytes.
    virtual quint32 GetHash() const = 0;
    // "<    1    23 >": each ID right-aligned in five columns and a blank.
    virtual QString GetText() const = 0;
    // True when this path names the other's object or one of its ancestors.
    virtual bool IsParentOf(const IUID* other) const = 0;

protected:
    ~IUID() = default;
};

} // namespace Bo_ns
