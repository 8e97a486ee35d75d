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
#include "ThreadTrace.h"

#include <QPainter>

namespace Krd_ns {

namespace {

// "PFader" of a module: the first of its faders, or one of these.
constexpr quint8 kShowsNothing = 0xFE;
constexpr quint8 kOwnView = 0xFF;
constexpr quint32 kMissingModuleColour = 0x800000; // navy, a platform colour

} // namespace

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
    // The strips' views (through the faders' assigned objects) or the module's own "DefaultView"
    // are TFT views of the device with the pictures they keep; devices keep no TFT views yet, so
    // every place stays empty, as for a view the device does not hold.
}

} // namespace Krd_ns
