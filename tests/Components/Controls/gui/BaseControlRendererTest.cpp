// The renderer of the buffered controls on a control that counts its frames, with an injected
// clock whose sleep moves it on.
#include "TQuorBaseControlRenderGL.h"
#include "TQuorBaseControlRenderer.h"

#include "QuorAppComponents.h"
#include "TQuorAppBase.h"
#include "TQuorAppServiceInfo.h"
#include "IQuorServiceOpenGL.h"
#include "ITFTOffScreen.h"
#include "TQuorAppServiceBase.h"

#include "TQuorMessagePresenter.h"
#include "TestSupport.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

using namespace Basecontrol;

namespace {

// Time for the renderer that moves only when the test or the renderer's own sleep moves it, so
// waiting between frames costs no real time. The value is atomic because the render thread and the
// test both change it.
struct FakeClock
{
    std::atomic<int64_t> now{1000};
    TRenderEnvironment Environment(int processors = 4, bool remote = false)
    {
        // The functions keep a pointer to this clock, so it must outlive the renderer. The tests
        // declare it first for that reason.
        TRenderEnvironment e;
        e.NowMs = [this] { return now.load(); };
        e.SleepMs = [this](int64_t ms) { now += ms; };
        e.Processors = [processors] { return processors; };
        e.RemoteDisplay = [remote] { return remote; };
        return e;
    }
};

// Counts its frames and can hold one open until the test lets it go.
class CountingControl final : public IQuorBaseControl
{
public:
    // The clock is optional; without one no start times are recorded.
    explicit CountingControl(FakeClock* clock = nullptr) : m_clock(clock) {}

    QString GetControlName() override { return QStringLiteral("Counting"); }
    IQuorBaseControlRender* CreateRenderer() override { return nullptr; }
    bool DestroyRenderer(IQuorBaseControlRender*& renderer) override
    {
        renderer = nullptr;
        return true;
    }
    IQuorBaseControlRender* GetRenderer() override { return nullptr; }
    void DoRepaint() override {}
    // Each frame passes the gate, fills the canvas, throws if told to, and only then is counted. A
    // frame that throws therefore never shows up in frames.
    void Render(IQuorBaseControlRender* renderer) override
    {
        {
            std::unique_lock lock(m_mutex);
            if (m_clock)
                starts.push_back(m_clock->now.load());
            renderThread = std::this_thread::get_id();
            inFrame = true;
            // This wakes a test in WaitInFrame, which then knows that the frame is open.
            m_cv.notify_all();
            // The wait gives up the mutex while the frame is held, so the test can still call
            // WaitInFrame, Starts and Release. When nothing is held it goes straight on.
            m_cv.wait(lock, [this] { return !hold; });
            inFrame = false;
        }
        // The canvas may be absent or not active, and the frame is still counted in that case.
        if (QPainter* canvas = renderer->GetCanvas(); canvas && canvas->isActive())
            canvas->fillRect(QRect(0, 0, width.load(), height.load()), colour);
        if (throwing)
            throw std::runtime_error("boom");
        ++frames;
    }
    void BeforeRender() override { ++beforeRenders; }
    void RenderFinished() override { ++finished; }
    void GetControlSize(int& w, int& h) override
    {
        w = width.load();
        h = height.load();
    }
    void SetControlSize(int&, int&) override { ++sizeSets; }

    // Call this before the frame is requested: a frame that has already passed the gate isn't
    // stopped.
    void Hold()
    {
        std::lock_guard lock(m_mutex);
        hold = true;
    }
    void Release()
    {
        std::lock_guard lock(m_mutex);
        hold = false;
        m_cv.notify_all();
    }
    // Returns false if no frame has opened within ten seconds, so a renderer that never draws
    // fails the test instead of hanging it.
    bool WaitInFrame()
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, std::chrono::seconds(10), [this] { return inFrame; });
    }
    // Hands out a copy made under the mutex, because the render thread may be adding to the list.
    std::vector<int64_t> Starts()
    {
        std::lock_guard lock(m_mutex);
        return starts;
    }

    std::atomic<int> frames{0};
    std::atomic<int> beforeRenders{0};
    std::atomic<int> finished{0};
    std::atomic<int> sizeSets{0};
    std::atomic<int> width{40};
    std::atomic<int> height{20};
    std::atomic<bool> throwing{false};
    QColor colour = Qt::red;
    // Not atomic, but written before the frame is counted in frames, so a test that has seen the
    // count reads the finished value.
    std::thread::id renderThread;

