/*
 * Keeps the table that ties each property-editor kind to its names, GUID, create function and
 * documentation function, and hands it to the editor factory. Registration walks the rows in
 * order, files both functions under the row's GUID and then maps the type name to the same GUID.
 * The editors later look up their own factory entry by that GUID, as the audio link editors do in
 * InitFactoryInfo. A separate helper builds the documentation of a kind that is not supported.
 */
#include "ProjectEditorTypes.h"

#include "TQuorEdit_AudioLink.h"
#include "TQuorEdit_AudioLinkMulti.h"
#include "TQuorEdit_Colors.h"
#include "TQuorEdit_EDGroup.h"
#include "TQuorEdit_EncoderFunctions.h"
#include "TQuorEdit_KeyColors.h"
#include "TQuorEdit_KeyLabels.h"
#include "TQuorEdit_KeyPreview.h"
#include "TQuorEdit_Keys.h"
#include "TQuorEdit_LogicLink.h"
#include "TQuorEdit_LogicLinkMulti.h"
#include "TQuorEdit_PotLink.h"
#include "TQuorEdit_TFTPreview.h"

#include <iterator>

// The table is a function-local static, so the returned pointer stays valid for the rest of the
// program and the caller must not free it. The length comes back through count, because a bare
// pointer does not carry it.
const TProjectEditorKind* ProjectEditorKindTable(size_t& count)
{
    // Rows hold the address of each GUID rather than a copy, so building the table reads no GUID
    // value; the value is first read when a row is registered.
    static const TProjectEditorKind kinds[] = {
        {u"LogicLink", u"ED_LogicLink", &ProjectEditorKinds::LogicLink, &TQuorEdit_LogicLink::CreateInstance,
         &TQuorEdit_LogicLink::GetClassDoc},
        {u"LogicLinkMulti", u"ED_LogicLinkMulti", &ProjectEditorKinds::LogicLinkMulti,
         &TQuorEdit_LogicLinkMulti::CreateInstance, &TQuorEdit_LogicLinkMulti::GetClassDoc},
        {u"ColorList", u"ED_ColorList", &ProjectEditorKinds::ColorList, &TQuorEdit_Colors::CreateInstance,
         &TQuorEdit_Colors::GetClassDoc},
        {u"AudioLink", u"ED_AudioLink", &ProjectEditorKinds::AudioLink, &TQuorEdit_AudioLink::CreateInstance,
         &TQuorEdit_AudioLink::GetClassDoc},
        {u"AudioLinkMulti", u"ED_AudioLinkMulti", &ProjectEditorKinds::AudioLinkMulti,
         &TQuorEdit_AudioLinkMulti::CreateInstance, &TQuorEdit_AudioLinkMulti::GetClassDoc},
        {u"KeyEdit", u"ED_Keys", &ProjectEditorKinds::KeyEdit, &TQuorEdit_Keys::CreateInstance,
         &TQuorEdit_Keys::GetClassDoc},
        {u"KeyColorList", u"ED_KeyColors", &ProjectEditorKinds::KeyColorList, &TQuorEdit_KeyColors::CreateInstance,
         &TQuorEdit_KeyColors::GetClassDoc},
        {u"ConditionalLabelList", u"ED_KeyLabels", &ProjectEditorKinds::ConditionalLabelList,
         &TQuorEdit_KeyLabels::CreateInstance, &TQuorEdit_KeyLabels::GetClassDoc},
        {u"EncoderFctnSet", u"ED_EncoderFunctions", &ProjectEditorKinds::EncoderFctnSet,
         &TQuorEdit_EncoderFunctions::CreateInstance, &TQuorEdit_EncoderFunctions::GetClassDoc},
        {u"PotLink", u"ED_PotLink", &ProjectEditorKinds::PotLink, &TQuorEdit_PotLink::CreateInstance,
         &TQuorEdit_PotLink::GetClassDoc},
        // The framework's group editor is registered here, with the program's own kinds.
        {u"EDGroup", u"ED_Group", &EditorKinds::EDGroup, &TQuorEdit_EDGroup::CreateInstance,
         &TQuorEdit_EDGroup::GetClassDoc},
        {u"KeyPreview", u"ED_KeyPreview", &ProjectEditorKinds::KeyPreview, &TQuorEdit_KeyPreview::CreateInstance,
         &TQuorEdit_KeyPreview::GetClassDoc},
        {u"TFTPreview", u"ED_TFTPreview", &ProjectEditorKinds::TFTPreview, &TQuorEdit_TFTPreview::CreateInstance,
         &TQuorEdit_TFTPreview::GetClassDoc},
    };
    count = std::size(kinds);
    return kinds;
}

// Returns the number of rows for which both registrations succeeded. A refused row does not stop
// the loop: if one of the 13 type names is refused, the other rows are still registered and the
// result is 12.
size_t RegisterProjectEditorTypes()
{
    size_t count = 0;
    const TProjectEditorKind* kinds = ProjectEditorKindTable(count);
    size_t registered = 0;
    for (size_t i = 0; i < count; ++i) {
        const TProjectEditorKind& row = kinds[i];
        const bool entry = RegisterEditorFactory(
            *row.Kind, {row.Create, row.Documentation, QString::fromUtf16(row.FactoryName)});
        // Both results are stored before they are combined, so the name is registered even when
        // the factory entry was refused. Folding the calls into one && expression would skip the
        // name in that case.
        const bool name = RegisterEditorName(QString::fromUtf16(row.TypeName), *row.Kind);
        if (entry && name)
            ++registered;
    }
    return registered;
}

TQuorClassDocInfo MakeUnsupportedEditorClassDoc(const QString& kind, const QString& description)
{
    const QString none = QStringLiteral("Zur Zeit nicht unterstützt");
    TQuorClassDocInfo root = MakeEditorClassDoc(kind, description, {}, none, {});
    // Relies on MakeEditorClassDoc returning at least one child, even with the empty lists passed
    // here; its text is replaced by the same "not supported" wording.
    root.Children[0].Text = none;
    return root;
}
