#pragma once
// The record of the "controller or link control goes away" message to the application window
// (lParam 1 audio, 2 logic, 3 pot source window): a window aimed at a target of the one named
// drops that target. Either word may be empty.
#include <QtGlobal>

#include <cstdint>

class IQuorEditController;
class QObject;

struct TLinkCtrlNotify
{
    static constexpr quint32 kMsgLinkControlGone = 0x400 + 117;
    // lParam: the source window the notice is for.
    static constexpr intptr_t kLinkAudio = 1;
    static constexpr intptr_t kLinkLogic = 2;
    static constexpr intptr_t kLinkPot = 3;

    IQuorEditController* Controller = nullptr;
    QObject* Control = nullptr;
};