private:
    FakeClock* m_clock;
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool hold = false;
    bool inFrame = false;
    std::vector<int64_t> starts;
};

// Polls up to 2000 times with 5 ms between, about ten seconds, then asks once more so that a
// result arriving during the last sleep still counts.
bool WaitFor(const std::function<bool()>& done)
{
    for (int i = 0; i < 2000 && !done(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return done();
}

} // namespace

TEST(BaseControlRenderer, RequestsDuringAFrameComeToExactlyOneMoreFrame)
{
    FakeClock clock;
    CountingControl control(&clock);
    TQuorBaseControlRenderer renderer(&control, true, clock.Environment());
    control.Hold();
    renderer.SetRenderEvent();
    // The ten requests must fall inside the open frame. Sent earlier, they could merge with the
    // first request and only one frame would be drawn.
    ASSERT_TRUE(control.WaitInFrame());
    for (int i = 0; i < 10; ++i)
        renderer.SetRenderEvent();
    control.Release();
    ASSERT_TRUE(WaitFor([&] { return control.frames.load() == 2; }));
    // Nothing more follows.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(control.frames.load(), 2);
    EXPECT_EQ(control.finished.load(), 2);
    // The frames must come from the renderer's own thread, not from the one that asked for them.
    EXPECT_NE(control.renderThread, std::this_thread::get_id());
    renderer.StopPainter();
}

// A control drawn into a picture while it is shown asks for a frame on its own thread: that frame
// waits for the one the render thread is drawing, whose layer and canvas it would share.
TEST(BaseControlRenderer, AFrameAskedForDirectlyWaitsForTheRenderThreadsFrame)
{
    CountingControl control;
    TQuorBaseControlRenderer renderer(&control, true);
    control.Hold();
    renderer.SetRenderEvent();
    ASSERT_TRUE(control.WaitInFrame());
    ASSERT_EQ(control.beforeRenders.load(), 1);
    std::thread direct([&] { renderer.DoRender(); });
    // Gives the direct frame time to begin wrongly. beforeRenders shows this better than frames,
    // as it counts a frame at its start.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(control.beforeRenders.load(), 1) << "the direct frame began inside the render thread's";
    // The release has to come before join: the direct thread waits for the held frame, so joining
    // first would never return.
    control.Release();
    direct.join();
    ASSERT_TRUE(WaitFor([&] { return control.frames.load() == 2; }));
    EXPECT_EQ(control.beforeRenders.load(), 2);
    EXPECT_EQ(control.finished.load(), 2);
    renderer.StopPainter();
}

TEST(BaseControlRenderer, FramesStartOneFrameIntervalApart)
{
    const struct
    {
        int processors;
        bool remote;
        // Four processors and a local display give 25 ms. A single processor or a remote display
        // gives 100 ms, the latter even with eight processors.
        int64_t interval;
    } cases[] = {{4, false, 25}, {1, false, 100}, {8, true, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.interval);
        FakeClock clock;
        CountingControl control(&clock);
        TQuorBaseControlRenderer renderer(&control, true, clock.Environment(c.processors, c.remote));
        EXPECT_EQ(renderer.FrameInterval(), c.interval);
        for (int i = 1; i <= 4; ++i) {
            renderer.SetRenderEvent();
            // Waiting for each frame before the next request keeps the requests from merging, so
            // there are four separate starts to measure.
            ASSERT_TRUE(WaitFor([&] { return control.frames.load() == i; }));
            clock.now += 3; // the next request comes soon after
        }
        const std::vector<int64_t> starts = control.Starts();
        ASSERT_EQ(starts.size(), 4u);
        EXPECT_EQ(starts[0], 1000); // the first frame waits for nothing
        // With an interval of 25, the first frame starts at 1000 and the next request comes at
        // 1003, so the renderer has to let another 22 ms pass before it starts at 1025 or later.
        for (size_t i = 1; i < starts.size(); ++i)
            EXPECT_GE(starts[i] - starts[i - 1], c.interval);
        renderer.StopPainter();
    }
}

TEST(BaseControlRenderer, APaintBeforeTheFirstFrameCopiesNothingAndSaysSo)
{
    CapturedLog log;
    CountingControl control;
    TQuorBaseControlRenderer renderer(&control, false);
    QImage window(40, 20, QImage::Format_ARGB32_Premultiplied);
    window.fill(Qt::white);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixels are read.
        QPainter p(&window);
        renderer.Show(&p, nullptr);
    }
    EXPECT_TRUE(
        log.has(QStringLiteral("::Paint: PaintBuffer Handle is not valid!, draw-layer(0) paint-layer(1)")))
        << log.dump();
    EXPECT_EQ(window.pixelColor(5, 5), QColor(Qt::white));

    // After a frame the front layer holds it.
    renderer.SetRenderEvent();
    {
        QPainter p(&window);
        renderer.Show(&p, nullptr);
    }
    EXPECT_EQ(window.pixelColor(5, 5), QColor(Qt::red));
    // The first frame went into layer 0, which then became the front, so the next one is drawn
    // into layer 1.
    EXPECT_EQ(renderer.GetDrawLayer(), 1);
}

