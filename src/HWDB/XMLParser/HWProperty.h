#pragma once
// A configurable property of a part: where its value lies in the device's
// data words (five bit fields of one location word), its default, captions
// and the function blocks it applies to.
#include "HWInfoClassIDs.h"
#include "HWValuesEntry.h"
#include "IHWProperty.h"

#include <QDomElement>
#include <QList>

namespace Hwinfo_ns {

class THWProperty : public THWValuesEntry, public IHWProperty
{
public:
    static constexpr const Bo_ns::TQuorClassID& ClassID = ClassID_THWProperty;

    explicit THWProperty(Bo_ns::IBlockObject* parent);
    ~THWProperty() override;

    // The caption, PropText.
    QString GetLabel() override;
    IHWInfo* GetHWInfo() override { return this; }
    quint32 GetBitSize() override;

    // The function-block mask of a list of block numbers (each taken modulo
    // 32); an empty list selects block 0.
    static quint32 FctBitsOf(const QList<qint32>& blocks);
    // Sets FctBits from the "Blocks" attribute of a PROPERTY element.
    void ReadFctBits(const QDomElement& element);

    quint32 GetLocationWord() const { return m_location; }

private:
    quint32 m_location = 0;
};

} // namespace Hwinfo_ns
