#pragma once
// What a node of the link-source picker shows: a caption, the audio source it stands for and the
// node's kind (98: no port).
#include "AudioID.h"

#include <QString>

namespace Bo_ns {
class IBlockObject;
}

class TPortNodeData
{
public:
    static constexpr quint32 kNoPort = 98;

    // The audio ID belongs to the record's parent and has no value name.
    explicit TPortNodeData(Bo_ns::IBlockObject* parent) : AudioID(parent, nullptr, QString()) {}

    QString Caption;
    Krd_ns::TAudioID AudioID;
    quint32 Kind = kNoPort;
};
