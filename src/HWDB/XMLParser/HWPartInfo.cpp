#include "HWPartInfo.h"

#include "HWFctBlock.h"
#include "HWPartMode.h"

#include "BlockFilter.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

THWPartInfo::THWPartInfo(IBlockObject* parent)
    : THWInfo(parent), m_fctBlocks(&ClassID_THWFctBlock, this, cidFctBlocks, u"FctBlock"),
      m_views(&ClassID_THWPartView, this, cidViews, u"PartView"),
      m_properties(&ClassID_THWProperty, this, cidProperties, u"Property"),
      m_partModes(&ClassID_THWPartMode, this, cidPartModes, u"PartMode"),
      m_patches(&ClassID_THWPatch, this, cidPatches, u"Patch"), m_name(this, NameMaxLength, QString()),
      m_defaultLabel(this, LabelMaxLength, QString()), m_wizardLabel(this, LabelMaxLength, QString())
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("Description"), ttypString4096(), tstorLocalStored(), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

THWPartInfo::~THWPartInfo() = default;

qint16 THWPartInfo::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    qint16 state = BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOInt32(u"TypeID", m_typeID);
    values->DoIOValue(u"Name", &m_name);
    if (IQuorProperty* description = FindProperty(QStringLiteral("Description"), false))
        values->DoIOProperty(description);
    values->DoIOInt32(u"Class", m_class);
    values->DoIOInt32(u"StripCount", m_stripCount);
    values->DoIOInt32(u"StripWidth", m_stripWidth);
    values->DoIOUInt32(u"MetaKeyCount", m_metaKeyCount);
    values->DoIOUInt32(u"MetaDisplayCount", m_metaDisplayCount);
    values->DoIOUInt32(u"MetaEncCount", m_metaEncCount);
    values->DoIOUInt32(u"MaxDataDWords", m_maxDataDWords);
    values->DoIOInt32(u"DefaultMode", m_defaultMode);
    values->DoIOValue(u"DefaultLabel", &m_defaultLabel);
    values->DoIOValue(u"WizardLabel", &m_wizardLabel);
    EndIOBlock(values);

    struct TContainer
    {
        const char16_t* name;
        IBlockObject* container;
    };
    const TContainer containers[] = {
        {u"&Views", &m_views},         {u"&FctBlocks", &m_fctBlocks}, {u"&Properties", &m_properties},
        {u"&PartModes", &m_partModes}, {u"&Patches", &m_patches},
    };
    for (const TContainer& c : containers) {
        if (filter->GetFlags() & bffValuesOnly)
            return qint16(filter->GetFlags());
        IBlockObject* container = c.container;
        state = filter->DoIONamedBO(c.name, container, container->GetID());
    }
    return state;
}

void THWPartInfo::InitNew()
{
    EnsureDefaultMode();
}

THWPartMode* THWPartInfo::EnsureDefaultMode()
{
    if (THWPartMode* mode = FindPartMode(0))
        return mode;
    auto* mode = dynamic_cast<THWPartMode*>(m_partModes.InsertNew(BO_END_POS));
    if (!mode)
        return nullptr;
    mode->SetID(0, sidNormal);
    mode->SetPropText(QStringLiteral("Name"), QStringLiteral("(default)"));
    mode->SetPropUInt32(QStringLiteral("BitFilter"), 0xFFFFFFFFu);
    return mode;
}

THWFctBlock* THWPartInfo::FindFctBlock(quint32 id)
{
    return dynamic_cast<THWFctBlock*>(m_fctBlocks.GetByID(id));
}

THWPartMode* THWPartInfo::FindPartMode(quint32 id)
{
    return dynamic_cast<THWPartMode*>(m_partModes.GetByID(id));
}

quint32 THWPartInfo::FctBlockBit(quint32 blockID)
{
    // Shifted as a 64-bit value: a block ID of 31 or more never shifts a
    // 32-bit signed one out of range.
    return quint32(quint64(1) << (blockID & 31));
}

