#include "KRAppBase.h"

#include "BlockObject.h"
#include "QuorServiceHWDB.h"
#include "IHWInfoDB.h"
#include "IKRProject.h"
#include "IQuorDataObjects.h"
#include "KRProjectManager.h"
#include "QuorAppComponents.h"
#include "QuorServiceKRData.h"
#include "TQuorAppServiceInfo.h"
#include "TQuorInfoFormatter.h"
#include "UIDLookupRecord.h"

namespace Krd_ns {

Quorapp::TQuorAppServiceInfo TKRAppBase::ComponentInfo(const char16_t* name, Quorapp::IQuorAppService* service,
                                                       const Bo_ns::TQuorClassID& id)
{
    Quorapp::TQuorAppServiceInfo info;
    info.Name = QString::fromUtf16(name);
    info.Service = service;
    info.ComponentID = id;
    return info;
}

TKRAppBase::TKRAppBase()
{
    // A service made before a later step fails would otherwise be lost with the exception.
    std::unique_ptr<Quorapp::IQuorAppService, bool (*)(Quorapp::IQuorAppService*)> krData(
        Quorsvc_tbd::CreateServiceKRData(this), &Quorsvc_tbd::DestroyServiceKRData);
    RegisterComponent(ComponentInfo(Quorapp::kCompQuorKRData, krData.get(), Quorapp::CID_QuorKRData));
    std::unique_ptr<Quorapp::IQuorAppService, bool (*)(Quorapp::IQuorAppService*)> hwdb(
        Hwinfo_ns::CreateServiceHWDB(this), &Hwinfo_ns::DestroyServiceHWDB);
    RegisterComponent(ComponentInfo(Quorapp::kCompQuorHWDB, hwdb.get(), Quorapp::CID_QuorHWDB));
    RegisterComponent(ComponentInfo(Quorapp::kCompQuorKRApp, this, Quorapp::CID_QuorKRApp));
    // Neither service starts on demand: the uses only keep them for the life of this object.
    m_krDataService = GetService(Quorapp::CID_QuorKRData, true);
    m_hwdbService = GetService(Quorapp::CID_QuorHWDB, true);
    krData.release();
    hwdb.release();
}

TKRAppBase::~TKRAppBase()
{
    // The project manager goes with "QuorKRApp"; one left by a missing shut-down goes first.
    m_manager.reset();
    Quorsvc_tbd::DestroyServiceKRData(m_krDataService);
    Hwinfo_ns::DestroyServiceHWDB(m_hwdbService);
}

IKRProject* TKRAppBase::GetActiveProject()
{
    return m_manager ? m_manager->GetActiveProject() : nullptr;
}

Bo_ns::IUndoManager* TKRAppBase::GetUndoRecorder()
{
    IKRProject* project = GetActiveProject();
    return project ? project->GetUndoManager() : nullptr;
}

Bo_ns::IItemRegister* TKRAppBase::GetItemRegister()
{
    IKRProject* project = GetActiveProject();
    return project ? project->AsIR() : nullptr;
}

Hwinfo_ns::IHWInfoDB* TKRAppBase::GetHWInfoDB()
{
    return Hwinfo_ns::GetHWInfoDB();
}

Bo_ns::IObjectTagManager* TKRAppBase::GetTagManager()
{
    IKRProject* project = GetActiveProject();
    return project ? project->GetTagStore() : nullptr;
}

bool TKRAppBase::Init(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID)
{
    const bool result = TQuorAppBase::Init(app, componentID);
    if (componentID != Quorapp::CID_QuorKRApp)
        return result;
    // Until the program's GUI is up, messages are answered from their answer letters.
    Quorinfo_ns::QuorInfo().EnableMessageDialogs(false);
    m_manager = std::make_unique<TKRProjectManager>(false);
    m_manager->LoadMasterConfigs();
    // A program file without a version record gives 0, which would refuse every project file:
    // the manager's version record then keeps the version it was built with.
    if (const uint32_t version = GetAppVersion())
        m_manager->SetProgramVersion(version);
    return true;
}

bool TKRAppBase::Exit(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID)
{
    const bool result = TQuorAppBase::Exit(app, componentID);
    if (componentID != Quorapp::CID_QuorKRApp)
        return result;
    m_manager.reset();
    // Does nothing when the data core's stop has already removed it.
    Bo_ns::DeinitDataObjectsProvider();
    return true;
}

bool TKRAppBase::DoHandleMsg(Quorapp::TMessage& msg)
{
    if (msg.Msg != Quorapp::WM_QUOR_GETOBJECTBYUID)
        return false;
    auto* record = reinterpret_cast<Bo_ns::TUIDLookupRecord*>(msg.WParam);
    IKRProject* project = GetActiveProject();
    if (!record || !project)
        return false;
    record->Result = project->AsKRO()->AsBO()->GetByUID(record->UID);
    msg.Result = record->Result ? 1 : 0;
    return record->Result != nullptr;
}

} // namespace Krd_ns
