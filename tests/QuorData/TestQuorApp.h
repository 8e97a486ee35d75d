#pragma once
// The process application object as the data-core tests need it: started, so
// its window, the data core and the data-objects provider exist; its own
// answer to a message can be set by the test and comes before the bus. The
// start reads the program mode from a registry of its own.
#include "TQuorAppBase.h"
#include "TempRegistry.h"

#include <functional>

class TestQuorApp : public Quorapp::TQuorAppBase
{
public:
    using OwnHandler = std::function<intptr_t(uint32_t msg, quintptr wParam, intptr_t lParam)>;

    TestQuorApp() { StartUp(); }
    ~TestQuorApp() override { ShutDown(); }

    // A handler answering non-zero takes the message; 0 leaves it to the bus.
    void SetOwnHandler(OwnHandler handler) { m_ownHandler = std::move(handler); }

protected:
    bool DoHandleMsg(Quorapp::TMessage &msg) override
    {
        if (!m_ownHandler)
            return false;
        msg.Result = m_ownHandler(msg.Msg, msg.WParam, msg.LParam);
        return msg.Result != 0;
    }

private:
    TempRegistry m_registry; // the start reads the program mode
    OwnHandler m_ownHandler;
};
