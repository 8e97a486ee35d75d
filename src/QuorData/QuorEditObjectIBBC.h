#pragma once
// The edit object that stands for a container in the editors: its name is
// the container's element name, and it cannot be renamed.

#include "BBaseContainer.h"
#include "QuorEditObject.h"

namespace Bo_ns {

class TQuorEditObjectIBBC : public TQuorEditObject
{
public:
    explicit TQuorEditObjectIBBC(IBBaseContainer* container) : m_container(container) {}

    QString GetName() const override
    {
        const char16_t* name = m_container ? m_container->GetElemName() : nullptr;
        return name ? QString::fromUtf16(name) : QString();
    }
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(IQuorEditObject*) override {}

private:
    IBBaseContainer* m_container; // not owned
};

} // namespace Bo_ns
