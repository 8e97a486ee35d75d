// The OpenGL/TFT service on an application object of its own, with a fake installer and the
// recording libraries in the rendering library's place.
#include "TQuorServiceOpenGL.h"

#include "IQuorBaseControl.h"
#include "IQuorInstaller.h"
#include "ITFTElem.h"
#include "ITFTElemFactory.h"
#include "ITFTElemValues.h"
#include "ITFTOffScreen.h"
#include "TQuorBaseControlRenderGL.h"
#include "QuorAppComponents.h"
#include "TQuorAppBase.h"
#include "TQuorAppServiceInfo.h"

#include "TestSupport.h"
#include "QuorTestPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

// One report from a recording library. What text and value hold depends on the event: "compiler"
// carries a path in text, "create" carries the creation flags in value.
struct RecordedCall
{
    std::string event;
    QString text;
    int value;
};

// A static inside the function, so the list exists from the first report on, whatever the order in
// which other statics are set up. It outlives a single test, which is why SetUp empties it.
std::vector<RecordedCall>& Calls()
{
    static std::vector<RecordedCall> calls;
    return calls;
}

// The event names alone, in the order they were reported, so that a test can compare a whole
// sequence with one list.
std::vector<std::string> Events()
{
    std::vector<std::string> events;
    for (const auto& call : Calls())
        events.push_back(call.event);
    return events;
}

} // namespace

// Found by the recording libraries in the program.
extern "C" __attribute__((visibility("default"))) void QuorTFTTestRecord(const char* event, const char16_t* text,
                                                                          int value)
{
    // The text is copied into a QString here, so the caller's buffer has to last only for the
    // call; a null text is kept as an empty string. C linkage keeps the function's name unmangled,
    // and default visibility lets a library loaded at run time find it.
    Calls().push_back({event, text ? QString::fromUtf16(text) : QString(), value});
}

namespace {

// An installer that puts the given files at the destinations it is told of.
class FakeInstaller final : public Quorapp::TQuorAppServiceBase, public Inst_ns::IQuorInstaller
{
public:
    // With the on-demand state set, the tests expect one Init when the service takes the installer
    // and one Exit when it gives it back.
    FakeInstaller() { SetState(Quorapp::kServiceOnDemand, true); }
    // Takes on the very ID it was started under as an interface, and counts the start.
    bool Init(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID& id) override
    {
        ++starts;
        AddInterfaceID(id);
        return true;
    }
    bool Exit(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID&) override
    {
        ++stops;
        return true;
    }
    Quorapp::IQuorAppService* GetAppService() override { return this; }
    Inst_ns::IQuorInstallerDB* GetDB() override { return nullptr; }
    void Install() override {}
    QIODevice* GetFileData(uint32_t) override { return nullptr; }
    bool CopyFileData(uint32_t, QIODevice*) override { return false; }
    bool GetVersion(uint32_t, uint32_t&) override { return false; }
    // The request is noted before anything is checked, so "installed" also lists items that could
    // not be installed. An item needs both a source and a destination; without one of them the
    // call fails and no file is touched.
    bool Install(uint32_t itemID) override
    {
        installed.push_back(itemID);
        const auto source = sources.find(itemID);
        const auto destination = destinations.find(itemID);
        if (source == sources.end() || destination == destinations.end())
            return false;
        // QFile::copy does not overwrite an existing file. Without the removal, a second
        // installation to the same place would fail, as in the test that runs several cases
        // against one folder.
        QFile::remove(destination->second);
        return QFile::copy(source->second, destination->second);
    }
    // For an unknown item the caller's path stays as it was.
    bool GetDestination(uint32_t itemID, QString& path) override
    {
        const auto it = destinations.find(itemID);
        if (it == destinations.end())
            return false;
        path = it->second;
        return true;
    }

