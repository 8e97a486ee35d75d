#pragma once
// The interface of every typed value a block object holds: text form for the
// editors and the XML format, and the byte transfer through a block filter.
//
// Binary transfer: the filter calls BeginIO with a cleared buffer and its size, moves
// GetFixedSize bytes (or a one- or two-byte length prefix and that many bytes)
// at the returned pointer, then calls EndIO with valid set unless it writes.
// A value has no lock: the owning block object's lock covers it.
#include <QString>

namespace Bo_ns {

class TBlockFilter;

// Value kinds.
enum : int {
    vkDefault = 0, vkHexNum = 1, vkBBaseString = 2, vkBString = 3, vkIBString = 4, vkBVarString = 5,
    vkPassword = 7
};

class IBlockValue
{
public:
    virtual QString GetTypeName() const = 0;
    virtual void InitValue() = 0;
    virtual void ClearValue() = 0;
    virtual QString GetText(bool flag = false) = 0;
    virtual bool SetText(const QString &text) = 0;
    virtual int GetValueKind() const { return vkDefault; }
    virtual int GetValueCount() const { return -1; }
    virtual bool IsEqual(const IBlockValue *other) const = 0;
    virtual quint8 *BeginIO(TBlockFilter *filter, bool wide, bool &allocated, quint8 *buffer, int length) = 0;
    virtual void EndIO(TBlockFilter *filter, bool wide, bool allocated, bool valid, quint8 *bytes) = 0;
    virtual void OnFilterPass(TBlockFilter *filter) = 0;
    virtual int GetFixedSize(TBlockFilter *filter, bool wide) = 0;
    virtual bool IsBigSize() const = 0;

protected:
    ~IBlockValue() = default;
};

} // namespace Bo_ns
