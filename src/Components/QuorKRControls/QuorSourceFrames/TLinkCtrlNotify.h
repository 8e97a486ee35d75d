#pragma once
// The record of the "controller or link control goes away" message to the application window
// (lParam 1 audio, 2 logic, 3 pot source window): a window aimed at a target of the one named
// drops that target. Either word may be empty.
#include <QtGlobal>

class IQuorEditController;
class QObject;

struct TLinkCtrlNotify
{
    static constexpr quint32 kMsgLinkControlGone = 0x400 + 117;

    IQuorEditController* Controller = nullptr;
    QObject* Control = nullptr;
};
