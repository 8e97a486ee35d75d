/*
 * Binds four named one-bit views to bits 0 to 3 of one shared word and lists the names of those
 * that are set.
 */
#include "TQuorCommState.h"

#include <QStringList>

namespace Quornetlib_ns {

TQuorCommState::TQuorCommState()
    : Active(QStringLiteral("Active"), 0, &m_word), Connected(QStringLiteral("Connected"), 1, &m_word),
      Connecting(QStringLiteral("Connecting"), 2, &m_word), Closing(QStringLiteral("Closing"), 3, &m_word)
{
}

QString TQuorCommState::SetBitNames() const
{
    // Active and Connecting set give "Active/Connecting"; with no bit set the text is empty.
    QStringList names;
    for (const TQuorBit *b : {&Active, &Connected, &Connecting, &Closing})
        if (b->Get())
            names << b->Name();
    return names.join(QLatin1Char('/'));
}

} // namespace Quornetlib_ns
