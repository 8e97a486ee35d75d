#include "QuorDataObjectsProvider.h"

#include "IQuorApp.h"
#include "BlockObject.h"
#include "IUIDAuto.h"
#include "MsgTarget.h"
#include "QuorClass.h"
#include "UID.h"
#include "UIDAuto.h"
#include "UIDLookupRecord.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace Bo_ns {

IQuorDataObjects* QuorDataObjects = nullptr;

namespace {
TQuorDataObjectsProvider* g_instance = nullptr;
std::atomic<int> g_spin{0};

// Serialises creation and destruction of the one instance.
class SpinGuard
{
public:
    SpinGuard()
    {
        while (g_spin.exchange(1) != 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~SpinGuard() { g_spin.store(0); }
};
} // namespace

bool InitDataObjectsProvider()
{
    if (!QuorDataObjects) {
        SpinGuard guard;
        // A construction that throws leaves the instance pointer null and passes on.
        if (!g_instance)
            g_instance = new TQuorDataObjectsProvider();
        QuorDataObjects = g_instance;
    }
    return QuorDataObjects != nullptr;
}

bool DeinitDataObjectsProvider()
{
    if (QuorDataObjects) {
        QuorDataObjects = nullptr;
        SpinGuard guard;
        delete g_instance;
        g_instance = nullptr;
    }
    return true;
}

TQuorDataObjectsProvider* TQuorDataObjectsProvider::Instance()
{
    return g_instance;
}

TQuorDataObjectsProvider::TQuorDataObjectsProvider()
    : m_data(std::make_unique<TQuorDataObjectsProviderData>()),
      m_window(std::make_unique<platform::MsgTarget>([this](uint32_t msg, quintptr wParam, intptr_t lParam) {
          return HandleMessage(msg, wParam, lParam);
      }))
{
    SendDispatchRequest(true);
}

TQuorDataObjectsProvider::~TQuorDataObjectsProvider()
{
    SendDispatchRequest(false);
    m_data.reset();
    m_window.reset();
}

void TQuorDataObjectsProvider::SendDispatchRequest(bool on)
{
    Quorapp::IQuorApp* app = Quorapp::GetProcessQuorApp();
    platform::MsgTarget* appWindow = app ? app->GetHandle() : nullptr;
    if (!appWindow || !m_window)
        return;
    Quorapp::TQuorMsgDispatchRequest request{m_window.get(), Quorapp::WM_QUOR_GETOBJECTBYUID, quint8(on ? 1 : 0), 1};
    appWindow->send(Quorapp::WM_QUOR_DISPATCH, quintptr(&request), 0);
}

bool TQuorDataObjectsProvider::RegisterReference(IUIDAuto* reference, bool add)
{
    if (!reference || !reference->GetAutoObjs())
        return false;
    bool result = false;
    TUIDAutoData& objects = *reference->GetAutoObjs();
    for (int i = 0; i < objects.Size(); ++i) {
        IBlockObject* object = objects[i].GetObject<IBlockObject>();
        if (!object)
            continue;
        if (add) {
            if (m_data->References[object].insert(reference).second)
                result = true;
            object->SetOptions(object->GetOptions() | boReferenced);
        } else {
            auto it = m_data->References.find(object);
            if (it == m_data->References.end())
                continue;
            it->second.erase(reference);
            if (it->second.empty()) {
                m_data->References.erase(it);
                result = true;
            }
        }
    }
    return result;
}

bool TQuorDataObjectsProvider::ObjectDestroyed(IBlockObject* object)
{
    if (!object)
        return false;
    ++m_deleted;
    bool result = false;
    const quint32 options = object->GetOptions();
    if (options & boReferenced)
        result = ReleaseReferences(object);
    if (options & boRoot)
        RegisterRoot(object, false);
    return result;
}

bool TQuorDataObjectsProvider::ReleaseReferences(IBlockObject* object)
{
    if (!object || !(object->GetOptions() & boReferenced))
        return false;
    auto it = m_data->References.find(object);
    if (it == m_data->References.end())
        return false;
    // Each reset unregisters the reference from every set it is in, this one
    // included; the entry goes with its last reference.
    std::size_t n = it->second.size();
    while (n-- > 0) {
        auto entry = m_data->References.find(object);
        if (entry == m_data->References.end())
            break;
        IUIDAuto* reference = *entry->second.begin();
        reference->Reset();
        // A reference that could not unregister must not be reset forever.
        entry = m_data->References.find(object);
        if (entry != m_data->References.end())
            entry->second.erase(reference);
    }
    auto rest = m_data->References.find(object);
    if (rest != m_data->References.end() && rest->second.empty())
        m_data->References.erase(rest);
    object->SetOptions(object->GetOptions() & ~quint32(boReferenced));
    return true;
}

bool TQuorDataObjectsProvider::ObjectCreated(bool count)
{
    if (count)
        ++m_created;
    return true;
}

bool TQuorDataObjectsProvider::EraseRoot(IBlockObject* root)
{
    bool erased = false;
    for (auto it = m_data->Roots.begin(); it != m_data->Roots.end();) {
        if (it->second == root) {
            it = m_data->Roots.erase(it);
            erased = true;
        } else {
            ++it;
        }
    }
    return erased;
}

int TQuorDataObjectsProvider::RootIDChanged(IBlockObject* root, quint32, quint32)
{
    if (!root || !(root->GetOptions() & boRoot))
        return 0;
    // By pointer: another root registered under the old ID keeps its entry.
    EraseRoot(root);
    m_data->Roots[root->GetID()] = root;
    return 0;
}

quint32 TQuorDataObjectsProvider::GetReferencedCount()
{
    return quint32(m_data->References.size());
}

bool TQuorDataObjectsProvider::RegisterRoot(IBlockObject* root, bool add)
{
    if (!root)
        return false;
    if (add) {
        EraseRoot(root);
        m_data->Roots[root->GetID()] = root;
        root->SetOptions(root->GetOptions() | boRoot);
        return true;
    }
    // By pointer, so that no entry outlives its root, even one left under an
    // ID the root no longer has after a quiet ID change.
    if (!EraseRoot(root))
        return false;
    root->SetOptions(root->GetOptions() & ~quint32(boRoot));
    return true;
}

QString TQuorDataObjectsProvider::GetStatistics()
{
    return QStringLiteral("\nRoots-NOW: %1\nReferenced-NOW: %2\nCreated: %3\nDeleted: %4")
        .arg(m_data->Roots.size())
        .arg(GetReferencedCount())
        .arg(m_created)
        .arg(m_deleted);
}

bool TQuorDataObjectsProvider::FindObject(const TQuorClassID& classID, IBlockObject* object,
                                          IBlockObject*& found, qint32 id)
{
    if (!object || classID.isNull())
        return false;
    TUIDAuto chain(object, nullptr, 0);
    chain.Update();
    bool result = false;
    TUIDAutoData& objects = *chain.GetAutoObjs();
    for (int i = 0; i < objects.Size() && !result; ++i) {
        IBlockObject* level = objects[i].GetObject<IBlockObject>();
        auto* quorClass = dynamic_cast<IQuorClass*>(level);
        const TQuorClassID* levelID = quorClass ? quorClass->GetClassInfo()->GetClassID() : nullptr;
        if (!levelID || *levelID != classID)
            continue;
        if (id == -1 || level->GetID() == quint32(id)) {
            found = level;
            result = true;
        }
    }
    return result;
}

std::set<IUIDAuto*> TQuorDataObjectsProvider::GetReferences(IBlockObject* object) const
{
    auto it = m_data->References.find(object);
    return it == m_data->References.end() ? std::set<IUIDAuto*>() : it->second;
}

intptr_t TQuorDataObjectsProvider::HandleMessage(uint32_t msg, quintptr wParam, intptr_t)
{
    if (msg != Quorapp::WM_QUOR_GETOBJECTBYUID)
        return 0;
    auto* record = reinterpret_cast<TUIDLookupRecord*>(wParam);
    if (!record || !record->UID || record->UID->Count() == 0 || m_data->Roots.empty())
        return 0;
    auto it = m_data->Roots.find(record->UID->At(0));
    if (it == m_data->Roots.end())
        return 0;
    record->Result = it->second->GetByUID(record->UID);
    return 1;
}

} // namespace Bo_ns
