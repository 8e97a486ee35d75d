#include "BBaseContainer.h"

namespace Bo_ns {

const TQuorClassID ContainerClassID("{776A23A8-A2C0-4DD2-CAB0-744A192AF400}");

TBBaseContainer::TBBaseContainer(IBlockObject* parent, quint32 id, const char16_t* elemName, quint32 options)
    : IQuorClass(&ContainerClassID), TBlockObject(parent, id, false, options), m_containerElemName(elemName)
{
}

TBBaseContainer::TBBaseContainer(const TBBaseContainer& other)
    : IQuorClass(other), TBlockObject(other), m_containerElemName(other.m_containerElemName)
{
}

void DestroyBlockObject(IBlockObject* object)
{
    delete dynamic_cast<TBlockObject*>(object);
}

} // namespace Bo_ns
