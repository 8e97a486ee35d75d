#pragma once
// The items of one selector source list: number, name, left and right audio source; page breaks
// are double-height rows with their texts in the lower half. Items are added (also by dropping an
// audio source below the list), inserted before the selected one, removed, cut, copied, pasted,
// moved and dragged while the device has room for items over all its lists; an item's sources are
// picked in the audio-source window or dropped on its cells. Main thread only.
#include "KRControllerKinds.h"
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
}
namespace Krd_ns {
class IAudio;
class TAudioID;
class TSelSource;
} // namespace Krd_ns

class TEditControllerSelSourceItems : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindSelSourceItems;
    static constexpr TQuorEditControllerAction kActionPickLeft = 101;
    static constexpr TQuorEditControllerAction kActionPickRight = 102;
    // To the application window: aim the audio-source window at a source and show it.
    static constexpr uint32_t kMsgShowAudioSource = 0x400 + 114;
    static constexpr int kRowHeight = 18;
    static constexpr int kPagebreakRowHeight = 36;

    TEditControllerSelSourceItems(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);
    ~TEditControllerSelSourceItems() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerSelSourceItems"); }
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }
    QString GetElementName() override { return QStringLiteral("Selector List Item"); }
    QString GetContextCaption() override { return QString(); }
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    void MeasureRowHeight(Bo_ns::IQuorEditObject* object, int& height) override;
    void DrawCell(Bo_ns::IQuorEditObject* object, uint32_t flatIndex, QPainter& painter, int column,
                  const QString& text, const QRect& rect, bool& defaultDraw) override;
    bool CanPaste(TQuorEditControllerBase* target) override;
    void RegisterActions() override;
    void OnObjectClick(int32_t index, int32_t column) override;
    bool OnDragOver(TQuorEditCtrlDragObject* object) override;
    void OnDragDrop(TQuorEditCtrlDragObject* object) override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source) override;

    // Add's handler: the new item's left source is picked at once.
    void OnAdd(QObject* sender);
    // Insert before the selected item, one undo step.
    virtual void OnInsert(QObject* sender);

    Bo_ns::IBOBaseVector* GetItems() const { return FItems; }
    Krd_ns::IAudio* GetAudio() const { return FAudio; }
    uint32_t GetLimit() const { return FLimit; }
    // The room left for items over all lists of the device; 0 without audio object.
    uint32_t GetFreeCapacity();
    // The property a column stands for: "SourceRight" for column 3, else "SourceLeft".
    static QString PropertyOfColumn(int32_t column);

protected:
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;

private:
    Krd_ns::TSelSource* SelectedItem();
    Krd_ns::TSelSource* LastItem();
    // Runs Add and selects the new item alone.
    bool AddSelected();
    Krd_ns::TAudioID* SourceOf(Krd_ns::TSelSource* item, const QString& property);

    Bo_ns::IBOBaseVector* FItems = nullptr;
    Krd_ns::IAudio* FAudio = nullptr;
    uint32_t FLimit = 0;
};
