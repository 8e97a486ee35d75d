#pragma once
// The icon editor, kind "Icon": a bitmap of the program's resources, named by the definition's
// data text, at 10/10 with the label centred beside it. It binds no property. Main thread only.
#include "TQuorEditorBase.h"

class TQuorEdit_InfoIcon : public TQuorEditorBase
{
public:
    using TQuorEditorBase::TQuorEditorBase;
    ~TQuorEdit_InfoIcon() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();

    bool IsNameInList(const QString& name, const Bo_ns::TObjectsList& list) override;
    void DoBeginUpdate() override;
    void DoUpdate() override;
    void DoClear() override;
    QString GetInfoText() override;
    bool InitFactoryInfo() override;
    bool SetDefaultSize() override;

    QLabel* GetIconImage() const { return FIconImage; }
    const QString& GetResourceName() const { return FResourceName; }

private:
    QPointer<QLabel> FIconImage;
    QString FResourceName;
};
