#pragma once
// The options of one signal of an IO unit (an audio channel or a logic signal), as a column of
// panels that the hardware database chooses from the signal's IO type. Every change is an action
// of the signals controller, so each is one undo step. Main thread only.
#include "TBaseFrame.h"

#include <memory>

class TEditControllerPropMan;

class TIOOptionsFrm : public TBaseFrame
{
    Q_OBJECT
public:
    explicit TIOOptionsFrm(QWidget* owner = nullptr);
    ~TIOOptionsFrm() override;

    // Follows the selected signal; the IO configuration gives it the signals controller as its
    // context controller.
    TEditControllerPropMan* GetPropController() const { return m_propController.get(); }

private:
    std::unique_ptr<TEditControllerPropMan> m_propController;
};
