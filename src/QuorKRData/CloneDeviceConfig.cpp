/*
 * Keeps a clone's draft number together with the configuration generated from that draft. The two
 * numbers are properties and travel in the values block; the configuration is a memory stream that
 * follows as a block of its own. A change of "Draft" reaches OnDraftChanged through the property's
 * access callback, which discards what was generated.
 */
#include "CloneDeviceConfig.h"
#include "IBaseDevice.h"
#include "IKRProject.h"

#include "BlockFilter.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TQuorClassID TCloneDeviceConfig::ClassID{0xC9604198, 0x25CE, 0x41BD, 0x8D, 0xCA, 0xDC, 0xDC, 0x7B, 0x1F, 0x62, 0x60};

TCloneDeviceConfig::TCloneDeviceConfig(IBlockObject* parent, quint32 id)
    : TKRXMLObject(parent, id, QStringLiteral("CloneDevConfig"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"CloneDevConfig");
    const tacc draftAccess(TPropEventFn(), [this](IQuorProperty*, const TQuorPropertyData&,
                                                  const TQuorPropertyData&, int phase) {
        if (phase == 2)
            OnDraftChanged();
    });
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Draft"), ttyp(QStringLiteral("KR5_DEVICES_DRAFT"), AsBO(), nullptr), tstor(&m_draft, 0, 32),
         draftAccess, tpresDefault()},
        {QStringLiteral("DraftChangeTime"), ttypUInt32(), tstor(&m_draftChangeTime, 0, 32), taccDirect(),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

void TCloneDeviceConfig::OnDraftChanged()
{
    // Both resets are needed: the finaliser takes a clone as generated when either the time or the
    // stream size is not 0.
    m_draftChangeTime = 0;
    m_stream.Clear();
}

qint16 TCloneDeviceConfig::DoIOObject(TBlockFilter* filter)
{
    const qint16 state = DoIOValuesBlock(filter, true);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    // Writing starts from the beginning, wherever the last use left the position. For other modes
    // the old content goes first, so that a shorter stream leaves no tail behind.
    if (filter->GetMode() == bfmWrite)
        m_stream.seek(0);
    else
        m_stream.Clear();
    return filter->DoIOStream(u"ConfigStream", &m_stream);
}

IBaseDevice* TCloneDeviceConfig::GetDraftDevice()
{
    IKRProject* project = GetProject();
    // The number 0 stands for no draft and is not looked up.
    return project && m_draft != 0 ? project->GetDevice(m_draft) : nullptr;
}

} // namespace Krd_ns
