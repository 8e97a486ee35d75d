#pragma once
// Stand-in for the unit painter and TFT designer (subsystem 23) until it is
// built: the service of component "QuorSvcOpenGL", which starts with its
// first user and binds no rendering library yet. Main thread only.
#include "TQuorAppServiceBase.h"

#include <QByteArray>
#include <QStringList>

// The rendering library's off-screen renderer, as the buffered controls use it.
class IQuorTFTOffScreen
{
public:
    virtual void Resize(int width, int height) = 0;
    // Copies the image into destination (null: only reports the state); 0 on success.
    virtual uint32_t CopyImage(void* destination, uint32_t& value) = 0;
    // An 8-bit text naming the renderer.
    virtual QByteArray Description() = 0;

protected:
    ~IQuorTFTOffScreen() = default;
};

// The OpenGL/TFT application service.
class IQuorServiceOpenGL
{
public:
    // The service as the application knows it (what ReleaseService takes).
    virtual Quorapp::IQuorAppService* GetService() = 0;
    // The library's off-screen renderer, or null while no library is bound.
    virtual IQuorTFTOffScreen* CreateOffScreen(int width, int height) = 0;
    virtual void DestroyRenderer(IQuorTFTOffScreen* renderer) = 0;

protected:
    ~IQuorServiceOpenGL() = default;
};

class TQuorServiceOpenGL : public Quorapp::TQuorAppServiceBase, public IQuorServiceOpenGL
{
public:
    static constexpr uint32_t kTraceError = 0x202;

    TQuorServiceOpenGL() { SetState(Quorapp::kServiceOnDemand, true); }

    bool Init(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID& componentID) override
    {
        AddInterfaceID(componentID);
        return true;
    }
    bool Exit(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID&) override { return true; }

    Quorapp::IQuorAppService* GetService() override { return this; }
    // No rendering library is bound: there is no off-screen renderer to give.
    IQuorTFTOffScreen* CreateOffScreen(int, int) override { return nullptr; }
    void DestroyRenderer(IQuorTFTOffScreen*) override {}
};

// Deletes a service made for component "QuorSvcOpenGL"; null or another class is left alone
// (true); a failure is traced and answers false.
bool DestroyServiceOpenGL(Quorapp::IQuorAppService* service);

// Registers the control data classes with the class registry; none exist yet.
void RegisterCtrlTypes();
// The program's own property-editor kinds, registered with the editor factory and freed again;
// the stand-in keeps their names, in registration order.
void RegisterKREditorTypes();
void UnregisterKREditorTypes();
QStringList RegisteredKREditorKinds();
