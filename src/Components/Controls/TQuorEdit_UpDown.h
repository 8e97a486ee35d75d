#pragma once
// The up-down editor, kind "UpDown": a label, a number field, stepping buttons bound to it and a
// units text. A typed number is applied on Enter or on leaving the field, a step at once; the
// value is clamped to the type's limits or the options "UDMin" and "UDMax" and written through
// Change Property to every selected object. While typed and not applied the field is light green.
// Main thread only.
#include "TQuorEditorBase.h"

#include <QLineEdit>
#include <QSpinBox>

class TQuorEdit_UpDown : public TQuorEditorBase
{
public:
    // The characters the number field takes.
    static const QString kAllowedChars;
    // The field's colour while a typed text is not applied (a light green).
    static constexpr uint32_t kModifiedColor = 0xDDFFC2;

    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_UpDown() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    void SetFocus() override {}
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    QString GetInfoText() override;
    bool InitFactoryInfo() override;
    void RegisterOptions() override;
    void ReadOptions(const Bo_ns::TObjectsList& list) override;
    bool SetDefaultSize() override;

    // Whether the key reaches the field; Enter applies a modified text first.
    bool OnEditKeyPress(int key, const QString& text);
    void OnEditEnter();
    void OnEditExit();
    void OnUpDownClick();
    void CommitText(const QString& text);

    QLineEdit* GetEdit() const { return FEdit; }
    QSpinBox* GetUpDown() const { return FUpDown; }
    QLabel* GetUnitsLabel() const { return FUnitsLabel; }
    bool IsModified() const { return FModified; }
    int64_t GetMin() const { return FMin; }
    int64_t GetMax() const { return FMax; }
    int64_t GetPosition() const { return FPosition; }

private:
    void MarkModified();
    void SetEditColor(bool modified);
    void WriteValue(int64_t value);
    void ShowPosition();

    QPointer<QLineEdit> FEdit;
    QPointer<QSpinBox> FUpDown;
    QPointer<QLabel> FUnitsLabel;
    QString FAllowedChars = kAllowedChars;
    bool FModified = false;
    bool FHasMin = false;
    bool FHasMax = false;
    bool FHasUnits = false;
    // The limits and position in 64 bits, so that 32-bit unsigned values keep their range.
    int64_t FMin = 0;
    int64_t FMax = 100;
    int64_t FPosition = 0;
};
