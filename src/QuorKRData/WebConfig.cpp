#include "WebConfig.h"
#include "WebUnitConfig.h"

#include "IBaseDevice.h"
#include "IIOUnit.h"
#include "KRObjectVec.h"

#include "BlockFilter.h"
#include "IQuorProperty.h"
#include "IUndoManager.h"
#include "Password.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tacc.h"
#include "tpres.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

TWebConfig::TWebConfig(IBlockObject* parent, quint32 id)
    : TKRXMLObject(parent, id, QStringLiteral("TDeviceWebConfig"), false, 0)
{
    SetClassInfo(&ClassID, TQuorVarParam());
    SetElemName(u"WEBCONFIG");
    m_units = std::make_unique<TKRObjectVec>(&TWebUnitConfig::ClassID, AsBO(), UnitsID, u"WebUnitConfig", 0);
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Enabled"), *ttypUInt8(), tstor(&m_flags, EnabledBit, 1), taccDirect(), tpresDefault()},
        // Only the hash is held and stored, never the text.
        {QStringLiteral("Password"), ttyp(&TPassword::ClassID, TQuorVarParam()), *tstorLocalStored(),
         taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    m_flags = 0;
}

TWebConfig::~TWebConfig()
{
    m_units.reset();
}

qint16 TWebConfig::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    const qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, -1, false);
    values->DoIOProperties(this);
    EndIOBlock(values);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* units = m_units.get();
    filter->DoIONamedBO(u"&WebUnitConfigs", units, 2);
    return state;
}

IPassword* TWebConfig::GetPassword()
{
    IQuorProperty* property = FindProperty(QStringLiteral("Password"), false);
    return property ? dynamic_cast<IPassword*>(property->GetCachedValue().GetObject()) : nullptr;
}

IWebUnitConfig* TWebConfig::AddWebUnit(quint32 unitID)
{
    IKRObject* config = m_units->GetKRObjectByID(unitID);
    IBaseDevice* device = GetDevice();
    IIOUnit* unit = device ? device->GetUnit(unitID) : nullptr;
    if (!config && unit) {
        if (IUndoManager* undo = GetProject() ? GetUndoManager() : nullptr)
            undo->SaveObject(m_units.get(), QStringLiteral("Add Web Unit"), QString(), QString());
        IBlockObject* made = m_units->NewElement();
        if (made) {
            m_units->InsertElem(BO_END_POS, made, false);
            made->InitNew();
            config = dynamic_cast<IKRObject*>(made);
        }
        if (config) {
            IKRObject* unitObject = unit->AsKRO();
            TQuorPropertyManager* properties = config->AsPropertyManager();
            properties->SetPropText(QStringLiteral("Caption"), unitObject->GetLabelValue()->GetText());
            properties->SetPropUInt16(
                QStringLiteral("ViewWidth"),
                quint16(unitObject->GetConst(QStringLiteral("RESOURCE.OPTIMAL_VIEW_WIDTH"), nullptr,
                                             DefaultViewWidth)));
            properties->SetPropUInt16(
                QStringLiteral("ViewHeight"),
                quint16(unitObject->GetConst(QStringLiteral("RESOURCE.OPTIMAL_VIEW_HEIGHT"), nullptr,
                                             DefaultViewHeight)));
        }
    }
    if (!config)
        return nullptr;
    config->AsBO()->SetID(unitID, sidQuiet);
    return dynamic_cast<IWebUnitConfig*>(config);
}

bool TWebConfig::DeleteWebUnit(quint32 unitID)
{
    IKRObject* found = m_units->GetKRObjectByID(unitID);
    if (!found)
        return false;
    IBlockObject* config = found->AsBO();
    if (IUndoManager* undo = GetProject() ? GetUndoManager() : nullptr)
        undo->SaveObject(m_units.get(), QStringLiteral("Delete Web Unit"), QString(), QString());
    m_units->Delete(config);
    return true;
}

} // namespace Krd_ns
