#pragma once
// The pot link editor, kind "PotLink": a pot link field bound to one pot-function property of the
// selected project object, a "Select..." button that opens the pot sources form on it and, with
// the option "ShowReadOnly", a note when the chosen pot only displays. A pot chosen in the field
// is written through Change Property. Main thread only.
#include "TQuorPotLink.h"
#include "TQuorProjectEditorBase.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>

namespace Krd_ns {
class TPotID;
}

class TQuorEdit_PotLink : public TQuorProjectEditorBase
{
public:
    using TQuorProjectEditorBase::TQuorProjectEditorBase;
    ~TQuorEdit_PotLink() override;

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
    // Reads "ShowStereo" and "ShowReadOnly" from the options text; an empty text leaves both as
    // they were.
    virtual void ReadLinkOptions();

    // Shows the pot in the field with its device, the stereo display and the display-only note.
    void ShowPot(Krd_ns::TPotID* id);

    void OnIDChange(QObject* sender);
    void OnSelectClick();

    TQuorPotLink* GetLink() const { return FLink; }
    QPushButton* GetSelectButton() const { return FSelect; }
    QLabel* GetDisplayOnlyNote() const { return FNote; }

protected:
    // Whether the pot function only displays. The pot references offer no such test yet, so
    // every pot counts as one that controls.
    virtual bool IsDisplayOnly(Krd_ns::TPotID* pot);

private:
    QPointer<TQuorPotLink> FLink;
    QPointer<QPushButton> FSelect;
    QPointer<QLabel> FNote;
    bool FShowStereo = false;
    bool FShowReadOnly = false;
};
