/*
 * Declares a QObject whose Q_OBJECT macro needs moc's output to link.
 */
#pragma once
#include <QObject>

class X : public QObject
{
    Q_OBJECT
public:
    X();
};
