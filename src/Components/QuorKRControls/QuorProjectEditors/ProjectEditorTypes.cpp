#include "ProjectEditorTypes.h"

#include "TQuorEdit_EncoderFunctions.h"
#include "TQuorEdit_KeyPreview.h"
#include "TQuorEdit_Keys.h"
#include "TQuorEdit_TFTPreview.h"

#include "TQuorEditorFactory.h"

#include <vector>

namespace {

struct TProjectEditorKind
{
    const char16_t* TypeName;
    const char16_t* FactoryName;
    const QUuid* Kind;
    TFactoryInfo::TCreateFunction Create;
    TFactoryInfo::TDocFunction Documentation;
};

const std::vector<TProjectEditorKind>& Kinds()
{
    static const std::vector<TProjectEditorKind> kinds = {
        {u"KeyEdit", u"ED_Keys", &ProjectEditorKinds::KeyEdit, &TQuorEdit_Keys::CreateInstance,
         &TQuorEdit_Keys::GetClassDoc},
        {u"EncoderFctnSet", u"ED_EncoderFunctions", &ProjectEditorKinds::EncoderFctnSet,
         &TQuorEdit_EncoderFunctions::CreateInstance, &TQuorEdit_EncoderFunctions::GetClassDoc},
        {u"KeyPreview", u"ED_KeyPreview", &ProjectEditorKinds::KeyPreview,
         &TQuorEdit_KeyPreview::CreateInstance, &TQuorEdit_KeyPreview::GetClassDoc},
        {u"TFTPreview", u"ED_TFTPreview", &ProjectEditorKinds::TFTPreview,
         &TQuorEdit_TFTPreview::CreateInstance, &TQuorEdit_TFTPreview::GetClassDoc},
    };
    return kinds;
}

} // namespace

int RegisterProjectEditorTypes()
{
    int registered = 0;
    for (const TProjectEditorKind& kind : Kinds()) {
        const bool factory = RegisterEditorFactory(
            *kind.Kind, {kind.Create, kind.Documentation, QString::fromUtf16(kind.FactoryName)});
        const bool name = RegisterEditorName(QString::fromUtf16(kind.TypeName), *kind.Kind);
        if (factory && name)
            ++registered;
    }
    return registered;
}

TQuorClassDocInfo MakeUnsupportedEditorClassDoc(const QString& kind, const QString& description)
{
    const QString none = QStringLiteral("Zur Zeit nicht unterstützt");
    TQuorClassDocInfo root = MakeEditorClassDoc(kind, description, {}, none, {});
    root.Children[0].Text = none;
    return root;
}
