#pragma once
// The controller behind the talkback matrix of a project: a grid whose row 0 and column 0 name the
// members and whose other cells are the connections from the row's member (source) to the
// column's member (destination). It adds and removes members within the system's size, toggles a
// cell's connection, priority and list flags by clicks on the cell's parts, sets whole rows of
// list flags, and aims the source frames at a member's source and red-light logic. Main thread
// only.
#include "TEditControllerKRBOBase.h"

#include <memory>

class TGridVisualizer;
class TQuorAudioFrm;
class TQuorLogicFrame;
namespace Bo_ns {
class IBOBaseVector;
class TQuorEditObjectDummy;
} // namespace Bo_ns
namespace Krd_ns {
class ITalkbackMatrix;
class ITalkbackMember;
class ITalkbackSystem;
} // namespace Krd_ns
namespace Quor_ctrls {
class TQuorGrid;
}

class TEditControllerTalkback : public TEditControllerKRBOBase
{
public:
    static constexpr uint32_t kControllerTypeID = kCtrlKindTalkback;
    static constexpr TQuorEditControllerAction kActionSelectAudio = 102;
    static constexpr TQuorEditControllerAction kActionSelectLogic = 103;
    static constexpr TQuorEditControllerAction kActionListAll = 104;
    static constexpr TQuorEditControllerAction kActionListNone = 105;
    static constexpr TQuorEditControllerAction kActionListUnassigned = 106;
    // The parts of a cell that answer clicks.
    enum TCellClick : uint32_t { ccConnection = 0, ccPriority = 1, ccList = 2 };
    static constexpr int kDefaultColWidth = 66;
    static constexpr int kFirstColWidth = 110;

    // The screen's pixels per inch scale the grid's widths; 0 asks the screen.
    TEditControllerTalkback(IQuorEC_Container* container, TQuorEditCtrlBaseInit* init, int dpi = 0);
    ~TEditControllerTalkback() override;

    QString GetClassName() const override { return QStringLiteral("TEditControllerTalkback"); }
    uint32_t GetControllerTypeID() override;
    QString GetElementName() override { return QStringLiteral("Talkback"); }
    bool InitContext(TQuorEditControllerBase* remote) override;
    bool GetContextFromController(TQuorEditControllerBase* remote, Bo_ns::IBlockObject*& context) override;
    void OnFillObjectsList(Bo_ns::TObjectsList* list, Bo_ns::TListObject* parent, int16_t level) override;
    bool IsRealObject(Bo_ns::IQuorEditObject* object) override;
    bool IsActionEnabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params) override;
    void RegisterActions() override;
    bool DoAddElement(Bo_ns::IQuorEditObject*& object, TQuorEditCtrlDragObject* params, void* source) override;
    QString GetCellText(Bo_ns::IQuorEditObject* object, int column) override;
    void DrawCell(Bo_ns::IQuorEditObject* object, uint32_t flatIndex, QPainter& painter, int column,
                  const QString& text, const QRect& rect, bool& defaultDraw) override;

    // A click on a part of the cell of (source, destination), as the grid's click areas run it.
    void ClickCell(uint32_t source, uint32_t destination, uint32_t part);
    // The member list of the project's talkback system, or none.
    static Bo_ns::IBOBaseVector* MemberListOf(Bo_ns::IBlockObject* system);
    Krd_ns::ITalkbackMatrix* GetMatrix() const { return FMatrix; }
    Quor_ctrls::TQuorGrid* GetGrid() const { return FGrid; }

private:
    void OnSelectSource(QObject* sender);
    void OnListRow(QObject* sender);
    // The member of the one selected row; none for the header row or several rows.
    Krd_ns::ITalkbackMember* SingleSelectedMember(int32_t* row);
    Krd_ns::ITalkbackMember* MemberAt(uint32_t index);
    TGridVisualizer* Visualizer() const;
    void KeepFirstColWidth();

    Quor_ctrls::TQuorGrid* FGrid = nullptr;
    Krd_ns::ITalkbackMatrix* FMatrix = nullptr;
    Krd_ns::ITalkbackSystem* FSystem = nullptr;
    uint32_t FLimit = 0;
    int FFirstColWidth = 0;
    TQuorLogicFrame* FLogicFrame = nullptr;
    TQuorAudioFrm* FAudioFrame = nullptr;
    QObject* FAudioLink = nullptr;
    QObject* FLogicLink = nullptr;
    std::unique_ptr<Bo_ns::TQuorEditObjectDummy> FHeader;
};
