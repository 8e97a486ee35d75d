#pragma once
// The TFT scheme of a device: its TFT views ("&Views", element "TFTVIEW")
// and the seven weekday names the screens show ("sun" to "sat"). One per
// device, owned by it. Main thread only.
#include "ITFTScheme.h"
#include "KRObject.h"

#include "BVarString2.h"

#include <array>
#include <memory>

namespace Krd_ns {

class TKRWeekdays;

class TTFTScheme : public TKRObject, public ITFTScheme
{
public:
    // {0D06EB53-E28F-4EEC-BC8D-887086E11B18}
    static constexpr Bo_ns::TQuorClassID ClassID{0x0D06EB53, 0xE28F, 0x4EEC, 0xBC, 0x8D,
                                                 0x88, 0x70, 0x86, 0xE1, 0x1B, 0x18};
    static constexpr quint32 ViewsID = 2;
    static constexpr quint32 WeekdaysID = 3;
    static constexpr int DayCount = 7;
    // The property names and default texts of the weekdays, Sunday first.
    static const std::array<const char*, DayCount> DayNames;
    static const std::array<const char*, DayCount> DayTexts;

    TTFTScheme(Bo_ns::IBlockObject* parent, quint32 id);
    ~TTFTScheme() override;

    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    QString GetTypeName() const override { return QStringLiteral("TFT Views"); }
    // The views pass the update on to their controls; the scheme counts as updated.
    bool CanUpdateHWData(quint32 oldVersion, quint32 newVersion) override;

    // ITFTScheme
    IKRObject* AsKRO() override { return this; }
    TKRObjectVec* GetViews() override { return m_views.get(); }
    ITFTView* AddView() override;
    void DeleteView(quint32 index) override;
    quint32 CountViewsOfType(quint32 viewType) override;
    IKRObject* GetWeekdays() override;
    bool ImportViews(ITFTScheme* source, ITFTImportExportControl* control) override;

    ITFTView* GetView(quint32 index);

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TTFTScheme"); }

private:
    std::unique_ptr<TKRObjectVec> m_views;
    std::unique_ptr<TKRWeekdays> m_weekdays;
    std::array<std::unique_ptr<Bo_ns::TBVarString2>, DayCount> m_days;
};

} // namespace Krd_ns
