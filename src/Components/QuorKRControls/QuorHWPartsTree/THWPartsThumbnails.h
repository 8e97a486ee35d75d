#pragma once
// The rendered pictures of the parts browser: which part type has which picture, and the part
// types still waiting to be rendered, in the order they were asked for.
#include <QtGlobal>

#include <deque>
#include <map>

struct THWPartsThumbnails
{
    std::map<quint32, int> Index;
    std::deque<quint32> Waiting;

    bool IsWaiting(quint32 type) const
    {
        for (quint32 waiting : Waiting)
            if (waiting == type)
                return true;
        return false;
    }
};
