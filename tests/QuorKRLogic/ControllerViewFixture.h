#pragma once
// One controller's view in a window over a project made on the seed database: the test opens a
// controller of its kind on the view, runs its actions by id, reads the view's cell texts and the
// last undo step's caption, records the messages shown (answered unattended), and under an X
// server saves the window as a picture for a person to look at.
#include "SeedKRProjectTest.h"

#include "KRVisualizerFactory.h"
#include "TKRCtrlFactory.h"

#include "TQuorECContainerBase.h"
#include "TLinkCtrlNotify.h"
#include "TQuorEditClipboard.h"
#include "TQuorEditControllerBase.h"
#include "TQuorGrid.h"
#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"
#include "VisualizerFactory.h"

#include "BOBaseVector.h"
#include "IUndoManager.h"
#include "Consts.h"
#include "KRProject.h"
#include "KRProjectManager.h"
#include "IOUnit.h"
#include "NetDevice.h"
#include "VirtualMixer.h"
#include "UndoStep.h"

#include "TQuorMessagePresenter.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <initializer_list>
#include <ostream>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace krlogictest {

// A message the controller showed, with the text the engine made of it.
struct TShownMessage
{
    uint32_t Id = 0;
    QString Text;
    QString Letters;
};

// The notice a controller sends as it goes that its link control is gone: the controller it names
// and the side; null and -1 while none was sent.
struct TLinkGone
{
    IQuorEditController* Controller = nullptr;
    int Side = -1;
};

// One registered action as a menu shows it.
struct TRegisteredAction
{
    int Id = 0;
    QString Key;
    QString Caption;
    QString Shortcut;
    bool operator==(const TRegisteredAction&) const = default;
};
inline std::ostream& operator<<(std::ostream& out, const TRegisteredAction& action)
{
    return out << action.Id << " " << action.Key.toStdString() << " \"" << action.Caption.toStdString() << "\" "
               << action.Shortcut.toStdString();
}

// The container of the fixture's controllers: it hands them the fixture's edit clipboard.
class TFixtureContainer : public TQuorECContainerBase
{
public:
    IQuorEditClipboard* GetClipboard() override { return clipboard; }
    IQuorEditClipboard* clipboard = nullptr;
};

template <class TView = TVTFilterableStringTree>
class ControllerViewFixture : public SeedKRProjectTest
{
protected:
    void SetUp() override
    {
        SeedKRProjectTest::SetUp();
        container.clipboard = &clipboard;
        // Every change of the clipboard is a new change stamp, however fast the test runs.
        clipboard.SetTickSource([tick = 0u]() mutable { return ++tick; });
        SetVisualizerFactory(&CreateKRVisualizer);
        Quorinfo_ns::TQuorMessagePresenter presenter;
        presenter.ShowForm = [this](int, const QString& text, uint32_t id, const QString& letters) {
            shown.push_back({id, text, letters});
            if (answers.empty())
                return 0;
            const int answer = answers.front();
            answers.pop_front();
            return answer;
        };
        presenter.ShowSimpleBox = [this](const QString&, const QString& text) { shown.push_back({0, text, {}}); };
        Quorinfo_ns::SetMessagePresenter(presenter);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(12);
        view.setFont(font);
        view.resize(480, 360);
    }
    void TearDown() override
    {
        controller.reset();
        clipboard.Clear();
        Krd_ns::TConstants::Reload();
        Quorinfo_ns::SetMessagePresenter({});
        SetVisualizerFactory({});
        SeedKRProjectTest::TearDown();
    }

    // A controller of the kind on the view, in edit mode, aimed at the context, undo attached; it
    // shares the fixture's container and clipboard.
    template <class TController, class... TArgs>
    TController* Open(Bo_ns::IBlockObject* context, TArgs&&... args)
    {
        TQuorEditCtrlBaseInit init;
        return OpenWithInit<TController>(context, init, std::forward<TArgs>(args)...);
    }
    // The same with the init record of the controller's kind, which the caller has filled.
    template <class TController, class TInit, class... TArgs>
    TController* OpenWithInit(Bo_ns::IBlockObject* context, TInit& init, TArgs&&... args)
    {
        controller.reset();
        init.Control = &view;
        auto made = std::make_unique<TController>(std::forward<TArgs>(args)..., &container, &init);
        TController* raw = made.get();
        controller = std::move(made);
        raw->Initialize();
        raw->SetEditMode(cmEdit);
        raw->SetContext(context, true, nullptr);
        raw->AttachUndoManager();
        return raw;
    }

