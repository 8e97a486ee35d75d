/*
 * Fills a combo box from the controller's objects and passes the user's choice back as a
 * selection. Each item carries its object's pointer as data, which links the two directions: an
 * update finds the selected object's item by it, and a choice reads the object from it. Signals
 * are blocked while the list is cleared or refilled, so these changes aren't reported to listeners
 * as choices.
 */
#include "TCBVisualizer.h"

#include "TQuorEditControllerBase.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontMetrics>
#include <QSignalBlocker>

using Bo_ns::IQuorEditObject;

TCBVisualizer::TCBVisualizer(TQuorEditControllerBase *controller, QComboBox *comboBox)
    : TVisualizerBase(controller), FComboBox(comboBox)
{
    if (!comboBox)
        return;
    // This signal comes from user interaction only, so setting the index in code doesn't lead back
    // into the selection.
    QObject::connect(comboBox, &QComboBox::activated, Binder(), [this](int index) { OnComboSelect(index); });
    WatchFocus(comboBox);
}

TCBVisualizer::~TCBVisualizer() = default;

QObject *TCBVisualizer::GetControl()
{
    return FComboBox.data();
}

void TCBVisualizer::DoClearView(TQuorEditControllerBase *)
{
    if (!FComboBox)
        return;
    const QSignalBlocker blocker(FComboBox.data());
    // Painting is switched off only at the outermost update level and switched on again after the
    // refill at that same level, so nested updates don't show a half-filled list.
    if (FUpdateCount == 1)
        FComboBox->setUpdatesEnabled(false);
    FComboBox->clear();
}

void TCBVisualizer::DoUpdateView(TQuorEditControllerBase *controller)
{
    if (!FComboBox)
        return;
    QComboBox *combo = FComboBox.data();
    const QSignalBlocker blocker(combo);
    // The destructor does the closing work on every way out, including the early return without a
    // controller. Declared after the signal blocker, it runs before the blocker is released, so
    // setting the index stays silent.
    struct Finish
    {
        TCBVisualizer *v;
        QComboBox *combo;
        TQuorEditControllerBase *controller;
        ~Finish()
        {
            IQuorEditObject *selected = controller ? controller->GetSelectedObject() : nullptr;
            // With no selection, or with a selected object that has no item, the index becomes -1
            // and the box shows no choice.
            combo->setCurrentIndex(selected ? combo->findData(QVariant::fromValue<void *>(selected)) : -1);
            combo->setEnabled(combo->count() > 0);
            // The drop-down list as wide as its widest text.
            const QFontMetrics metrics(combo->font());
            int widest = 0;
            for (int i = 0; i < combo->count(); ++i)
                widest = std::max(widest, metrics.horizontalAdvance(combo->itemText(i)));
            combo->view()->setMinimumWidth(widest + 2 * metrics.averageCharWidth());
            if (v->GetUpdateCount() == 1)
                combo->setUpdatesEnabled(true);
        }
    } finish{this, combo, controller ? controller : FController};
    if (!FController)
        return;
    const uint32_t n = FController->GetObjectCount(FController->GetRootEntry(), false, false);
    for (uint32_t i = 0; i < n; ++i)
        if (IQuorEditObject *object = FController->GetObject(nullptr, i))
            combo->addItem(object->GetName(), QVariant::fromValue<void *>(object));
}

void TCBVisualizer::OnComboSelect(int index)
{
    if (!FComboBox || !FController)
        return;
    if (index < 0) {
        FComboBox->setCurrentIndex(-1);
    } else {
        auto *object = static_cast<IQuorEditObject *>(FComboBox->itemData(index).value<void *>());
        FController->Select(object, true);
    }
    NotifyFocusedObject(FComboBox.data());
}

uint32_t TCBVisualizer::DoGetItemCount()
{
    return FComboBox ? uint32_t(FComboBox->count()) : 0;
}
