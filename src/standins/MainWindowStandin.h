#pragma once
// Stand-in for the main window's tool forms until they are built: empty hidden windows named
// after their classes. Main thread only.
#include <QWidget>

// An empty hidden tool form named after its class, owned like every form by the application; a
// dialog, which also runs modally.
QWidget* CreateToolForm(const QString& className);
