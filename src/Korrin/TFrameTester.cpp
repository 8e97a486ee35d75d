#include "TFrameTester.h"

#include "BVarString2.h"
#include "Crc32.h"
#include "Debugger.h"
#include "IItemIDProvider.h"
#include "IItemIDRefBase.h"
#include "IItemRegister.h"
#include "IQuorEditController.h"
#include "IQuorProperty.h"
#include "IQuorPropertyManager.h"
#include "IUndoManager.h"
#include "ListObject.h"
#include "QuorPropertyInfoTypesEx.h"
#include "QuorPropertyManager.h"
#include "TBaseFrame.h"
#include "TQuorEditControllerBase.h"
#include "TQuorEditCtrlDragObject.h"
#include "TSubFrameManager.h"
#include "WideFormat.h"
#include "ttyp.h"

#include <QCoreApplication>
#include <QThread>

#include <vector>

namespace {

const QString kLabelText = QStringLiteral("LabelText");
const QString kLongLabel = QStringLiteral("0123456789ABCDEFGHIJKLMN");

void CollectControllers(TBaseFrame* frame, std::vector<IQuorEditController*>& controllers)
{
    if (!frame)
        return;
    Bo_ns::TObjectsList list(nullptr, QStringLiteral("TFrameTester"));
    frame->Container().GetControllers(&list);
    for (const Bo_ns::TListObject& entry : list)
        if (auto* controller = dynamic_cast<TQuorEditControllerBase*>(entry.GetEditObject()))
            controllers.push_back(controller);
}

} // namespace

TFrameTester::TFrameTester(TBaseFrame* frame, Bo_ns::IUndoManager* undo) : m_frame(frame), m_undo(undo)
{
    Wait = [](int ms) { QThread::msleep(ulong(ms)); };
    Log = [](const QString& line) { platform::DebugOutput(line); };
    m_startSteps = UndoSteps();
}

TFrameTester::~TFrameTester()
{
    // Only what the test left goes: the user's edits before the start stay.
    for (int steps = UndoSteps(); steps > m_startSteps; --steps) {
        m_undo->Undo();
        if (UndoSteps() >= steps)
            break; // the step would not go; trying again would never end
    }
    DropActive();
    m_doneKeys.clear();
}

QString TFrameTester::StateName(int state)
{
    return state == kStateRedo ? QStringLiteral(">> REDO") : QStringLiteral(">> RUN");
}

QString TFrameTester::AttemptText(int state, IQuorEditController* controller, TQuorEditControllerAction action,
                                  TQuorEditCtrlDragObject* parameter)
{
    TQuorEditControllerBase* self = controller ? controller->GetSelf() : nullptr;
    const QString name = self ? self->GetName() : QString();
    const QString actionName = self ? self->GetActionName(action) : QString();
    QString parameters = QStringLiteral("(none)");
    if (parameter)
        parameters = parameter->HasParams() ? parameter->GetParams()->GetValuesText() : QString();
    return platform::WideFormat::sprintf(u"State(%s)_EC_%s_Actn_%s_Parm(%s)", StateName(state), name, actionName,
                                         parameters);
}

uint32_t TFrameTester::AttemptKey(const QString& text)
{
    return Crc32Buffer(text.utf16(), size_t(text.size()) * sizeof(char16_t));
}

bool TFrameTester::IsSkipped(TQuorEditControllerAction action)
{
    return action == 7 || action == 52 || action == 53 || action == 54 || action == 59 || action > kLastTriedAction;
}

int TFrameTester::UndoSteps() const
{
    if (!m_undo)
        return 0;
    Bo_ns::TUndoStepLines lines;
    m_undo->ListSteps(lines, 0);
    return int(lines.size());
}

void TFrameTester::Settle()
{
    QCoreApplication::processEvents();
    if (Wait)
        Wait(kSettleMs);
}

void TFrameTester::Run()
{
    m_state = kStateRun;
    while (FindNextAttempt()) {
        const QString text = m_active.Text;
        const uint32_t key = m_active.Key;
        Log(platform::WideFormat::sprintf(u"Running ID(%08X) %s", key, text));
        TQuorEditControllerBase* self = m_active.Controller->GetSelf();
        const int before = UndoSteps();
        const bool done = self && self->ExecuteAction(m_active.Action, m_active.Parameter);
        if (done) {
            Settle();
            if (m_active.State == kStateRun && UndoSteps() != before && m_undo)
                m_undo->Undo();
        } else {
            Log(platform::WideFormat::sprintf(u"FAILED: ID(%08X) %s", key, text));
            DropActive();
        }
        m_doneKeys.insert(key);
        m_state = m_state == kStateRun ? kStateRedo : kStateRun;
    }
    DropActive();
}

bool TFrameTester::FindNextAttempt()
{
    DropActive();
    std::vector<IQuorEditController*> controllers;
    CollectControllers(m_frame, controllers);
    if (TSubFrameManager* pages = m_frame ? m_frame->GetSubFrameManager() : nullptr)
        CollectControllers(pages->CurrentPage(), controllers);
    for (IQuorEditController* controller : controllers) {
        TQuorECActionSet* undoActions = controller->GetUndoActions();
        if (!undoActions)
            continue;
        const TQuorECActionSet actions = *undoActions;
        for (int id = 0; id <= kLastTriedAction && !m_hasActive; ++id)
            if (actions.test(id) && controller->IsActionEnabled(TQuorEditControllerAction(id), nullptr))
                Offer(controller, TQuorEditControllerAction(id));
        if (m_hasActive)
            return true;
    }
    return false;
}

