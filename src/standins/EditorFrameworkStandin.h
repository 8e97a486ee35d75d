#pragma once
// Stand-in for the parts of the object-editor framework (subsystem 18) not
// built yet: the edit clipboard, the action parameter object and the editor
// kinds' registration. Only what the program's application object uses of
// them. Main thread only.
#include "IQuorEC_Container.h"
#include "IQuorEditControllerFactory.h"
#include "QuorEditControllerTypes.h"

#include "UID.h"

#include <QMap>
#include <QString>

#include <bitset>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

// The parameters of a running action; changing the running flag tells the application window
// (WM_USER+3 with the object).
class TQuorEditCtrlDragObject
{
public:
    static constexpr uint32_t kRunningFlag = 0x8; // flag bit 3
    static constexpr uint32_t kMsgRunningChanged = 0x400 + 3;

    explicit TQuorEditCtrlDragObject(TQuorEditControllerAction action = 0) : m_action(action) {}

    TQuorEditControllerAction GetActionID() const { return m_action; }
    uint32_t GetFlags() const { return m_flags; }
    void SetRunning(bool on);
    void SetParam(const QString& name, const QString& value) { m_params[name] = value; }
    QString GetParam(const QString& name) const { return m_params.value(name); }

private:
    TQuorEditControllerAction m_action;
    uint32_t m_flags = 0;
    QMap<QString, QString> m_params;
};

// A named action parameter as text (empty when the parameters or the name are missing).
QString GetActionParamStr(const TQuorEditCtrlDragObject* params, const QString& name);

class IQuorEditClipboard
{
public:
    virtual void Clear() = 0;
    virtual bool GetKeep() const = 0;
    virtual void SetKeep(bool on) = 0;
    // Records the tick count (milliseconds) of the project's last change.
    virtual void SetProjectChangeTick(uint64_t tick) = 0;
    virtual uint64_t GetProjectChangeTick() const = 0;

protected:
    ~IQuorEditClipboard() = default;
};

// The edit clipboard: what Copy and Cut put aside for Paste.
class TQuorEditClipboard final : public IQuorEditClipboard
{
public:
    TQuorEditClipboard(IQuorEditControllerFactory* factory, IQuorEC_Container* container)
        : m_factory(factory), m_container(container)
    {
    }
    void Clear() override { ++m_clears; }
    bool GetKeep() const override { return m_keep; }
    void SetKeep(bool on) override { m_keep = on; }
    void SetProjectChangeTick(uint64_t tick) override { m_changeTick = tick; }
    uint64_t GetProjectChangeTick() const override { return m_changeTick; }
    int ClearCount() const { return m_clears; }

private:
    IQuorEditControllerFactory* m_factory;
    IQuorEC_Container* m_container;
    bool m_keep = false;
    int m_clears = 0;
    uint64_t m_changeTick = 0;
};

// Registers the generic property-editor kinds with the editor factory; the stand-in has no
// property editors, so there is nothing to register yet.
void RegisterEditorTypes();
