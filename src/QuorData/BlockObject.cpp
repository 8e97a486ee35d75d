#include "BlockObject.h"
#include "CachedCast.h"

#include "BBaseContainer.h"
#include "BlockObjectLinks.h"
#include "DataCoreRevision.h"
#include "InstanceRegistry.h"
#include "QuorDataTrace.h"

#include <QHash>
#include <QVarLengthArray>

#include <atomic>
#include <string>
#include <typeinfo>

namespace Bo_ns {

const char16_t *const ElemNameElem = u"Elem";
const char16_t *const ElemNameIVector = u"IVector";
const char16_t *const ElemNameBVVector = u"BVVector";
const char16_t *const ElemNameVector = u"Vector";
const char16_t *const ElemNameSortedBaseVector = u"SortedBaseVector";
const char16_t *const ElemNameBaseVector = u"BaseVector";

namespace {

// Unique-name path (upper case) -> object; a later registration replaces an earlier one. Paths
// of one tree share long beginnings: hashed, a look-up compares one of them, not a dozen.
struct UniqueNameRegistry
{
    Quorutil_ns::TQuorSyncObject lock;
    QHash<QString, TBlockObject *> names;
    // Counts the registrations: every renaming of a tree registers its objects again, so a path
    // worked out before still holds while the count stays the same.
    std::atomic<quint64> registrations{0};
};

UniqueNameRegistry &uniqueNames()
{
    static UniqueNameRegistry registry;
    return registry;
}

// A child's unique-name path: its parent's, a dot and its own name (either may be empty).
QString joinPath(const QString &parentPath, const QString &name)
{
    // Either part alone is shared, not copied: most objects of a tree read from a file have no
    // name yet when the tree is unregistered.
    if (name.isEmpty())
        return parentPath;
    if (parentPath.isEmpty())
        return name;
    return parentPath + u'.' + name;
}

// The registry's key of a path. Unique names are upper case already, so a path joined from an
// upper-case parent path and unique names is a key as it is; the walks below upper-case only
// the parent path they start from.
QString keyOfPath(const QString &path)
{
    // The case mapping looks every character up: an ASCII path without a small letter, as paths
    // joined from unique names are, is its own key.
    for (const QChar c : path)
        if (c.unicode() >= 0x80 || (c >= u'a' && c <= u'z'))
            return path.toUpper();
    return path;
}

void registerKey(const QString &key, TBlockObject *object)
{
    UniqueNameRegistry &registry = uniqueNames();
    Quorutil_ns::TBAutoLock guard(&registry.lock, true, "QuorData/BlockObject(TBlockObject::RegisterObject)");
    registry.names[key] = object;
    registry.registrations.fetch_add(1, std::memory_order_release);
}

bool unregisterKey(const QString &key)
{
    if (key.isEmpty())
        return false;
    UniqueNameRegistry &registry = uniqueNames();
    Quorutil_ns::TBAutoLock guard(&registry.lock, true, "QuorData/BlockObject(TBlockObject::UnRegisterObject)");
    return registry.names.remove(key);
}

// An object's unique name: its element name and ID in upper case, as toUpper() gives them, built
// in one string. Element names are ASCII as a rule; any other takes Qt's case mapping.
QString uniqueNameOf(const char16_t *name, quint32 id)
{
    const qsizetype length = qsizetype(std::char_traits<char16_t>::length(name));
    char16_t digits[10];
    int count = 0;
    for (quint32 rest = id; count == 0 || rest != 0; rest /= 10)
        digits[count++] = char16_t(u'0' + rest % 10);
    QString unique(length + count, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(unique.data());
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = name[i];
        if (c >= 0x80)
            return (QString::fromUtf16(name) + QString::number(id)).toUpper();
        *out++ = c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c;
    }
    while (count > 0)
        *out++ = digits[--count];
    return unique;
}

bool isGenericContainerName(const char16_t *name)
{
    return name == ElemNameElem || name == ElemNameIVector || name == ElemNameBVVector ||
           name == ElemNameVector || name == ElemNameSortedBaseVector || name == ElemNameBaseVector;
}

} // namespace

TBlockObject::TBlockObject(IBlockObject *parent, quint32 id, bool marked, quint32 options)
    : m_parent(parent), m_id(id), m_options(options & 0xFF),
      m_binaryFormat(parent ? parent->GetBinaryFormat() : 0),
      m_flags(bofNotifyParent | (marked ? bofMarked : 0))
{
    TBlockObject *blockParent = parent ? parent->AsTBlockObject() : nullptr;
    if (blockParent)
        m_parentSerial = blockParent->GetSerial();
    EnterInstances(true);
    if (m_parent && !IsDetached()) {
        if (blockParent)
            blockParent->EnterNewChild(this);
        else
            m_parent->AddChild(this);
    }
    if ((m_options & boUniqueNames) && m_parent)
        internal::ShareOptionsWithValueVector(m_parent, m_options);
    if (id != 0)
        SetID(id, sidNormal);
}

TBlockObject::TBlockObject(const TBlockObject &other)
    : Quorutil_ns::TQuorSyncObject(), IBlockObject(), IBlockObjectChild(),
      m_children(other.m_children ? std::make_unique<TBlockObjectSet>(*other.m_children) : nullptr),
      m_ioFilter(other.m_ioFilter), m_parent(other.m_parent), m_parentSerial(other.m_parentSerial),
      m_id(other.m_id), m_options(other.m_options), m_blockOptions(other.m_blockOptions),
      m_binaryFormat(other.m_binaryFormat), m_flags(other.m_flags),
      m_hasChildSet(m_children != nullptr)
{
    EnterInstances(false);
}

TBlockObject &TBlockObject::operator=(const TBlockObject &other)
{
    if (this == &other)
        return *this;
    m_parent = other.m_parent;
    m_parentSerial = other.m_parentSerial;
    m_id = other.m_id;
    m_options = other.m_options;
    m_blockOptions = other.m_blockOptions;
    m_binaryFormat = other.m_binaryFormat;
    m_flags = other.m_flags;
    m_ioFilter = other.m_ioFilter;
    m_children = other.m_children ? std::make_unique<TBlockObjectSet>(*other.m_children) : nullptr;
    if (m_children)
        m_hasChildSet.store(true, std::memory_order_release);
    return *this;
}

TBlockObject::~TBlockObject()
{
    internal::NotifyObjectDestroyed(this);
    if (m_options & boUniqueNames)
        UnRegisterAllUniqueNames();
    else if (!m_uniqueName.isEmpty())
        UnRegisterObject();
    // The parent may have died first; only a parent that is still the same live
    // object is told.
    if (ParentIsLive())
        m_parent->RemoveChild(this);
    internal::LeaveInstances(this);
    m_id = 0;
    m_children.reset();
}

void TBlockObject::EnterInstances(bool reportMissingSet)
{
    // The registry is built before the first object, so it outlives every
    // object, static ones included, that may unregister from it.
    uniqueNames();
    internal::EnterInstances(this, m_serial, reportMissingSet);
}

Quorutil_ns::TQuorSyncObject *IBlockObject::GetBlockLock()
{
    return CachedCast<Quorutil_ns::TQuorSyncObject>(this);
}

IBBaseContainer *IBlockObject::GetBlockContainer()
{
    return CachedCast<IBBaseContainer>(this);
}

TBlockObject *IBlockObject::AsTBlockObject()
{
    return CachedCast<TBlockObject>(this);
}

bool TBlockObject::ParentIsLive() const
{
    if (!m_parent)
        return false;
    if (m_parent == internal::ClearingParent())
        return true;
    if (m_parentSerial != 0)
        return internal::IsLiveInstance(m_parent, m_parentSerial);
    return IBlockObject::IsBlockObject(m_parent);
}

bool TBlockObject::SetID(quint32 id, int mode)
{
    if (id == m_id && HasID()) {
        if ((m_options & boUniqueNames) && m_uniqueName.isEmpty())
            SetUniqueName();
        return false;
    }
    const quint32 oldID = m_id;
    if (HasID() && mode != sidQuiet)
        OnIDChanging(oldID, id);
    m_id = id;
    m_flags |= bofHasID;
    internal::TellContainerChildIDChanged(m_parent, this, oldID);
    if (m_options & boUniqueNames)
        SetUniqueName();
    if (mode == sidQuiet)
        return true;
    OnIDChanged(oldID, id);
    internal::NotifyRootIDChanged(this, oldID, id);
    return true;
}

bool TBlockObject::SetNotifyParent(bool on)
{
    const quint8 before = m_flags;
    if (on)
        m_flags |= bofNotifyParent;
    else
        m_flags &= ~bofNotifyParent;
    return before != m_flags;
}

void TBlockObject::SetBinaryFormat(quint8 kind)
{
    if (kind == m_binaryFormat)
        return;
    m_binaryFormat = kind;
    if (m_children) {
        Quorutil_ns::TBAutoLock guard(this, false, "QuorData/BlockObject(TBlockObject::SetBinaryFormat)");
        for (IBlockObject *child : *m_children)
            child->SetBinaryFormat(kind);
    }
}

quint32 TBlockObject::OptionsMask()
{
    return IsServerRevision() ? 0xFFFF : 0xFF;
}

void TBlockObject::ResetID()
{
    m_flags &= ~bofHasID;
    SetUniqueName();
}

IBlockObject *TBlockObject::SetMarked()
{
    m_flags |= bofMarked;
    return this;
}

IBlockObject *TBlockObject::SetLargeBlock()
{
    m_flags |= bofLargeBlock;
    return this;
}

void TBlockObject::SetElemName(const char16_t *name)
{
    if (m_parent && internal::IsObjectVector(m_parent)) {
        // An element of an object vector is named after its class; it keeps its own copy.
        const QString className = GetClassName();
        m_ownElemName = std::make_unique<char16_t[]>(className.size() + 1);
        std::copy_n(reinterpret_cast<const char16_t *>(className.utf16()), className.size() + 1,
                    m_ownElemName.get());
        m_elemName = m_ownElemName.get();
        return;
    }
    m_elemName = name;
    SetID(m_id, sidNormal);
}

QString TBlockObject::GetQualifiedClassName() const
{
    return internal::TypeName(typeid(*this));
}

QString TBlockObject::GetClassName() const
{
    QString name = GetQualifiedClassName();
    const qsizetype colon = name.indexOf(u':');
    if (colon >= 0)
        name.remove(0, colon + 2);
    return name;
}

bool TBlockObject::SetUniqueName()
{
    Quorutil_ns::TBAutoLock guard(this, true, "QuorData/BlockObject(TBlockObject::SetUniqueName)");
    const QString parentKey = keyOfPath(ParentPath());
    UnRegisterTree(parentKey);
    return NameTree(parentKey);
}

QString TBlockObject::ParentPath() const
{
    // A parent that died before its child contributes nothing.
    return ParentIsLive() ? m_parent->GetUniqueNamePath() : QString();
}

QString TBlockObject::ParentKey() const
{
    // The children of a clear share their parent's key: each would build the same path again from
    // the ancestors' names, and a close unregisters thousands.
    internal::TClearingShared *const shared = internal::ClearingShared();
    if (!shared || !m_parent || m_parent != internal::ClearingParent())
        return keyOfPath(ParentPath());
    // The clearing parent lives throughout the clear (ParentIsLive answers so).
    const quint64 registrations = uniqueNames().registrations.load(std::memory_order_acquire);
    if (!shared->known || shared->registrations != registrations) {
        shared->parentKey = keyOfPath(m_parent->GetUniqueNamePath());
        shared->registrations = registrations;
        shared->known = true;
    }
    return shared->parentKey;
}

// The tree was unregistered as a whole before: each object is named and registered once, top
// down, its path built on its parent's instead of asked of every ancestor again. The parent
// path is a registry key (upper case), and so is each path built on it.
bool TBlockObject::NameTree(const QString &parentPath)
{
    Quorutil_ns::TBAutoLock guard(this, true, "QuorData/BlockObject(TBlockObject::SetUniqueName)");
    bool result = false;
    if (m_elemName) {
        if (HasID()) {
            const char16_t *name = m_elemName;
            if (const char16_t *containerName = internal::ContainerElemName(m_parent))
                if (!isGenericContainerName(containerName))
                    name = containerName;
            m_uniqueName = uniqueNameOf(name, m_id);
            result = true;
        } else {
            m_uniqueName = QStringLiteral("%1").arg(quintptr(this) & 0xFFFFFFFFu, 8, 16, QChar(u'0')).toUpper();
        }
    }
    const QString path = joinPath(parentPath, m_uniqueName);
    if (result)
        registerKey(path, this);
    if (!m_hasChildSet.load(std::memory_order_acquire))
        return result;
    Quorutil_ns::TBAutoLock children(this, false, "QuorData/BlockObject(TBlockObject::UpdateAllUniqueNames)");
    if (m_children) {
        // This object runs the walk, so it is alive: a child's serial of it is all that is left to
        // compare, without ParentIsLive's look-up in the registry of instances.
        const auto liveHere = [this](const TBlockObject *block) {
            return block->m_parentSerial == 0 || block->m_parent == internal::ClearingParent()
                       ? block->ParentIsLive()
                       : block->m_parentSerial == m_serial;
        };
        for (IBlockObject *child : *m_children) {
            TBlockObject *block = child->AsTBlockObject();
            if (block && block->m_parent == this)
                block->NameTree(liveHere(block) ? path : QString());
            else
                child->SetUniqueName();
        }
    }
    return result;
}

// What asking each parent for its path would give (the non-empty names joined by dots, a parent
// that died before its child ending the walk), built in one string rather than one per level.
QString TBlockObject::GetUniqueNamePath() const
{
    QVarLengthArray<const QString *, 16> names; // from this object up
    QString top;                                // the path of a parent that is no TBlockObject
    if (!m_uniqueName.isEmpty())
        names.push_back(&m_uniqueName);
    for (const TBlockObject *block = this; block->ParentIsLive();) {
        const TBlockObject *parent = block->m_parent->AsTBlockObject();
        if (!parent) {
            top = block->m_parent->GetUniqueNamePath();
            break;
        }
        if (!parent->m_uniqueName.isEmpty())
            names.push_back(&parent->m_uniqueName);
        block = parent;
    }
    if (names.isEmpty())
        return top;
    if (names.size() == 1 && top.isEmpty())
        return *names.front();
    qsizetype length = top.size() + names.size() - (top.isEmpty() ? 1 : 0);
    for (const QString *name : names)
        length += name->size();
    QString path;
    path.reserve(length);
    path += top;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.isEmpty())
            path += u'.';
        path += **it;
    }
    return path;
}

