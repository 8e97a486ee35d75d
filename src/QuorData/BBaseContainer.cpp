/*
 * Sets up what containers have in common: their class identity, their place as a block object and
 * the name of their elements. The name pointer refers either to text that the caller keeps alive
 * or to the buffer in m_ownContainerElemName, and SetOwnElemName changes the two together.
 */
#include "BBaseContainer.h"

#include "QuorDataTrace.h"

#include <algorithm>

namespace Bo_ns {

const TQuorClassID ContainerClassID("{776A23A8-A2C0-4DD2-CAB0-744A192AF400}");

TBBaseContainer::TBBaseContainer(IBlockObject* parent, quint32 id, const char16_t* elemName, quint32 options)
    : IQuorClass(&ContainerClassID), TBlockObject(parent, id, false, options), m_containerElemName(elemName)
{
}

// IQuorClass is constructed first, so GetClassInfo() can already be used in the arguments for
// TBlockObject. The info must carry at least three parameters, as their number is not checked.
TBBaseContainer::TBBaseContainer(IBlockObject* parent, TQuorClassInfo*& info)
    : IQuorClass(info), TBlockObject(parent, quint32(GetClassInfo()->GetParams()[0]),
                                     quint8(GetClassInfo()->GetParams()[1]) != 0, 0),
      m_containerElemName(nullptr)
{
    SetOwnElemName(GetClassInfo()->GetParams()[2].AsText());
}

// The name buffer is shared, so the copied pointer stays valid after the other container is gone.
TBBaseContainer::TBBaseContainer(const TBBaseContainer& other)
    : IQuorClass(other), TBlockObject(other), m_containerElemName(other.m_containerElemName),
      m_ownContainerElemName(other.m_ownContainerElemName)
{
}

void TBBaseContainer::LogIndexOutOfRange() const
{
    internal::Trace(0x2001, QStringLiteral("Index out of range while accessing %1 (Class: %2)")
                                .arg(GetUniqueNamePath(), GetClassName()));
}

void TBBaseContainer::SetOwnElemName(const QString& name)
{
    if (name.isEmpty()) {
        m_ownContainerElemName.reset();
        m_containerElemName = nullptr;
        return;
    }
    // One unit more for the closing NUL: "DSPFct" takes 7.
    m_ownContainerElemName = std::shared_ptr<char16_t[]>(new char16_t[size_t(name.size()) + 1]);
    std::copy_n(reinterpret_cast<const char16_t*>(name.utf16()), name.size() + 1,
                m_ownContainerElemName.get());
    m_containerElemName = m_ownContainerElemName.get();
}

void DestroyBlockObject(IBlockObject* object)
{
    if (object)
        delete object->AsTBlockObject();
}

} // namespace Bo_ns
