/*
 * Creates, streams and labels the authorisation groups and device users, and supplies the "any
 * user" entry. The number of groups follows a project constant rather than the file: AfterLoading
 * and InitDefaults both bring the list to that size. Labels come from the hardware database, with
 * the key itself as the fallback text.
 */
#include "Administration.h"

#include "AuthGroup.h"
#include "DeviceUser.h"
#include "KRIDProvider.h"
#include "IDSchemes.h"
#include "IKRProject.h"

#include "BlockFilter.h"
#include "IHWInfoDB.h"

namespace Krd_ns {

using namespace Bo_ns;

TAdministration::TAdministration(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    m_authGroups = std::make_unique<TKRObjectVec>(&TAuthGroup::ClassID, this, 2, u"AuthGroup", 0);
    m_deviceUsers = std::make_unique<TKRObjectVec>(&TDeviceUser::ClassID, this, 3,
                                                   u"DeviceUser", 0x80);
    InitValues();
}

TAdministration::~TAdministration()
{
    // The any-user provider was made last with this object as its parent, so it goes first, while
    // both lists still exist.
    m_anyUser.reset();
    m_deviceUsers.reset();
    m_authGroups.reset();
}

qint16 TAdministration::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    EndIOBlock(values);
    // With bffValuesOnly neither list is read or written. The returned state is that of the values
    // block alone.
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* groups = m_authGroups.get();
        filter->DoIONamedBO(u"&AuthGroups", groups, 0);
        IBlockObject* users = m_deviceUsers.get();
        filter->DoIONamedBO(u"&DeviceUsers", users, 0);
    }
    return state;
}

void TAdministration::AfterLoading(TBlockFilter* filter)
{
    TKRObject::AfterLoading(filter);
    ResizeAuthGroups();
}

void TAdministration::ResizeAuthGroups()
{
    // A missing constant reads as 0, which empties the list.
    const quint32 wanted = GetConst(QStringLiteral("RESOURCE.MAX_AUTH_GROUPS"), nullptr, 0);
    if (m_authGroups->Size() > wanted)
        m_authGroups->Resize(wanted);
    while (m_authGroups->Size() < wanted) {
        // A refused insertion must end the loop, since the size would never reach the limit.
        if (!m_authGroups->InsertNew(BO_END_POS))
            break;
    }
}

void TAdministration::InitDefaults()
{
    ResizeAuthGroups();
    // Made once; later calls keep the provider, and with it the references to it.
    if (!m_anyUser) {
        IKRProject* project = GetProject();
        m_anyUser = std::make_unique<TKRIDProvider>(this, QStringLiteral("Any User"), AnyUserID,
                                                    project ? project->AsIR() : nullptr,
                                                    FindIDSchema(96, QStringLiteral("AUTHGROUPANY")), nullptr);
    }
}

QString TAdministration::DatabaseText(const QString& key)
{
    Hwinfo_ns::IHWInfoDB* db = GetHWInfoDB();
    const QString text = db ? db->Translate(key) : QString();
    return text.isEmpty() ? key : text;
}

void TAdministration::InitAuthGroupLabels()
{
    const quint32 count = GetConst(QStringLiteral("RESOURCE.MAX_AUTH_GROUPS"), nullptr, 0);
    // Labels existing groups only, so the list must have been sized before.
    for (quint32 n = 0; n < count && n < m_authGroups->Size(); ++n) {
        if (IKRObject* group = m_authGroups->GetKRObject(n))
            if (auto* object = dynamic_cast<TKRObject*>(group))
                object->SetLabel(DatabaseText(QStringLiteral("STR_KV_AUTHGROUP%1").arg(n)));
    }
}

QString TAdministration::GetAuthGroupName(quint32 index)
{
    if (index >= m_authGroups->Size())
        return DatabaseText(QStringLiteral("STR_NOT_LOGGEDIN"));
    auto* group = dynamic_cast<TAuthGroup*>(m_authGroups->GetByIndex(index));
    return group ? group->GetLabel() : QString();
}

} // namespace Krd_ns
