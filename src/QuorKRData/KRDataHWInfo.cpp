/*
 * Keeps a project's hardware data-set version together with a stored copy of that data set.
 * Reading takes in the two version numbers and the copy, hands the copy to the global database if
 * that lacks the version, and then makes the version active. Changing the version only marks the
 * copy as stale; the next write to a project file fetches the new content from the database.
 */
#include "KRDataHWInfo.h"

#include "GlobalData.h"
#include "GlobalIDProvider.h"
#include "HWInfoRootInfo.h"
#include "IHWInfoDB.h"
#include "IHWInfoRoot.h"
#include "IKRProject.h"

#include "BlockFilter.h"
#include "BlockStream.h"
#include "PropertyDescShared.h"
#include "QuorMemoryStream.h"
#include "QuorPropertyInfoTypesEx.h"
#include "TQuorInfoFormatter.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

// {A00151CC-C6BE-4EE2-BDAD-7BB47A3CDAB5}
const TQuorClassID TKRDataHWInfo::ClassID{0xA00151CC, 0xC6BE, 0x4EE2, 0xBD, 0xAD, 0x7B, 0xB4, 0x7A, 0x3C, 0xDA, 0xB5};

TKRDataHWInfo::TKRDataHWInfo(IBlockObject* parent, quint32 id, bool flag, quint32 options)
    : TKRObject(parent, id, flag, options), m_dataSet(std::make_unique<TBlockStream>(nullptr, 0, 0))
{
    // ReadDataSet looks for this ID 2 to tell whether a stored copy follows in the file.
    m_dataSet->SetID(2, sidQuiet);
    SetClassInfo(&ClassID, TQuorVarParam());
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("ProjectHWInfoVersion"), ttypUInt32(), tstor(&m_projectVersion, 0, 32), taccDirect(),
         tpresDefault()},
        {QStringLiteral("DeclinedHWInfoVersion"), ttypUInt32(), tstor(&m_declinedVersion, 0, 32), taccDirect(),
         tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
}

// Defined here because the header only forward-declares TBlockStream, and unique_ptr needs the
// complete type to delete it.
TKRDataHWInfo::~TKRDataHWInfo() = default;

bool TKRDataHWInfo::SetProjectHWInfoVersion(quint32 version)
{
    if (version == m_projectVersion)
        return false;
    // Must come before the new version is stored. Going from 0x10 to 0x20 leaves 0x10 as declined;
    // a second call with 0x20 returns above, so 0x10 is not overwritten by 0x20.
    m_declinedVersion = m_projectVersion;
    m_projectVersion = version;
    m_refresh = true;
    return true;
}

qint16 TKRDataHWInfo::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOUInt32(u"ProjectHWInfoVersion", m_projectVersion);
    values->DoIOUInt32(u"DeclinedHWInfoVersion", m_declinedVersion);
    EndIOBlock(values);
    // The versions have to be through by now, since both branches look up the data set by
    // m_projectVersion.
    if (filter->GetMode() == bfmRead)
        ReadDataSet(filter);
    else if (filter->GetMode() == bfmWrite)
        WriteDataSet(filter);
    return filter->GetIOState();
}

void TKRDataHWInfo::SelectProjectVersion()
{
    // Not checked for null here: ReadDataSet, the caller, has already returned when there is no
    // database.
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (db->SetActiveDataSet(m_projectVersion) && GetProject() && GetProject()->GetGlobalIDProvider())
        GetProject()->GetGlobalIDProvider()->ReloadProviders();
}

void TKRDataHWInfo::ReadDataSet(TBlockFilter* filter)
{
    m_refresh = false;
    // The copy is optional in the file; without its block the reader goes on with the copy held so
    // far.
    if (filter->PeekBlockID() == 2 && !(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* copy = m_dataSet.get();
        filter->DoIONamedBO(u"&DataSet", copy, 0);
    }
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    if (!db)
        return;
    if (!db->HasDataSet(m_projectVersion, nullptr)) {
        TQuorMemoryStream* stream = m_dataSet->GetStream();
        if (stream && stream->size() > 0) {
            Hwinfo_ns::IHWInfoRoot* set = db->AddDataSet();
            stream->seek(0);
            // A set that could not be added counts as a read error, so both failures share the
            // branch below. States lower than iosError are accepted.
            const qint16 status = set ? db->ReadDataSet(stream, set, filter) : qint16(iosError);
            if (status < iosError) {
                set->GetRootInfo()->SourceKind = OriginProject;
                SelectProjectVersion();
            } else {
                // The version is shown as eight hex digits with leading zeros, so 0x1020003
                // appears as 01020003.
                Quorinfo_ns::QuorInfo().ShowMsg(
                    MsgDataSetNotLoaded,
                    QStringLiteral("HWINFO-DB V%1 from project config could not be loaded!")
                        .arg(m_projectVersion, 8, 16, QChar(u'0')),
                    QStringLiteral("O"));
                db->DeleteDataSet(m_projectVersion);
            }
        }
    } else {
        SelectProjectVersion();
    }
    // Compared after the load attempt. The project's own values are already read, and only the
    // filter's state tells the caller about the too old database.
    if (db->GetNewestDataSet() < m_projectVersion)
        filter->SetIOState(iosHWDBIncompatible);
}

void TKRDataHWInfo::WriteDataSet(TBlockFilter* filter)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    Hwinfo_ns::IHWInfoRoot* set = db ? db->GetDataSet(m_projectVersion) : nullptr;
    // For any other I/O purpose the two version numbers are all that is written.
    if (!set || !GetProject() || *GetProject()->GetIOPurpose() != ioPurposeProjectFile)
        return;
    if (filter->GetFlags() & 0x400) {
        auto* whole = dynamic_cast<IBlockObject*>(set);
        filter->DoIONamedBO(u"HWDB Project, analyzed", whole, 0);
        return;
    }
    if (m_refresh) {
        TQuorMemoryStream* copy = m_dataSet->GetStream();
        QIODevice* source = set->GetCachedStream();
        copy->Clear();
        if (source) {
            // readAll starts at the current position, so the shared cached stream is rewound
            // first.
            source->seek(0);
            copy->write(source->readAll());
        }
    }
    if (!(filter->GetFlags() & bffValuesOnly)) {
        IBlockObject* copy = m_dataSet.get();
        filter->DoIONamedBO(u"&DataSet", copy, 0);
    }
}

} // namespace Krd_ns
