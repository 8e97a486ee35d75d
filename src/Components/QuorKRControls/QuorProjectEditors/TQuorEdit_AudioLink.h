#pragma once
// The audio link editor, kind "AudioLink": an audio link field bound to one audio-ID property of
// the selected project object, a "Select..." button that opens the audio sources form on it and,
// with the option "EnablePhase", a check box for the source's phase bit. A source chosen in the
// field is written through Change Property; the phase through action 107. Main thread only.
#include "TQuorAudioLink.h"
#include "TQuorProjectEditorBase.h"

#include <QCheckBox>
#include <QPointer>
#include <QPushButton>


class TQuorEdit_AudioLink : public TQuorProjectEditorBase
{
public:
    // Action of the data source that sets the phase bit of an audio-ID property.
    static constexpr uint32_t kActionSetPhase = 107;

    using TQuorProjectEditorBase::TQuorProjectEditorBase;
    ~TQuorEdit_AudioLink() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    void SetFocus() override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    void RegisterOptions() override;
    bool SetDefaultSize() override;
    // Reads "EnablePhase" (named at all) and "ShowStereo" from the options text; an empty text
    // leaves both as they were.
    void ReadLinkOptions();

    void OnIDChange(QObject* sender);
    void OnSelectClick();
    void OnPhaseClick();

    TQuorAudioLink* GetLink() const { return FLink; }
    QPushButton* GetSelectButton() const { return FSelect; }
    QCheckBox* GetPhaseBox() const { return FPhase; }
    bool IsPhaseEnabled() const { return FEnablePhase; }
    bool IsStereoShown() const { return FShowStereo; }

private:
    QPointer<TQuorAudioLink> FLink;
    QPointer<QPushButton> FSelect;
    QPointer<QCheckBox> FPhase;
    bool FEnablePhase = false;
    bool FShowStereo = false;
    // Non-zero while an update sets the controls: their signals then write nothing.
    int FUpdateCount = 0;
};
