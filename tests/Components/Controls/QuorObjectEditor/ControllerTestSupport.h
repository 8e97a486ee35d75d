#pragma once
// What the controller tests share: a tree of plain edit objects, a controller
// over it, a visualizer and an application window that record what reaches them.
#include "ControlTypes.h"
#include "EditControllerTrace.h"
#include "IVisualizer.h"
#include "TQuorEditControllerBase.h"
#include "VisualizerFactory.h"

#include "CapturedEngineLog.h"

#include "IBlockObject.h"
#include "IQuorApp.h"
#include "MsgTarget.h"
#include "ObjectGroup.h"
#include "QuorClassBroker.h"
#include "QuorData.h"
#include "QuorEditObject.h"
#include "UIDLookupRecord.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace ectest {

// A named edit object with children.
class TNode : public Bo_ns::TQuorEditObject
{
public:
    explicit TNode(QString name) : m_name(std::move(name)) {}
    QString GetName() const override { return m_name; }
    bool SetName(const QString &name) override
    {
        m_name = name;
        return true;
    }
    void ReleaseEditObject(Bo_ns::IQuorEditObject *) override {}
    TNode *Add(const QString &name)
    {
        children.push_back(std::make_unique<TNode>(name));
        return children.back().get();
    }
    std::vector<std::unique_ptr<TNode>> children;

private:
    QString m_name;
};

// Lists the children of the entry's object (the root node for the top level); the context is
// any block object, the tree stands beside it.
class TTreeController : public TQuorEditControllerBase
{
public:
    TTreeController(IQuorEC_Container *container = nullptr, TQuorEditCtrlBaseInit *init = nullptr)
        : TQuorEditControllerBase(container, init)
    {
    }
    QString GetClassName() const override { return QStringLiteral("TTreeController"); }
    uint32_t GetControllerTypeID() override { return 0x01120099; }
    void OnFillObjectsList(Bo_ns::TObjectsList *list, Bo_ns::TListObject *parent, int16_t level) override
    {
        ++fills;
        TNode *node = level == 0 ? root : dynamic_cast<TNode *>(parent->GetEditObject());
        if (!node)
            return;
        for (auto &child : node->children)
            list->Add(Bo_ns::TListObject(static_cast<Bo_ns::IQuorEditObject *>(child.get()), 0, child->GetName()));
    }
    bool ExecuteAction(TQuorEditControllerAction action, TQuorEditCtrlDragObject *object) override
    {
        executed.push_back(action);
        return object == nullptr;
    }
    void SetCheckState(uint32_t state) override { checkStates.push_back(state); }
    void DoOnSelectChange() override
    {
        ++selectChanges;
        if (onSelectChange)
            onSelectChange();
    }
    using TQuorEditControllerBase::FSupportedActions;
    TNode *root = nullptr;
    int fills = 0;
    int selectChanges = 0;
    std::function<void()> onSelectChange;
    std::vector<TQuorEditControllerAction> executed;
    std::vector<uint32_t> checkStates;
};

// Records the protocol the controller drives.
class TRecordingVisualizer : public IVisualizer
{
public:
    explicit TRecordingVisualizer(QObject *control) : m_control(control) {}
    ~TRecordingVisualizer() override { ++destroyed; }
    void UpdateView(TQuorEditControllerBase *) override { calls.push_back("UpdateView"); }
    void UpdateObjects(const TQuorECIndexSet *indices) override
    {
        calls.push_back("UpdateObjects");
        if (indices)
            refreshed.push_back(*indices);
    }
    void BeginUpdateView(TQuorEditControllerBase *) override
    {
        ++open;
        calls.push_back("Begin");
    }
    void EndUpdateView(TQuorEditControllerBase *) override
    {
        --open;
        calls.push_back("End");
    }
    void SetViewState(uint32_t state) override { viewState = state; }
    uint32_t GetViewState() override { return viewState; }
    void ReleaseController() override { released = true; }
    void RefreshImages() override {}
    QObject *GetControl() override { return m_control; }
    void ScrollToObject(uint32_t) override {}
    uint32_t GetItemCount() override { return items; }
    uint32_t QueryReserved() override { return 0; }

    std::vector<std::string> calls;
    std::vector<TQuorECIndexSet> refreshed;
    int open = 0;
    uint32_t viewState = 1;
    uint32_t items = 1;
    bool released = false;
    static inline int destroyed = 0;

private:
    QObject *m_control;
};

// The process application object with a window that records what it is sent and resolves
// object paths under a root.
class TRecordingApp : public Quorapp::IQuorApp
{
public:
    struct TGot
    {
        uint32_t msg;
        quintptr w;
        intptr_t l;
    };

