/*
 * Gives a list controller its names and kind, takes over the constructors of its base unchanged,
 * and leaves the cell text and the context set-up to the matching source.
 */
#pragma once
// The mute logics of a device's audio, listed by number and label. Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Krd_ns {
class IAudio;
}

class TEditControllerMuteLogic : public TEditControllerKRBOBase
{
public:
    using TEditControllerKRBOBase::TEditControllerKRBOBase;

    QString GetClassName() const override { return QStringLiteral("TEditControllerMuteLogic"); }
    QString GetElementName() override { return QStringLiteral("Mute Logic"); }
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    uint32_t GetControllerTypeID() override { return kCtrlKindMuteLogic; }

    Bo_ns::IBOBaseVector* GetListContainer() const { return FContainer; }

private:
    // Both pointers start out null and are handed to the set-up call in InitContext.
    Bo_ns::IBOBaseVector* FContainer = nullptr;
    Krd_ns::IAudio* FOwner = nullptr;
};
