#pragma once
// What a caller asks of the channel lists: which Assoc values, IO types,
// signal types and directions count, and whether each Assoc value or IO type
// may appear only once. Null lists and zero masks ask nothing.
#include "CHWQBase.h"

#include <QtGlobal>

#include <memory>
#include <vector>

namespace Hwinfo_ns {

// 8-bit values of the channels' "IOType" and the signals' "Type".
enum class TIOType : quint8 {};
enum class TAudioType : quint8 {};

class THWQChannels : public CHWQBase<1>
{
public:
    enum : quint32
    {
        qfUniqueAssoc = 1u << 0,
        qfUniqueIOType = 1u << 1,
    };
    // Direction masks: signals whose "IOFlag" is set, and those whose flag is clear.
    static constexpr quint32 DirectionSet = 1u << 31;
    static constexpr quint32 DirectionClear = 1u << 30;

    THWQChannels() = default;
    THWQChannels(const THWQChannels&) = delete;
    THWQChannels& operator=(const THWQChannels&) = delete;
    ~THWQChannels() override = default;

    // Copy the caller's values; an empty vector leaves the field unset.
    void SetIncludedIOTypes(const std::vector<TIOType>& types);
    void SetIncludedSignalTypes(const std::vector<TAudioType>& types);

    bool HasAssocCriteria() const { return (Flags & qfUniqueAssoc) || ExcludedAssoc || IncludedAssoc; }
    bool HasIOTypeCriteria() const { return (Flags & qfUniqueIOType) || ExcludedIOTypes || IncludedIOTypes; }
    bool HasSignalCriteria() const
    {
        return IncludedDirections || ExcludedDirections || ExcludedSignalTypes || IncludedSignalTypes;
    }

    quint32 Flags = 0;
    std::unique_ptr<std::vector<quint32>> ExcludedAssoc;
    std::unique_ptr<std::vector<quint32>> IncludedAssoc;
    std::unique_ptr<std::vector<TIOType>> ExcludedIOTypes;
    std::unique_ptr<std::vector<TIOType>> IncludedIOTypes;
    std::unique_ptr<std::vector<TAudioType>> ExcludedSignalTypes;
    std::unique_ptr<std::vector<TAudioType>> IncludedSignalTypes;
    quint32 IncludedDirections = 0;
    quint32 ExcludedDirections = 0;
};

} // namespace Hwinfo_ns
