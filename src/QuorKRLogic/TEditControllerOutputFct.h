#pragma once
// The output functions of a device's audio system: listed in their order with their labels,
// added, removed, copied, pasted and moved within the device's limit, and paired into stereo
// twins: the selected function made the right channel of the one above it, or a new right
// channel inserted below the selected one. Main thread only.
#include "TEditControllerKRBOBase.h"

#include <QUuid>

namespace Bo_ns {
class IBOBaseVector;
}
namespace Krd_ns {
class IAudio;
class IKRObject;
} // namespace Krd_ns

class TEditControllerOutputFct : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kLimitMessage = 0xA002001A;
    static constexpr TQuorEditControllerAction kActionNewLtoR = 109;
    static constexpr TQuorEditControllerAction kActionCopyLtoR = 110;

    TEditControllerOutputFct(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerOutputFct"); }
    uint32_t GetControllerTypeID() override;
    // Action 110: the selected function becomes the right-channel twin of the one above it.
    virtual void OnCopyLtoR(QObject* sender);
    // Action 109: a new function below the selected one becomes its right-channel twin.
    virtual void OnNewLtoR(QObject* sender);

    QString GetElementName() override { return QStringLiteral("Output Function"); }
    bool InitContext(TQuorEditControllerBase* remote) override;
    void InitOptions() override;
    QString GetContextCaption() override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    void OnAdd(QObject* sender);

    uint32_t GetLimit() const { return FLimit; }
    Krd_ns::IAudio* GetAudio() const { return FAudio; }

protected:
    // What differs between this list and its super-output-function twin.
    virtual uint32_t ReadLimit(Krd_ns::IKRObject* audio);
    virtual QString NoContextCaption() const { return QStringLiteral("(no context)"); }
    virtual QString CaptionClosing() const { return QStringLiteral(", Output Functions"); }
    virtual QUuid ElementClassID() const;
    virtual QString CopyLtoRCaption() const { return QStringLiteral("Make to right Channel OF"); }
    virtual QString NewLtoRCaption() const { return QStringLiteral("Insert right Channel OF"); }
    // Makes right the twin of left; false when either is not an element of this list's kind.
    virtual bool TakeRightFromLeft(Bo_ns::IQuorEditObject* left, Bo_ns::IQuorEditObject* right);

    // Whether the list holds as many elements as the limit; shows the limit message when it does.
    bool LimitReached();

private:
    Bo_ns::IBOBaseVector* FContainer = nullptr;
    Krd_ns::IAudio* FAudio = nullptr;
    uint32_t FLimit = 0;
};
