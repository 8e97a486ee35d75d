#pragma once
// The super output functions of a device's audio system: the output-function list's twin over
// the device's super output functions, with their own limit, class, captions and undo steps.
// It also shows the owning function of an input or a source that another view selects. Main
// thread only.
#include "TEditControllerOutputFct.h"

class TEditControllerSuperOutputFct : public TEditControllerOutputFct
{
public:
    using TEditControllerOutputFct::TEditControllerOutputFct;

    QString GetClassName() const override { return QStringLiteral("TEditControllerSuperOutputFct"); }
    uint32_t GetControllerTypeID() override;
    QString GetElementName() override { return QStringLiteral("Super Output Function"); }
    // An input or a conditional source stands for the super output function that owns it.
    bool IsOwnElement(Bo_ns::IBlockObject*& object) override;

protected:
    uint32_t ReadLimit(Krd_ns::IKRObject* audio) override;
    QString NoContextCaption() const override { return QString(); }
    QString CaptionClosing() const override { return QStringLiteral(", Super Output Functions"); }
    QUuid ElementClassID() const override;
    QString CopyLtoRCaption() const override { return QStringLiteral("Make to right Channel SOF"); }
    QString NewLtoRCaption() const override { return QStringLiteral("Insert right Channel SOF"); }
    bool TakeRightFromLeft(Bo_ns::IQuorEditObject* left, Bo_ns::IQuorEditObject* right) override;
};
