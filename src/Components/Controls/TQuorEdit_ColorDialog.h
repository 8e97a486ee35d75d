#pragma once
// The colour editor, kind "ColorDialog": the colour "RGBValue" of the selected objects (whatever
// property the definition names) as six hexadecimal digits RRGGBB on that colour, in black or
// white text by its brightness, and a "Select..." button that opens the colour dialog. A typed
// colour is written on Enter or on leaving the field after a change; the field takes hexadecimal
// digits only, at most six. Every write goes to every selected object through Change Property
// with the value text "Set new Color" and 0xFF in the top byte. Main thread only.
#include "TQuorEditorBase.h"

#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <optional>

class TQuorEdit_ColorDialog : public TQuorEditorBase
{
public:
    // The colour chooser: the colour to start from (0x00BBGGRR) in, the confirmed colour out
    // (nothing when cancelled).
    using TColorChooser = std::function<std::optional<int32_t>(QWidget* parent, int32_t colour)>;

    static constexpr int kDigits = 6;
    // Brightness above which the text is black.
    static constexpr int kBrightThreshold = 136;

    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_ColorDialog() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();
    // Tests set their own chooser; empty: the platform's colour dialog.
    static void SetColorChooser(TColorChooser chooser);

    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    bool SetDefaultSize() override;

    void OnSelectClick();
    void OnEditEnter();
    void OnEditExit(QObject* sender);
    // False when the key is dropped.
    bool OnEditKeyPress(QObject* sender, QChar key, bool ctrl);
    void OnEditKeyDown(QObject* sender, int key);
    void CommitText(const QString& text);
    void WriteColor(int32_t value);

    QLineEdit* GetColorEdit() const { return FColorEdit; }
    QPushButton* GetSelectButton() const { return FSelectButton; }
    bool IsModified() const { return FModified; }

private:
    QPointer<QPushButton> FSelectButton;
    QPointer<QLineEdit> FColorEdit;
    bool FModified = false;
    std::unique_ptr<QObject> FEventFilter;
};