quint32 THWPartInfo::GetFctBlockBits()
{
    quint64 bits = 0;
    for (quint32 i = 0; i < m_fctBlocks.Size(); ++i)
        bits |= FctBlockBit(m_fctBlocks[i]->AsBlockObject()->GetID());
    return quint32(bits);
}

QString THWPartInfo::GetDefaultLabel()
{
    const QString label = m_defaultLabel.GetText();
    return label.isEmpty() ? GetName() : label;
}

QString THWPartInfo::GetWizardLabel()
{
    const QString label = m_wizardLabel.GetText();
    return label.isEmpty() ? GetName() : label;
}

void THWPartInfo::SetDefaultLabel(const QString& label)
{
    m_defaultLabel.SetText(label);
    if (m_wizardLabel.GetText().isEmpty())
        m_wizardLabel.SetText(label);
}

void THWPartInfo::SetMetaCounts(quint32 keys, quint32 displays, quint32 encoders)
{
    m_metaKeyCount = keys;
    m_metaDisplayCount = displays;
    m_metaEncCount = encoders;
}

QString THWPartInfo::GetDescription(const quint32* modeID)
{
    if (modeID) {
        if (THWPartMode* mode = FindPartMode(*modeID)) {
            QString text;
            if (mode->GetAltDescription(text))
                return text;
        }
    }
    return GetPropertyText(QStringLiteral("Description"), nullptr, QString());
}

quint32 THWPartInfo::GetDefaultFctBlockBits()
{
    THWPartMode* mode = FindPartMode(quint32(m_defaultMode));
    return mode ? mode->GetActiveFctBlockBits() : 1;
}

IHWPartMode* THWPartInfo::FindModeByFctBlockBits(quint32 mask)
{
    for (quint32 i = 0; i < m_partModes.Size(); ++i) {
        auto* mode = dynamic_cast<THWPartMode*>(m_partModes.At(i));
        if (!mode)
            continue;
        const quint32 filter = mode->GetBitFilter();
        if ((mode->GetActiveFctBlockBits() & filter) == (mask & filter))
            return mode;
    }
    return nullptr;
}

TResourceValue THWPartInfo::GetBlockConst(const QString& name, quint32 mask)
{
    const QString key = name.toUpper();
    TResourceValue merged;
    for (quint32 i = 0; i < m_fctBlocks.Size() && !merged.IsValid(); ++i) {
        auto* block = dynamic_cast<THWFctBlock*>(m_fctBlocks.At(i));
        if (block && (mask & FctBlockBit(block->GetID())))
            merged.Merge(block->GetConstByName(key));
    }
    return merged;
}

qint32 THWPartInfo::GetConstant(const QString& name)
{
    return GetBlockConst(name, GetDefaultFctBlockBits()).Value;
}

int THWPartInfo::ListInterfacesOfType(const QString& typeName, TObjectsList* list, quint32)
{
    // A "*" ends a prefix; without one the whole type must match.
    QString pattern = typeName.toUpper();
    const qsizetype star = pattern.indexOf(QLatin1Char('*'));
    const bool prefix = star >= 0;
    if (prefix)
        pattern.truncate(star);
    const quint32 mask = GetDefaultFctBlockBits();
    int count = 0;
    for (quint32 i = 0; i < m_fctBlocks.Size(); ++i) {
        auto* block = dynamic_cast<THWFctBlock*>(m_fctBlocks.At(i));
        if (!block || !(mask & FctBlockBit(block->GetID())))
            continue;
        THWDBObjectVector& interfaces = block->Interfaces();
        for (quint32 k = 0; k < interfaces.Size(); ++k) {
            IHWInfo* hwInterface = interfaces.At(k);
            const QString type = hwInterface->GetPropertyManager()
                                     ->GetPropertyText(QStringLiteral("IFType"), nullptr, QString())
                                     .toUpper();
            if (prefix ? !type.startsWith(pattern) : type != pattern)
                continue;
            ++count;
            if (list)
                list->Add(TListObject(hwInterface, qint32(hwInterface->AsBlockObject()->GetID()), type));
        }
    }
    return count;
}

} // namespace Hwinfo_ns
