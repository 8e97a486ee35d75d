/*
 * Keeps a path together with the chain of objects found along it. Setting a path or resetting
 * drops the chain; setting an object or calling Update looks up each level again and registers the
 * reference with the data-objects provider, if there is one. Unregister undoes that and may be
 * called at any time, as an empty chain makes it return at once.
 */
#include "UIDAuto.h"

#include "BlockFilter.h"
#include "IQuorDataObjects.h"
#include "UID.h"

namespace Bo_ns {

const TQuorClassID TUIDAuto::ClassID(QStringLiteral("{B92B523D-043B-45B1-9407-BC5A02656FDE}"));
const QString TUIDAuto::NoObjectCaption = QStringLiteral("<NO DataObject for UID-Item>");

IQuorClass* TUIDAuto::Create(IBlockObject* parent, TQuorClassInfo*&)
{
    return new TUIDAuto(parent, 0);
}

TUIDAutoData::TUIDAutoData() : TObjectsList(nullptr, QStringLiteral("UIDAutoObjs")) {}

TUIDAuto::TUIDAuto(IBlockObject* parent, quint32 id)
    : IQuorClass(&ClassID), TBlockObject(parent, id), m_objects(std::make_unique<TUIDAutoData>()),
      m_path(std::make_unique<TUID>(this, 0))
{
}

TUIDAuto::TUIDAuto(IBlockObject* object, IBlockObject* parent, quint32 id)
    : IQuorClass(&ClassID), TBlockObject(parent, id), m_objects(std::make_unique<TUIDAutoData>()),
      m_path(std::make_unique<TUID>(object, this, 2))
{
}

// Reset uses both members and so must run before they are released; a callback still set hears a 0
// from here.
TUIDAuto::~TUIDAuto()
{
    Reset();
    m_objects.reset();
    m_path.reset();
}

bool TUIDAuto::Assign(IQuorClass* source)
{
    auto* other = dynamic_cast<TUIDAuto*>(source);
    if (!other)
        return false;
    if (other == this)
        return true;
    SetUID(&other->GetPath());
    if (other->GetObject())
        Update();
    return true;
}

IUID* TUIDAuto::GetUID()
{
    return m_path.get();
}

void TUIDAuto::SetUID(IUID* path)
{
    auto* other = dynamic_cast<TUID*>(path);
    // An equal path returns early, which keeps the resolved chain and makes no callback.
    if (!other || *other == *m_path)
        return;
    Reset();
    *m_path = *other;
}

void TUIDAuto::SetOnChange(TOnChange callback, void* userData)
{
    m_onChange = callback;
    m_onChangeData = userData;
}

void TUIDAuto::Reset()
{
    Unregister();
    m_path->Clear();
    if (m_onChange)
        m_onChange(this, m_onChangeData, 0);
}

IBlockObject* TUIDAuto::GetObject()
{
    if (m_objects->Size() == 0)
        return nullptr;
    // The last entry stands for the full path. It holds null when that level was not found, even
    // if the levels above were.
    return m_objects->Back().GetObject<IBlockObject>();
}

void TUIDAuto::SetObject(IBlockObject* object)
{
    if (!object)
        return;
    object->GetUID(*m_path);
    // During this callback the path is already new, but GetObject still answers from the old
    // chain.
    if (m_onChange)
        m_onChange(this, m_onChangeData, 1);
    Update();
}

void TUIDAuto::Update()
{
    const quint32 n = m_path->Count();
    if (n == 0)
        return;
    Unregister();
    TUID prefix;
    // For <1 23 4> this looks up <1>, <1 23> and <1 23 4>. A level not found still gets an entry,
    // so entry i belongs to ID i, as BeforeIO relies on.
    for (quint32 i = 0; i < n; ++i) {
        prefix.Append(m_path->At(i));
        IBlockObject* object = IBlockObject::GetObjectByUID(&prefix);
        if (object)
            m_objects->Add(TListObject(object, qint32(object->GetID()), object->GetClassName(), 0));
        else
            m_objects->Add(TListObject(static_cast<IBlockObject*>(nullptr), 0, NoObjectCaption, 0));
    }
    if (QuorDataObjects && m_objects->Size() > 0)
        QuorDataObjects->RegisterReference(this, true);
}

void TUIDAuto::Unregister()
{
    if (m_objects->Size() == 0)
        return;
    // The provider is told before the entries go, while GetAutoObjs still shows the registered
    // chain.
    if (QuorDataObjects)
        QuorDataObjects->RegisterReference(this, false);
    // Also without a provider: a later Update must not stack a second chain
    // behind stale entries.
    m_objects->Clear();
}

void TUIDAuto::BeforeIO(TBlockFilter* filter)
{
    if (!filter || filter->GetMode() != bfmWrite)
        return;
    const quint32 n = qMin(m_path->Count(), quint32(m_objects->Size()));
    for (quint32 i = 0; i < n; ++i) {
        // If the object behind 23 in <1 23 4> now has ID 30, <1 30 4> is written; levels without
        // an object keep their ID.
        if (IBlockObject* object = (*m_objects)[int(i)].GetObject<IBlockObject>())
            m_path->SetAt(i, object->GetID());
    }
}

// Only the path passes through the filter, so a reference just read has to be resolved by Update.
qint16 TUIDAuto::DoIOObject(TBlockFilter* filter)
{
    return m_path->DoIOObject(filter);
}

} // namespace Bo_ns
