#pragma once
// The logic link list editor, kind "LogicLinkMulti": lists the logic-ID properties that the bound
// text names ("Logic", "Source") and edits the selected one in a logic link field; the row it
// showed is selected again after the list is rebuilt. Main thread only.
#include "TQuorEdit_LinkListBase.h"
#include "TQuorLogicLink.h"

#include "TVSTNodeDataHlpr.h"

#include <memory>

namespace Krd_ns {
class TLogicID;
}

class TQuorEdit_LogicLinkMulti : public TQuorEdit_LinkListBase
{
public:
    struct TLogicNodeData : TLinkRow
    {
        Krd_ns::TLogicID* ID = nullptr;
        void Reset() override
        {
            TLinkRow::Reset();
            ID = nullptr;
        }
    };

    TQuorEdit_LogicLinkMulti(IQuorEditorGUIFrame* frame, QWidget* parent, TQuorEditControllerBase* dataSource,
                             const QString& propertyName);
    ~TQuorEdit_LogicLinkMulti() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();
    bool InitFactoryInfo() override;
    void DoClear() override;
    void FreeNode(TVSTNode* node) override;

    TQuorLogicLink* GetLink() const;
    // The row remembered for the next rebuild; -1 for none.
    int GetRememberedRow() const { return FRowIndex; }

protected:
    TQuorLinkEdit* CreateLinkEdit() override;
    QString FirstColumnCaption() const override { return QStringLiteral("Logic"); }
    TLinkRow* MakeRow(TVSTNode* node) override;
    void FillRow(TLinkRow* row, Bo_ns::IQuorPropertyManager* owner) override;
    void ShowRow(TLinkRow* row) override;
    void SendSelect(TLinkRow* row) override;
    Bo_ns::IQuorClass* AcceptedDrop(TQuorEditCtrlDragObject* drag, TLinkRow* row) override;
    Bo_ns::IQuorClass* PendingValue() override;
    void RestoreSelection() override;

private:
    std::unique_ptr<TVSTNodeDataHlpr<TLogicNodeData>> FRows;
    int FRowIndex = -1;
};
