#pragma once
// The context of a list of a device logic's elements: the element vector, the logic that owns it
// and the element limit read from the logic's constants. Main thread only.
#include "TQuorEditControllerBase.h"

#include <QString>

namespace Bo_ns {
class IBOBaseVector;
class IBlockObject;
} // namespace Bo_ns
namespace Krd_ns {
class IKRObject;
class ILogic;
} // namespace Krd_ns

class TKRLogicListContext
{
public:
    // Takes the vector, its owning logic and the limit of the key; true when any of them changed.
    bool Init(Bo_ns::IBlockObject* context, const QString& limitKey);

    Bo_ns::IBOBaseVector* GetContainer() const { return FContainer; }
    Krd_ns::ILogic* GetOwner() const { return FOwner; }
    // The logic's project object; none without owner.
    Krd_ns::IKRObject* GetOwnerObject() const;
    uint32_t GetLimit() const { return FLimit; }
    // The family caption of the logic's device with the closing words.
    QString Caption(const QString& closing) const;
    // The list actions against the limit (TKRListShape); answered false for other ids.
    bool ActionEnabled(TQuorEditControllerBase* controller, TQuorEditControllerAction action, bool guardCut,
                       bool& answered) const;
    // The Add handler of the logic lists: count consecutive free logic addresses, then the limit.
    bool Add(TQuorEditControllerBase* controller, uint32_t addressCount, uint32_t limitMessage) const;

private:
    Bo_ns::IBOBaseVector* FContainer = nullptr;
    Krd_ns::ILogic* FOwner = nullptr;
    uint32_t FLimit = 0;
};
