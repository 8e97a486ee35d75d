#pragma once
// The container of a frame or form (and of the containers the program's
// controller factory makes), named after its owner in traces.
#include "TQuorECContainerKR5Base.h"

class QObject;

class TQuorECContainerKR5 : public TQuorECContainerKR5Base
{
public:
    explicit TQuorECContainerKR5(QObject* owner) : m_owner(owner) {}

    // "NO COMP-OWNER ECC" without owner; else the owner's name when its class is a frame, its
    // class name otherwise, and the container's address.
    QString GetName() override;
    QObject* GetOwner() const { return m_owner; }

private:
    QObject* m_owner;
};