TQuorEditCtrlDragObject* TFrameTester::MakeParameter(IQuorEditController* controller, TQuorEditControllerAction action)
{
    TQuorEditControllerBase* self = controller->GetSelf();
    TQuorEditCtrlDragObject* parameter = self ? self->CreateActionParams(action, nullptr, true, false) : nullptr;
    // Taken out of the controller's pool: the attempt holds it until it is dropped.
    if (parameter)
        self->AcquireParamObject(parameter);
    return parameter;
}

void TFrameTester::ReleaseParameter(IQuorEditController* controller, TQuorEditCtrlDragObject* parameter)
{
    TQuorEditControllerBase* self = controller ? controller->GetSelf() : nullptr;
    if (!self || !parameter)
        return;
    // Back in the pool without this attempt's values: the next attempt's text would carry them.
    parameter->Reset();
    self->ReleaseParamObject(parameter);
}

bool TFrameTester::Offer(IQuorEditController* controller, TQuorEditControllerAction action)
{
    if (IsSkipped(action))
        return false;
    if (action == kActionRename)
        return OfferRename(controller);
    if (action == kActionChangeProperty)
        return OfferPropertyChanges(controller);
    return Try(controller, action, MakeParameter(controller, action));
}

bool TFrameTester::OfferRename(IQuorEditController* controller)
{
    for (const QString& label : {QString(), kLongLabel}) {
        TQuorEditCtrlDragObject* parameter = MakeParameter(controller, kActionRename);
        if (parameter)
            SetActionParam<QString>(parameter, kLabelText, label);
        if (Try(controller, kActionRename, parameter))
            return true;
    }
    return false;
}

bool TFrameTester::OfferText(IQuorEditController* controller, const QString& name, const QString& value)
{
    TQuorEditCtrlDragObject* parameter = MakeParameter(controller, kActionChangeProperty);
    if (parameter) {
        SetActionParam<QString>(parameter, QStringLiteral("PropertyName"), name);
        SetActionParam<QString>(parameter, QStringLiteral("PropertyValue"), value);
        SetActionParam<QString>(parameter, QStringLiteral("PropertyValueStr"), value);
    }
    return Try(controller, kActionChangeProperty, parameter);
}

bool TFrameTester::OfferItemIDs(IQuorEditController* controller, const QString& name,
                                Bo_ns::IItemIDRefBase* reference, Bo_ns::IBlockObject* context)
{
    Bo_ns::IItemRegister* items = reference->GetRegister();
    if (!items || !reference->GetDef())
        return false;
    Bo_ns::TObjectsList candidates(nullptr, QStringLiteral("TFrameTester_Candidates"));
    items->GetProviderList(context, reference->GetDef(), candidates);
    std::vector<Bo_ns::IItemIDProvider*> providers;
    for (const Bo_ns::TListObject& entry : candidates)
        if (auto* provider = entry.GetObject<Bo_ns::IItemIDProvider>())
            providers.push_back(provider);
    if (providers.empty())
        return false;
    // The first candidate, and the last when there is more than one.
    std::vector<Bo_ns::IItemIDProvider*> tried{providers.front()};
    if (providers.size() > 1)
        tried.push_back(providers.back());
    for (Bo_ns::IItemIDProvider* provider : tried) {
        TQuorEditCtrlDragObject* parameter = MakeParameter(controller, kActionChangeProperty);
        if (parameter) {
            SetActionParam<QString>(parameter, QStringLiteral("PropertyName"), name);
            SetActionParam<quint32>(parameter, QStringLiteral("PropertyValue"), provider->GetID());
            SetActionParam<QString>(parameter, QStringLiteral("PropertyValueStr"), provider->GetText(context));
        }
        if (Try(controller, kActionChangeProperty, parameter))
            return true;
    }
    return false;
}

bool TFrameTester::OfferPropertyChanges(IQuorEditController* controller)
{
    auto* properties = dynamic_cast<Bo_ns::IQuorPropertyManager*>(controller->GetSelectedObject());
    if (!properties)
        return false;
    for (int i = 0; i < properties->GetPropertyCount(); ++i) {
        Bo_ns::IQuorProperty* property = properties->GetPropertyAt(i);
        const Bo_ns::ttyp* type = property ? property->GetDescription().Type : nullptr;
        if (!type || type->Type != kTextValueType)
            continue;
        const QString name = property->GetName();
        Bo_ns::IQuorClass* value = properties->GetPropObject(name);
        if (auto* reference = dynamic_cast<Bo_ns::IItemIDRefBase*>(value)) {
            if (OfferItemIDs(controller, name, reference, dynamic_cast<Bo_ns::IBlockObject*>(properties)))
                return true;
            continue;
        }
        auto* text = dynamic_cast<Bo_ns::TBVarString2*>(value);
        if (!text)
            continue;
        const QString full(text->GetMaxLength(), QLatin1Char('X'));
        for (const QString& value : {QString(), full, full + QLatin1Char('X')})
            if (OfferText(controller, name, value))
                return true;
    }
    return false;
}

bool TFrameTester::Try(IQuorEditController* controller, TQuorEditControllerAction action,
                       TQuorEditCtrlDragObject* parameter)
{
    if (m_hasActive) {
        ReleaseParameter(controller, parameter);
        return false;
    }
    TActiveAction attempt{controller, action, parameter, m_state, QString(), 0};
    attempt.Text = AttemptText(m_state, controller, action, parameter);
    attempt.Key = AttemptKey(attempt.Text);
    if (m_doneKeys.count(attempt.Key)) {
        ReleaseParameter(controller, parameter);
        return false;
    }
    m_active = attempt;
    m_hasActive = true;
    return true;
}

void TFrameTester::DropActive()
{
    if (!m_hasActive)
        return;
    ReleaseParameter(m_active.Controller, m_active.Parameter);
    m_active = TActiveAction();
    m_hasActive = false;
}
