/*
 * Copies a label text and its settings between objects without a parent; Clone fills a new one
 * through AssignFrom.
 */
#include "ChannelSettings.h"

namespace Krd_ns {

using namespace Bo_ns;

TChannelSettings::TChannelSettings()
    : TKRObject(nullptr, 0, false, 0), m_text(AsBO(), LabelMaxLength, QString())
{
}

IQuorClass* TChannelSettings::Clone()
{
    auto* copy = new TChannelSettings;
    copy->AssignFrom(this);
    return copy;
}

void TChannelSettings::AssignFrom(IQuorEditObject* source)
{
    auto* other = dynamic_cast<TChannelSettings*>(source);
    // Another type, null or the object itself changes nothing.
    if (!other || other == this)
        return;
    m_text.SetText(other->m_text.GetTextRef());
    m_settings = other->m_settings;
}

} // namespace Krd_ns
