#pragma once
// What the main window hears of every pool: a block came in, a block went out
// (for its traffic lights). Called on the receiving and sending threads.
class IQuorPool_GlobalNotify
{
public:
    virtual void TriggerRecvBlockStatus() = 0;
    virtual void TriggerSendBlockStatus() = 0;

protected:
    ~IQuorPool_GlobalNotify() = default;
};
