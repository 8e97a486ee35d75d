/*
 * Implements a path of object IDs on top of an inherited value vector. Comparing, printing and
 * hashing go through Size and At, one ID at a time; the hash is taken from the text form, so equal
 * paths hash alike. Taking IDs from another path or vector replaces only the elements: parent, own
 * ID and element name stay. Functions whose source may be this same path either skip that case or
 * read the IDs out before they clear or overwrite.
 */
#include "UID.h"

#include "BBaseStringIntf.h"
#include "TBAutoLock.h"

#include "Crc32.h"

#include <algorithm>

namespace Bo_ns {

const TQuorClassID TUID::ClassID(QStringLiteral("{C7AF67BA-1FBE-4920-ACDC-4F76515647BA}"));

namespace {
TQuorVarParam UIDClassParams()
{
    return TQuorVarParam(TQuorPropertyData(0u), TQuorPropertyData(0),
                         TQuorPropertyData(QStringLiteral("UID")));
}
} // namespace

TUID::TUID(IBlockObject* parent, quint32 id) : TUID(parent, id, ElemNameIDPath) {}

TUID::TUID(IBlockObject* parent, quint32 id, const char16_t* elemName) : TIDsVector(parent, id, elemName)
{
    SetUIDClassInfo();
}

TUID::TUID(IBlockObject* object, IBlockObject* parent, quint32 id) : TUID(parent, id)
{
    if (object)
        object->GetUID(*this);
}

IQuorClass* TUID::Create(IBlockObject*, TQuorClassInfo*&)
{
    return new TUID(nullptr, 0, ElemNameUID);
}

// The copy is free-standing and named IDPath, whatever the source's parent and name; Clone differs
// in naming its result UID.
TUID::TUID(const TUID& other) : TUID(nullptr, 0)
{
    *this = other;
}

TUID::~TUID() = default;

void TUID::SetUIDClassInfo()
{
    const TQuorClassID* id = GetClassInfo()->GetClassID();
    if (!id || *id != ClassID)
        SetClassInfo(&ClassID, UIDClassParams());
}

quint32 TUID::At(quint32 index) const
{
    return const_cast<TUID*>(this)->GetUIntAt(index);
}

void TUID::Append(quint32 id)
{
    Insert(BO_END_POS, id);
}

// Replaces only: an index at or past the end is ignored, so the path never grows here.
void TUID::SetAt(quint32 index, quint32 id)
{
    if (index < Size())
        (*this)[index] = id;
}

void TUID::RemoveLast()
{
    if (Size() > 0)
        Delete(BO_END_POS);
}

TUID& TUID::operator=(const TUID& other)
{
    // Paths keep their 32-bit IDs in memory; only the stored form is narrower.
    if (this != &other) {
        Clear();
        const quint32 n = other.Size();
        for (quint32 i = 0; i < n; ++i)
            Append(other.At(i));
    }
    return *this;
}

bool TUID::operator==(const TUID& other) const
{
    const quint32 n = Size();
    if (n != other.Size())
        return false;
    for (quint32 i = 0; i < n; ++i)
        if (At(i) != other.At(i))
            return false;
    return true;
}

// Orders by the first differing ID, compared unsigned. When one path begins the other, the shorter
// comes first: <1 2> before <1 2 5> before <1 3>.
bool TUID::operator<(const TUID& other) const
{
    Quorutil_ns::TBAutoLock lock(static_cast<const Quorutil_ns::IQuorSyncObject*>(this), false,
                                 "QuorData/UID(TUID::operator<)");
    const quint32 n = std::min(Size(), other.Size());
    for (quint32 i = 0; i < n; ++i) {
        const quint32 a = At(i), b = other.At(i);
        if (a < b)
            return true;
        if (a > b)
            return false;
    }
    return Size() < other.Size();
}

// An equal path counts as a prefix, and an empty path is a prefix of any path.
bool TUID::IsPrefixOf(const TUID* other) const
{
    if (!other || other->Size() < Size())
        return false;
    const quint32 n = Size();
    for (quint32 i = 0; i < n; ++i)
        if (At(i) != other->At(i))
            return false;
    return true;
}

bool TUID::IsParentOf(const IUID* other) const
{
    return IsPrefixOf(dynamic_cast<const TUID*>(other));
}

bool TUID::IsRelatedTo(const IBlockObject* other) const
{
    const auto* path = dynamic_cast<const TUID*>(other);
    if (!path)
        return false;
    // Tests the shorter path against the longer, so ancestors, descendants and equal paths are
    // related: <1 23> with <1 23 4>, but not <1 23> with <1 24>.
    return Size() < path->Size() ? IsPrefixOf(path) : path->IsPrefixOf(this);
}

quint32 TUID::SetIDsAt(quint32 start, const TUID& other)
{
    const quint32 n = other.Size();
    // The sum is taken in 64 bits so that a large start cannot wrap. With four IDs here, two can
    // be copied from start 1 (1 + 2 < 4); with three IDs the same call copies nothing.
    if (quint64(start) + n >= Size())
        return 0;
    // Read first: the other path may be this one.
    std::vector<quint32> ids;
    for (quint32 i = 0; i < n; ++i)
        ids.push_back(other.At(i));
    for (quint32 i = 0; i < n; ++i)
        SetAt(start + i, ids[i]);
    return n;
}

QString TUID::GetText() const
{
    QString text = QStringLiteral("<");
    const quint32 n = Size();
    for (quint32 i = 0; i < n; ++i)
        text += QString::asprintf("%5d ", qint32(At(i)));
    return text + QStringLiteral(">");
}

QString TUID::ToUIDString() const
{
    QString text = QStringLiteral("UID");
    const quint32 n = Size();
    // IDs are printed signed: 0xFFFFFFFF becomes _-1, and the cast to quint32 in FromUIDString
    // turns -1 back into the same ID.
    for (quint32 i = 0; i < n; ++i)
        text += QStringLiteral("_%1").arg(qint32(At(i)));
    return text;
}

bool TUID::FromUIDString(const QString& source)
{
    // Emptied before the text is looked at, so a false answer also leaves the path without IDs.
    Clear();
    if (!source.contains(QStringLiteral("UID")))
        return false;
    QString text = source.mid(3);
    while (!text.isEmpty()) {
        const int p = text.indexOf(u'_');
        const QString component = p < 0 ? text : text.left(p);
        qint32 value = NoIntValue;
        // A component that is no number, or reads as the smallest integer, is skipped.
        if (TextToInt32(component, value) && value != NoIntValue)
            Append(quint32(value));
        text = p < 0 ? QString() : text.mid(p + 1);
    }
    return true;
}

// The text is laid out as UTF-16 with the low byte first, so the value does not depend on the
// host's byte order. An empty path hashes the bare text UID.
quint32 TUID::GetHash() const
{
    const QString text = ToUIDString();
    QByteArray bytes(text.size() * 2, Qt::Uninitialized);
    for (int i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        bytes[2 * i] = char(c & 0xFF);
        bytes[2 * i + 1] = char(c >> 8);
    }
    return Crc32Buffer(bytes.constData(), std::size_t(bytes.size()));
}

IBVBaseVector* TUID::GetIDs()
{
    return this;
}

const IBVBaseVector* TUID::GetIDs() const
{
    return this;
}

bool TUID::TakeValues(const IBVBaseVector* source)
{
    if (!source)
        return false;
    auto* vector = const_cast<IBVBaseVector*>(source);
    // Reading first lets a path take its own IDs.
    std::vector<quint32> ids;
    const quint32 n = vector->Size();
    for (quint32 i = 0; i < n; ++i)
        ids.push_back(quint32(vector->GetIntAt(i)));
    Clear();
    for (quint32 id : ids)
        Append(id);
    return true;
}

bool TUID::Assign(IQuorClass* source)
{
    return TakeValues(dynamic_cast<IBVBaseVector*>(source));
}

IQuorClass* TUID::Clone()
{
    auto* clone = new TUID(nullptr, 0, ElemNameUID);
    *clone = *this;
    return clone;
}

int TUID::AssignEditObject(IQuorEditObject* other)
{
    auto* vector = dynamic_cast<IBVBaseVector*>(other);
    // The answer 0 has two meanings: a source that is no value vector, with the path kept, or an
    // empty vector, with the path cleared.
    if (!TakeValues(vector))
        return 0;
    return int(Size());
}

QString TUID::GetName() const
{
    const char16_t* name = GetElemName();
    return name ? QString::fromUtf16(name) : QString();
}

void TUID::ReleaseEditObject(IQuorEditObject* other)
{
    AssignEditObject(other);
}

} // namespace Bo_ns