TEST(BaseControlRenderer, WithoutAThreadAFrameIsDrawnInsideTheRequest)
{
    CountingControl control;
    TQuorBaseControlRenderer renderer(&control, false);
    renderer.SetRenderEvent();
    // No waiting is needed here: the request returns only after the frame has been drawn on the
    // calling thread.
    EXPECT_EQ(control.frames.load(), 1);
    EXPECT_EQ(control.renderThread, std::this_thread::get_id());
    // Each new layer asks the control to take its size.
    EXPECT_EQ(control.sizeSets.load(), 1);
    renderer.StopPainter(); // nothing to stop
    renderer.SetRenderEvent();
    EXPECT_EQ(control.frames.load(), 2);
}

TEST(BaseControlRenderer, AResizeRebuildsTheDrawLayerAtTheNewSize)
{
    CapturedLog log;
    CountingControl control;
    TQuorBaseControlRenderer renderer(&control, false);
    renderer.SetRenderEvent(); // builds layer 0
    renderer.SetRenderEvent(); // builds layer 1
    EXPECT_EQ(control.sizeSets.load(), 2);
    renderer.SetRenderEvent(); // layer 0 again: same size, kept
    EXPECT_EQ(control.sizeSets.load(), 2);
    // Building a layer for the first time and drawing it again at the same size are not reported
    // as size changes.
    EXPECT_EQ(log.count(QStringLiteral("AdjustCtrlSize")), 0);

    control.width = 60;
    control.height = 30;
    renderer.SetRenderEvent(); // on layer 1
    EXPECT_TRUE(log.has(QStringLiteral("AdjustCtrlSize W/H(40/20) => W/H(60/30)"))) << log.dump();
    EXPECT_EQ(control.sizeSets.load(), 3);
    // The four frames went to layers 0, 1, 0 and 1, so the resized layer 1 is now in front and
    // layer 0, still 40 by 20, is next to be drawn.
    EXPECT_EQ(renderer.FrontLayer().LayerId, 1);
    EXPECT_EQ(renderer.FrontLayer().Bitmap.size(), QSize(60, 30));
    // The other layer keeps its old size until it is drawn again.
    EXPECT_EQ(renderer.GetDrawBuffer()->Bitmap.size(), QSize(40, 20));
}

TEST(BaseControlRenderer, AThrowingFrameIsLoggedAndEndsPeriodicRendering)
{
    CapturedLog log;
    CountingControl control;
    TQuorBaseControlRenderer renderer(&control, true);
    renderer.SetPaintInterval(10);
    control.throwing = true;
    renderer.SetRenderEvent();
    ASSERT_TRUE(WaitFor([&] { return log.has(QStringLiteral("TQuorBaseControlRenderer::DoRender : boom")); }))
        << log.dump();
    // The failure replaces the interval of 10 with an endless one, so from now on only a request
    // starts a frame.
    EXPECT_EQ(renderer.GetPaintInterval(), kInfinite);
    // No frame follows by itself any more; a request still draws one.
    control.throwing = false;
    // Frames are compared by their beginnings, because one that threw would be missing from the
    // count of finished drawings.
    const int before = control.beforeRenders.load();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(control.beforeRenders.load(), before);
    renderer.SetRenderEvent();
    EXPECT_TRUE(WaitFor([&] { return control.frames.load() == 1; }));
    renderer.StopPainter();
}

