#include "BlockObjectLinks.h"
#include "CachedCast.h"

#include "IQuorApp.h"
#include "MsgTarget.h"
#include "BOBaseVector.h"
#include "BBaseStringIntf.h"
#include "BVBaseVector.h"
#include "IQuorDataObjects.h"
#include "IQuorExpressionEvaluator.h"

#include <atomic>

namespace Bo_ns::internal {

bool IsObjectVector(const IBlockObject *parent)
{
    return CachedCast<const IBOBaseVector>(parent) != nullptr;
}

const char16_t *ContainerElemName(const IBlockObject *parent)
{
    // The cached cast: naming a tree asks it of the parent of every object.
    const IBBaseContainer *container = parent ? const_cast<IBlockObject *>(parent)->GetBlockContainer() : nullptr;
    return container ? container->GetElemName() : nullptr;
}

void TellContainerChildIDChanged(IBlockObject *parent, IBlockObject *child, quint32 oldID)
{
    if (auto *container = parent ? parent->GetBlockContainer() : nullptr)
        container->OnChildIDChanged(child, oldID);
}

void ShareOptionsWithValueVector(IBlockObject *parent, quint32 options)
{
    if (auto *vector = dynamic_cast<IBVBaseVector *>(parent))
        vector->GetBlockObject()->SetOptions(options);
}

void NotifyObjectDestroyed(IBlockObject *object)
{
    if (QuorDataObjects)
        QuorDataObjects->ObjectDestroyed(object);
}

void NotifyRootIDChanged(IBlockObject *object, quint32 oldID, quint32 newID)
{
    if (QuorDataObjects)
        QuorDataObjects->RootIDChanged(object, oldID, newID);
}

void SendProjectDataChanged(IQuorClass *object)
{
    Quorapp::IQuorApp *app = Quorapp::GetProcessQuorApp();
    if (platform::MsgTarget *window = app ? app->GetHandle() : nullptr)
        window->send(Quorapp::WM_QUOR_PROJECTDATACHANGED, 0, intptr_t(object));
}

bool PlainNumber(const QString &text, qint32 &value)
{
    // A leading "$" or letter starts a name of the expression language, so only
    // a digit may follow the sign; "0x" is the one hexadecimal form.
    const QString trimmed = text.trimmed();
    const qsizetype first = trimmed.startsWith(u'-') || trimmed.startsWith(u'+') ? 1 : 0;
    if (first >= trimmed.size() || !trimmed.at(first).isDigit() || trimmed.at(first).unicode() > 0x7F)
        return false;
    return TextToInt32(trimmed, value);
}

bool EvaluateIntExpression(const QString &text, qint32 &value, IQuorClass *object)
{
    // A number needs no evaluator: tools and the data core's own callers run
    // without one, and a number must read the same with or without it.
    if (PlainNumber(text, value))
        return true;
    IQuorExpressionEvaluator *evaluator = IQuorExpressionEvaluator::Installed();
    if (!evaluator)
        return false;
    // The evaluator answers 0x7FFFFFFF for a text that does not evaluate.
    const qint32 result = evaluator->EvaluateInt(text, object);
    if (result == 0x7FFFFFFF)
        return false;
    value = result;
    return true;
}

bool ExecuteExpression(const QString &text, IQuorClass *object)
{
    IQuorExpressionEvaluator *evaluator = IQuorExpressionEvaluator::Installed();
    return evaluator && evaluator->Execute(text, object);
}

} // namespace Bo_ns::internal

namespace Bo_ns {

namespace {
std::atomic<IQuorExpressionEvaluator *> g_evaluator{nullptr};
}

void IQuorExpressionEvaluator::Install(IQuorExpressionEvaluator *evaluator)
{
    g_evaluator = evaluator;
}

IQuorExpressionEvaluator *IQuorExpressionEvaluator::Installed()
{
    return g_evaluator.load();
}

} // namespace Bo_ns
