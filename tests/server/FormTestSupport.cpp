#include "FormTestSupport.h"

QApplication &ServerTestApp()
{
    static int argc = 1;
    static char name[] = "serverTests";
    static char *argv[] = {name, nullptr};
    static QApplication *app = QApplication::instance() ? nullptr : new QApplication(argc, argv);
    (void)app;
    return *qobject_cast<QApplication *>(QCoreApplication::instance());
}