    // Keyed by item number and looked up at the moment of the call, so a test may still change an
    // entry after the installer has been registered.
    std::map<uint32_t, QString> sources;
    std::map<uint32_t, QString> destinations;
    // Item numbers in the order of the requests, repeats included.
    std::vector<uint32_t> installed;
    int starts = 0;
    int stops = 0;
};

// The SHA-256 of the file's content as 64 lower-case hexadecimal characters, the form in which the
// tests fill "digests".
QByteArray Digest(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
}

// Gives each test an empty program folder, an empty folder for installed files and an application
// object. A test puts files in place, constructs the service from "environment", and then either
// registers it and uses Start and Stop or calls Init and Exit directly. Each successful Start is
// paired with one Stop.
class TFTService : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Calls().clear();
        ASSERT_TRUE(program.isValid() && installPlace.isValid());
        environment.ProgramFolder = program.path();
        // The map is read when the service asks, not when the environment is copied or passed on,
        // so a test may set digests at a later point. An item without an entry yields an empty
        // digest, which stands for a manifest that has none.
        environment.ExpectedDigest = [this](uint32_t item) { return digests[item]; };
    }
    void TearDown() override { app.ShutDown(); }

    QString InProgram(const char16_t* name) const { return program.filePath(QString::fromUtf16(name)); }
    // The copy fails if the folder already holds the library, so this is called at most once a
    // test. A failed assertion here leaves only this helper; the test itself runs on with the
    // failure recorded.
    void PutLibrary(const char* source = QUOR_RECORDING_TFT)
    {
        ASSERT_TRUE(QFile::copy(QString::fromUtf8(source), InProgram(TQuorServiceOpenGL::kLibraryName)));
    }
    // The content does not matter to these tests; the file only has to be there under the
    // compiler's name.
    void PutCompiler()
    {
        QFile file(InProgram(TQuorServiceOpenGL::kCompilerName));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("placeholder");
    }
    // The application gets a plain pointer to a fixture member or to a local object of the test,
    // so the object has to outlive its use there.
    void Register(Quorapp::IQuorAppService* service, const char16_t* name, const Bo_ns::TQuorClassID& id)
    {
        Quorapp::TQuorAppServiceInfo info;
        info.Name = QString::fromUtf16(name);
        info.Service = service;
        info.ComponentID = id;
        ASSERT_TRUE(app.RegisterComponent(info));
    }
    // The service started by its first user, as the GL renderer takes it.
    IQuorServiceOpenGL* Start()
    {
        // The application hands out the general service interface, and the cast crosses over to
        // the OpenGL one. The result is null when no service comes back as well as when it lacks
        // that interface, so the tests assert it before use.
        return dynamic_cast<IQuorServiceOpenGL*>(app.GetService(Quorapp::CID_QuorSvcOpenGL, true));
    }
    // Released through the service's general interface and under the ID it was asked for with.
    void Stop(IQuorServiceOpenGL* service) { app.ReleaseService(service->GetService(), Quorapp::CID_QuorSvcOpenGL); }
    // The installer's items: the recording library as item 5, a compiler as item 6.
    void OfferItems(const QString& compilerSource)
    {
        // Fills the installer's maps and then registers it. The destinations lie in a folder apart
        // from the program's, so a test can tell from a path which copy was loaded.
        installer.sources[5] = QStringLiteral(QUOR_RECORDING_TFT);
        installer.sources[6] = compilerSource;
        installer.destinations[5] = installPlace.filePath(QStringLiteral("QuorTFT.dll"));
        installer.destinations[6] = installPlace.filePath(QStringLiteral("D3DCompiler_43.dll"));
        Register(&installer, Quorapp::kCompQuorInstaller, Quorapp::CID_QuorInstaller);
    }

    QTemporaryDir program;
    QTemporaryDir installPlace;
    TServiceOpenGLEnvironment environment;
    std::map<uint32_t, QByteArray> digests;
    FakeInstaller installer;
    // Declared last and therefore destroyed first, while the installer it points to and the
    // folders with the library files still exist.
    Quorapp::TQuorAppBase app;
};

} // namespace

