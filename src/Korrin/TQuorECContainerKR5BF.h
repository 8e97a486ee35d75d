#pragma once
// The container of the editors' base frame, named after the frame's class.
#include "TQuorECContainerKR5.h"

class TQuorECContainerKR5BF : public TQuorECContainerKR5
{
public:
    explicit TQuorECContainerKR5BF(QObject* frame) : TQuorECContainerKR5(nullptr), m_frame(frame) {}

    // "NO BaseFrame ECC" without frame; else the frame's class name and the container's address.
    QString GetName() override;

private:
    QObject* m_frame;
};
