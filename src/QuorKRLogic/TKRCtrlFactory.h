#pragma once
// The controller factory of the project data: makes a controller by its kind
// (0x01120003 to 0x01120082; a kind whose class is not built makes nothing),
// initialises it and announces it through its container, or without one to
// the application window (1226); on release takes it back (or tells the
// window, 1227), switches it off and deletes it. Stateless. Main thread only.
#include "IQuorEditControllerFactory.h"

class TQuorEditControllerBase;

class TKRCtrlFactory : public IQuorEditControllerFactory
{
public:
    static constexpr uint32_t kMsgControllerCreated = 0x400 + 202;
    static constexpr uint32_t kMsgControllerReleased = 0x400 + 203;

    IQuorEditController* CreateController(IQuorEC_Container* container, uint32_t kind,
                                          TQuorEditCtrlBaseInit* init) override;
    bool ReleaseController(IQuorEC_Container* container, IQuorEditController* controller) override;
    IQuorEC_Container* CreateContainer(QObject* owner) override;
    void DeleteContainer(IQuorEC_Container* container) override;

protected:
    // The controller of the kind, constructed and not yet initialised; none when the kind makes
    // nothing. A program's factory adds the kinds of classes above this library.
    virtual TQuorEditControllerBase* ConstructController(IQuorEC_Container* container, uint32_t kind,
                                                         TQuorEditCtrlBaseInit* init);
};