// No digest is set here, and the program's own copy loads all the same; the digest is a condition
// for an installed copy.
TEST_F(TFTService, BothFilesBesideTheProgramInstallNothingAndLoadTheProgramsCopy)
{
    PutLibrary();
    PutCompiler();
    OfferItems(InProgram(TQuorServiceOpenGL::kCompilerName));
    TQuorServiceOpenGL service(environment);
    Register(&service, Quorapp::kCompQuorSvcOpenGL, Quorapp::CID_QuorSvcOpenGL);

    IQuorServiceOpenGL* gl = Start();
    ASSERT_EQ(gl, &service);
    EXPECT_TRUE(service.IsLoaded());
    EXPECT_TRUE(installer.installed.empty());
    EXPECT_EQ(installer.starts, 1) << "the installer is taken";
    EXPECT_EQ(installer.stops, 1) << "and given back";
    EXPECT_EQ(service.LibraryPath(), InProgram(TQuorServiceOpenGL::kLibraryName));
    // The order counts: the library has to be loaded before it can be told where the compiler is.
    // The assertion also guards the access to the second call below.
    ASSERT_EQ(Events(), (std::vector<std::string>{"load", "compiler"}));
    EXPECT_EQ(Calls()[1].text, InProgram(TQuorServiceOpenGL::kCompilerName)) << "an absolute path";
    Stop(gl);
    EXPECT_FALSE(service.IsLoaded());
}

// The program's folder does hold a library, yet one missing file is enough for both to be
// installed and used from their destinations, so a pair never mixes the two places.
TEST_F(TFTService, AMissingFileInstallsBothItemsAndLoadsFromTheirCheckedDestinations)
{
    PutLibrary(); // the compiler is missing
    // Has to live until Start, since the installer copies the compiler from here only then.
    QTemporaryDir sources;
    const QString compilerSource = sources.filePath(QStringLiteral("compiler"));
    {
        QFile file(compilerSource);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("placeholder");
    }
    OfferItems(compilerSource);
    digests[5] = Digest(QStringLiteral(QUOR_RECORDING_TFT));
    TQuorServiceOpenGL service(environment);
    Register(&service, Quorapp::kCompQuorSvcOpenGL, Quorapp::CID_QuorSvcOpenGL);

    IQuorServiceOpenGL* gl = Start();
    ASSERT_NE(gl, nullptr);
    EXPECT_EQ(installer.installed, (std::vector<uint32_t>{5, 6}));
    EXPECT_EQ(installer.stops, 1);
    // The installed copy is taken, although the program's folder has a library of the same name.
    EXPECT_EQ(service.LibraryPath(), installer.destinations[5]);
    EXPECT_EQ(service.CompilerPath(), installer.destinations[6]);
    EXPECT_TRUE(service.IsLoaded());
    ASSERT_EQ(Events(), (std::vector<std::string>{"load", "compiler"}));
    EXPECT_EQ(Calls()[1].text, installer.destinations[6]);
    Stop(gl);
}

// What an installed copy must be to be loaded: the manifest's digest at an absolute place.
TEST_F(TFTService, AnInstalledLibraryIsNotLoadedWithoutTheManifestsDigestOrAnAbsolutePlace)
{
    struct Case
    {
        const char* what;
        QByteArray digest;
        bool relative;
    };
    // Each case spoils one thing. The first digest has the right length and a wrong value, and the
    // relative destination comes with the correct digest, so that the place alone can be the
    // reason for the refusal.
    const Case cases[] = {
        {"another digest", QByteArray(64, 'a'), false},
        {"no digest in the manifest", QByteArray(), false},
        {"a relative destination", Digest(QStringLiteral(QUOR_RECORDING_TFT)), true},
    };
    // The program's folder stays empty in this test, so the service has to turn to the installer.
    // The recording library also serves as the compiler's source, where it is just a file to copy.
    OfferItems(QStringLiteral(QUOR_RECORDING_TFT));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Calls().clear();
        digests[5] = c.digest;
        installer.destinations[5] =
            c.relative ? QStringLiteral("QuorTFT.dll") : installPlace.filePath(QStringLiteral("QuorTFT.dll"));
        CapturedLog log;
        TQuorServiceOpenGL service(environment);
        // Init is called directly, with a new service and a new log for each case, so that no
        // state or message carries over from the case before. The installer is still found through
        // the application object.
        EXPECT_FALSE(service.Init(&app, Quorapp::CID_QuorSvcOpenGL));
        EXPECT_FALSE(service.IsLoaded());
        // The recording library reports "load" when it is loaded, so an empty list shows that it
        // was refused beforehand and not loaded and dropped again.
        EXPECT_TRUE(Calls().empty());
        // Without a loaded library the service answers with null, and a caller has to be ready for
        // that.
        EXPECT_EQ(service.CreateOffScreen(1, 1), nullptr);
        EXPECT_FALSE(log.matching(QStringLiteral("TQuorServiceOpenGL::Init")).isEmpty()) << log.dump();
    }
}

