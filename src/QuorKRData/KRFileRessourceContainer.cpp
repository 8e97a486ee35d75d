/*
 * Holds the file sets with the contents of the resource files and moves them through block
 * filters, either as part of the project or as a separate binary stream. Set 0 is created with the
 * container, and its stream IDs determine the container ID, which is recalculated for each write.
 * Saving separately goes through a memory buffer, whereas loading reads directly from the caller's
 * stream. Both remember the stream's write time.
 */
#include "KRFileRessourceContainer.h"

#include "KRFileRessourceStream.h"
#include "KRFileSet.h"
#include "KRObjectVec.h"

#include "BlockFilterBinary32.h"
#include "Crc32.h"
#include "ListObject.h"
#include "PropertyDescShared.h"
#include "QuorMemoryStream.h"
#include "QuorPropertyInfoTypesEx.h"
#include "tstor.h"
#include "ttyp.h"

namespace Krd_ns {

using namespace Bo_ns;

const TBlockFilterVersion& TKRFileRessourceContainer::StreamVersion()
{
    static const TBlockFilterVersion version = [] {
        TBlockFilterVersion v;
        v.FileVersion = 0x01000000;
        v.LowestSoftwareVersion = 0x01000000;
        v.LowestFirmwareVersion = 0x08000000;
        v.LowestFileVersion = 0x01000000;
        return v;
    }();
    return version;
}

TKRFileRessourceContainer::TKRFileRessourceContainer(IBlockObject* parent, quint32 id) : TKRObject(parent, id, false, 0)
{
    TQuorPropertyInfoTypesEx set[] = {
        {QStringLiteral("ContainerID"), ttypUInt32(), tstor(&m_containerID, 0, 32), taccDirect(), tpresDefault()},
    };
    CreateProperties(set, int(std::size(set)), FIXED_PROP_GROUP);
    m_fileSets = std::make_unique<TKRObjectVec>(&TKRFileSet::ClassID, this, 2, u"RessourceFileStream", 0);
    // Set 0 exists from the start because GetFileSet0 and the container ID rely on it. If no
    // element can be made, the container starts empty and GetFileSet0 answers null.
    IBlockObject* first = m_fileSets->NewElement();
    if (first) {
        first->SetID(0, sidNormal);
        m_fileSets->InsertElem(BO_END_POS, first, true);
    }
}

TKRFileRessourceContainer::~TKRFileRessourceContainer() = default;

void TKRFileRessourceContainer::BeforeIO(TBlockFilter* filter)
{
    // Has to run before DoIOObject, which writes the ID. When reading, the ID is left to come from
    // the file.
    if (filter->GetMode() == bfmWrite)
        m_containerID = CalcContainerID();
}

qint16 TKRFileRessourceContainer::DoIOObject(TBlockFilter* filter)
{
    TBlockFilter* values = filter;
    BeginIOBlock(values, GetValuesName(), 1, 0, 0, false);
    values->DoIOUInt32(u"ContainerID", m_containerID);
    EndIOBlock(values);
    // A values-only pass carries the container ID but no file sets.
    if (filter->GetFlags() & bffValuesOnly)
        return filter->GetIOState();
    IBlockObject* sets = m_fileSets.get();
    return filter->DoIONamedBO(u"&FileSets", sets, 2);
}

TKRFileSet* TKRFileRessourceContainer::GetFileSet0()
{
    return dynamic_cast<TKRFileSet*>(m_fileSets->GetByID(0));
}

IKRFileSet* TKRFileRessourceContainer::GetFileSet(quint32 id)
{
    return dynamic_cast<TKRFileSet*>(m_fileSets->GetByID(id));
}

int TKRFileRessourceContainer::ListFileSets(TObjectsList* list)
{
    const int count = int(m_fileSets->Size());
    // A null list is allowed and just asks for the number. Empty slots count in the result but add
    // no entry.
    if (list) {
        for (int i = 0; i < count; ++i) {
            IBlockObject* set = m_fileSets->GetByIndex(quint32(i));
            if (set)
                list->Add(TListObject(qint32(set->GetID()), set->GetUniqueName()));
        }
    }
    return count;
}

// Streams with the IDs 1 and 12, in this order, give the text "112". Only IDs and their order
// enter the sum, not the streams' contents.
quint32 TKRFileRessourceContainer::CalcContainerID()
{
    QString text;
    if (TKRFileSet* set = GetFileSet0()) {
        IBOBaseVector* streams = set->GetStreams();
        for (quint32 i = 0; i < streams->Size(); ++i) {
            if (IBlockObject* stream = streams->GetByIndex(i))
                text += QString::number(stream->GetID());
        }
    }
    // The text's UTF-16 bytes, low byte first.
    QByteArray bytes;
    // Split by hand so that the checksum does not depend on the machine's byte order: the digit 1
    // becomes the bytes 31 00 in hex.
    for (const QChar c : text) {
        bytes += char(c.unicode() & 0xFF);
        bytes += char(c.unicode() >> 8);
    }
    return Crc32Buffer(bytes.constData(), size_t(bytes.size()));
}

bool TKRFileRessourceContainer::SaveToStream(QIODevice* stream, quint32 value)
{
    if (!stream)
        return false;
    // Written in memory first: the caller's stream gets only complete bytes.
    TQuorMemoryStream memory(8192);
    qint16 status;
    {
        // The filter lives only in this block, so anything it still writes at its end is in the
        // memory before the size is taken.
        TBinaryFilter32 filter(&memory, StreamFlags, &StreamVersion());
        filter.SetWriteTime(value);
        status = filter.Write(FileKind, this);
    }
    if (status != iosOk)
        return false;
    m_streamValue = value;
    const qint64 size = qint64(memory.size());
    // A stream that takes fewer bytes than offered counts as a failure too, although the write
    // time is already remembered by then.
    return stream->write(static_cast<const char*>(memory.Memory()), size) == size;
}

qint16 TKRFileRessourceContainer::ReadFromStream(QIODevice* stream)
{
    if (!stream)
        return iosError;
    TBinaryFilter32 filter(stream, StreamFlags, &StreamVersion());
    const qint16 status = filter.Read(FileKind, this);
    // Taken over whatever the status, so it also changes after a failed read.
    m_streamValue = filter.GetWriteTime();
    return status;
}

bool TKRFileRessourceContainer::LoadFromStream(QIODevice* stream)
{
    // Any state other than iosOk counts as failure here; ReadFromStream gives the exact one.
    return ReadFromStream(stream) == iosOk;
}

} // namespace Krd_ns
