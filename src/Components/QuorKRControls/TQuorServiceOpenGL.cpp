/*
 * Loads the renderer library at run time and makes and destroys off-screen renderers through the
 * functions found in it. Init settles the paths of the library and the shader compiler, asks the
 * installer when either file is missing, drops a library loaded earlier, then loads and binds the
 * new one. CreateOffScreen and DestroyRenderer depend on those bound pointers, so they do nothing
 * before Init or after Unload. Exit and the destructor both end in Unload, which may be repeated.
 */
#include "TQuorServiceOpenGL.h"

#include "IQuorApp.h"
#include "IQuorInstaller.h"
#include "QuorAppComponents.h"
#include "TQuorInstallerDB.h"
#include "ThreadTrace.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibrary>

#include <cerrno>
#include <exception>

namespace {

constexpr uint32_t kTraceBindFailed = 0x102;
constexpr uint32_t kTraceInfo = 0x404;
constexpr uint32_t kTraceRefused = 0x402;

QByteArray FileDigest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file))
        return {};
    // Lowercase hex, 64 characters for SHA-256. The comparison with the expected digest is byte by
    // byte, so that one must be written the same way. An empty result means the file could not be
    // read.
    return hash.result().toHex();
}

} // namespace

TQuorServiceOpenGL::TQuorServiceOpenGL(TServiceOpenGLEnvironment environment)
    : m_environment(std::move(environment))
{
    // Filled in when the caller gave none, so TrustedDestination can call it without a test.
    if (!m_environment.ExpectedDigest)
        m_environment.ExpectedDigest = [](uint32_t itemID) { return Inst_ns::TQuorInstallerDB::ManifestDigest(itemID); };
    SetState(Quorapp::kServiceOnDemand, true);
}

TQuorServiceOpenGL::~TQuorServiceOpenGL()
{
    Unload();
}

bool TQuorServiceOpenGL::IsLoaded() const
{
    return m_library && m_library->isLoaded();
}

// An empty result stands for every refusal: no destination known, a path that is not absolute, or
// a digest that does not match.
QString TQuorServiceOpenGL::TrustedDestination(Inst_ns::IQuorInstaller& installer, uint32_t itemID, bool checkDigest)
{
    QString path;
    if (!installer.GetDestination(itemID, path))
        return {};
    // A relative destination would be resolved against the working folder, which anybody may
    // have prepared.
    if (!QFileInfo(path).isAbsolute()) {
        ControlsTrace::Print(kTraceRefused, u"TQuorServiceOpenGL::Init - install item %u has no absolute destination(%s)",
                             itemID, path);
        return {};
    }
    if (checkDigest) {
        const QByteArray expected = m_environment.ExpectedDigest(itemID);
        // An empty expected digest is refused on its own: an unreadable file also gives an empty
        // digest, and the two would compare equal.
        if (expected.isEmpty() || FileDigest(path) != expected) {
            ControlsTrace::Print(kTraceRefused,
                                 u"TQuorServiceOpenGL::Init - %s does not match the installer's digest, not loaded", path);
            return {};
        }
    }
    return path;
}

