#pragma once
// The project's diary, newest entry first: each entry a cell of several lines (time stamp, user
// and hidden marker in bold, then the message). It also keeps the project's user note, the
// message the user is writing: set, reverted to the text after the last entry, and turned into
// a new entry. The history window shows every entry, the project frame only the five newest
// (option 8). Main thread only.
#include "TEditControllerKRBOBase.h"

namespace Bo_ns {
class IBOBaseVector;
}
namespace Krd_ns {
class IKRHistory;
}

class TEditControllerHistoryEdit : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindHistoryEdit;
    // Saves the user note as a new entry.
    static constexpr TQuorEditControllerAction kActionSaveNote = 100;
    // Only the newest entries are listed.
    static constexpr int kOptionNewestOnly = 8;
    static constexpr int kNewestCount = 5;

    TEditControllerHistoryEdit(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init);

    QString GetClassName() const override { return QStringLiteral("TEditControllerHistoryEdit"); }
    QString GetElementName() override { return QStringLiteral("History"); }
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    // A note change is named by what it does ("Set User Note Text", "Revert History Text").
    QString GetActionCaption(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    void MeasureRowHeight(Bo_ns::IQuorEditObject* object, int& height) override;
    void DrawCell(Bo_ns::IQuorEditObject* object, uint32_t flatIndex, QPainter& painter, int column,
                  const QString& text, const QRect& rect, bool& defaultDraw) override;
    bool IsObjectVisible(Bo_ns::IQuorEditObject* object) override;
    void RegisterActions() override;
    Bo_ns::IBlockObject* GetActionTarget(Bo_ns::TListObject* entry,
                                         TQuorEditControllerAction action) override;
    // A note change saves the project, which holds the note.
    Bo_ns::IBlockObject* GetActionUndoObject(TQuorEditControllerAction action) override;
    bool DoOnAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params, bool& handled,
                    bool& updateView) override;
    void InitOptions() override;
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params,
                      void* source) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    uint32_t GetControllerTypeID() override { return kControllerTypeID; }

    // Entries whose hidden value is above the level are not shown; a change refreshes the view.
    void SetHiddenLevel(uint8_t level);
    uint8_t GetHiddenLevel() const { return FHiddenLevel; }
    QString GetUserNote();
    // True when the note changed; the same text changes nothing and records no step.
    bool SetUserNote(const QString& text);
    void RefreshNoteCopy();
    bool CanRevertUserNote();
    // Back to the note as it was after the last entry this controller added.
    void RevertUserNote();
    bool HasUserNote();
    // Runs the save action (100), which the host may still cancel.
    int SaveNoteToHistory();
    // A new entry holding the note; the note is emptied. False without a history.
    bool AddNoteEntry();
    // The selected visible entries as text, each followed by a row of asterisks; the clipboard
    // takes it even when it is empty.
    void CopySelectedToClipboard();
    // The text CopySelectedToClipboard puts on the clipboard.
    QString SelectedText();

    Krd_ns::IKRHistory* GetHistory() const { return FHistory; }

private:
    // The first line of an entry (time stamp, user, marker) and its trimmed message.
    static QString HeadLine(Bo_ns::IQuorPropertyManager* entry);
    static QString TrimmedMessage(Bo_ns::IQuorPropertyManager* entry);
    static uint8_t HiddenValue(Bo_ns::IQuorPropertyManager* entry);
    // The entry's property manager; none for anything that is not a history entry.
    static Bo_ns::IQuorPropertyManager* EntryOf(Bo_ns::IQuorEditObject* object);
    // The height of one text line in the view's font.
    int TextHeight() const;
    bool ChangeNote(const QString& text, const QString& valueText);

    uint8_t FHiddenLevel = 0;
    QString FNoteCopy;
    Bo_ns::IBOBaseVector* FHistoryVector = nullptr;
    Krd_ns::IKRHistory* FHistory = nullptr;
};
