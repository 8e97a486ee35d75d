#include "GlobalDataStandin.h"

#include "ColorPalettes.h"
#include "DevicesStandin.h"
#include "FontInfo.h"
#include "KRFileManager.h"

#include "KRProjectFile.h"

#include "AnalyseFilter.h"
#include "BlockFilterBinary32.h"
#include "QuorMemoryStream.h"
#include "StreamCRC.h"

#include "BlockFilter.h"
#include "ObjectTagManager.h"
#include "PropertyDescShared.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TQuorInfoFormatter.h"
#include "tstor.h"
#include "ttyp.h"

#include <QFile>

namespace Krd_ns {

using namespace Bo_ns;

// ---- global data ---------------------------------------------------------------

const TQuorClassID* TGlobalData::ClassID()
{
    static const TQuorClassID id{0x6A1D0F40, 0x2C6B, 0x4E8D, 0xA1, 0x37, 0x55, 0x0B, 0x9C, 0x2E, 0x61, 0x01};
    return &id;
}

TGlobalData::TGlobalData(IBlockObject* parent) : TKRObject(parent, 2, false, 0)
{
    SetClassInfo(ClassID(), TQuorVarParam());
    m_hwInfo = std::make_unique<TKRDataHWInfo>(this, 1, false, 0);
    m_fonts = std::make_unique<TKRObjectVec>(&TFontInfo::ClassID, this, TFontInfo::FontsID, u"Font", 0);
    m_palettes = std::make_unique<TColorPalettes>(this);
}

TGlobalData::~TGlobalData()
{
    m_palettes.reset();
    m_fonts.reset();
}

qint16 TGlobalData::DoIOObject(TBlockFilter* filter)
{
    DoIOValuesBlock(filter, false);
    IBlockObject* hwInfo = m_hwInfo.get();
    qint16 state = filter->DoIONamedBO(u"HWInfo", hwInfo, 0);
    if (filter->GetFlags() & bffValuesOnly)
        return state;
    IBlockObject* fonts = m_fonts.get();
    state = filter->DoIONamedBO(u"&Fonts", fonts, TFontInfo::FontsID);
    IBlockObject* palettes = m_palettes.get();
    return filter->DoIONamedBO(u"ColorPalettes", palettes, TColorPalettes::PalettesID);
}

void TGlobalData::InitNewProject()
{
    m_palettes->EnsureDefaultPalette();
}

void TGlobalData::AfterLoading(TBlockFilter* filter)
{
    TKRObject::AfterLoading(filter);
    m_palettes->EnsureDefaultPalette();
}

IColorPalettes* TGlobalData::GetColorPalettes()
{
    return m_palettes.get();
}

// ---- documentation data --------------------------------------------------------

const TQuorClassID* TDocuData::ClassID()
{
    static const TQuorClassID id{0x6A1D0F42, 0x2C6B, 0x4E8D, 0xA1, 0x37, 0x55, 0x0B, 0x9C, 0x2E, 0x61, 0x03};
    return &id;
}

TDocuData::TDocuData(IBlockObject* parent, IUndoManager* undo) : TKRObject(parent, 15, false, 0)
{
    SetClassInfo(ClassID(), TQuorVarParam());
    m_tags = std::make_unique<TObjectTagManager>(this, 1, undo);
}

TDocuData::~TDocuData() = default;

qint16 TDocuData::DoIOObject(TBlockFilter* filter)
{
    DoIOValuesBlock(filter, false);
    IBlockObject* tags = m_tags.get();
    return filter->DoIONamedBO(u"ObjectTags", tags, 0);
}

IObjectTagManager* TDocuData::GetTagManager()
{
    return m_tags.get();
}

// ---- general data --------------------------------------------------------------

const TQuorClassID* TGeneralData::ClassID()
{
    static const TQuorClassID id{0x6A1D0F43, 0x2C6B, 0x4E8D, 0xA1, 0x37, 0x55, 0x0B, 0x9C, 0x2E, 0x61, 0x04};
    return &id;
}

TGeneralData::TGeneralData(IBlockObject* parent) : TKRObject(parent, 0, false, 0)
{
    SetClassInfo(ClassID(), TQuorVarParam());
}

qint16 TGeneralData::DoIOObject(TBlockFilter* filter)
{
    return DoIOValuesBlock(filter, false);
}

} // namespace Krd_ns
