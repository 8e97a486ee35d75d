/*
 * Gives a console's modules list a default selection. It acts only in edit, restore or wake-up
 * mode with nothing selected, and leaves nonzero actions to the base class. For action 0 it lets
 * the base class restore a saved selection first, then builds a search key for the default module
 * and has the controller find the matching list entry.
 */
#include "TASCtrlConsole.h"

#include "TEditControllerConsoleUnit.h"

#include "BUnitItemIdent.h"
#include "IConsoleNet.h"
#include "IIOUnit.h"
#include "IKRObject.h"

#include "IBlockObject.h"

using Krd_ns::TBUnitItemIdent;

TASCtrlConsole* TASCtrlConsole::Instance()
{
    static TASCtrlConsole instance;
    return &instance;
}

bool TASCtrlConsole::PerformSelect(TQuorEditControllerBase* controller, const TQuorECIndexSet& indices,
                                   TQuorEditControllerAction action)
{
    if (!controller)
        return false;
    const int32_t mode = controller->GetEditMode();
    if ((mode != cmEdit && mode != cmRestore && mode != cmWakeUp) || controller->GetSelectedCount() != 0)
        return false;
    // After an action the common rules decide.
    if (action != 0)
        return TAutoSelectFirst::PerformSelect(controller, indices, action);
    // A restored or woken list gets its saved selection back first.
    if (mode == cmRestore || mode == cmWakeUp)
        TAutoSelectFirst::PerformSelect(controller, indices, action);
    // The base call's result is ignored; the count tells whether it selected something.
    if (controller->GetSelectedCount() != 0)
        return true;
    auto* consoleCtrl = dynamic_cast<TEditControllerConsoleUnit*>(controller);
    Krd_ns::IConsoleNet* console = consoleCtrl ? consoleCtrl->GetConsole() : nullptr;
    if (!console || controller->GetObjectCount(controller->GetRootEntry(), false, false) == 0)
        return false;
    Krd_ns::IIOUnit* unit = nullptr;
    quint16 port = 0;
    // Without a directly mounted module the console unit itself is wanted, at port 0.
    if (!consoleCtrl->GetFirstMountedModule(unit, port)) {
        unit = console->GetConsoleUnit();
        port = 0;
    }
    Krd_ns::IKRObject* object = unit ? unit->AsKRO() : nullptr;
    if (!object)
        return false;
    // This temporary only describes the wanted module; what gets selected is the list's own entry.
    const TBUnitItemIdent wanted(quint16(object->AsBO()->GetID()), port, TBUnitItemIdent::itUnitOrPort, nullptr,
                                 consoleCtrl->GetDeviceNumber());
    int32_t index = -1;
    if (Bo_ns::IQuorEditObject* listed = controller->FindListObject(&wanted, index, nullptr))
        controller->Select(listed, true);
    return controller->GetSelectedCount() != 0;
}
