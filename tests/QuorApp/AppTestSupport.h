/*
 * Gives the application tests a service that journals its starts and stops and a progress monitor
 * with empty methods. A test hands one QStringList to several services, so the journal shows the
 * order across them; onInit and onExit let a test look at the application in the middle of a start
 * or stop.
 */
#pragma once
// Recording services and a registry of its own for the application-object tests.
#include "IOPMProgressMonitor.h"
#include "TQuorAppServiceBase.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <ostream>

// GoogleTest finds PrintTo by argument-dependent lookup, so it has to sit in the namespace of
// QString, which is not the global one when Qt is built with a namespace.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}
QT_END_NAMESPACE

// Writes every start and stop into a shared journal as "Init <name>" / "Exit <name>".
class RecordingService : public Quorapp::TQuorAppServiceBase
{
public:
    RecordingService(QString name, QStringList &journal, bool onDemand = false, bool initResult = true)
        : m_name(std::move(name)), m_journal(journal), m_initResult(initResult)
    {
        if (onDemand)
            SetState(Quorapp::kServiceOnDemand, true);
    }
    bool Init(Quorapp::IQuorApp *app, const Bo_ns::TQuorClassID &id) override
    {
        m_journal << QStringLiteral("Init ") + m_name;
        // A failed start leaves the id out, so the service does not answer to it as an interface;
        // onInit runs in both cases.
        if (m_initResult)
            AddInterfaceID(id);
        if (onInit)
            onInit(app);
        return m_initResult;
    }
    bool Exit(Quorapp::IQuorApp *app, const Bo_ns::TQuorClassID &) override
    {
        m_journal << QStringLiteral("Exit ") + m_name;
        if (onExit)
            onExit(app);
        return true;
    }
    std::function<void(Quorapp::IQuorApp *)> onInit;
    std::function<void(Quorapp::IQuorApp *)> onExit;

private:
    QString m_name;
    // Held by reference: the list must outlive the service.
    QStringList &m_journal;
    bool m_initResult;
};

// A progress monitor that does nothing; tests override what they watch.
class SilentMonitor : public Quorinfo_ns::IOPMProgressMonitor
{
public:
    void BeginTask(const QString &, uint32_t) override {}
    void SetTaskCount(uint32_t) override {}
    void SetPosition(uint32_t) override {}
    void SetTaskDetail(const QString &) override {}
    void SetTaskHint(const QString &) override {}
    void EndTask(bool) override {}
    void Deactivate() override {}
    void Activate() override {}
    bool SetAbortHandler(Quorinfo_ns::TOPMStateHandler) override { return false; }
    void StepDetail(const QString &, uint32_t) override {}
    void AddInfo(const QString &) override {}
    void AddWarning(const QString &) override {}
    void AddError(const QString &) override {}
    void Suspend() override {}
    void Resume() override {}
};
