#pragma once
// The registry of the edit controllers of one place of the user interface.
#include <QString>

#include <cstdint>

namespace Bo_ns {
class TObjectsList;
}
class IQuorEditController;
class IQuorEditClipboard;

class IQuorEC_Container
{
public:
    virtual ~IQuorEC_Container() = default;
    virtual bool RegisterController(IQuorEditController *controller) = 0;
    virtual bool UnregisterController(IQuorEditController *controller) = 0;
    virtual uint32_t GetControllerCount() = 0;
    // Appends one entry per controller (as edit object, borrowed); answers the number appended.
    virtual uint32_t GetControllers(Bo_ns::TObjectsList *list) = 0;
    virtual void ReleaseControllers() = 0;
    virtual IQuorEditClipboard *GetClipboard() = 0;
    virtual QString GetName() = 0;
    // Null: every registered controller.
    virtual void ActivateControllers(IQuorEditController *controller) = 0;
    virtual void DeactivateControllers(IQuorEditController *controller) = 0;
};