    // A network device of the project with its label, and a mixer added to it as the user adds one.
    Krd_ns::TNetDevice* AddNetDevice(const QString& label)
    {
        auto* device = dynamic_cast<Krd_ns::TNetDevice*>(manager->AddDevice(7, nullptr));
        if (device)
            device->AsKRO()->GetLabelValue()->SetText(label);
        return device;
    }
    // The device's next mixer for the test: a new device comes with its first mixer, which the
    // first call hands out; every later call adds one as the user adds one.
    Krd_ns::TVirtualMixer* AddVirtualMixer(Krd_ns::TNetDevice* device)
    {
        if (!device)
            return nullptr;
        const size_t taken = mixersTaken[device]++;
        const std::vector<Krd_ns::IVirtualMixer*> mixers = device->GetVirtualMixers();
        Krd_ns::IVirtualMixer* mixer = taken < mixers.size() ? mixers[taken] : device->AddVirtualMixer();
        return dynamic_cast<Krd_ns::TVirtualMixer*>(mixer);
    }
    std::map<Krd_ns::TNetDevice*, size_t> mixersTaken;
    // A network device of the kind under its own number with the defaults of a new one and the
    // label; null when the project does not find it under that number.
    template <class TDevice = Krd_ns::TNetDevice>
    TDevice* AddNumberedDevice(quint32 number, const QString& label)
    {
        Bo_ns::IBOBaseVector* devices = active->GetNetDevices();
        auto* device = new TDevice(devices->GetBlockObject());
        device->SetID(number, 1);
        devices->InsertElem(quint32(-1), device, false);
        device->InitNewDevice();
        device->SetNewDeviceDefaults();
        device->AsKRO()->GetLabelValue()->SetText(label);
        return active->GetDevice(number) == static_cast<Krd_ns::IBaseDevice*>(device) ? device : nullptr;
    }
    // The seed database's part type of the name ("PT_...").
    quint32 PartType(const char* name)
    {
        return quint32(db->GetConstByName(QStringLiteral("PARTTYPE.") + QLatin1String(name)).Value);
    }
    // A unit of the seed part type in the mode (a part mode number) under the number on the
    // device, with its label; null when the number is taken.
    Krd_ns::TIOUnit* AddSeedUnit(Krd_ns::TNetDevice* device, quint32 number, const char* type, const QString& label,
                                 quint32 mode = 0)
    {
        Krd_ns::TIOUnit* unit = device ? device->AddUnit(number) : nullptr;
        if (!unit)
            return nullptr;
        unit->SetPartType(PartType(type), &mode, nullptr, nullptr);
        unit->GetLabelValue()->SetText(label);
        return unit;
    }

    // A device constant as the constants file would give it, for the test's length.
    static void SetConst(const QString& key, quint32 value)
    {
        Krd_ns::TConstants::SetValue(QStringLiteral("Default"), key, value);
    }

