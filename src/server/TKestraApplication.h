#pragma once
// The server program's GUI application object. An exception that leaves an event handler is shown
// by the application's exception event while the server core lives (the server goes on); without
// it the message loop ends and the entry shows it, releases the instance and ends in order.
#include <QApplication>

#include <exception>

class TKestraApplication : public QApplication
{
    Q_OBJECT
public:
    TKestraApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
    // The exception that ended the message loop, once; null when none did.
    std::exception_ptr TakeUnhandled();

private:
    std::exception_ptr m_unhandled;
};