bool TBlockObject::UnRegisterAllUniqueNames()
{
    UnRegisterTree(ParentKey());
    return true;
}

// The parent path is a registry key, as in NameTree.
void TBlockObject::UnRegisterTree(const QString &parentPath)
{
    const QString path = joinPath(parentPath, m_uniqueName);
    if (!m_uniqueName.isEmpty())
        unregisterKey(path);
    if (!m_hasChildSet.load(std::memory_order_acquire))
        return;
    Quorutil_ns::TBAutoLock guard(this, false, "QuorData/BlockObject(TBlockObject::UnRegisterAllUniqueNames)");
    if (m_children) {
        // As in NameTree: the object that runs the walk is alive.
        const auto liveHere = [this](const TBlockObject *block) {
            return block->m_parentSerial == 0 || block->m_parent == internal::ClearingParent()
                       ? block->ParentIsLive()
                       : block->m_parentSerial == m_serial;
        };
        for (IBlockObject *child : *m_children) {
            TBlockObject *block = child->AsTBlockObject();
            if (block && block->m_parent == this)
                block->UnRegisterTree(liveHere(block) ? path : QString());
            else
                child->UnRegisterAllUniqueNames();
        }
    }
}

bool TBlockObject::UpdateAllUniqueNames()
{
    Quorutil_ns::TBAutoLock guard(this, false, "QuorData/BlockObject(TBlockObject::UpdateAllUniqueNames)");
    if (m_children)
        for (IBlockObject *child : *m_children)
            child->SetUniqueName();
    return true;
}