TEST(BaseControlRenderer, AThrowingFrameOnTheMainThreadIsAlsoShown)
{
    CapturedLog log;
    struct Shown
    {
        QString text;
        uint32_t id;
        QString letters;
    };
    std::vector<Shown> shown;
    // The presenter is shared by the whole process. It is saved here and put back before the
    // checks, since the replacement refers to the local list and must not outlive it.
    const Quorinfo_ns::TQuorMessagePresenter saved = Quorinfo_ns::MessagePresenter();
    Quorinfo_ns::TQuorMessagePresenter presenter;
    presenter.ShowForm = [&](int, const QString& text, uint32_t id, const QString& letters) {
        shown.push_back({text, id, letters});
        return 1;
    };
    Quorinfo_ns::SetMessagePresenter(presenter);
    CountingControl control;
    control.throwing = true;
    // Without a thread the frame runs on the calling thread, here the main one, which is the case
    // in which the message is shown as well as logged.
    TQuorBaseControlRenderer renderer(&control, false);
    renderer.SetPaintInterval(50);
    renderer.SetRenderEvent(); // returns: the failure stays inside the frame
    Quorinfo_ns::SetMessagePresenter(saved);
    EXPECT_TRUE(log.has(QStringLiteral("TQuorBaseControlRenderer::DoRender : boom")));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, QStringLiteral("boom"));
    EXPECT_EQ(shown[0].id, 0xA0000000u);
    EXPECT_EQ(shown[0].letters, QStringLiteral("O"));
    // The interval of 50 is dropped here just as it is with a render thread.
    EXPECT_EQ(renderer.GetPaintInterval(), kInfinite);
}

TEST(BaseControlRenderer, APaintIntervalDrawsWithoutRequests)
{
    CountingControl control;
    TQuorBaseControlRenderer renderer(&control, true);
    // Set while the thread already waits for a request: it counts without one.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    renderer.SetPaintInterval(5);
    // No request has been made, so the three frames can only come from the interval.
    EXPECT_TRUE(WaitFor([&] { return control.frames.load() >= 3; }));
    renderer.StopPainter();
    // Stopped: requests are no longer drawn.
    const int frames = control.frames.load();
    renderer.SetRenderEvent();
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(control.frames.load(), frames);
}

namespace {

// Stands in for the library's renderer. It remembers each size it is given and fills the
// destination with one colour, so a test can see whose pixels reached the window.
class FakeOffScreen final : public ITFTOffScreen
{
public:
    void SetSize(int w, int h) override { sizes.push_back(QSize(w, h)); }
    void SetCoordinateRange(int, int, int, int) override {}
    void SetScale(float, float) override {}
    int RenderTo(void* destination, uint32_t&) override
    {
        if (destination) {
            ++copies;
            // A blue frame, as the library would render it.
            auto* pixels = static_cast<uint32_t*>(destination);
            // The last size set decides how many pixels are written, so SetSize must come before
            // the first copy and the destination must hold width times height 32-bit pixels
            // without gaps.
            const QSize s = sizes.back();
            for (int i = 0; i < s.width() * s.height(); ++i)
                pixels[i] = 0xFF0000FF;
        }
        return 0;
    }
    ITFTElem* GetRootElem() override { return nullptr; }
    ITFTElemFactory* GetElemFactory() override { return nullptr; }
    void SetPaletteColor(uint32_t, int) override {}
    void EndPalette() override {}
    const char16_t* GetDescription() override { return u"Fake software renderer"; }

    std::vector<QSize> sizes;
    int copies = 0;
};

// An on-demand service like the program's; without a library (`bound` false) it has no renderer.
class FakeGLService : public Quorapp::TQuorAppServiceBase, public IQuorServiceOpenGL
{
public:
    explicit FakeGLService(bool bound = true) : bound(bound) { SetState(Quorapp::kServiceOnDemand, true); }
    bool Init(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID& id) override
    {
        AddInterfaceID(id);
        return true;
    }
    bool Exit(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID&) override { return true; }
    Quorapp::IQuorAppService* GetService() override { return this; }
    // The result points to a member of the service, so the service keeps ownership and has to
    // outlive the renderer that uses it.
    ITFTOffScreen* CreateOffScreen(int w, int h) override
    {
        created = QSize(w, h);
        return bound ? &offScreen : nullptr;
    }
    // Only notes the pointer and deletes nothing, because the renderer is a member of the service.
    void DestroyRenderer(ITFTOffScreen* r) override { destroyed = r; }
    uint32_t GetOptions(const uint32_t&) override { return 0; }
    bool SetOptions(const uint32_t&, uint32_t) override { return false; }

