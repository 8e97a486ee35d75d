#include "UnitPainterStandin.h"

#include "QuorAppTrace.h"

#include <exception>

bool DestroyServiceOpenGL(Quorapp::IQuorAppService* service)
{
    try {
        delete dynamic_cast<TQuorServiceOpenGL*>(service);
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(TQuorServiceOpenGL::kTraceError, u"Could not delete IQuorAppService(%p): %s",
                                 static_cast<void*>(service), e.what());
        return false;
    }
    return true;
}

namespace {

QStringList& KREditorKinds()
{
    static QStringList kinds;
    return kinds;
}

} // namespace

void RegisterCtrlTypes() {}

void RegisterKREditorTypes()
{
    static const char16_t* const names[] = {u"LogicLink",   u"LogicLinkMulti", u"ColorList",
                                            u"AudioLink",   u"AudioLinkMulti", u"KeyEdit",
                                            u"KeyColorList", u"ConditionalLabelList", u"EncoderFctnSet",
                                            u"PotLink",     u"KeyPreview",
                                            u"TFTPreview"};
    for (const char16_t* name : names) {
        const QString kind = QString::fromUtf16(name);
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
