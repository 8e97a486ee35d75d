// The "XML View" window: the project written as XML and shown as a tree of names and values,
// F5, the status texts, the node copied to the clipboard, a closed project, and the main
// window's "&XML View".
#include "ProjectViewsFixture.h"

#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"
#include "TXMLViewFrm.h"

#include "BlockObject.h"
#include "IBlockObject.h"
#include "IKRObject.h"
#include "NetDevice.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QKeyEvent>
#include <QStatusBar>

#include <functional>

namespace {

class XMLViewFrm : public ProjectViewsFixture
{
protected:
    TXMLViewFrm* ShowXML()
    {
        form->Action(QStringLiteral("ShowXML"))->trigger();
        return form->findChild<TXMLViewFrm*>();
    }
    // The first row, depth first, whose cell of the column holds the text.
    static QModelIndex Find(QAbstractItemModel* model, int column, const QString& text,
                            const QModelIndex& parent = QModelIndex())
    {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            if (index.siblingAtColumn(column).data().toString() == text)
                return index;
            const QModelIndex below = Find(model, column, text, index);
            if (below.isValid())
                return below;
        }
        return {};
    }
    // A key pressed on the widget: a typed text, or a key without one.
    static void Press(QWidget* widget, const QString& text, int key = 0)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(widget, &event);
    }
    static void Type(QWidget* widget, const QString& text)
    {
        for (QChar ch : text)
            Press(widget, QString(ch), ch.toUpper().unicode());
    }
    static QStringList Children(QAbstractItemModel* model, const QModelIndex& parent)
    {
        QStringList names;
        for (int row = 0; row < model->rowCount(parent); ++row)
            names << model->index(row, 0, parent).data().toString();
        return names;
    }
    Krd_ns::TNetDevice* AddDevice(const QString& label)
    {
        auto* device = dynamic_cast<Krd_ns::TNetDevice*>(manager->AddDevice(7, nullptr));
        if (device)
            device->AsKRO()->GetLabelValue()->SetText(label);
        return device;
    }
};

// The document's top nodes are its declaration and its root; below the root, the object's own
// element is named after the object's element name.
TEST_F(XMLViewFrm, TheCommandShowsTheProjectAsATree)
{
    TXMLViewFrm* view = ShowXML();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "XML View");
    EXPECT_TRUE(view->isVisible());
    TVSTTreeModel* model = view->Tree->Model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), "Tree");
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Value");
    EXPECT_EQ(view->Tree->header()->sectionSize(0), 300);

    ASSERT_EQ(Children(model, {}), QStringList({"xml", "QUOR"}));
    EXPECT_EQ(model->index(0, 1).data().toString(), "version='1.0' encoding='UTF-16'");
    const QModelIndex root = model->index(1, 0);
    Bo_ns::IBlockObject* object = Project()->AsKRO()->AsBO();
    const QString elementName = QString::fromUtf16(object->AsTBlockObject()->GetElemName());
    ASSERT_FALSE(elementName.isEmpty());
    EXPECT_TRUE(Children(model, root).contains(elementName)) << Children(model, root).join(u',').toStdString();
    EXPECT_EQ(view->Document().documentElement().lastChildElement().tagName(), elementName);
    EXPECT_EQ(view->StatusPanel->text(),
              QStringLiteral("Ready (~ %1 objects)").arg(Bo_ns::IBlockObject::GetInstancesCount()));

    // The command again: the same window, refreshed; while the tree was rebuilt the status said
    // what it was doing.
    QString during;
    const QMetaObject::Connection watch = QObject::connect(
        model, &QAbstractItemModel::modelAboutToBeReset, view, [&] { during = view->StatusPanel->text(); });
    AddDevice(QStringLiteral("Second desk"));
    EXPECT_EQ(ShowXML(), view);
    EXPECT_EQ(form->findChildren<TXMLViewFrm*>().size(), 1);
    EXPECT_TRUE(Find(model, 1, QStringLiteral("Second desk")).isValid());
    QObject::disconnect(watch);
    EXPECT_EQ(during.toStdString(), "Generating XML ...");
}

TEST_F(XMLViewFrm, F5RefreshesTheTree)
{
    TXMLViewFrm* view = ShowXML();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->RefreshXMLAction->shortcut(), QKeySequence(Qt::Key_F5));
    EXPECT_EQ(view->RefreshXMLAction->toolTip(), "Refresh XML");
    AddDevice(QStringLiteral("F5 probe desk"));
    TVSTTreeModel* model = view->Tree->Model();
    EXPECT_FALSE(Find(model, 1, QStringLiteral("F5 probe desk")).isValid());
    // The key reaches the action anywhere in the window.
    EXPECT_EQ(view->RefreshXMLAction->shortcutContext(), Qt::WindowShortcut);
    EXPECT_TRUE(view->actions().contains(view->RefreshXMLAction));
    view->RefreshXMLAction->trigger();
    EXPECT_TRUE(Find(model, 1, QStringLiteral("F5 probe desk")).isValid());
}