TEST_F(TFTService, ALibraryWithoutDestroyTFTWindowMakesRenderersButDoesNotCountAsStarted)
{
    PutLibrary(QUOR_RECORDING_TFT_NO_DESTROY);
    PutCompiler();
    TQuorServiceOpenGL service(environment); // no installer at all
    CapturedLog log(0x102); // errors of the general category only
    // The missing export makes Init report failure, but the library stays loaded and the functions
    // that were found stay usable, as the renderer made below shows.
    EXPECT_FALSE(service.Init(&app, Quorapp::CID_QuorSvcOpenGL));
    const QStringList failed = log.matching(QStringLiteral("Obtaining DLL Fct DestroyTFTWindow failed:"));
    ASSERT_EQ(failed.size(), 1) << log.dump();
    EXPECT_TRUE(log.matching(QStringLiteral("Obtaining DLL Fct CreateTFTOffScreen")).isEmpty());
    // The service takes on its interface ID even when Init returns false.
    EXPECT_TRUE(service.SupportsInterface(Quorapp::CID_QuorSvcOpenGL));

    ITFTOffScreen* renderer = service.CreateOffScreen(3, 2);
    EXPECT_NE(renderer, nullptr);
    service.DestroyRenderer(renderer); // nothing to call
    // No "destroy" event: with that function unbound, DestroyRenderer returns without calling into
    // the library.
    EXPECT_EQ(Events(), (std::vector<std::string>{"load", "compiler", "create"}));
    // Needed although Init returned false, because the library is loaded.
    service.Exit(&app, Quorapp::CID_QuorSvcOpenGL);
}

TEST_F(TFTService, OptionBitZeroAsksForFlagFour)
{
    PutLibrary();
    PutCompiler();
    TQuorServiceOpenGL service(environment);
    ASSERT_TRUE(service.Init(&app, Quorapp::CID_QuorSvcOpenGL));
    const uint32_t all = 0xFFFFFFFF;
    // A mask for bit 0 of the service's options. The flag that the library receives for it is a
    // different number, 4.
    const uint32_t bit0 = TQuorServiceOpenGL::kOptionFlag4;
    CapturedLog log;

    // The first argument selects the bits to change and the second gives their values; the result
    // tells whether something changed. (bit0, bit0) therefore sets the bit, and (bit0, 0) further
    // down clears it.
    EXPECT_TRUE(service.SetOptions(bit0, bit0));
    EXPECT_FALSE(service.SetOptions(bit0, bit0)) << "the same bits change nothing";
    EXPECT_EQ(service.GetOptions(all), 1u);
    // The option counts at the moment of creation: this renderer is asked for with flag 4, the one
    // made after the bit is cleared with 0, and the first is not affected by the change.
    ITFTOffScreen* flagged = service.CreateOffScreen(8, 8);
    EXPECT_TRUE(service.SetOptions(bit0, 0));
    ITFTOffScreen* plain = service.CreateOffScreen(8, 8);
    service.DestroyRenderer(flagged);
    service.DestroyRenderer(plain);

    // The library reports the flags as the value of its "create" event, so this list holds what
    // really crossed the boundary, in order of creation.
    std::vector<int> flags;
    for (const auto& call : Calls())
        if (call.event == "create")
            flags.push_back(call.value);
    EXPECT_EQ(flags, (std::vector<int>{4, 0}));
    EXPECT_TRUE(log.has(QStringLiteral("CreateTFTOffscreen Flags(0x00000004)"))) << log.dump();
    EXPECT_TRUE(log.has(QStringLiteral("CreateTFTOffscreen Flags(0x00000000)"))) << log.dump();
    const std::vector<std::string> events = Events();
    EXPECT_EQ(std::count(events.begin(), events.end(), "destroy"), 2);
    service.Exit(&app, Quorapp::CID_QuorSvcOpenGL);
}

