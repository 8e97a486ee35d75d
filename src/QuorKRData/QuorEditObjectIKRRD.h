#pragma once
// The edit-object face of a redirector: the editors see the redirector under
// a name that tells which source it maps. Renaming does nothing.
#include "QuorEditObject.h"

namespace Krd_ns {

class IKRRedirector;

class TQuorEditObjectIKRRD : public Bo_ns::TQuorEditObject
{
public:
    explicit TQuorEditObjectIKRRD(IKRRedirector* redirector) : m_redirector(redirector) {}

    // "const TQuorEditObjectIKRRD * - \"<source class>\"", with "NO Mapped BO"
    // in place of the class when there is no source.
    QString GetName() const override;
    bool SetName(const QString&) override { return false; }
    void ReleaseEditObject(Bo_ns::IQuorEditObject*) override {}

private:
    IKRRedirector* m_redirector;
};

} // namespace Krd_ns
