#pragma once
// Stand-in for the controls and dialogs (subsystem 19) until they are built:
// the splash screen, whose list of progress tasks serves as the process-wide
// progress monitor while it exists. Main thread only.
#include "IOPMProgressMonitor.h"

#include <QWidget>

class QListWidget;

class TSplashScreenForm : public QWidget, public Quorinfo_ns::IOPMProgressMonitor
{
    Q_OBJECT
public:
    explicit TSplashScreenForm(QWidget* parent = nullptr);
    ~TSplashScreenForm() override;

    // The texts of the tasks begun while it showed, in order.
    QStringList TaskTexts() const;

    void BeginTask(const QString& text, uint32_t count) override;
    void SetTaskCount(uint32_t) override {}
    void SetPosition(uint32_t) override {}
    void SetTaskDetail(const QString&) override {}
    void SetTaskHint(const QString&) override {}
    void EndTask(bool) override {}
    void Deactivate() override {}
    void Activate() override {}
    bool SetAbortHandler(std::function<void()>) override { return false; }
    void StepDetail(const QString&, uint32_t) override {}
    void AddInfo(const QString&) override {}
    void AddWarning(const QString&) override {}
    void AddError(const QString&) override {}
    void Suspend() override {}
    void Resume() override {}

private:
    QListWidget* m_tasks;
};