TEST_F(TFTService, StartStopStartLoadsTheLibraryTwiceAndTellsItTheCompilerEachTime)
{
    PutLibrary();
    PutCompiler();
    TQuorServiceOpenGL service(environment);
    Register(&service, Quorapp::kCompQuorSvcOpenGL, Quorapp::CID_QuorSvcOpenGL);

    IQuorServiceOpenGL* gl = Start();
    ASSERT_NE(gl, nullptr);
    Stop(gl);
    // Stopping also drops the bound functions; a call through one left over from the unloaded
    // library would jump into code that is gone.
    EXPECT_EQ(service.CreateOffScreen(1, 1), nullptr) << "stopped: nothing bound";
    gl = Start();
    ASSERT_NE(gl, nullptr);
    Stop(gl);
    // A library loaded again starts without its former state, so the compiler's path has to be
    // passed on after each load.
    EXPECT_EQ(Events(), (std::vector<std::string>{"load", "compiler", "unload", "load", "compiler", "unload"}));
}

TEST_F(TFTService, TheProgramsLibraryGivesWorkingRenderers)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUOR_TFT_LIBRARY), InProgram(TQuorServiceOpenGL::kLibraryName)));
    PutCompiler();
    TQuorServiceOpenGL service(environment);
    ASSERT_TRUE(service.Init(&app, Quorapp::CID_QuorSvcOpenGL));
    ITFTOffScreen* renderer = service.CreateOffScreen(2, 2);
    ASSERT_NE(renderer, nullptr);
    uint32_t value = 0;
    // With a null buffer RenderTo returns 0 for success and reports only the bytes it needs: 2 x 2
    // pixels of 4 bytes each make 16.
    EXPECT_EQ(renderer->RenderTo(nullptr, value), 0);
    EXPECT_EQ(value, 16u);
    service.DestroyRenderer(renderer);
    service.Exit(&app, Quorapp::CID_QuorSvcOpenGL);
}

// A child of negative depth lies behind its element: the designer's selection frame (a
// larger rectangle at depth -1) shows only as a rim around the control, never over it.
TEST_F(TFTService, ChildrenOfNegativeDepthArePaintedBehindTheirElement)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUOR_TFT_LIBRARY), InProgram(TQuorServiceOpenGL::kLibraryName)));
    PutCompiler();
    TQuorServiceOpenGL service(environment);
    ASSERT_TRUE(service.Init(&app, Quorapp::CID_QuorSvcOpenGL));
    ITFTOffScreen* renderer = service.CreateOffScreen(40, 40);
    ASSERT_NE(renderer, nullptr);
    renderer->SetCoordinateRange(0, 250, 0, 250);
    renderer->SetScale(1, 1);
    ITFTElemFactory* factory = renderer->GetElemFactory();
    ITFTElem* control = factory->CreateRect(renderer->GetRootElem());
    control->SetPosition(2, 2);
    control->SetSize(4, 4);
    control->GetColors()->SetColor(0xFF00FF00, ITFTColorSet::kRoleFill);
    // A child's position counts from its parent's corner: -1 from the control at 2 puts the frame
    // at unit 1, which is pixel 4, and its 6 units end before pixel 28.
    ITFTElem* behind = factory->CreateRect(control);
    behind->SetPosition(-1, -1);
    behind->SetSize(6, 6);
    behind->GetColors()->SetColor(0xFFFF0000, ITFTColorSet::kRoleFill);
    behind->SetDepth(-1.0f);
    // At 3 from the control's corner, so at unit 5: it covers pixels 20 to 23, which is where the
    // probe at 22 falls.
    ITFTElem* front = factory->CreateRect(control);
    front->SetPosition(3, 3);
    front->SetSize(1, 1);
    front->GetColors()->SetColor(0xFF0000FF, ITFTColorSet::kRoleFill);
    front->SetDepth(2.0f);

    uint32_t bytes = 0;
    // The first call asks for the size, here 40 x 40 x 4 = 6400 bytes, and the second fills a
    // buffer of that size. The image fits exactly, as its lines of 160 bytes need no padding.
    ASSERT_EQ(renderer->RenderTo(nullptr, bytes), 0);
    QImage picture(40, 40, QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(renderer->RenderTo(picture.bits(), bytes), 0);
    // Four pixels a unit: the control covers pixels 8 to 23, its frame 4 to 27.
    EXPECT_EQ(picture.pixelColor(12, 12), QColor(Qt::green)) << "the control lies over its frame";
    // Pixel 5 lies within the frame but left of and above the control, which starts at pixel 8.
    EXPECT_EQ(picture.pixelColor(5, 5), QColor(Qt::red)) << "the frame's rim shows around it";
    EXPECT_EQ(picture.pixelColor(22, 22), QColor(Qt::blue)) << "a child of positive depth lies in front";
    service.DestroyRenderer(renderer);
    service.Exit(&app, Quorapp::CID_QuorSvcOpenGL);
}

