#pragma once
// The tree of the ports a device link can use: the project's devices, each device's link units
// (MADI and interlink units) and each unit's output and input port. Its filter hides the device
// the link is sought for, ports that already carry a link and, unless asked for, all ports.
// Main thread only.
#include "TDeviceLinkPortsTreeData.h"

#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

#include <memory>

class TCtrlPortNodeData;
namespace Krd_ns {
class TAudioID;
}

class TEditControllerDeviceLinkPortsTree : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindDeviceLinkPortsTree;
    // Node kinds: ports below 98 (98 itself is no port), devices and link units above it.
    static constexpr quint32 kKindMADIPort = 2;
    static constexpr quint32 kKindInterlinkPort = 3;
    static constexpr quint32 kKindNoPort = 98;
    // The picker confirms any node of a kind below this one.
    static constexpr quint32 kKindSelectableBelow = 99;
    static constexpr quint32 kKindDevice = 100;
    static constexpr quint32 kKindLinkUnit = 101;
    // Project notices that name the reference unit as going away.
    static constexpr quintptr kNoticeObjectDeleted = 5;
    static constexpr quintptr kNoticeUnitBeforeDeletion = 10;

    TEditControllerDeviceLinkPortsTree(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerDeviceLinkPortsTree() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerDeviceLinkPortsTree"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }

    bool GetDefaultContext(Bo_ns::IBlockObject*& context, TQuorEditControllerBase* remote) override;
    // The node's caption; "<NO Link Data>" for a cell without node.
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    bool IsObjectVisible(Bo_ns::IQuorEditObject* object) override;
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    intptr_t DoHandleECMsg(uint32_t msg, quintptr wParam, intptr_t lParam) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;

    // The filter and context; the caller that opens the picker sets the filter before the tree
    // is filled.
    TDeviceLinkPortsTreeData& GetTreeData() { return *FTreeData; }
    const TDeviceLinkPortsTreeData& GetTreeData() const { return *FTreeData; }

    static TCtrlPortNodeData* PortNodeOf(Bo_ns::IQuorEditObject* object);

private:
    // Whether the reference unit's output can feed the port of the kind.
    bool CanLinkPorts(const Krd_ns::TAudioID& port, quint32 kind) const;
    bool IsPortVisible(const TCtrlPortNodeData& node) const;

    std::unique_ptr<TDeviceLinkPortsTreeData> FTreeData;
};
