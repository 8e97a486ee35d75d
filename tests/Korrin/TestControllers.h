#pragma once
// Controllers for the application tests: a project-data controller of any kind that counts
// its initialisations and the action states of other controllers it heard, and a factory that
// makes them (and the project tree) for the kinds the application asks for.
#include "TCtrlKRProjectTree.h"
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"
#include "TKR5AppCtrlFactory.h"

class TRecordingKRController : public TEditControllerKRBOBase
{
public:
    TRecordingKRController(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init, uint32_t kind)
        : TEditControllerKRBOBase(container, init), m_kind(kind)
    {
    }
    uint32_t GetControllerTypeID() override { return m_kind; }
    void SetSupportedActions(const TQuorECActionSet& actions) { FSupportedActions = actions; }
    void DoOnNotifyActionState(TQuorEditControllerBase* master, TQuorEditControllerBase* sender,
                               TQuorEditControllerAction action, int32_t state,
                               TQuorEditCtrlDragObject* params) override
    {
        if (master != this)
            ++m_notified;
        TEditControllerKRBOBase::DoOnNotifyActionState(master, sender, action, state, params);
    }
    void Initialize() override
    {
        ++m_initialized;
        TEditControllerKRBOBase::Initialize();
    }
    int NotifiedCount() const { return m_notified; }
    int InitializeCount() const { return m_initialized; }

private:
    uint32_t m_kind;
    int m_notified = 0;
    int m_initialized = 0;
};

class TRecordingCtrlFactory : public TKR5AppCtrlFactory
{
protected:
    TQuorEditControllerBase* ConstructController(IQuorEC_Container* container, uint32_t kind,
                                                 TQuorEditCtrlBaseInit* init) override
    {
        switch (kind) {
        case kCtrlKindProjectTree: return new TCtrlKRProjectTree(container, init);
        case kCtrlKindKRBOBase:
        case kCtrlKindOutputFct:
        case kCtrlKindObjGroups:
        case kCtrlKindKeyFunctionTree:
        case kCtrlKindMessages:
        case kCtrlKindClipboardKRData: return new TRecordingKRController(container, init, kind);
        default: return TKR5AppCtrlFactory::ConstructController(container, kind, init);
        }
    }
};
