#pragma once
// The service of component "QuorSvcOpenGL": installs the TFT rendering library when it is missing,
// loads it by absolute path, binds its exports and hands out its off-screen renderers. It starts
// with its first user and stops with its last. Main thread only; takes no lock.
#include "IQuorServiceOpenGL.h"
#include "ITFTOffScreen.h"
#include "TQuorAppServiceBase.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QLibrary;

namespace Inst_ns {
class IQuorInstaller;
}

// Where the service looks for the libraries and what it trusts of an installed copy; tests set
// their own.
struct TServiceOpenGLEnvironment
{
    // The program's folder (empty: the running program's).
    QString ProgramFolder;
    // The SHA-256 (hex) an installed item must have (unset: the installer manifest's).
    std::function<QByteArray(uint32_t itemID)> ExpectedDigest;
};

class TQuorServiceOpenGL : public Quorapp::TQuorAppServiceBase, public IQuorServiceOpenGL
{
public:
    static constexpr char16_t kLibraryName[] = u"QuorTFT.dll";
    static constexpr char16_t kCompilerName[] = u"D3DCompiler_43.dll";
    static constexpr uint32_t kInstallItemLibrary = 5;
    static constexpr uint32_t kInstallItemCompiler = 6;
    // Option bit 0 asks the library for flag 4 on every renderer.
    static constexpr uint32_t kOptionFlag4 = 0x1;
    static constexpr uint32_t kTraceError = 0x202;

    explicit TQuorServiceOpenGL(TServiceOpenGLEnvironment environment = {});
    ~TQuorServiceOpenGL() override;

    // True when the library is loaded with all three exports bound.
    bool Init(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    bool Exit(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;

    Quorapp::IQuorAppService* GetService() override { return this; }
    ITFTOffScreen* CreateOffScreen(int width, int height) override;
    void DestroyRenderer(ITFTOffScreen* renderer) override;
    uint32_t GetOptions(const uint32_t& mask) override { return m_options & mask; }
    bool SetOptions(const uint32_t& mask, uint32_t bits) override;

    // The paths of the last start: the library loaded (or tried) and the compiler's name given.
    QString LibraryPath() const { return m_libraryPath; }
    QString CompilerPath() const { return m_compilerPath; }
    bool IsLoaded() const;

private:
    // The installed item's destination, when it is an absolute path whose file has the digest the
    // installer's manifest names; else empty.
    QString TrustedDestination(Inst_ns::IQuorInstaller& installer, uint32_t itemID, bool checkDigest);
    void Unload();

    TServiceOpenGLEnvironment m_environment;
    std::unique_ptr<QLibrary> m_library;
    TCreateTFTOffScreen m_createOffScreen = nullptr;
    TDestroyTFTWindow m_destroyWindow = nullptr;
    TSetD3DCompilerDll m_setCompiler = nullptr;
    uint32_t m_options = 0;
    QString m_libraryPath;
    QString m_compilerPath;
};

// Makes the service for the application's component; a failure is traced
// "Could not create TQuorServiceOpenGL: %s" (0x202) and answers null.
TQuorServiceOpenGL* CreateServiceOpenGL();
// Deletes a service made for component "QuorSvcOpenGL"; null or another class is left alone
// (true); a failure is traced and answers false.
bool DestroyServiceOpenGL(Quorapp::IQuorAppService* service);
