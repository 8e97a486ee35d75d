#pragma once
// Stand-in for the registrations of the program's own property-editor kinds until they are
// built. Main thread only.
#include <QStringList>

// The program's own property-editor kinds, registered with the editor factory and freed again;
// the stand-in keeps their names, in registration order.
void RegisterKREditorTypes();
void UnregisterKREditorTypes();
QStringList RegisteredKREditorKinds();