    // The controller's actions in the order it registered them.
    std::vector<TRegisteredAction> Actions()
    {
        std::vector<TRegisteredAction> actions;
        for (QAction* action : controller->GetActionList()->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
            actions.push_back({action->data().toInt(), action->objectName(), action->text(),
                               action->shortcut().toString(QKeySequence::PortableText)});
        return actions;
    }

    bool Run(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params = nullptr)
    {
        return controller->ExecuteAction(action, params);
    }
    // Selects exactly the rows (flat indices).
    void SelectRows(std::initializer_list<uint32_t> rows)
    {
        controller->ClearSelection(true);
        for (uint32_t row : rows)
            ASSERT_TRUE(controller->SelectByIndex(row)) << row;
    }

    // Clicks the registered action as a menu or button does: nothing when it is disabled. False
    // when there is no such action or it was disabled.
    bool Trigger(TQuorEditControllerAction action)
    {
        controller->GetActionList();
        QAction* registered = controller->GetAction(action);
        if (!registered)
            return false;
        controller->UpdateActions();
        if (!registered->isEnabled())
            return false;
        registered->trigger();
        return true;
    }
    bool Enabled(TQuorEditControllerAction action, TQuorEditCtrlDragObject* params = nullptr)
    {
        return controller->IsActionEnabled(action, params);
    }

    // Releases the controller and answers the last link-gone notice it sent as it went. The record
    // lives only while the message is sent: it is read then.
    TLinkGone ReleaseNoticingLinkGone()
    {
        TLinkGone gone;
        app.onReceived = [&gone](uint32_t msg, quintptr w, intptr_t l) {
            if (msg == TLinkCtrlNotify::kMsgLinkControlGone)
                gone = {reinterpret_cast<TLinkCtrlNotify*>(w)->Controller, int(l)};
        };
        controller.reset();
        app.onReceived = {};
        return gone;
    }

    // The tree's column captions, as the hosting frame sets them up (a tree has one column else).
    void SetColumns(const QStringList& captions)
    {
        if constexpr (std::is_base_of_v<TVTFilterableStringTree, TView>)
            view.Model()->SetColumns(captions);
    }

    // The view's rows under the parent (top level when invalid) and a cell's text.
    int RowCount(const QModelIndex& parent = {})
    {
        if constexpr (std::is_base_of_v<QAbstractItemView, TView>) {
            QAbstractItemModel* model = view.model();
            return model ? model->rowCount(parent) : 0;
        } else {
            return view.RowCount();
        }
    }
    QString Cell(int row, int column, const QModelIndex& parent = {})
    {
        if constexpr (std::is_base_of_v<QAbstractItemView, TView>) {
            QAbstractItemModel* model = view.model();
            return model ? model->index(row, column, parent).data().toString() : QString();
        } else {
            QString text;
            view.GetCellText(column, row, text);
            return text;
        }
    }
    // One column's texts, top to bottom.
    QStringList Column(int column, const QModelIndex& parent = {})
    {
        QStringList texts;
        for (int row = 0; row < RowCount(parent); ++row)
            texts << Cell(row, column, parent);
        return texts;
    }
    // One row's texts, left to right, over the columns asked for.
    QStringList Row(int row, int columns, const QModelIndex& parent = {})
    {
        QStringList texts;
        for (int column = 0; column < columns; ++column)
            texts << Cell(row, column, parent);
        return texts;
    }

    Bo_ns::IUndoManager* Undo() { return active->GetUndoManager(); }
    // The caption of the newest undo step; empty when there is none.
    QString LastUndoCaption()
    {
        Bo_ns::IUndoManager* undo = Undo();
        auto* step = undo ? dynamic_cast<Bo_ns::TUndoStep*>(undo->GetLastStep()) : nullptr;
        return step ? step->GetCaption() : QString();
    }
    // The whole history as the manager lists it, for failure messages.
    QString UndoSteps()
    {
        QString text;
        if (Bo_ns::IUndoManager* undo = Undo())
            undo->DumpSteps(text, 0);
        return text;
    }

    // The ids of the messages shown so far, in order.
    std::vector<uint32_t> ShownIds() const
    {
        std::vector<uint32_t> ids;
        for (const TShownMessage& message : shown)
            ids.push_back(message.Id);
        return ids;
    }

    // Whether pictures can be taken: only under an X server (the screenshot registrations).
    static bool CanTakePicture() { return QGuiApplication::platformName() == QStringLiteral("xcb"); }
    // Shows the view and saves it under the name in the current folder; the path, or empty when
    // no picture could be taken or saved.
    QString SavePicture(const QString& fileName)
    {
        if (!CanTakePicture())
            return {};
        view.show();
        QCoreApplication::processEvents();
        const QString path = QDir::current().absoluteFilePath(fileName);
        if (!view.grab().save(path))
            return {};
        std::printf("screenshot: %s\n", qPrintable(path));
        return path;
    }

    TKRCtrlFactory factory;
    TFixtureContainer container;
    TQuorEditClipboard clipboard{&factory, &container};
    TView view;
    std::unique_ptr<TQuorEditControllerBase> controller;
    std::vector<TShownMessage> shown;
    std::deque<int> answers;
};

} // namespace krlogictest
