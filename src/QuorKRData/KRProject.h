#pragma once
// The root object of a project: the top of every project tree, the owner of
// the project-wide data, the device lists, the undo manager, the item
// register and the queue of after-load procedures. Its own input and output
// is the root block "PROJECT", the content of a project file. Main thread only.
#include "AllocProvider.h"
#include "IKRProject.h"

#include "BVVector.h"
#include "IBString.h"
#include "ItemRegister.h"
#include "QuorXMLDefined.h"
#include "TreeObject.h"

#include <cstddef>
#include <ctime>
#include <deque>
#include <functional>
#include <map>
#include <memory>

namespace Bo_ns {
class TUndoManager;
}
namespace Hwinfo_ns {
class IHWInfo;
}

namespace Krd_ns {

class TBaseDevices;
class TCloneDeviceFinalizer;
class TDocuData;
class TExtraData;
class TGeneralData;
class TGlobalData;
class TKRHistory;
class TKRLogicMonitor;
class TKRObjectVec;

using TAfterLoadProcList = std::deque<TAfterLoadProc>;

// What a project takes from its surroundings; tests replace the parts.
struct TProjectEnvironment
{
    // Seconds since 1970.
    std::function<time_t()> Now;
    // The user's display name; empty when it cannot be had.
    std::function<QString()> UserName;
    // A number below the bound, from one properly seeded generator.
    std::function<quint32(quint32 bound)> Random;
};

class TKRProject : public TAllocProvider,
                   public Bo_ns::TTreeObject,
                   public Bo_ns::TItemRegister,
                   public Bo_ns::TQuorXMLDefined,
                   public IKRProject
{
public:
    static const Bo_ns::TQuorClassID ClassID;
    // Keys of the after-load procedures.
    static constexpr quint32 KeyLocationNames = 0x07630000;
    static constexpr quint32 KeyHWDBVersion = 0x80000000;
    // Files older than this carry old location names and the 7.4 compatibility text.
    static constexpr quint32 VersionLocationNames = 0x07630000;
    static constexpr quint32 FlagSaveStamps = 0x01;
    static constexpr quint32 MsgChangeProjectID = 0x6102004A;
    static constexpr uint32_t WM_QUOR_PROJECTMESSAGE = 0x400 + 0x34;

    TKRProject(Bo_ns::IBlockObject* parent, quint32 id, IKRProjectManager* owner);
    ~TKRProject() override;

    // The process's environment of projects; an empty member keeps the system's.
    static void SetEnvironment(const TProjectEnvironment& environment);

    // TKRObject
    qint16 DoIOObject(Bo_ns::TBlockFilter* filter) override;
    Bo_ns::IUndoManager* GetUndoManager() override;
    IIOUnit* GetUnitByIdent(const TBUnitItemIdent& ident) override;
    void OnAfterIO(Bo_ns::TBlockFilter* filter) override;
    Bo_ns::TBVarString2* GetLabelValue() override;
    QString GetTypeName() const override { return QStringLiteral("PROJECT"); }
    QString GetDefaultLabel() const override;
    QString GetPartName() override;
    void BeforeIO(Bo_ns::TBlockFilter* filter) override { OnBeforeIO(filter); }
    IKRProject* GetProject() const override { return const_cast<TKRProject*>(this); }
    IBaseDevice* GetDevice() override { return nullptr; }

    // Own operations.
    virtual void OnBeforeIO(Bo_ns::TBlockFilter* filter);
    int GetTreeChildCount() override;
    Bo_ns::IBlockObject* GetTreeChild(int index) override;

    // IKRProject
    IBaseDevice* GetDevice(quint32 number) override;
    void AddAfterLoadProc(quint32 key, TAfterLoadProc procedure) override;
    IAllocProvider* AsAllocProvider() override { return this; }
    IKRObject* AsKRO() override { return this; }
    const IKRObject* AsKRO() const override { return this; }
    Bo_ns::IItemRegister* AsIR() override { return this; }
    const Bo_ns::IItemRegister* AsIR() const override { return this; }
    Bo_ns::ITreeObject* AsTreeObject() override { return this; }
    IKRProjectManager* GetOwner() override { return m_owner; }
    Bo_ns::TRegisteredValues* GetRegisteredValues(int kind) override;
    IGlobalData* GetGlobalData() override;
    const IGlobalData* GetGlobalData() const override;
    IExtraData* GetExtraData() override;
    IKRLogicMonitor* GetLogicMonitor() override;
    qint32 GetFreeLogicSenders() override;
    QString& GetPendingMessage() override { return m_pendingMessage; }
    Bo_ns::IBOBaseVector* GetKeyVector() override;
    Bo_ns::IBOBaseVector* GetAllDevices() override;
    Bo_ns::IBOBaseVector* GetBaseDevices() override;
    Bo_ns::IBOBaseVector* GetNetDevices() override;
    Bo_ns::IBOBaseVector* GetCloneDevices() override;
    Bo_ns::IBOBaseVector* GetThirdPartyDevices() override;
    Bo_ns::IBOBaseVector* GetHistory() override;
    Bo_ns::IBOBaseVector* GetLocationNames() override;
    IDocuData* GetDocuData() override;
    bool IsHWDBUpdating() override { return m_hwdbUpdating != 0; }
    quint32 GetDataVersion() override { return m_dataVersion; }
    void AddHistoryMessage(const QString& text, bool hidden) override;
    void AddAfterLoadProcOnce(quint32 key, TAfterLoadProc procedure) override;
    quint16* GetIOPurpose() override { return &m_ioPurpose; }
    // The cells the project's last file pass streamed: the next pass sizes its set by them.
    std::size_t& StreamedCellsOfLastPass() { return m_streamedCellsOfLastPass; }
    void CheckHWDBVersion() override;
    void SetDataVersion(quint32 version) override { m_dataVersion = version; }
    void ReInitAllAudioIDs() override;
    void ForwardProjectMessage(quintptr wParam, intptr_t lParam) override;
    void RunAfterLoadProcs() override;
    quint32 GetPreviousHWDBVersion() override { return m_previousHWDBVersion; }
    void ClearPreviousHWDBVersion() override { m_previousHWDBVersion = 0; }
    quint32 GetProjectIDCode() override;
    quint32 GetProjectIDNumber() override;
    void StampLastEdit() override;
    Bo_ns::IObjectTagManager* GetTagStore() override;
    TGlobalIDProvider* GetGlobalIDProvider() override { return m_globalIDProvider.get(); }
    ICloneDeviceFinalizer* GetCloneFinalizer() override;
    bool PrepareFittingDevices() override;
    bool RenameStreamNames(const QString& oldText, const QString& newText, int level) override;
    int CollectDeviceItems(const std::set<quint32>& kinds, quint32 deviceNumber) override;
    int ListDeviceItems(quint32 deviceNumber, const std::set<quint32>& kinds, Bo_ns::TObjectsList& list) override;
    IDeviceItem* GetDeviceItem(quint32 deviceNumber, const std::set<quint32>& kinds, quint32 index) override;
    quint32 GetDeviceItemValue(quint32 deviceNumber, const std::set<quint32>& kinds, quint32 index) override;

    // True for an empty text, else when the evaluator answers 1 with the project as context.
    bool EvaluateCondition(const QString& text);
    // Compares the other project's global logics with this one's; mismatches go to the report.
    void CheckGlobalLogicImport(TKRProject* other, QString& report);
    Hwinfo_ns::IHWInfo* GetHWDBView();

    // IQuorXMLDefined (the carrying class's four).
    Bo_ns::IQuorXMLDefinitionProvider* GetXMLDefinitionProvider() override { return nullptr; }
    bool EvaluateXMLCondition(const QString& condition) override { return EvaluateCondition(condition); }
    Bo_ns::IQuorPropertyManager* GetXMLPropertyManager() override { return AsPropertyManager(); }
    quint64 GetXMLContext() override { return 0; }

    // Converts the old location names of files older than 7.99.0.0.
    void ConvertLocationNames();
    quint32 GetProjectFlags() const { return m_flags; }
    quint32 GetLastSaveTime() const { return m_lastSaveTime; }
    TKRObjectVec& GetLocationNameVector() { return *m_locationNames; }
    // Files older than 7.99.0.0 keep their location names as numbered 32-character strings.
    using TOldLocationNames = Bo_ns::TBVVector<Bo_ns::TIBString<quint32, 32>>;
    TOldLocationNames& GetOldLocationNames() { return *m_oldLocationNames; }
    TKRHistory& GetHistoryVector() { return *m_history; }
    const std::map<quint32, TAfterLoadProcList>& GetAfterLoadProcs() const { return m_afterLoadProcs; }

    // The time and the user as the environment gives them.
    static time_t Now();

protected:
    QString GetQualifiedClassName() const override { return QStringLiteral("Krd_ns::TKRProject"); }

private:
    void DeclareProperties();
    void AddSaveStamp();
    void OnProjectIDChanging(const Bo_ns::TQuorPropertyData& oldValue, const Bo_ns::TQuorPropertyData& newValue);
    void OnProjectIDChanged(const Bo_ns::TQuorPropertyData& oldValue, const Bo_ns::TQuorPropertyData& newValue);
    QString DrawProjectID();
    QByteArray ProjectIDBytes() const;

    // Members in the order they are built.
    std::unique_ptr<Bo_ns::TUndoManager> m_undo;
    std::unique_ptr<TGlobalIDProvider> m_globalIDProvider;
    quint32 m_flags = 0;
    quint32 m_previousHWDBVersion = 0;
    quint32 m_hwdbUpdating = 0;
    std::unique_ptr<TKRObjectVec> m_keys;
    Bo_ns::TRegisteredValues m_registered[4];
    std::unique_ptr<TBaseDevices> m_allDevices;
    quint16 m_ioPurpose = 0;
    std::size_t m_streamedCellsOfLastPass = 0;
    quint32 m_lastSaveTime = 0;
    std::unique_ptr<TBaseDevices> m_baseDevices;
    std::unique_ptr<TKRObjectVec> m_thirdPartyDevices;
    std::unique_ptr<TKRObjectVec> m_consoleDummies;
    std::unique_ptr<TKRObjectVec> m_routerDummies;
    std::unique_ptr<TKRObjectVec> m_stageBoxes;
    std::unique_ptr<TKRObjectVec> m_netDevices;
    std::unique_ptr<TKRHistory> m_history;
    std::unique_ptr<TKRObjectVec> m_locationNames;
    std::unique_ptr<TKRObjectVec> m_cloneDevices;
    std::unique_ptr<TOldLocationNames> m_oldLocationNames;
    std::map<quint32, TAfterLoadProcList> m_afterLoadProcs;
    std::deque<IDeviceItem*> m_collectedItems;
    QString m_pendingMessage;
    quint32 m_dataVersion = 0;
    IKRProjectManager* m_owner = nullptr;
    std::unique_ptr<TDocuData> m_docuData;
    std::unique_ptr<TKRLogicMonitor> m_logicMonitor;
    std::unique_ptr<TGlobalData> m_globalData;
    std::unique_ptr<TExtraData> m_extraData;
    std::unique_ptr<TGeneralData> m_generalData;
    std::unique_ptr<TCloneDeviceFinalizer> m_cloneFinalizer;

    // Property values.
    Bo_ns::TBVarString2 m_title;
    Bo_ns::TBVarString2 m_projectID;
    Bo_ns::TBVarString2 m_lastEditor;
    quint32 m_lastChange = 0;
    Bo_ns::TBVarString2 m_userNote;
    Bo_ns::TBVarString2 m_compat;
};

} // namespace Krd_ns
