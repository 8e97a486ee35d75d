#pragma once
// What a key's page shows, found as a user finds it: an editor of a kind on the page, and the
// functions the encoder function list offers below itself for its chosen row, by their text.
#include "TQuorEdit_EncoderFunctions.h"
#include "TQuorEditorGUIFrame.h"

#include <QRadioButton>
#include <QString>

namespace keypagetest {

// The first shown editor of the kind on the page; none when the page shows none.
template <class E> E* ShownEditor(TQuorEditorGUIFrame* page)
{
    if (!page)
        return nullptr;
    for (const auto& [id, editor] : page->GetShownEditors())
        if (auto* found = dynamic_cast<E*>(editor))
            return found;
    return nullptr;
}

// The shown choice of that text; none when the row offers no such choice.
inline QRadioButton* ShownChoice(TQuorEdit_EncoderFunctions* sets, const QString& text)
{
    for (QRadioButton* button : sets->GetHostPanel()->findChildren<QRadioButton*>())
        if (button->text() == text && button->isVisibleTo(sets->GetHostPanel()))
            return button;
    return nullptr;
}

} // namespace keypagetest