    bool bound;
    FakeOffScreen offScreen;
    QSize created;
    ITFTOffScreen* destroyed = nullptr;
};

// Registers the service as the program's OpenGL/TFT component.
void RegisterOpenGL(Quorapp::TQuorAppBase& app, Quorapp::IQuorAppService* service)
{
    Quorapp::TQuorAppServiceInfo info;
    info.Name = QString::fromUtf16(Quorapp::kCompQuorSvcOpenGL);
    info.Service = service;
    info.ComponentID = Quorapp::CID_QuorSvcOpenGL;
    // In a helper, a failed ASSERT leaves only the helper. The calling test is marked as failed
    // but goes on.
    ASSERT_TRUE(app.RegisterComponent(info));
}

} // namespace

TEST(BaseControlRenderGL, WithoutTheServiceNothingIsEverDrawn)
{
    Quorapp::TQuorAppBase app; // no OpenGL/TFT component
    CountingControl control;
    TQuorBaseControlRenderGL renderer(&control, false, &app);
    // With no component registered there is nothing to render with. The renderer can still be
    // built, but its requests draw no frame and finish none.
    EXPECT_EQ(renderer.OffScreen(), nullptr);
    renderer.SetRenderEvent();
    renderer.SetRenderEvent();
    EXPECT_FALSE(renderer.BeforePaint());
    EXPECT_EQ(control.frames.load(), 0);
    EXPECT_EQ(control.finished.load(), 0);
}

TEST(BaseControlRenderGL, AServiceWithoutItsLibraryGivesNoRendererSoNothingIsDrawn)
{
    FakeGLService service(false);
    Quorapp::TQuorAppBase app;
    RegisterOpenGL(app, &service);
    {
        // This block ends the renderer's life before the application is shut down, while the
        // service it asked is still registered.
        CountingControl control;
        TQuorBaseControlRenderGL renderer(&control, false, &app);
        EXPECT_EQ(renderer.OffScreen(), nullptr);
        renderer.SetRenderEvent();
        EXPECT_EQ(control.frames.load(), 0);
    }
    app.ShutDown();
}

TEST(BaseControlRenderGL, WithTheLibraryEachFrameIsResizedAndCopied)
{
    CapturedLog log;
    FakeGLService service;
    {
        Quorapp::TQuorAppBase app;
        RegisterOpenGL(app, &service);
        {
            CountingControl control;
            control.colour = Qt::green; // the library's copy comes after the control's drawing
            TQuorBaseControlRenderGL renderer(&control, false, &app);
            // The renderer is created at 1 by 1 when the object is built; the real size comes only
            // with the frames.
            EXPECT_EQ(service.created, QSize(1, 1));
            EXPECT_TRUE(log.has(QStringLiteral("OpenGL Renderer: Fake software renderer"))) << log.dump();
            renderer.SetRenderEvent();
            control.width = 10;
            renderer.SetRenderEvent();
            EXPECT_EQ(control.frames.load(), 2);
            EXPECT_EQ(service.offScreen.copies, 2);
            // Each frame sets the size once, so two frames leave 40 by 20 and then 10 by 20, after
            // the width was changed between them.
            ASSERT_EQ(service.offScreen.sizes.size(), 2u);
            EXPECT_EQ(service.offScreen.sizes[0], QSize(40, 20));
            EXPECT_EQ(service.offScreen.sizes[1], QSize(10, 20));
            QImage window(40, 20, QImage::Format_ARGB32_Premultiplied);
            window.fill(Qt::white);
            {
                QPainter p(&window);
                renderer.Show(&p, nullptr);
            }
            // The last frame is only 10 pixels wide, and (2, 2) lies inside it. White would mean
            // nothing was copied, green that only the control's own drawing arrived.
            EXPECT_EQ(window.pixelColor(2, 2), QColor(Qt::blue));
        }
        // Checked after the renderer's block has ended, since it is its destruction that gives the
        // off-screen renderer back to the service.
        EXPECT_EQ(service.destroyed, &service.offScreen);
        app.ShutDown();
    }
}
