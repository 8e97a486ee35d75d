#pragma once
// What a program working on projects offers through its application object:
// the project manager, the active project and a few of its parts, the
// hardware database and the program's configuration properties. Main thread
// only.
namespace Bo_ns {
class IItemRegister;
class IUndoManager;
class TQuorPropertyManager;
} // namespace Bo_ns
namespace Hwinfo_ns {
class IHWInfoDB;
}
namespace Quorapp {
class IQuorApp;
}

namespace Krd_ns {

class IKRProject;
class TKRProjectManager;

class IQuorKRAppBase
{
public:
    virtual Quorapp::IQuorApp* AsAppAPI() = 0;
    // Null until component "QuorKRApp" has started and again after it stopped.
    virtual TKRProjectManager* GetProjManager() = 0;
    // Null without a project manager or without an active project.
    virtual IKRProject* GetActiveProject() = 0;
    // The active project's undo manager and item register; null without an active project.
    virtual Bo_ns::IUndoManager* GetUndoRecorder() = 0;
    virtual Hwinfo_ns::IHWInfoDB* GetHWInfoDB() = 0;
    virtual Bo_ns::IItemRegister* GetItemRegister() = 0;
    // The program settings' properties; null unless the program has settings.
    virtual Bo_ns::TQuorPropertyManager* GetConfigProperties() = 0;

protected:
    ~IQuorKRAppBase() = default;
};

} // namespace Krd_ns
