/*
 * Keeps the state of one drag in the TFT designer. The drop rectangle lives as four named
 * properties in the drag's parameter manager, not in fields, so whoever holds the parameters can
 * read it. Setters create the properties on demand, while getters create nothing and give 0 when
 * the drag has no parameters. A type dragged in from outside supplies its sizes through
 * ReadControlTypeSizes, and Reset ends the drag's hold on its controls and its type.
 */
#include "TQuorTFTCtrlDragObject.h"

#include "IKRObject.h"
#include "ITFTControl.h"

#include "QuorEditObject.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "IQuorPropertyManager.h"
#include "QuorPropertyManager.h"

namespace {

const QString kDropX = QStringLiteral("DROPRECT_X");
const QString kDropY = QStringLiteral("DROPRECT_Y");
const QString kDropW = QStringLiteral("DROPRECT_W");
const QString kDropH = QStringLiteral("DROPRECT_H");

} // namespace

TQuorTFTCtrlDragObject::TQuorTFTCtrlDragObject(QObject* control, TQuorEditControllerBase* source)
    : TQuorEditCtrlDragObject(control, source)
{
}

void TQuorTFTCtrlDragObject::Reset()
{
    // The walk over Objects() comes before the base reset, so it still sees the controls as the
    // drag carried them. Entries that are no TFT control are skipped.
    for (const Bo_ns::TListObject& entry : Objects())
        if (auto* control = dynamic_cast<Krd_ns::ITFTControl*>(entry.GetEditObject()))
            control->ClearDragRect();
    TQuorEditCtrlDragObject::Reset();
    StartControl = nullptr;
    GrabOffset = QPoint();
    Mode = dmNone;
    ControlType = nullptr;
}

void TQuorTFTCtrlDragObject::EnsureDropRect()
{
    Bo_ns::TQuorPropertyManager* params = GetParams();
    // The width stands for all four: they are created by one call below, so finding it means the
    // others exist too.
    if (params->HasProperty(kDropW, false))
        return;
    using Bo_ns::TQuorPropertyInfoTypesEx;
    // The position is signed and the size unsigned, matching the Int32 and UInt32 accessors used
    // above and below; a type changed here must change there too.
    TQuorPropertyInfoTypesEx set[] = {
        {kDropX, *Bo_ns::ttypInt32(), *Bo_ns::tstorLocalStored(), Bo_ns::taccDirect(), Bo_ns::tpresDefault()},
        {kDropY, *Bo_ns::ttypInt32(), *Bo_ns::tstorLocalStored(), Bo_ns::taccDirect(), Bo_ns::tpresDefault()},
        {kDropW, *Bo_ns::ttypUInt32(), *Bo_ns::tstorLocalStored(), Bo_ns::taccDirect(), Bo_ns::tpresDefault()},
        {kDropH, *Bo_ns::ttypUInt32(), *Bo_ns::tstorLocalStored(), Bo_ns::taccDirect(), Bo_ns::tpresDefault()},
    };
    params->CreateProperties(set, int(std::size(set)), Bo_ns::FIXED_PROP_GROUP);
}

int32_t TQuorTFTCtrlDragObject::GetDropX()
{
    return HasParams() ? GetParams()->GetPropInt32(kDropX) : 0;
}
int32_t TQuorTFTCtrlDragObject::GetDropY()
{
    return HasParams() ? GetParams()->GetPropInt32(kDropY) : 0;
}
uint32_t TQuorTFTCtrlDragObject::GetDropW()
{
    return HasParams() ? GetParams()->GetPropUInt32(kDropW) : 0;
}
uint32_t TQuorTFTCtrlDragObject::GetDropH()
{
    return HasParams() ? GetParams()->GetPropUInt32(kDropH) : 0;
}
void TQuorTFTCtrlDragObject::SetDropX(int32_t value)
{
    EnsureDropRect();
    GetParams()->SetPropInt32(kDropX, value);
}
void TQuorTFTCtrlDragObject::SetDropY(int32_t value)
{
    EnsureDropRect();
    GetParams()->SetPropInt32(kDropY, value);
}
void TQuorTFTCtrlDragObject::SetDropW(uint32_t value)
{
    EnsureDropRect();
    GetParams()->SetPropUInt32(kDropW, value);
}
void TQuorTFTCtrlDragObject::SetDropH(uint32_t value)
{
    EnsureDropRect();
    GetParams()->SetPropUInt32(kDropH, value);
}

void TQuorTFTCtrlDragObject::ReadControlTypeSizes(Krd_ns::IKRObject* type)
{
    // The type is kept even when it has no property manager; the three sizes then stay as they
    // were.
    ControlType = type;
    Bo_ns::TQuorPropertyManager* props = type ? type->AsPropertyManager() : nullptr;
    if (!props)
        return;
    // Each size falls back on its own: a type with only DefaultWidth = 6 gets DefaultSize (6, 2),
    // and MinSize and MaxSize both (4, 2). Values are read as 8 bits, so none exceeds 255.
    const auto size = [props](const char* name, int fallback) {
        const QString key = QString::fromLatin1(name);
        return props->HasProperty(key, true) ? int(props->GetPropUInt8(key)) : fallback;
    };
    DefaultSize = QPoint(size("DefaultWidth", kDefaultWidth), size("DefaultHeight", kDefaultHeight));
    MinSize = QPoint(size("MinWidth", kDefaultWidth), size("MinHeight", kDefaultHeight));
    MaxSize = QPoint(size("MaxWidth", kDefaultWidth), size("MaxHeight", kDefaultHeight));
}
