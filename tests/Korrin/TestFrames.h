#pragma once
// A frame class for the container names: containers of frames are named after the frame.
#include <QFrame>

class TFrameMixer : public QFrame
{
    Q_OBJECT
};
