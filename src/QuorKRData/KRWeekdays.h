#pragma once
// The weekday names of a TFT scheme as a block of their own: the scheme
// keeps the seven texts, this object writes and reads them under the
// scheme's block "&KRWeekdays". Main thread only.
#include "IKRWeekdays.h"
#include "KRObject.h"

namespace Krd_ns {

class TKRWeekdays : public TKRObject, public IKRWeekdays
{
public:
    TKRWeekdays(Bo_ns::IBlockObject* parent, quint32 id);
    ~TKRWeekdays() override;

    // The seven texts "sun" to "sat", as the properties of the parent of those names.
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;

    IKRObject* AsKRO() override { return this; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRWeekdays"); }
};

} // namespace Krd_ns
