#pragma once
// The generators of new numbers of the schemas whose generic rules are not
// enough, and the default-text getter of the device TFT views. One static
// object each, never deleted; main thread only.
#include "GetObjectIDText.h"
#include "ICustomIDGenerator.h"

namespace Krd_ns {

// Next subscriber number of the project: above the highest in use; gaps are
// filled only once the last number is taken.
class TSubscriberIDGen final : public Bo_ns::ICustomIDGenerator
{
public:
    quint32 Generate(Bo_ns::IBlockObject* owner, bool& valid) override;
    static TSubscriberIDGen* Instance();
};

// A free colour-code number of the palette that holds the new code.
class TIDGenColors final : public Bo_ns::ICustomIDGenerator
{
public:
    TIDGenColors(quint32 schemaNumber, quint32 lowest, quint32 highest);
    quint32 Generate(Bo_ns::IBlockObject* owner, bool& valid) override;
    static TIDGenColors* Instance();

private:
    quint32 m_schemaNumber;
    quint32 m_lowest;
    quint32 m_highest;
};

// "(Default)" instead of "(None)" for the keys that pick a default TFT view.
class TGetViewText : public Bo_ns::TGetObjectIDText
{
public:
    TGetViewText();
    QString GetText(uint32_t id, Bo_ns::IBlockObject* context) const override;
    static TGetViewText* Instance();
};

} // namespace Krd_ns
