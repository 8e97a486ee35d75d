/*
 * Builds the property set behind the form for adding clones. The constructor first works out how
 * many devices the project can still take, then publishes the count and the draft as properties
 * stored straight in the members. That order matters, because the maximum is handed to the type of
 * "NumberOfDevices" while the table is being built.
 */
#include "CloneConfigHelper.h"
#include "IKRProject.h"

#include "BOBaseVector.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

#include <algorithm>

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TCloneConfigHelper::ClassID{0x4DF7D355, 0x2B56, 0x456A, 0xB7, 0xD0, 0x0E, 0xC8, 0x83, 0x26, 0x06, 0xF9};

TCloneConfigHelper::TCloneConfigHelper(IBlockObject* parent)
    : TKRXMLObject(parent, 0, QStringLiteral("CloneDevHelper"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"CloneDevHelper");
    if (IKRProject* project = GetProject()) {
        // With a limit of 63 and 60 devices held the maximum becomes 3. Without a project it keeps
        // its initial 0.
        const quint32 limit = project->AsKRO()->GetConst(QStringLiteral("MAX_PROJECT_DEVS"), nullptr, 0);
        IBOBaseVector* devices = project->GetAllDevices();
        const qint64 held = devices ? qint64(devices->Size()) : 0;
        // A project at or over its limit has no room: the maximum is 0, never a wrapped number.
        m_maxNumberOfDevices = quint32(std::max<qint64>(0, qint64(limit) - held));
    }
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("NumberOfDevices"),
         ttyp(TQuorPropertyData::VT_UI4, quint32(1), quint32(1), m_maxNumberOfDevices),
         tstor(&m_numberOfDevices, 0, 32), taccDirect(), tpresDefault()},
        {QStringLiteral("Draft"), ttyp(QStringLiteral("KR5_DEVICES_DRAFT"), AsBO(), nullptr), tstor(&m_draft, 0, 32),
         taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

} // namespace Krd_ns
