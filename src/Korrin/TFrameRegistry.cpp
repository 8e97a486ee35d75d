#include "TFrameRegistry.h"

#include "TBaseFrame.h"

#include <QMetaObject>

#include <memory>

std::map<QString, TFrameRegistry::Factory>& TFrameRegistry::Factories()
{
    static std::map<QString, Factory> factories;
    return factories;
}

void TFrameRegistry::Register(const QMetaObject& frameClass, Factory factory)
{
    Factories()[QString::fromLatin1(frameClass.className())] = std::move(factory);
}

void TFrameRegistry::Register(const QString& className, Factory factory)
{
    Factories()[className] = std::move(factory);
}

void TFrameRegistry::Unregister(const QString& className)
{
    Factories().erase(className);
}

void TFrameRegistry::Unregister(const QMetaObject& frameClass)
{
    Factories().erase(QString::fromLatin1(frameClass.className()));
}

bool TFrameRegistry::IsRegistered(const QString& className)
{
    return Factories().count(className) > 0;
}

TBaseFrame* TFrameRegistry::Create(const QString& className, QWidget* owner)
{
    const auto it = Factories().find(className);
    if (it == Factories().end() || !it->second)
        return nullptr;
    std::unique_ptr<TBaseFrame> frame(it->second(owner));
    if (!frame)
        return nullptr;
    // The derived constructor has run: what needs the whole frame (its layout name, its
    // controllers) runs now.
    frame->AfterConstruction();
    return frame.release();
}

TBaseFrame* TFrameRegistry::Create(const QMetaObject* frameClass, QWidget* owner)
{
    return frameClass ? Create(QString::fromLatin1(frameClass->className()), owner) : nullptr;
}
