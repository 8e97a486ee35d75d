#pragma once
// The "Audio and Logic IDs View" tool window: how the active project's address spaces are used,
// the logic, audio and pot ranges the providers occupy per device (with the free stretches
// between them as rows of their own) and the IDs they offer, and the one edit it allows, moving
// a device's logic provider to another base together with every reference into it.
//
// The lists show the state of the last refresh; the main window takes the project away before
// the project changes, which empties them.
//
// Threads: main thread only.
#include "TTreeText.h"
#include "TVSTTreeModel.h"

#include <QMainWindow>

#include <functional>
#include <initializer_list>
#include <memory>

namespace Bo_ns {
class IBlockObject;
}
namespace Krd_ns {
class IAudioIDProvider;
class IBaseDevice;
class IKRProject;
class ILogicProviderID;
} // namespace Krd_ns

class QAction;
class QGroupBox;
class QSplitter;
class QTabWidget;
class QToolButton;
class TCtrlItemIDProviderTree;
class TLogicIDsViewFrmData;
class TVTFilterableStringTree;
struct TQuorEditCtrlBaseInit;

class TLogicIDsViewFrm : public QMainWindow, public IVSTNodeSource
{
    Q_OBJECT

public:
    // The data of a node of an audio ID list.
    struct TAPIDNodeData : TVSTNodeRecord
    {
        Krd_ns::IAudioIDProvider* Provider = nullptr;
        TTreeText Text;
    };
    // A row of an audio range list; a gap row has type 0.
    struct TAPIDRangeNodeData
    {
        Krd_ns::IBaseDevice* Device = nullptr;
        quint32 TypeNumber = 0;
        quint32 Base = 0;
        quint32 Count = 0;
        TTreeText Text;
    };
    // A provider of an audio ID list with its block object, taken at the refresh while it was
    // alive: a later look asks the object registry about that object, never the provider.
    struct TAPIDProviderRef
    {
        Krd_ns::IAudioIDProvider* Provider = nullptr;
        Bo_ns::IBlockObject* Object = nullptr;
    };

    // The pages in their order.
    enum EPage { PageLogic = 0, PageAudioSources = 1, PageAudioSinks = 2, PagePotentiometer = 3, PageIDProvider = 4 };

    // The relocation's number box: caption, prompt and the proposed text in, the entered text out;
    // false when cancelled. Tests replace it.
    using TInputQuery = std::function<bool(const QString& caption, const QString& prompt, QString& text)>;
    static TInputQuery& InputQuery();

    explicit TLogicIDsViewFrm(QWidget* parent = nullptr);
    ~TLogicIDsViewFrm() override;

    // The one form; none before the start made it and after the stop freed it.
    static TLogicIDsViewFrm* Instance();

    // The project shown; none empties every list.
    void SetProject(Krd_ns::IKRProject* project);
    Krd_ns::IKRProject* GetProject() const { return FProject; }

    // Refreshes the page (EPage).
    void RefreshActnExecute(int page);
    void OnTopActnExecute();
    void CloseActnExecute();
    // The provider of the first selected row of the logic ranges is moved to a base the user enters.
    void RelocateLogicExecute();
    // Whether that row carries a provider; also sets the action's state.
    bool RelocateLogicUpdate();
    // Asks for a new base of the provider and moves it there when the block is free.
    void RelocateLogic(Krd_ns::ILogicProviderID* provider);

    void RefreshLogicIDs2();
    void RefreshAudioIDs();
    void RefreshPotIDs2();
    // Orders a list's rows by the texts of a column (numbers by value); the header's arrow shows it.
    void SortList(TVTFilterableStringTree* list, int column, Qt::SortOrder order);
    void IDProviderEC_SetON(bool on);
    bool IsIDProviderOn() const { return m_idProviderOn; }
    TCtrlItemIDProviderTree* IDProviderTree() const { return m_idProviderTree.get(); }

    QTabWidget* PageControl1 = nullptr;
    QWidget* Panel1 = nullptr;
    QGroupBox* GroupBox1 = nullptr;
    QGroupBox* GroupBox2 = nullptr;
    QSplitter* Splitter1 = nullptr;
    TVTFilterableStringTree* VSTLIDRanges = nullptr;
    TVTFilterableStringTree* VSTLIDs = nullptr;
    QWidget* Panel11 = nullptr;
    QSplitter* Splitter3 = nullptr;
    TVTFilterableStringTree* VSTInputAPIDRanges = nullptr;
    TVTFilterableStringTree* VSTInputAPIDs = nullptr;
    QWidget* Panel10 = nullptr;
    QSplitter* Splitter4 = nullptr;
    TVTFilterableStringTree* VSTOutputAPIDRanges = nullptr;
    TVTFilterableStringTree* VSTOutputAPIDs = nullptr;
    QGroupBox* GroupBox4 = nullptr;
    QSplitter* Splitter2 = nullptr;
    TVTFilterableStringTree* VSTPIDRanges = nullptr;
    TVTFilterableStringTree* VSTPIDs = nullptr;
    TVTFilterableStringTree* VST_IDProvider = nullptr;
    QAction* RefreshActn = nullptr;
    QAction* OnTopActn = nullptr;
    QAction* CloseActn = nullptr;
    QAction* RelocateLogicActn = nullptr;
    QToolButton* ToolButton2 = nullptr;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // IVSTNodeSource
    void InitNode(TVSTNode* node, bool reinit) override;
    int InitChildren(TVSTNode* node) override;
    QVariant NodeData(TVSTNode* node, int column, int role) override;
    Qt::ItemFlags NodeFlags(TVSTNode* node, int column) override;
    void FreeNode(TVSTNode* node) override;

private:
    void BuildForm();
    TVTFilterableStringTree* MakeList(QWidget* parent, const char* name, const QList<QPair<QString, int>>& columns);
    // The lists' filters are cleared and the rows sorted again as their headers show.
    void BeginRefresh(std::initializer_list<TVTFilterableStringTree*> lists);
    void EndRefresh(std::initializer_list<TVTFilterableStringTree*> lists);
    // Takes the active project again and shows or hides the range panels by the mode.
    void TakeActiveProject();
    void FormActivate();
    void PageControl1Change();
    void PageControl1Changing(int leaving);
    void CurrentPageChanged(int page);
    // The list a node belongs to.
    TVTFilterableStringTree* ListOf(const TVSTNode* node) const;
    const TTreeText* RowOf(const TVSTNode* node) const;
    static int Mode();

    Krd_ns::IKRProject* FProject = nullptr;
    std::unique_ptr<TLogicIDsViewFrmData> FData;
    // The "IDProvider" page's controller on VST_IDProvider, in the data's container.
    std::unique_ptr<TQuorEditCtrlBaseInit> m_idProviderInit;
    std::unique_ptr<TCtrlItemIDProviderTree> m_idProviderTree;
    int m_openPage = PageLogic;
    bool m_idProviderOn = false;
};
