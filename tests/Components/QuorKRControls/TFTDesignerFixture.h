#pragma once
// The TFT designer on a view of the seed database's network device, drawing into a recording
// renderer without a render thread, with an injected clock and focus.
#include "TFTRecordingRenderer.h"

#include "TFTFixture.h"

#include "TQuorTFTCtrlDragObject.h"
#include "TTFTConfigCtrl.h"
#include "TTFTControlGLDrawer.h"

#include "QuorAppComponents.h"
#include "TQuorAppBase.h"
#include "TQuorAppServiceInfo.h"
#include "TQuorBaseControlRenderGL.h"

#include <memory>

namespace tfttest {

// The designer with its input hooks and size rule reachable.
class TestDesigner final : public TTFTConfigCtrl
{
public:
    using TTFTConfigCtrl::TTFTConfigCtrl;
    using TTFTConfigCtrl::DoHandleMouseDown;
    using TTFTConfigCtrl::DoHandleMouseWheel;
    using TTFTConfigCtrl::GetControlSize;
    using TTFTConfigCtrl::DoHandleMessage;
    using TTFTConfigCtrl::DoHandleMouseMove;
};

class DesignerTest : public krtest::TFTTest
{
protected:
    void SetUp() override
    {
        krtest::TFTTest::SetUp();
        Quorapp::TQuorAppServiceInfo info;
        info.Name = QString::fromUtf16(Quorapp::kCompQuorSvcOpenGL);
        info.Service = &service;
        info.ComponentID = Quorapp::CID_QuorSvcOpenGL;
        ASSERT_TRUE(app.RegisterComponent(info));
        view = NewView(1); // a master view of 96 x 54 cells
        ASSERT_NE(view, nullptr);
        TTFTConfigCtrlEnvironment environment;
        environment.App = &app;
        environment.Threaded = false;
        environment.Render.SleepMs = [](int64_t) {};
        environment.Render.NowMs = [] { return int64_t(0); };
        environment.TickCount = [this] { return now; };
        environment.HasFocus = [this] { return focused; };
        designer = std::make_unique<TestDesigner>(nullptr, environment);
        renderer = service.Last;
        ASSERT_NE(renderer, nullptr);
    }
    void TearDown() override
    {
        designer.reset();
        krtest::TFTTest::TearDown();
    }

    // One frame, drawn now.
    void Draw()
    {
        ASSERT_NE(designer->GetRenderer(), nullptr);
        designer->GetRenderer()->DoRender();
    }
    QStringList Tree() { return DumpTree(*designer->GetDrawer()->GetElemManager(), *renderer); }
    Quorkrgl::TQuorKRGLElemManager& Manager() { return *designer->GetDrawer()->GetElemManager(); }
    // The dump lines of one major.
    QStringList TreeOf(uint32_t major)
    {
        const QString prefix = QStringLiteral("%1/").arg(major);
        QStringList lines;
        for (const QString& line : Tree())
            if (line.startsWith(prefix))
                lines << line;
        return lines;
    }
    static uint32_t Major(Krd_ns::ITFTControl* control) { return TFTControlMajor(control); }

    FakeGLService service;
    Quorapp::TQuorAppBase app;
    Krd_ns::TTFTView* view = nullptr;
    std::unique_ptr<TestDesigner> designer;
    RecordingOffScreen* renderer = nullptr;
    uint32_t now = 100000;
    bool focused = true;
};

} // namespace tfttest
