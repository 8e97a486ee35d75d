#pragma once
// The configuration program's GUI application object. An exception that leaves
// an event handler is handed to the application's exception event (shown, and
// the program goes on) instead of ending the message loop. Its style shows a
// drop-down list's text that does not fit shortened with an ellipsis.
#include <QApplication>

class TKRApplication : public QApplication
{
    Q_OBJECT
public:
    TKRApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
