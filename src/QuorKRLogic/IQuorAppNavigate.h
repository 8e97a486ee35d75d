#pragma once
// The application's navigator (the project tree): shows an object and tells
// which object was navigated to last and which tree node stands for it.
// Main thread only.
#include <cstdint>

namespace Bo_ns {
class IBlockObject;
}

class IQuorAppNavigate
{
public:
    // The navigation category every project-data controller asks for.
    static constexpr uint32_t kCategoryProject = 106;

    virtual bool NavigateTo(Bo_ns::IBlockObject* object) = 0;
    // For another category none; with onlyWhileNavigating none unless a navigation runs; else the
    // node (node set) or the navigated object (node clear), each only while it is a valid object.
    virtual Bo_ns::IBlockObject* GetNavigatedObject(uint32_t category, bool onlyWhileNavigating, bool node) = 0;

protected:
    ~IQuorAppNavigate() = default;
};
