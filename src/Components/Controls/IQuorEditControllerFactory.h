#pragma once
// How the program makes and releases its edit controllers by kind, and the containers they live in.
#include <cstdint>

class QObject;
class IQuorEC_Container;
class IQuorEditController;
struct TQuorEditCtrlBaseInit;

class IQuorEditControllerFactory
{
public:
    virtual ~IQuorEditControllerFactory() = default;
    // Constructs, initialises and activates a controller of the kind; none for an unknown kind.
    virtual IQuorEditController *CreateController(IQuorEC_Container *container, uint32_t kind,
                                                  TQuorEditCtrlBaseInit *init) = 0;
    // Deactivates, unregisters, switches off and deletes the controller; false for none.
    virtual bool ReleaseController(IQuorEC_Container *container, IQuorEditController *controller) = 0;
    virtual IQuorEC_Container *CreateContainer(QObject *owner) = 0;
    virtual void DeleteContainer(IQuorEC_Container *container) = 0;
};
