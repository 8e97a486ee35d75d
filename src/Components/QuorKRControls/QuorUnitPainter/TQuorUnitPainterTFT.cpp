// The TFT screens of the modules in the unit painter: which views a module shows follows from
// its "PFader" (its faders' strips side by side, its own default view, or nothing).
#include "TQuorUnitPainter.h"

#include "Colortools.h"
#include "IBaseDevice.h"
#include "IBlockObject.h"
#include "IIOUnit.h"
#include "IKRObject.h"
#include "IQuorPropertyManager.h"
#include "QuorPropertyManager.h"
#include "IFaderCh.h"
#include "MainThread.h"
#include "ITFTView.h"
#include "TFTListEntry.h"
#include "TQuorBitmap.h"
#include "TQuorFI.h"
#include "ThreadTrace.h"

#include "BOBaseVector.h"
#include "TBAutoLock.h"

#include <QMetaObject>
#include <QPainter>

#include <cmath>

namespace Krd_ns {

namespace {

// "PFader" of a module: the first of its faders, or one of these.
constexpr quint8 kShowsNothing = 0xFE;
// This also stands in for a module without the property.
constexpr quint8 kOwnView = 0xFF;
constexpr quint8 kDefaultStrips = 4;
constexpr quint32 kMissingModuleColour = 0x800000; // navy, a platform colour
// The caching designer's look.
constexpr quint32 kCachingGridColour = 0x800000;
constexpr quint32 kCachingBackground = 0x808080;

// Gives null for a missing device, for an index without a view and for an object that is no
// ITFTView, so one test at the caller covers them all.
ITFTView* TFTViewOf(IBaseDevice* device, quint32 index)
{
    return device ? dynamic_cast<ITFTView*>(device->GetTFTView(index)) : nullptr;
}

// The view a fader strip shows: the "DefaultView" of the channel on the fader's first layer.
bool StripViewIndex(IBaseDevice* device, quint32 faderNumber, quint32& index)
{
    // Each link from fader to channel to properties may be missing and then ends in false. index
    // is written only on success.
    Bo_ns::IBOBaseVector* faders = device->GetFaderList();
    auto* fader = faders ? dynamic_cast<IFader*>(faders->GetByID(faderNumber)) : nullptr;
    IFaderCh* channel = fader ? fader->GetChannel(0) : nullptr;
    IKRObject* object = channel ? channel->AsKRO() : nullptr;
    Bo_ns::TQuorPropertyManager* props = object ? object->AsPropertyManager() : nullptr;
    const QString name = QStringLiteral("DefaultView");
    if (!props || !props->HasProperty(name, true))
        return false;
    index = props->GetPropUInt8(name);
    return true;
}

// The view's design size in cells: "Width" and "Height" of its "DesignType" entry, its grid's
// size where the entry gives none.
void DesignSize(ITFTView* view, int& width, int& height)
{
    // The grid's size is set first, so both early ends, no property or no matching entry, still
    // leave usable numbers.
    width = view->GetWidth();
    height = view->GetHeight();
    IKRObject* object = view->AsKRO();
    Bo_ns::TQuorPropertyManager* props = object ? object->AsPropertyManager() : nullptr;
    const QString name = QStringLiteral("DesignType");
    if (!props || !props->HasProperty(name, true))
        return;
    if (IKRObject* entry = FindTFTListEntry(object, QStringLiteral("KR5_TFT_PREVIEW"), props->GetPropUInt32(name))) {
        // A size from the entry is cut to 8 bits, so it lies between 0 and 255.
        width = int(quint8(TFTEntryAttribute(entry, QStringLiteral("Width"), width)));
        height = int(quint8(TFTEntryAttribute(entry, QStringLiteral("Height"), height)));
    }
}

} // namespace

// Takes effect with the next picture made, since the designer control is built anew from this for
// each request.
void TQuorUnitPainter::SetTFTCachingEnvironment(TTFTConfigCtrlEnvironment environment)
{
    m_tftEnvironment = std::move(environment);
}

// Paints the view through a hidden designer control into the view's own picture and then marks
// that picture valid. It works with a widget, so it must run in the main thread;
// TFTViewPictureReady and the queued MakeAskedTFTViewPictures see to that.
void TQuorUnitPainter::RequestTFTViewCaching(ITFTView* view)
{
    if (!view)
        return;
    // Drops the control on every way out, an exception included, so no designer stays behind
    // between two requests.
    struct TDropControl
    {
        std::unique_ptr<TTFTConfigCtrl>& control;
        ~TDropControl() { control.reset(); }
    } drop{m_tftCaching};
    {
        Quorinfo_ns::TQuorFI trace(u"TQuorUnitPainter::RequestTFTViewCaching");
        if (!m_tftCaching) {
            // A copy is changed and moved into the control; the stored environment has to stay
            // whole for the next request.
            TTFTConfigCtrlEnvironment environment = m_tftEnvironment;
            environment.Threaded = false;
            m_tftCaching = std::make_unique<TTFTConfigCtrl>(nullptr, std::move(environment));
        }
    }
    Quorinfo_ns::TQuorFI trace(u"TQuorUnitPainter::RequestTFTViewCaching");
    int w = 0, h = 0;
    DesignSize(view, w, h);
    TTFTConfigCtrl& control = *m_tftCaching;
    control.SetColorGrid(Quorpaint_ns::TColor(kCachingGridColour));
    control.SetColorBG(Quorpaint_ns::TColor(kCachingBackground));
    QPalette palette = control.palette();
    palette.setColor(QPalette::WindowText, Qt::black);
    control.setPalette(palette);
    // Control and picture get the same doubled size, so the control fills the picture: a design of
    // 80 by 60 makes both 160 by 120.
    control.setGeometry(0, 0, 2 * w, 2 * h);
    control.SetZoom(0.5);
    control.SetView(view);
    Quorpaint_ns::TQuorBitmap* picture = view->GetPicture();
    IKRObject* object = view->AsKRO();
    picture->SetName(object ? object->GetDisplayName() : QString());
    picture->SetSize(2 * w, 2 * h);
    if (QImage* image = picture->GetBitmap()) {
        QPainter canvas(image);
        control.PaintTo(0, 0, 1.0, &canvas);
        // The painter has to let go of the image before the picture is told that it changed.
        canvas.end();
        picture->Changed();
    }
    // The view is detached while the control still exists, as the control is dropped when the
    // function ends.
    control.SetView(nullptr);
    // Set last, so a request that fails with an exception leaves the picture invalid and a later
    // pass asks for it again.
    view->SetPictureValid(true);
}

bool TQuorUnitPainter::TFTViewPictureReady(IBaseDevice* device, quint32 viewIndex, ITFTView* view)
{
    if (view->IsPictureValid())
        return true;
    if (platform::MainThread::isCurrent()) {
        RequestTFTViewCaching(view);
        return view->IsPictureValid();
    }
    // The designer is a widget: the painter's thread makes the picture, this pass leaves the
    // place empty.
    bool first = false;
    {
        std::lock_guard<std::mutex> guard(m_tftAskedLock);
        // Only the request that finds the set empty posts a call, and later ones join it. Four
        // strips asking in one pass cause one call with up to four pictures, and the set drops
        // repeated pairs.
        first = m_tftAsked.empty();
        m_tftAsked.insert({device, viewIndex});
    }
    if (first)
        QMetaObject::invokeMethod(this, [this] { MakeAskedTFTViewPictures(); }, Qt::QueuedConnection);
    return false;
}

void TQuorUnitPainter::MakeAskedTFTViewPictures()
{
    std::set<std::pair<IBaseDevice*, quint32>> asked;
    {
        std::lock_guard<std::mutex> guard(m_tftAskedLock);
        // Swapping keeps the lock short and leaves the shared set empty, so a request that arrives
        // during the work posts a call of its own.
        asked.swap(m_tftAsked);
    }
    Bo_ns::IBlockObject* shown = GetDrawUnit();
    auto* unit = shown ? dynamic_cast<IIOUnit*>(shown) : nullptr;
    IBaseDevice* device = unit && unit->AsKRO() ? unit->AsKRO()->GetDevice() : nullptr;
    bool made = false;
    for (const auto& [askedDevice, index] : asked) {
        // A device that is no longer the shown unit's may be gone.
        if (!device || askedDevice != device)
            continue;
        ITFTView* view = TFTViewOf(device, index);
        if (!view || view->IsPictureValid())
            continue;
        try {
            // The lock is taken for one picture at a time, so other users of it can get in between
            // two pictures.
            Quorutil_ns::TBAutoLock guard(&m_lock, true, "TQuorUnitPainter::MakeAskedTFTViewPictures");
            RequestTFTViewCaching(view);
            made = true;
        } catch (const std::exception& error) {
            ControlsTrace::Print(0x402, u"TQuorUnitPainter::RequestTFTViewCaching failed: %s", error.what());
        } catch (...) {
            ControlsTrace::Print(0x402, u"TQuorUnitPainter::RequestTFTViewCaching failed");
        }
    }
    // Without a new picture there is no repaint. Otherwise a view that keeps failing would be
    // repainted, asked for and tried again without end.
    if (made)
        DoRepaint();
}

void TQuorUnitPainter::DrawTFT(TPaintCmdListContext& context, QPainter& painter, TPaintCmd& command, float x,
                               float y)
{
    Bo_ns::IBlockObject* unitObject = context.Unit;
    auto* unit = unitObject ? dynamic_cast<IIOUnit*>(unitObject) : nullptr;
    if (!unit) {
        ControlsTrace::Print(0x402, u"DrawTFT - failed to draw TFT paintcmd, got NO iounit context.");
        return;
    }
    if (command.PortIdent.Unit == 0) {
        ControlsTrace::Print(0x402, u"DrawTFT - failed to draw TFT paintcmd, got NO embedd context.");
        return;
    }
    const float w = command.X2, h = command.Y2;
    // Registered before the module is looked up, so the place can be picked even when it shows
    // only the missing-module colour or nothing.
    RegisterHit(context, command, QRectF(x, y, w, h), false);
    IBaseDevice* device = unit->AsKRO() ? unit->AsKRO()->GetDevice() : nullptr;
    IIOUnit* module = device ? device->GetUnit(command.PortIdent.Unit) : nullptr;
    Bo_ns::TQuorPropertyManager* props =
        module && module->AsKRO() ? module->AsKRO()->AsPropertyManager() : nullptr;
    if (!props) {
        painter.fillRect(
            QRectF(x, y, w, h),
            QColor::fromRgba(QRgb(Quorpaint_ns::ColorToARGB(Quorpaint_ns::TColor(kMissingModuleColour)))));
        return;
    }
    const QString pFaderName = QStringLiteral("PFader");
    const quint8 pFader = props->HasProperty(pFaderName, true) ? props->GetPropUInt8(pFaderName) : kOwnView;
    if (pFader == kShowsNothing)
        return;
    // The pass's painter maps diagram units to pixels (scale and view offset): the picture is
    // stretched over the place in diagram units.
    const auto show = [&](quint32 index, float left, float width) {
        ITFTView* view = TFTViewOf(device, index);
        // A picture that is not ready leaves its place empty; the repaint after it is made brings
        // the pass here again.
        if (!view || !TFTViewPictureReady(device, index, view))
            return;
        view->GetPicture()->StretchTo(&painter, int(std::trunc(left)), int(std::trunc(y)), int(std::trunc(width)),
                                      int(std::trunc(h)));
    };
    if (pFader == kOwnView) {
        const QString name = QStringLiteral("DefaultView");
        if (props->HasProperty(name, true))
            show(props->GetPropUInt32(name), x, w);
        return;
    }
    const QString stripsName = QStringLiteral("TFTFaderStrips");
    const quint8 strips = props->HasProperty(stripsName, true) ? props->GetPropUInt8(stripsName) : kDefaultStrips;
    if (strips == 0)
        return;
    // With w = 400 and 4 strips each is 100 wide, and strip 2 starts at x + 200.
    const float stripWidth = w / float(strips);
    for (quint32 i = 0; i < strips; ++i) {
        quint32 index = 0;
        // With PFader 9 and 4 strips the faders 9 to 12 are asked. A fader without a view leaves
        // its strip empty, and the others keep their places.
        if (StripViewIndex(device, pFader + i, index))
            show(index, x + float(i) * stripWidth, stripWidth);
    }
}

} // namespace Krd_ns
