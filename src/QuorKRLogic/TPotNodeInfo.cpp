/*
 * Builds one tree node, cutting its caption to 255 characters and resolving a leaf's pot device
 * once, from its own pot reference.
 */
#include "TPotNodeInfo.h"

#include "IPotProviderID.h"
#include "PotID.h"

using namespace Krd_ns;

TPotNodeInfo::TPotNodeInfo(qint32 kind, const QString& caption, IKRObject* object, IPotProviderID* provider)
    : m_kind(kind), m_caption(caption.left(kMaxCaption)), m_object(object), m_provider(provider)
{
    if (IsGroup())
        return;
    if (m_provider)
        m_potID = std::make_unique<TPotID>(m_provider->GetPotID());
    else
        m_potID = std::make_unique<TPotID>(0u);
    m_potDevice = m_potID->GetDevice();
}

// Defined here because deleting m_potID needs the complete TPotID type.
TPotNodeInfo::~TPotNodeInfo() = default;
