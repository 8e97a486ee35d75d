#pragma once
// The DSP functions of one fixed processing: type name, the catalogue's processing ticks and the
// type's icon. A function is added only for a type the device allows in fixed processings and
// while the limits hold (functions per processing, of the type per processing, of the type on the
// device); Insert places the owner's chosen function in front of the selected one, and a DSP
// function dropped from a palette becomes a new function at the drop row. Sibling IDs follow the
// rows from 0. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

#include "ListObject.h"

#include <QIcon>

#include <functional>
#include <vector>

namespace Bo_ns {
class IBOBaseVector;
} // namespace Bo_ns
namespace Dspfunctions_ns {
struct TDSPFunction;
} // namespace Dspfunctions_ns
namespace Krd_ns {
class IBaseDevice;
class IFixedProc;
class IFixedProcFct;
} // namespace Krd_ns

class TEditControllerFixedProcFct : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindFixedProcFct;
    static constexpr TQuorEditControllerAction kActionConfigure = 101;

    using TConfigureEvent = std::function<void(Krd_ns::IFixedProcFct* function)>;

    TEditControllerFixedProcFct(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerFixedProcFct() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerFixedProcFct"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Fixed Proc. Function"); }
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void RegisterActions() override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    int GetImageIndex(Bo_ns::IQuorEditObject* object, int column) override;
    void* GetImageList() override { return FImages; }
    void OnObjectClick(int32_t row, int32_t column) override;
    bool OnDragOver(TQuorEditCtrlDragObject* object) override;
    void OnDragDrop(TQuorEditCtrlDragObject* object) override;

    // The handler of Insert: a new function of the insert function's type in front of the
    // selected one, at the end without selection.
    virtual void OnInsert(QObject* sender);
    // Whether a function of the catalogue record may be added now.
    bool CanInsertFunction(const Dspfunctions_ns::TDSPFunction* function);

    // Set by the owner: the function Insert adds, the callback that configures a function and the
    // view's images (the catalogue's "Icon" indexes them); none is owned.
    void SetInsertFunction(const Dspfunctions_ns::TDSPFunction* function) { FInsertFunction = function; }
    const Dspfunctions_ns::TDSPFunction* GetInsertFunction() const { return FInsertFunction; }
    void SetOnConfigure(TConfigureEvent event) { FOnConfigure = std::move(event); }
    void SetImages(std::vector<QIcon>* images) { FImages = images; }

    Krd_ns::IFixedProc* GetFixedProc() const { return FFixedProc; }
    Bo_ns::IBOBaseVector* GetFunctions() const { return FFunctions; }
    Krd_ns::IBaseDevice* GetDevice() const { return FDevice; }
    uint32_t GetLimit() const { return FLimit; }
    uint32_t GetDSPMask() const { return FDSPMask; }
    const Bo_ns::TObjectsList& GetAllowedTypes() const { return FAllowedTypes; }

    // The DSP function of a drag item carried alone; none for anything else.
    static const Dspfunctions_ns::TDSPFunction* CarriedFunction(TQuorEditCtrlDragObject* object);

protected:
    // The device's DSP plug-in mask, the high part of the catalogue keys; 0 without DSP data.
    virtual uint32_t ReadDSPMask(Krd_ns::IBaseDevice* device);
    // How many functions of the type the device uses over all its processings; -1 when unknown.
    virtual int CountFunctionUses(Krd_ns::IBaseDevice* device, uint32_t type);

private:
    // The catalogue record of the function's type on this device; none when the catalogue lacks it.
    const Dspfunctions_ns::TDSPFunction* RecordOf(Bo_ns::IQuorEditObject* object);
    bool IsAllowedType(uint32_t type) const;
    void OnConfigure(QObject* sender);
    // Gives the selected (new) function the type.
    void SetSelectedType(uint32_t type);

    Krd_ns::IFixedProc* FFixedProc = nullptr;
    Bo_ns::IBOBaseVector* FFunctions = nullptr;
    Krd_ns::IBaseDevice* FDevice = nullptr;
    uint32_t FLimit = 0;
    uint32_t FDSPMask = 0;
    Bo_ns::TObjectsList FAllowedTypes;
    const Dspfunctions_ns::TDSPFunction* FInsertFunction = nullptr;
    TConfigureEvent FOnConfigure;
    std::vector<QIcon>* FImages = nullptr;
};