bool TBlockObject::RegisterObject()
{
    registerKey(keyOfPath(GetUniqueNamePath()), this);
    return true;
}

bool TBlockObject::UnRegisterObject()
{
    if (m_uniqueName.isEmpty())
        return false;
    // The path is the parent's joined with the own name, and the case mapping maps each part alone.
    const QString parentKey = ParentKey();
    const QString ownKey = keyOfPath(m_uniqueName);
    internal::TClearingShared *const shared = internal::ClearingShared();
    if (parentKey.isEmpty() || !shared || m_parent != internal::ClearingParent())
        return unregisterKey(joinPath(parentKey, ownKey));
    // Joined in the clear's own room, which keeps its size: the registry keeps no copy of a key it
    // is asked to remove.
    shared->joined.resize(0);
    shared->joined.append(parentKey).append(u'.').append(ownKey);
    return unregisterKey(shared->joined);
}

TBlockObject *TBlockObjectHandle::Get() const
{
    return internal::IsLiveInstance(m_object, m_serial) ? m_object : nullptr;
}

TBlockObject *GetBlockObjectByUniqueName(const QString &path)
{
    qsizetype start = 0;
    while (start < path.size() && path.at(start) == u'$')
        ++start;
    const QString key = path.mid(start).toUpper();
    UniqueNameRegistry &registry = uniqueNames();
    Quorutil_ns::TBAutoLock guard(&registry.lock, false, "QuorData/BlockObject(GetBlockObjectByUniqueName)");
    return registry.names.value(key, nullptr);
}

QString UIntSetToText(const std::set<quint32> &values)
{
    QString text = QStringLiteral("[");
    for (quint32 v : values)
        text += QString::number(qint32(v)) + u'-';
    return text + u']';
}

} // namespace Bo_ns
