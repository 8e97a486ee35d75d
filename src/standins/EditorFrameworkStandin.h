#pragma once
// Stand-in for the parts of the object-editor framework (subsystem 18) not
// built yet: the edit clipboard and the editor kinds' registration. Only what the
// program's application object uses of
// them. Main thread only.
#include "IQuorEC_Container.h"
#include "IQuorEditControllerFactory.h"
#include "QuorEditControllerTypes.h"
#include "TQuorEditCtrlDragObject.h"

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
class TQuorEditClipboard : public IQuorEditClipboard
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
