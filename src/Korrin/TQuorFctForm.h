#pragma once
// The "Key Functions" tool window: hosts the key-function picker for the keys being edited.
//
// Threads: main thread only.
#include "TQuorSourcePopupForm.h"

class TQuorFunctionFrm;

class TQuorFctForm : public TQuorSourcePopupForm
{
    Q_OBJECT

public:
    static constexpr int kClientWidth = 242;
    static constexpr int kClientHeight = 416;

    explicit TQuorFctForm(QWidget* owner = nullptr);
    ~TQuorFctForm() override;

    static TQuorFctForm* Instance();

    TQuorFunctionFrm* Frame() const { return FunctionFrm; }

    TQuorFunctionFrm* FunctionFrm = nullptr;
};
