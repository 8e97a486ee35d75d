#include "HWQChannels.h"

namespace Hwinfo_ns {

namespace {

template <class T>
void Replace(std::unique_ptr<std::vector<T>>& field, const std::vector<T>& values)
{
    field = values.empty() ? nullptr : std::make_unique<std::vector<T>>(values);
}

} // namespace

void THWQChannels::SetIncludedIOTypes(const std::vector<TIOType>& types)
{
    Replace(IncludedIOTypes, types);
}

void THWQChannels::SetIncludedSignalTypes(const std::vector<TAudioType>& types)
{
    Replace(IncludedSignalTypes, types);
}

} // namespace Hwinfo_ns