// Typing into the tree filters it: a node stays when one of its texts holds the typed text, or
// one of its children stays; Backspace widens the filter, Esc takes it off.
TEST_F(XMLViewFrm, TypingFiltersTheTreeAndEscTakesTheFilterOff)
{
    TXMLViewFrm* view = ShowXML();
    ASSERT_NE(view, nullptr);
    AddDevice(QStringLiteral("Probe desk 7"));
    view->RefreshXMLAction->trigger();
    TVTFilterableStringTree* tree = view->Tree;
    TVSTTreeModel* model = tree->Model();
    const QModelIndex probe = Find(model, 1, QStringLiteral("Probe desk 7"));
    ASSERT_TRUE(probe.isValid());
    const QModelIndex fileID = Find(model, 0, QStringLiteral("FileID"));
    ASSERT_TRUE(fileID.isValid());
    const auto shown = [tree](QModelIndex index) {
        for (; index.isValid(); index = index.parent())
            if (tree->isRowHidden(index.row(), index.parent()))
                return false;
        return true;
    };
    Type(tree, QStringLiteral("be desz"));
    EXPECT_EQ(tree->FilterText(), "be desz");
    // Nothing holds the text: every top row is hidden.
    EXPECT_FALSE(shown(model->index(0, 0)));
    EXPECT_FALSE(shown(model->index(1, 0)));
    Press(tree, QString(), Qt::Key_Backspace);
    Type(tree, QStringLiteral("K"));
    EXPECT_EQ(tree->FilterText(), "be desK");
    EXPECT_TRUE(shown(probe));
    EXPECT_FALSE(shown(fileID));
    EXPECT_FALSE(shown(model->index(0, 0))); // the declaration
    // A refresh keeps the filter on the new rows.
    view->RefreshXMLAction->trigger();
    EXPECT_TRUE(shown(Find(model, 1, QStringLiteral("Probe desk 7"))));
    EXPECT_FALSE(shown(Find(model, 0, QStringLiteral("FileID"))));
    Press(tree, QString(), Qt::Key_Escape);
    EXPECT_EQ(tree->FilterText(), QString());
    EXPECT_TRUE(shown(Find(model, 0, QStringLiteral("FileID"))));
    EXPECT_TRUE(view->isVisible());
}

// The window opens where it was when it was last closed.
TEST_F(XMLViewFrm, ThePlacementIsStoredWhenTheWindowCloses)
{
    TXMLViewFrm* view = ShowXML();
    ASSERT_NE(view, nullptr);
    view->setGeometry(130, 140, 520, 330);
    view->close();
    TXMLViewFrm again;
    EXPECT_EQ(again.geometry(), QRect(130, 140, 520, 330));
}

// Copying needs a selected node; the first one goes to the clipboard as XML text.
TEST_F(XMLViewFrm, CopyToClipboardCopiesTheSelectedNode)
{
    AddDevice(QStringLiteral("Copy desk"));
    TXMLViewFrm* view = ShowXML();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->ActCopyClipboard->isEnabled());
    EXPECT_TRUE(view->Tree->actions().contains(view->ActCopyClipboard));
    const QModelIndex label = Find(view->Tree->Model(), 1, QStringLiteral("Copy desk"));
    ASSERT_TRUE(label.isValid());
    const QString tag = label.data().toString();
    view->Tree->selectionModel()->select(label, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    EXPECT_TRUE(view->ActCopyClipboard->isEnabled());
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    view->ActCopyClipboard->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), ("<" + tag + ">Copy desk</" + tag + ">\n").toStdString());

    view->Tree->clearSelection();
    EXPECT_FALSE(view->ActCopyClipboard->isEnabled());
}

// The closed project's object is gone: Refresh leaves the tree as it was.
TEST_F(XMLViewFrm, AfterTheProjectIsClosedRefreshDoesNothing)
{
    TXMLViewFrm* view = ShowXML();
    ASSERT_NE(view, nullptr);
    const QString before = view->Document().toString();
    const int rows = view->Tree->Model()->rowCount();
    const QString status = view->StatusPanel->text();
    ASSERT_GT(rows, 0);
    manager->CloseProject();
    view->RefreshXMLAction->trigger();
    EXPECT_EQ(view->Document().toString(), before);
    EXPECT_EQ(view->Tree->Model()->rowCount(), rows);
    EXPECT_EQ(view->StatusPanel->text(), status);
}

// For people to look at: a created project as XML, its root and the project's element open.
TEST_F(XMLViewFrm, ScreenshotOfACreatedProject)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "needs an X server";
    UseFixedFont();
    form->FileNewExecute();
    ASSERT_NE(Project(), nullptr);
    TXMLViewFrm* view = ShowXML();
    ASSERT_NE(view, nullptr);
    TVSTTreeModel* model = view->Tree->Model();
    const QModelIndex root = model->index(1, 0);
    view->Tree->expand(root);
    const QModelIndex project = model->index(model->rowCount(root) - 1, 0, root);
    view->Tree->expand(project);
    if (model->rowCount(project) > 1)
        view->Tree->expand(model->index(1, 0, project));
    view->Tree->setCurrentIndex(model->index(0, 0, project));
    Save(view, "xml-view.png");
}

} // namespace
