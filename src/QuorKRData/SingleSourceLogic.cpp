/*
 * Ties one logic provider to its object, from construction until the destructor.
 */
#include "SingleSourceLogic.h"

#include "LogicProviderID.h"

namespace Krd_ns {

TSingleSourceLogic::TSingleSourceLogic(Bo_ns::IBlockObject* parent, quint32 kind)
    : TKRObject(parent, 0, false, 0), m_provider(std::make_unique<TLogicProviderID>(this, kind, 1, true, nullptr))
{
}

TSingleSourceLogic::~TSingleSourceLogic()
{
    m_provider.reset();
}

ILogicProviderID* TSingleSourceLogic::GetLogicProvider(quint32, bool)
{
    return m_provider.get();
}

void TSingleSourceLogic::BeforeDelete()
{
    // References are cleared first, while the provider and the base object are both still intact.
    m_provider->RemoveReferences();
    TKRObject::BeforeDelete();
}

} // namespace Krd_ns