namespace {

// A control of fixed size that paints itself red; the library's picture is what it shows.
class RedControl final : public Basecontrol::IQuorBaseControl
{
public:
    QString GetControlName() override { return QStringLiteral("Red"); }
    Basecontrol::IQuorBaseControlRender* CreateRenderer() override { return nullptr; }
    // Clears the caller's pointer and deletes nothing, since CreateRenderer hands out no object.
    bool DestroyRenderer(Basecontrol::IQuorBaseControlRender*& renderer) override
    {
        renderer = nullptr;
        return true;
    }
    Basecontrol::IQuorBaseControlRender* GetRenderer() override { return nullptr; }
    void DoRepaint() override {}
    // The frame is counted even if there is no active canvas to paint on, so "frames" tells how
    // often painting was asked for, not whether it left a mark.
    void Render(Basecontrol::IQuorBaseControlRender* renderer) override
    {
        if (QPainter* canvas = renderer->GetCanvas(); canvas && canvas->isActive())
            canvas->fillRect(QRect(0, 0, 6, 4), Qt::red);
        ++frames;
    }
    void BeforeRender() override {}
    void RenderFinished() override {}
    // Matches both the rectangle filled above and the 6 x 4 window image of the test below.
    void GetControlSize(int& w, int& h) override
    {
        w = 6;
        h = 4;
    }
    void SetControlSize(int&, int&) override {}

    int frames = 0;
};

} // namespace

TEST_F(TFTService, TheGLRendererTakesTheServiceDrawsThroughTheLibraryAndGivesItBack)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUOR_TFT_LIBRARY), InProgram(TQuorServiceOpenGL::kLibraryName)));
    PutCompiler();
    TQuorServiceOpenGL service(environment);
    Register(&service, Quorapp::kCompQuorSvcOpenGL, Quorapp::CID_QuorSvcOpenGL);
    {
        // The control is declared before the renderer and so outlives it. The end of this block
        // destroys the renderer, which gives the service back; the check after the block relies on
        // that.
        RedControl control;
        Basecontrol::TQuorBaseControlRenderGL renderer(&control, false, &app);
        EXPECT_TRUE(service.IsLoaded()) << "started by its first user";
        ASSERT_NE(renderer.OffScreen(), nullptr);
        renderer.SetRenderEvent();
        // Checked right after the event, so the control must have been asked to paint within that
        // call, and once only.
        EXPECT_EQ(control.frames, 1);
        QImage window(6, 4, QImage::Format_ARGB32_Premultiplied);
        window.fill(Qt::white);
        {
            // The painter ends with this block, before the image is read.
            QPainter p(&window);
            renderer.Show(&p, nullptr);
        }
        // The library's picture of an empty tree replaced the control's red.
        EXPECT_NE(window.pixelColor(1, 1), QColor(Qt::red));
    }
    EXPECT_FALSE(service.IsLoaded()) << "stopped with its last user";
}
