#pragma once
// The logic link editor, kind "LogicLink": a logic link field bound to one logic-ID property of
// the selected project object and a "Select..." button that opens the logic sources form on it.
// A source chosen in the field is written through Change Property. Main thread only.
#include "TQuorLogicLink.h"
#include "TQuorProjectEditorBase.h"

#include <QPointer>
#include <QPushButton>


class TQuorEdit_LogicLink : public TQuorProjectEditorBase
{
public:
    using TQuorProjectEditorBase::TQuorProjectEditorBase;
    ~TQuorEdit_LogicLink() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    void SetFocus() override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    bool InitFactoryInfo() override;
    bool SetDefaultSize() override;

    void OnIDChange(QObject* sender);
    void OnSelectClick();

    TQuorLogicLink* GetLink() const { return FLink; }
    QPushButton* GetSelectButton() const { return FSelect; }

private:
    QPointer<TQuorLogicLink> FLink;
    QPointer<QPushButton> FSelect;
};
