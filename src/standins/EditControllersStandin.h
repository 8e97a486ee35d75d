#pragma once
// Stand-in for the TFT view elements' controller until it is built, and the
// logic types' registration. Main thread only.
#include "TEditControllerKRBOBase.h"
#include "TQuorEditCtrlDragObject.h"

// The controller of a TFT view's elements until it is built: the operations the TFT view
// visualizer calls. The elements carry no positions yet, so nothing moves, resizes or drops.
class TEditControllerTFTViewElems : public TEditControllerKRBOBase
{
public:
    static constexpr const char16_t* kMoveCaption = u"Move TFT View Element";
    static constexpr const char16_t* kResizeCaption = u"Resize TFT View Element";

    using TEditControllerKRBOBase::TEditControllerKRBOBase;
    QString GetClassName() const override { return QStringLiteral("TEditControllerTFTViewElems"); }
    uint32_t GetControllerTypeID() override { return kCtrlKindTFTViewElems; }

    // Ctrl with an arrow key: the selected elements by one step; true when they moved.
    virtual bool MoveSelectedElements(int, int) { return false; }
    // Shift with an arrow key: their size by one step; true when it changed.
    virtual bool ResizeSelectedElements(int, int) { return false; }
    // An arrow key without Ctrl or Shift; true when handled.
    virtual bool HandleArrowKey(int) { return false; }
    // A drag over the designer, its drop point stored in the drag object: sets its accept flag.
    virtual void TFTDragOver(TQuorEditCtrlDragObject* params) { params->SetAccepted(false); }
    virtual void TFTDragDrop(TQuorEditCtrlDragObject*) {}
};

// Registers the logic-control classes with the class registry, once per process; without a
// registry it traces and registers nothing. The stand-in's controllers have no classes of their
// own, so the registration itself is empty yet. True when the registration has been made.
bool RegisterKRLogicTypes();
inline constexpr uint32_t kTraceKRLogicTypes = 0x202;
