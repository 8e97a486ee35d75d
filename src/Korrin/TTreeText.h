#pragma once
// One row of the ID view's lists: the texts of its columns and, for a device's logic range, the
// provider behind it (not owned; valid while the project is unchanged).
#include <QString>

#include <array>

namespace Bo_ns {
class IQuorClass;
}

struct TTreeText
{
    static constexpr int kColumns = 7;

    std::array<QString, kColumns> Text;
    Bo_ns::IQuorClass* Object = nullptr;
};
