#pragma once
// Stand-in for the unit painter and TFT designer until it is
// built: the registrations of the control data classes and of the program's
// own property-editor kinds. Main thread only.
#include <QStringList>

// Registers the control data classes with the class registry; none exist yet.
void RegisterCtrlTypes();
// The program's own property-editor kinds, registered with the editor factory and freed again;
// the stand-in keeps their names, in registration order.
void RegisterKREditorTypes();
void UnregisterKREditorTypes();
QStringList RegisteredKREditorKinds();
