#pragma once
// The tree of the key-function picker: the key-function groups and functions of the root of the
// key-function configuration that fits the key carrier in context, without the functions the key
// cannot take, the key's present function preselected. A chosen function goes to the keys
// selected in the key edit controller, which the tree follows while it announces a key edit, by
// that controller's "set key function" action. The tree sleeps while the configuration loads.
// Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

#include <memory>
#include <vector>

namespace Bo_ns {
class IItemIDProvider;
}
namespace Keyfunctions_ns {
class TKFStructInfo;
}
namespace Krd_ns {
class IKey;
class IKeyCarrier;
} // namespace Krd_ns

// To the registered windows: the key-function configuration's notice code in WParam.
inline constexpr uint32_t QUOR_WM_KR5APP_KEYFUNCTION_CFG = 0x400 + 304;

class TCtrlKeyFunctionTree : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindKeyFunctionTree;
    static constexpr TQuorEditControllerAction kActionDragFunction = 54;
    static constexpr TQuorEditControllerAction kActionSetKeyFunction = 100;
    static constexpr TQuorEditControllerAction kActionReloadConfig = 110;
    // The key-function kinds of a carrier and of the roots.
    static constexpr qint32 kKindCentralList = 1;
    static constexpr qint32 kKindChannelList = 2;

    // The root selection of the last context.
    struct TKFFilter
    {
        qint32 Kind = 0;
        quint16 CarrierNumber = 0;
    };

    TCtrlKeyFunctionTree(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TCtrlKeyFunctionTree() override;

    QString GetClassName() const override { return QStringLiteral("TCtrlKeyFunctionTree"); }
    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    bool RestoreSelection(TQuorECIndexSet& indices) override;
    void AddCustomObjects(Bo_ns::TObjectsList* list, TQuorECIndexSet& indices) override;
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool IsObjectVisible(Bo_ns::IQuorEditObject* object) override;
    void RegisterActions() override;
    bool NeedsHibernate(TQuorEditControllerAction action, int32_t state,
                        TQuorEditCtrlDragObject* params) override;
    void OnObjectClick(int32_t index, int32_t column) override;
    void DoDragStart(TQuorEditCtrlDragObject* object) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    uint32_t GetControllerTypeID() override;
    void DoClearObjectList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* owner) override;

    // The kind chosen through the frame (1 central list, 2 channel list, 0 none); true when it changed.
    bool SetKFKind(qint32 kind);
    // The chosen kind; with none chosen and a key in context, the carrier's own kind becomes it.
    qint32 GetKFKind();
    // The key carrier's kind; 0 without a carrier.
    qint32 GetCarrierKind() const;
    // The kind of the single root above the key's present function; 0 without a key, without a
    // function or when the function lies below more than one root.
    qint32 GetKeyFunctionKind() const;

    Krd_ns::IKey* GetKey() const { return FKey; }
    Krd_ns::IKeyCarrier* GetKeyCarrier() const { return FKeyCarrier; }
    const TKFFilter& GetFilter() const { return *FFilter; }
    qint32 GetRootIndex() const { return FRootIndex; }
    const QString& GetRootName() const { return FRootName; }

    void SetOnKeyEditStarted(TControllerEvent event) { FOnKeyEditStarted = std::move(event); }

    // The placeholder texts.
    static const QString& InvalidInfoText();
    static const QString& NoFunctionsText();
    static const QString& SelectKeyText();

private:
    Keyfunctions_ns::TKFStructInfo* NodeOf(Bo_ns::IQuorEditObject* object) const;
    // The function's item of the project the tree works in; none without one.
    Bo_ns::IItemIDProvider* InfoObjectOf(const Keyfunctions_ns::TKFStructInfo& node);
    // Every carried structure entry's object becomes the function's item.
    void CarryFunctions(TQuorEditCtrlDragObject* params);
    bool CarriesOnlyFunctions(TQuorEditCtrlDragObject* params) const;

    std::unique_ptr<TKFFilter> FFilter;
    Krd_ns::IKeyCarrier* FKeyCarrier = nullptr;
    Krd_ns::IKey* FKey = nullptr;
    QString FRootName = QStringLiteral("KFTreeRoot");
    qint32 FRootIndex = -1;
    TControllerEvent FOnKeyEditStarted;
    qint32 FForcedKind = 0;
    // The listed structure entries: copies, so that a reload of the configuration leaves the
    // lists valid until they are refilled.
    std::vector<std::unique_ptr<Keyfunctions_ns::TKFStructInfo>> FNodes;
};