bool TQuorServiceOpenGL::Init(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID&)
{
    // Beside the program, never the working folder.
    const QString folder =
        m_environment.ProgramFolder.isEmpty() ? QCoreApplication::applicationDirPath() : m_environment.ProgramFolder;
    QString library = QDir(folder).absoluteFilePath(QString::fromUtf16(kLibraryName));
    QString compiler = QDir(folder).absoluteFilePath(QString::fromUtf16(kCompilerName));

    Quorapp::IQuorAppService* installerService = app ? app->GetService(Quorapp::CID_QuorInstaller, true) : nullptr;
    auto* installer = dynamic_cast<Inst_ns::IQuorInstaller*>(installerService);
    // One missing file is enough to have both items installed; with both present the installer is
    // not asked for paths at all.
    if (installer && (!QFileInfo::exists(library) || !QFileInfo::exists(compiler))) {
        for (const uint32_t item : {kInstallItemLibrary, kInstallItemCompiler}) {
            try {
                // Caught per item, so a failure of the first does not keep the second from being
                // tried.
                installer->Install(item);
            } catch (const std::exception& e) {
                // The installer has reported it; what is there is checked below.
                ControlsTrace::Print(kTraceRefused, u"TQuorServiceOpenGL::Init - install item %u: %s", item, e.what());
            }
        }
        QString path;
        // The path read here is not used; the call just tells whether the installer has a
        // destination. If it has none, the path beside the program stays. If it has one that is
        // refused, library becomes empty and nothing is loaded.
        if (installer->GetDestination(kInstallItemLibrary, path))
            library = TrustedDestination(*installer, kInstallItemLibrary, true);
        if (installer->GetDestination(kInstallItemCompiler, path))
            compiler = TrustedDestination(*installer, kInstallItemCompiler, false);
    }
    // Tests the service and not the cast pointer, so a service that is no installer is given back
    // too.
    if (installerService)
        app->ReleaseService(installerService, Quorapp::CID_QuorInstaller);

    // Clears the old pointers before anything new is bound. If the load then fails they stay null,
    // and Init returns false.
    Unload();
    m_libraryPath = library;
    m_compilerPath = compiler;
    if (!library.isEmpty()) {
        m_library = std::make_unique<QLibrary>(library);
        if (!m_library->load())
            m_library.reset();
    }
    if (m_library) {
        auto& log = ControlsTrace::Engine();
        // Each function is looked up and reported by itself, so the log names all that are missing
        // and not just the first.
        m_setCompiler = reinterpret_cast<TSetD3DCompilerDll>(m_library->resolve("SetD3DCompilerDll"));
        if (m_setCompiler)
            m_setCompiler(reinterpret_cast<const char16_t*>(compiler.utf16()));
        else
            log.PrintWin32Error(kTraceBindFailed, QStringLiteral("Obtaining DLL Fct SetD3DCompilerDll failed:"),
                                uint32_t(ENOENT));
        m_createOffScreen = reinterpret_cast<TCreateTFTOffScreen>(m_library->resolve("CreateTFTOffScreen"));
        if (!m_createOffScreen)
            log.PrintWin32Error(kTraceBindFailed, QStringLiteral("Obtaining DLL Fct CreateTFTOffScreen failed:"),
                                uint32_t(ENOENT));
        m_destroyWindow = reinterpret_cast<TDestroyTFTWindow>(m_library->resolve("DestroyTFTWindow"));
        if (!m_destroyWindow)
            log.PrintWin32Error(kTraceBindFailed, QStringLiteral("Obtaining DLL Fct DestroyTFTWindow failed:"),
                                uint32_t(ENOENT));
        AddInterfaceID(Quorapp::CID_QuorSvcOpenGL);
    }
    // True needs all three functions. When one is missing the library stays loaded until Unload.
    return m_setCompiler && m_createOffScreen && m_destroyWindow;
}

// The pointers lead into the library's code and are cleared before it is unloaded. Renderers must
// be destroyed earlier, because DestroyRenderer does nothing once its function is gone.
void TQuorServiceOpenGL::Unload()
{
    m_createOffScreen = nullptr;
    m_destroyWindow = nullptr;
    m_setCompiler = nullptr;
    if (m_library)
        m_library->unload();
    m_library.reset();
}

bool TQuorServiceOpenGL::Exit(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID&)
{
    Unload();
    return true;
}

ITFTOffScreen* TQuorServiceOpenGL::CreateOffScreen(int width, int height)
{
    if (!m_createOffScreen)
        return nullptr;
    // One option bit reaches the library, as flags 4 or 0. It is read at each creation, so a later
    // SetOptions leaves existing renderers alone.
    const int flags = (m_options & kOptionFlag4) ? 4 : 0;
    ControlsTrace::Print(kTraceInfo, u"CreateTFTOffscreen Flags(0x%08x)", uint32_t(flags));
    return m_createOffScreen(width, height, flags);
}

void TQuorServiceOpenGL::DestroyRenderer(ITFTOffScreen* renderer)
{
    if (m_destroyWindow && renderer)
        m_destroyWindow(renderer);
}

bool TQuorServiceOpenGL::SetOptions(const uint32_t& mask, uint32_t bits)
{
    const uint32_t old = m_options;
    // Clears the masked bits, then sets bits, which is not limited to the mask: from 0x5, mask 0x1
    // and bits 0x2 give 0x6. The result tells whether the value changed, so setting the same bits
    // again gives false.
    m_options = (m_options & ~mask) | bits;
    return m_options != old;
}

TQuorServiceOpenGL* CreateServiceOpenGL()
{
    try {
        // An exception ends here as a log entry and a null result, so the caller has to test for
        // null.
        return new TQuorServiceOpenGL();
    } catch (const std::exception& e) {
        ControlsTrace::Print(TQuorServiceOpenGL::kTraceError, u"Could not create TQuorServiceOpenGL: %s", e.what());
    }
    return nullptr;
}

bool DestroyServiceOpenGL(Quorapp::IQuorAppService* service)
{
    try {
        // For null or a service of another class the cast gives null, the delete does nothing and
        // the result is still true.
        delete dynamic_cast<TQuorServiceOpenGL*>(service);
    } catch (const std::exception& e) {
        ControlsTrace::Print(TQuorServiceOpenGL::kTraceError, u"Could not delete IQuorAppService(%p): %s",
                             static_cast<void*>(service), e.what());
        return false;
    }
    return true;
}
