#pragma once
// The controller of the configuration coverage tree: for the active project, per key function,
// per TFT element type and per data class, how many configurations (variants) the objects take
// and, with details on, how many different values each property of a variant takes against how
// many it could take. An analysis view: it registers no actions and changes nothing. The
// coverage window constructs it directly (it has no factory kind). Main thread only.
#include "TEditControllerKRBOBase.h"

#include <QIcon>

#include <vector>

namespace Krd_ns {
class IKRProject;
}
class TValidationBaseNode;

class TEditControllerValidation : public TEditControllerKRBOBase
{
public:
    // The first code past the factory's kinds: no factory kind can be taken for this controller.
    static constexpr uint32_t kControllerTypeID = kCtrlKindLast + 1;
    // The window's tree columns.
    enum : int { colKey = 0, colValue = 1, colCoverage = 2 };

    TEditControllerValidation(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerValidation() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerValidation"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }

    // Variants get property items and items their values from the next context set on.
    void SetDetailMode(bool on) { FDetail = on; }
    bool GetDetailMode() const { return FDetail; }
    Krd_ns::IKRProject* GetProject() const { return FProject; }

    QString GetElementName() override { return QStringLiteral("Validation"); }
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    int GetImageIndex(Bo_ns::IQuorEditObject* object, int column) override;
    // The tree's images: 1 one variant, 2 several, 3 none (0 unused).
    void* GetImageList() override { return &FImages; }
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    void DoClearObjectList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* owner) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;

private:
    static TValidationBaseNode* NodeOf(Bo_ns::IQuorEditObject* object);
    // The texts of a property item, on the object of the variant above it.
    QString PropertyLabel(Krd_ns::IKRObject* object, const QString& property);
    QString CoverageText(TValidationBaseNode* item, Krd_ns::IKRObject* object);
    Krd_ns::IKRObject* VariantObjectAbove(Bo_ns::IQuorEditObject* item);

    Krd_ns::IKRProject* FProject = nullptr;
    bool FDetail = false;
    std::vector<QIcon> FImages;
};
