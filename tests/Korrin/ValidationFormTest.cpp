// The configuration coverage window: its columns, the tree rebuilt on every activation and
// refresh, the detail level, the project's close, and the main window's "Test coverage".
#include "ProjectViewsFixture.h"

#include "TEditControllerValidation.h"
#include "TVSTTreeModel.h"
#include "TVTFilterableStringTree.h"
#include "TValidationForm.h"

#include "IKRObject.h"
#include "NetDevice.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QHeaderView>
#include <QIcon>
#include <QPointer>
#include <QToolButton>

#include <algorithm>
#include <map>

namespace {

class ValidationForm : public ProjectViewsFixture
{
protected:
    // Every row of the tree, depth first, as "Key|Value|Coverage" indented by its depth.
    static QStringList Flat(TVTFilterableStringTree* tree)
    {
        QStringList rows;
        Collect(tree->Model(), QModelIndex(), 0, rows);
        return rows;
    }
    static void Collect(QAbstractItemModel* model, const QModelIndex& parent, int depth, QStringList& rows)
    {
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            rows << QString(depth, u' ') + index.data().toString() + u'|' +
                        index.siblingAtColumn(1).data().toString() + u'|' +
                        index.siblingAtColumn(2).data().toString();
            Collect(model, index, depth + 1, rows);
        }
    }
    static void Activate(QWidget* window)
    {
        QEvent activate(QEvent::WindowActivate);
        QCoreApplication::sendEvent(window, &activate);
    }
};

TEST_F(ValidationForm, TheTreeHasItsThreeColumns)
{
    TValidationForm validation;
    EXPECT_EQ(validation.windowTitle(), "ValidationForm");
    QHeaderView* header = validation.VSTValidation->header();
    struct TColumn
    {
        const char* caption;
        int width;
    };
    const TColumn columns[] = {{"Key", 500}, {"Value", 100}, {"Coverage", 250}};
    ASSERT_EQ(validation.VSTValidation->Model()->columnCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(validation.VSTValidation->Model()->headerData(i, Qt::Horizontal).toString(),
                  QString::fromUtf8(columns[i].caption));
        EXPECT_EQ(header->sectionSize(i), columns[i].width) << columns[i].caption;
    }
}

// What changed since the last activation is counted at the next one, not before.
TEST_F(ValidationForm, EachActivationRebuildsTheTree)
{
    TValidationForm validation;
    validation.show();
    Activate(&validation);
    const QStringList before = Flat(validation.VSTValidation);
    ASSERT_FALSE(before.isEmpty());
    EXPECT_EQ(validation.Controller()->GetProject(), Project());

    auto* device = dynamic_cast<Krd_ns::TNetDevice*>(manager->AddDevice(7, nullptr));
    ASSERT_NE(device, nullptr);
    device->AsKRO()->GetLabelValue()->SetText(QStringLiteral("Coverage probe"));
    EXPECT_EQ(Flat(validation.VSTValidation), before);
    Activate(&validation);
    EXPECT_NE(Flat(validation.VSTValidation), before);
}

TEST_F(ValidationForm, TheDetailButtonAddsTheVariantItems)
{
    TValidationForm validation;
    validation.show();
    Activate(&validation);
    const QStringList plain = Flat(validation.VSTValidation);
    ASSERT_TRUE(validation.DetailButton->isCheckable());
    validation.DetailButton->click();
    EXPECT_TRUE(validation.Controller()->GetDetailMode());
    validation.RefreshButton->click();
    const QStringList detailed = Flat(validation.VSTValidation);
    EXPECT_GT(detailed.size(), plain.size());
    // Every plain row is still there, in order, with the variants' items between them.
    int next = 0;
    for (const QString& row : detailed)
        if (next < plain.size() && row == plain[next])
            ++next;
    EXPECT_EQ(next, plain.size());

    validation.DetailButton->click();
    validation.RefreshButton->click();
    EXPECT_EQ(Flat(validation.VSTValidation), plain);
}

// A class shows by its mark whether its objects take no configuration, one, or several; the
// lists above the classes carry none.
TEST_F(ValidationForm, EachClassIsMarkedByItsNumberOfVariants)
{
    TValidationForm validation;
    validation.show();
    Activate(&validation);
    QAbstractItemModel* model = validation.VSTValidation->Model();
    ASSERT_EQ(model->rowCount(), 3);
    std::map<int, qint64> marks; // variants (0, 1, 2 for several) -> the icon shown
    for (int list = 0; list < 3; ++list) {
        const QModelIndex parent = model->index(list, 0);
        EXPECT_FALSE(parent.data(Qt::DecorationRole).isValid()) << parent.data().toString().toStdString();
        for (int row = 0; row < model->rowCount(parent); ++row) {
            const QModelIndex index = model->index(row, 0, parent);
            const QString coverage = index.siblingAtColumn(2).data().toString();
            const int variants = std::min(coverage.section(u' ', 0, 0).toInt(), 2);
            const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
            ASSERT_FALSE(icon.isNull()) << index.data().toString().toStdString();
            EXPECT_FALSE(index.siblingAtColumn(2).data(Qt::DecorationRole).isValid());
            const qint64 picture = icon.cacheKey();
            const auto [known, added] = marks.emplace(variants, picture);
            EXPECT_EQ(known->second, picture) << coverage.toStdString();
        }
    }
    // The fixture's project has classes without objects and classes with several variants.
    ASSERT_TRUE(marks.count(0) && marks.count(2));
    EXPECT_NE(marks[0], marks[2]);
    if (marks.count(1)) {
        EXPECT_NE(marks[1], marks[0]);
        EXPECT_NE(marks[1], marks[2]);
    }
}

// "Test coverage" makes the window once and shows it; closing the project empties its tree.
TEST_F(ValidationForm, TheCoverageCommandShowsOneWindowThatTheProjectsCloseEmpties)
{
    form->Action(QStringLiteral("Action1"))->trigger();
    auto* validation = form->findChild<TValidationForm*>();
    ASSERT_NE(validation, nullptr);
    EXPECT_TRUE(validation->isVisible());
    form->Action(QStringLiteral("ObjectDefinitionCoverage1"))->trigger();
    EXPECT_EQ(form->findChildren<TValidationForm*>().size(), 1);

    Activate(validation);
    ASSERT_GT(validation->VSTValidation->Model()->rowCount(), 0);
    manager->CloseProject();
    EXPECT_EQ(validation->VSTValidation->Model()->rowCount(), 0);
    EXPECT_EQ(validation->Controller()->GetProject(), nullptr);

    validation->hide();
    EXPECT_EQ(validation->Controller()->GetEditMode(), cmOff);
}

} // namespace
