#pragma once
// The potentiometer editor, kind "Potentiometer": a knob that shows a whole-number property of
// the selected object with its caption and units and writes a turn through Change Property to
// every selected object. Over an item-ID property with items the knob's positions are the
// indices 0 … count − 1 of the items, sorted by ID, and the value field names the item.
// Main thread only.
#include "TQuorEditorBase.h"

#include "ListObject.h"
#include "TQuorPotCtrl.h"

class TQuorEdit_Pot : public TQuorEditorBase
{
public:
    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_Pot() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    void SetFocus() override {}
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override {}
    QString GetInfoText() override;
    bool InitFactoryInfo() override;
    void RegisterOptions() override;
    void ReadOptions(const Bo_ns::TObjectsList& list) override;
    bool SetDefaultSize() override;
    void DoHighlight(bool highlighted) override;

    void OnPotChange(TQuorPotCtrl* sender);
    void OnGetValueStr(TQuorPotCtrl* sender, QString& text);

    TQuorPotCtrl* GetPot() const { return FPot; }
    const Bo_ns::TObjectsList& GetItems() const { return FItems; }

private:
    QPointer<TQuorPotCtrl> FPot;
    bool FHasMin = false;
    bool FHasMax = false;
    bool FHasUnits = false;
    bool FHasMinStr = false;
    Bo_ns::TObjectsList FItems{nullptr, QStringLiteral("EDPotItems")};
};
