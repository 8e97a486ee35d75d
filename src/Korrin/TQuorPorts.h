#pragma once
// The "Select link source" window: hosts the picker of device-link ports; the port options ask
// it modally and read the chosen port from its frame's controller.
//
// Threads: main thread only.
#include "TQuorSourcePopupForm.h"

class TQuorPortsFrm;

class TQuorPorts : public TQuorSourcePopupForm
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 242;
    static constexpr int kClientHeight = 416;

    explicit TQuorPorts(QWidget* owner = nullptr);
    ~TQuorPorts() override;

    static TQuorPorts* Instance();

    TQuorPortsFrm* Frame() const { return QuorPortsFrm; }

    TQuorPortsFrm* QuorPortsFrm = nullptr;
};
