/*
 * Adapts the list-and-link base editor to audio IDs. The overrides supply the link control, the
 * row records and their content, what a selected row sends, and which object a drop or the pending
 * value stands for.
 */
#pragma once
// The audio link list editor, kind "AudioLinkMulti": lists the audio-ID properties that the
// bound text names ("Channel", "Source") and edits the selected one in an audio link field.
// Main thread only.
#include "TQuorAudioLink.h"
#include "TQuorEdit_LinkListBase.h"

#include "TVSTNodeDataHlpr.h"

#include <memory>

namespace Krd_ns {
class TAudioID;
}

class TQuorEdit_AudioLinkMulti : public TQuorEdit_LinkListBase
{
public:
    struct TAudioNodeData : TLinkRow
    {
        // The row doesn't own the audio ID: Reset only clears the pointer and deletes nothing.
        Krd_ns::TAudioID* ID = nullptr;
        void Reset() override
        {
            // The inherited fields are cleared too, so a reused record keeps nothing of its former
            // row.
            TLinkRow::Reset();
            ID = nullptr;
        }
    };

    TQuorEdit_AudioLinkMulti(IQuorEditorGUIFrame* frame, QWidget* parent, TQuorEditControllerBase* dataSource,
                             const QString& propertyName);
    ~TQuorEdit_AudioLinkMulti() override;

    static TQuorEditorBase* CreateInstance(IQuorEditorGUIFrame* frame, QWidget* parent,
                                           TQuorEditControllerBase* dataSource, const QString& propertyName);
    static const TQuorClassDocInfo* GetClassDoc();
    bool InitFactoryInfo() override;
    void FreeNode(TVSTNode* node) override;

    TQuorAudioLink* GetLink() const;

protected:
    TQuorLinkEdit* CreateLinkEdit() override;
    QString FirstColumnCaption() const override { return QStringLiteral("Channel"); }
    TLinkRow* MakeRow(TVSTNode* node) override;
    void FillRow(TLinkRow* row, Bo_ns::IQuorPropertyManager* owner) override;
    void ShowRow(TLinkRow* row) override;
    void SendSelect(TLinkRow* row) override;
    Bo_ns::IQuorClass* AcceptedDrop(TQuorEditCtrlDragObject* drag, TLinkRow* row) override;
    Bo_ns::IQuorClass* PendingValue() override;

private:
    // Holds records of the derived row type, which convert to the TLinkRow pointers that the
    // overrides above exchange with the base class.
    std::unique_ptr<TVSTNodeDataHlpr<TAudioNodeData>> FRows;
};