    TRecordingApp()
        : window([this](uint32_t msg, quintptr w, intptr_t l) -> intptr_t {
              if (msg == Quorapp::WM_QUOR_GETOBJECTBYUID) {
                  auto *record = reinterpret_cast<Bo_ns::TUIDLookupRecord *>(w);
                  record->Result = root ? root->GetByUID(record->UID) : nullptr;
                  return record->Result ? 1 : 0;
              }
              received.push_back({msg, w, l});
              return 7;
          })
    {
        Quorapp::SetProcessQuorApp(this);
    }
    ~TRecordingApp() override { Quorapp::SetProcessQuorApp(nullptr); }
    bool StartUp() override { return true; }
    bool StartComponent(const QString &) override { return false; }
    void ShutDown() override {}
    bool IsInactive() override { return false; }
    bool RegisterComponent(const Quorapp::TQuorAppServiceInfo &) override { return false; }
    Quorapp::IQuorAppService *GetService(const Bo_ns::TQuorClassID &, bool) override { return nullptr; }
    bool ReleaseService(Quorapp::IQuorAppService *, const Bo_ns::TQuorClassID &) override { return false; }
    platform::MsgTarget *GetHandle() override { return &window; }
    bool SetMessageDispatching(uint32_t, platform::MsgTarget *, bool, bool) override { return false; }
    ::IQuorEditorContainerProvider *GetEditorContainerProvider() override { return nullptr; }
    Bo_ns::IObjectTagManager *GetTagManager() override { return nullptr; }
    double GetScaleFactor() override { return 1; }
    uint32_t GetAppVersion() override { return 0; }
    QString GetLockFileName() override { return QString(); }
    bool SetQuorMode(int) override { return false; }
    int GetQuorMode() override { return 0; }
    bool SetVersionCallback(Quorapp::TVersionCallback) override { return false; }
    Inst_ns::IQuorInstaller *GetInstaller() override { return nullptr; }

    int count(uint32_t msg) const
    {
        int n = 0;
        for (const TGot &got : received)
            n += got.msg == msg;
        return n;
    }

    Bo_ns::IBlockObject *root = nullptr;
    std::vector<TGot> received;
    platform::MsgTarget window;
};

// The trace lines of the controllers while it lives.
class CapturedControllerLog : public CapturedEngineLog
{
public:
    explicit CapturedControllerLog(uint32_t mask = 0x3FFFFF0F)
        : CapturedEngineLog(&EditControllerTrace::SetEngine, mask)
    {
    }
};

// A data core, a controller over a three-level tree and a recording visualizer installed
// through the factory for a control of its own.
class ControllerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Bo_ns::InitQuorData();
        SetVisualizerFactory([this](TQuorEditControllerBase *, QObject *c) -> IVisualizer * {
            if (c != &control)
                return nullptr;
            visualizer = new TRecordingVisualizer(c);
            return visualizer;
        });
        // a(a1(a1x), a2), b, c(c1)
        TNode *a = root.Add("a");
        a->Add("a1")->Add("a1x");
        a->Add("a2");
        root.Add("b");
        root.Add("c")->Add("c1");
    }
    void TearDown() override
    {
        m_context.reset();
        SetVisualizerFactory({});
        Bo_ns::DeinitQuorData();
    }
    // A controller in cmEdit over the tree; the context is any object of the tree's
    // choosing, here a path object kept by the test.
    template <class T = TTreeController> std::unique_ptr<T> MakeController(std::initializer_list<int> options = {})
    {
        auto c = std::make_unique<T>(nullptr, nullptr);
        c->root = &root;
        TQuorECOptions set = *c->GetOptions();
        for (int o : options)
            set.set(o);
        c->SetOptions(set);
        c->Initialize();
        return c;
    }
    // Switches on and shows the tree.
    void Show(TTreeController &c)
    {
        c.SetEditMode(cmEdit);
        c.SetContext(context(), true, nullptr);
    }
    // Any block object does as the context: the tree stands beside it.
    Bo_ns::IBlockObject *context()
    {
        if (!m_context) {
            Bo_ns::TQuorClassInfo *info = nullptr;
            m_context.reset(Bo_ns::GetQuorClassBroker()->CreateObject(&Bo_ns::TObjectGroup::ClassID, nullptr, info));
        }
        return dynamic_cast<Bo_ns::IBlockObject *>(m_context.get());
    }

    TNode root{"root"};
    QObject control;
    TRecordingVisualizer *visualizer = nullptr;
    std::unique_ptr<Bo_ns::IQuorClass> m_context;
};

// The same with the action parameters' control types registered.
class TypedControllerTest : public ControllerTest
{
protected:
    void SetUp() override
    {
        ControllerTest::SetUp();
        RegisterControlTypes();
    }
    void TearDown() override
    {
        UnregisterControlTypes();
        ControllerTest::TearDown();
    }
};

// The names of the objects of a list, in order.
inline QStringList EntryNames(const Bo_ns::TObjectsList &list)
{
    QStringList names;
    for (const Bo_ns::TListObject &entry : list)
        names << entry.GetEditObject()->GetName();
    return names;
}

} // namespace ectest

// Readable failure messages for texts.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE
