#pragma once
// The bit-field editor, kind "CheckBoxMulti": a bit-field control with one check box per bit of an
// integer property or of an item-ID bit set, each bit labelled with the caption of the item that
// owns that ID in an item-ID definition. The data text is "property, definition type name".
// Toggling a bit writes the whole number back, or, for a bit set, assigns or unassigns the item of
// that bit. Main thread only.
#include "TQuorEditorBase.h"

#include "TQuorBitFieldEdit.h"

class TQuorEdit_Bitfield : public TQuorEditorBase
{
public:
    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_Bitfield() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    bool IsNameInList(const QString& name, const Bo_ns::TObjectsList& list) override;
    void DoBeginUpdate() override;
    void DoEndUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    void DoUpdateEdLabel() override;
    QString GetInfoText() override;
    bool InitFactoryInfo() override;
    void RegisterOptions() override;
    void ReadOptions(const Bo_ns::TObjectsList& list) override;
    bool SetDefaultSize() override;
    void DoHighlight(bool highlighted) override;

    // The bit-change event of the control: the bit already holds its new value.
    void OnBitChanged(QObject* sender, uint32_t bit);

    TQuorBitFieldEdit* GetBitField() const { return FBitField; }
    const QString& GetValueProperty() const { return FValueProperty; }
    const QString& GetIDDefName() const { return FIDDefName; }

private:
    QPointer<TQuorBitFieldEdit> FBitField;
    QString FValueProperty;
    QString FIDDefName;
    bool FColumnsGiven = false;
    bool FInnerMarginGiven = false;
};
