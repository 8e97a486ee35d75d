#pragma once
// The one registry of frame factories: frames and pages are made by class name, as the main
// window's frame cache and the sub-frame managers ask for them. A made frame has finished its
// construction (controllers announced, views styled, layouts loaded). Main thread only.
#include <QString>

#include <functional>
#include <map>

class QWidget;
class TBaseFrame;
struct QMetaObject;

class TFrameRegistry
{
public:
    using Factory = std::function<TBaseFrame*(QWidget* owner)>;

    // Registers (or replaces) the factory of a frame class, named by its class name.
    static void Register(const QMetaObject& frameClass, Factory factory);
    template <class T> static void Register()
    {
        Register(T::staticMetaObject, [](QWidget* owner) -> TBaseFrame* { return new T(owner); });
    }
    // By name: a class that stands in for one not built in this program.
    static void Register(const QString& className, Factory factory);
    static void Unregister(const QMetaObject& frameClass);
    static void Unregister(const QString& className);
    static bool IsRegistered(const QString& className);

    // Null when no factory is registered for the class or the factory made none; what the
    // factory throws is passed on.
    static TBaseFrame* Create(const QString& className, QWidget* owner);
    static TBaseFrame* Create(const QMetaObject* frameClass, QWidget* owner);

private:
    static std::map<QString, Factory>& Factories();
};
