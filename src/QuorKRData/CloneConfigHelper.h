#pragma once
// The data object of the form that adds clone devices: how many clones to add
// ("NumberOfDevices", at least 1 and no more than the project still has room for when the
// helper is made) and of which draft ("Draft"). Main thread only.
#include "KRXMLObject.h"

namespace Krd_ns {

class TCloneConfigHelper : public TKRXMLObject
{
public:
    // {4DF7D355-2B56-456A-B7D0-0EC8832606F9}
    static const Bo_ns::TQuorClassID ClassID;

    // The parent leads to the project whose room for devices limits the number of clones.
    explicit TCloneConfigHelper(Bo_ns::IBlockObject* parent);

    quint32 GetNumberOfDevices() const { return m_numberOfDevices; }
    quint32 GetDraft() const { return m_draft; }
    // The most clones the project had room for when the helper was made.
    quint32 GetMaxNumberOfDevices() const { return m_maxNumberOfDevices; }

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TCloneConfigHelper"); }

private:
    quint32 m_numberOfDevices = 1;
    quint32 m_draft = 0;
    quint32 m_maxNumberOfDevices = 0;
};

} // namespace Krd_ns
