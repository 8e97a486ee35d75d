#pragma once
// What the condition lists of output functions and super output functions do alike with their
// rows: the drop target, the default row kept out of logic sources and reordering, the source
// window a clicked cell opens, the acceptance of a dragged or assigned reference, and the level
// actions. The control link's conditions share the drop target, the reorder and the write check.
// Each list keeps its own element kind, property names and captions. Main thread only.
#include "TQuorEditControllerBase.h"

#include <QString>

#include <initializer_list>

class TEditControllerKRBOBase;
class TQuorEditCtrlDragObject;
namespace Bo_ns {
class IQuorEditObject;
}
namespace Krd_ns {
class IKRObject;
}

class TKRSourceDrops
{
public:
    // Whether an element belongs to the list's own kind.
    using TIsElement = bool (*)(Krd_ns::IKRObject* element);

    // The parameter that names the property a drop or a source window writes.
    static QString DropProperty() { return QStringLiteral("DropProperty"); }

    // The drag's single hit object, else the selected object.
    static Bo_ns::IQuorEditObject* DropTarget(TQuorEditControllerBase* controller,
                                              TQuorEditCtrlDragObject* params);
    // Whether every selected entry is an element of the list other than the default.
    static bool SelectionAvoidsDefault(TEditControllerKRBOBase* controller, TIsElement isElement);

    // The element's reference a source window opened by the message is aimed at.
    static intptr_t AimOf(Krd_ns::IKRObject* element, uint32_t message, const QString& name);
    // Runs a clicked cell's action, when enabled, with the cell's property to drop on.
    static void RunCellAction(TQuorEditControllerBase* controller, TQuorEditControllerAction action,
                              const QString& property);

    // Accepts a drag that reorders the list from inside it (never the default row, never above
    // it), that brings a reference the target's property takes, or that lands on the placeholder
    // while Add is enabled. A direct assignment checks only the property of the carried kind;
    // else all kinds of the named property. An empty name takes no reference.
    static void AcceptDrop(TEditControllerKRBOBase* controller, TQuorEditCtrlDragObject* params,
                           TIsElement isElement, bool direct, const QString& name);
    // Moves the dragged row to the drop row when the drag comes from the controller itself;
    // false for a drag from elsewhere.
    static bool MoveWithin(TEditControllerKRBOBase* controller, TQuorEditCtrlDragObject* params);
    // Whether the drop may write the carried reference into the target's property: a logic
    // source only while the selection avoids the default row.
    static bool MayWrite(TEditControllerKRBOBase* controller, TQuorEditCtrlDragObject* params,
                         Bo_ns::IQuorEditObject* targetObject, const QString& property,
                         Bo_ns::IQuorClass* value, bool carriesLogic, TIsElement isElement);

    // An action that sets a level property to one value.
    struct TLevelAction
    {
        TQuorEditControllerAction id;
        const char16_t* key;
        const char16_t* caption;
        const char16_t* property;
        qint8 level;
    };
    static void RegisterLevels(TQuorEditControllerBase* controller, std::initializer_list<TLevelAction> levels);
};
