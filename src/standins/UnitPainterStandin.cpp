/*
 * Keeps the editor kind names in one process-wide list, which registering fills, unregistering
 * empties and the query returns as a copy.
 */
#include "UnitPainterStandin.h"

namespace {

QStringList& KREditorKinds()
{
    static QStringList kinds;
    return kinds;
}

} // namespace

void RegisterKREditorTypes()
{
    static const char16_t* const names[] = {u"LogicLink",   u"LogicLinkMulti", u"ColorList",
                                            u"AudioLink",   u"AudioLinkMulti", u"KeyEdit",
                                            u"KeyColorList", u"ConditionalLabelList", u"EncoderFctnSet",
                                            u"PotLink",     u"KeyPreview",
                                            u"TFTPreview"};
    for (const char16_t* name : names) {
        const QString kind = QString::fromUtf16(name);
        // A second registration adds nothing, so the list stays at twelve names in their first
        // order.
        if (!KREditorKinds().contains(kind))
            KREditorKinds().append(kind);
    }
}

void UnregisterKREditorTypes()
{
    KREditorKinds().clear();
}

QStringList RegisteredKREditorKinds()
{
    return KREditorKinds();
}
