#include "ValuePresentation.h"

#include "AudioID.h"
#include "DSPFunctionsInfo.h"
#include "IDSPFrame.h"
#include "IBaseDevice.h"
#include "IKRObject.h"

#include "Audio.h"
#include "KRObjectVec.h"
#include "LogicID.h"
#include "PotID.h"

#include "IHWInfoDB.h"

#include "IQuorPropertyManager.h"
#include "ListObject.h"
#include "QuorPropertyData.h"

#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <vector>

namespace Krd_ns {

using namespace Bo_ns;
using PD = TQuorPropertyData;

namespace {

quint32 NumberOf(const PD& value)
{
    return (unsigned int)(value);
}

double ParamNumber(const TQuorVarParam& params, int index, double fallback)
{
    if (index >= params.Count() || params.Get(index).GetType() == PD::VT_EMPTY)
        return fallback;
    return double(params.Get(index));
}

void TimeText(QString& text, IQuorPropertyManager*, const PD& value, const TQuorVarParam&)
{
    const quint32 seconds = NumberOf(value);
    if (seconds == 0) {
        text = QStringLiteral("(no timestamp)");
        return;
    }
    const QDateTime local = QDateTime::fromSecsSinceEpoch(qint64(seconds)).toLocalTime();
    text = QLocale::c().toString(local, QStringLiteral("ddd MMM dd HH:mm:ss yyyy")) + QLatin1Char('\n');
}

void DateTimeDigits(QString& text, IQuorPropertyManager*, const PD& value, const TQuorVarParam&)
{
    const QString d = value.AsText();
    if (d.size() < 14) {
        text = d;
        return;
    }
    text = d.mid(0, 4) + QLatin1Char('-') + d.mid(4, 2) + QLatin1Char('-') + d.mid(6, 2) + QLatin1Char(' ') +
           d.mid(8, 2) + QLatin1Char(':') + d.mid(10, 2) + QLatin1Char(':') + d.mid(12, 2);
}

// Parameters: format, factor, offset.
void ScaledNumber(QString& text, IQuorPropertyManager*, const PD& value, const TQuorVarParam& params)
{
    const QString format = params.Count() > 0 ? params.Get(0).AsText() : QStringLiteral("%f");
    const double shown = double(int(NumberOf(value))) * ParamNumber(params, 1, 1.0) + ParamNumber(params, 2, 0.0);
    const QByteArray f = format.toLatin1();
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, f.constData(), shown);
    text = QString::fromLatin1(buffer);
}

void Loudness(QString& text, IQuorPropertyManager* owner, const PD& value, const TQuorVarParam& params)
{
    ScaledNumber(text, owner, value, params);
    PD mode;
    const bool lu = owner && owner->FindProperty(QStringLiteral("Mode"), true) &&
                    owner->GetPropertyValue(QStringLiteral("Mode"), mode) && int(mode) == 2;
    text += lu ? QStringLiteral(" LU") : QStringLiteral(" dB int");
}

void DottedQuad(QString& text, IQuorPropertyManager*, const PD& value, const TQuorVarParam&)
{
    const quint32 v = NumberOf(value);
    text = QString::asprintf("%d.%d.%d.%d", int(v >> 24), int((v >> 16) & 0xFF), int((v >> 8) & 0xFF),
                             int(v & 0xFF));
}

bool ReadDottedQuad(IQuorPropertyManager*, const PD& in, PD& out, const TQuorVarParam&)
{
    if (in.GetType() != PD::VT_LPWSTR && in.GetType() != PD::VT_USERDEFINED)
        return false;
    const QByteArray t = in.AsText().toLatin1();
    int a = -1, b = -1, c = -1, d = -1;
    if (std::sscanf(t.constData(), "%d.%d.%d.%d", &a, &b, &c, &d) != 4)
        return false;
    for (int n : {a, b, c, d})
        if (n < 0 || n > 255)
            return false;
    out = PD((unsigned int)((quint32(a) << 24) | (quint32(b) << 16) | (quint32(c) << 8) | quint32(d)));
    return true;
}

// Word tables: a stored value past the table's end shows its number, so a
// value written by a newer program or a damaged file is never read out of bounds.
TPropFormatFn WordTable(QStringList words)
{
    return [words](QString& text, IQuorPropertyManager*, const PD& value, const TQuorVarParam&) {
        const quint32 index = NumberOf(value);
        text = index < quint32(words.size()) ? words[qsizetype(index)] : QString::number(index);
    };
}

// The database's text of a numbered setting: the name the value has among the
// defines of the prefix ("RESOURCE" without one), in the user's language.
void DatabaseText(QString& text, IQuorPropertyManager*, const PD& value, const TQuorVarParam& params)
{
    QString prefix = params.Count() > 0 ? params.Get(0).AsText() : QString();
    if (prefix.isEmpty())
        prefix = QStringLiteral("RESOURCE");
    Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
    text = database ? database->Translate(database->GetDefineName(prefix, qint32(NumberOf(value)))) : QString();
}

// The translated text of the entry of the database's key-term list (named by the prefix) whose
// value is the value; the number when there is no list or no such entry.
void KeyTermText(QString& text, IQuorPropertyManager*, const PD& value, const TQuorVarParam& params)
{
    const qint32 wanted = qint32(NumberOf(value));
    text = QString::number(NumberOf(value));
    Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
    const QString list = params.Count() > 0 ? params.Get(0).AsText() : QString();
    TObjectsList terms;
    if (!database || list.isEmpty() || database->ListKeyTerms(list, &terms, nullptr) <= 0)
        return;
    for (const TListObject& term : terms) {
        if (term.GetValue() == wanted) {
            text = database->Translate(term.Caption());
            return;
        }
    }
}

// The audio reference's short name with its channel, resolved in the owner's project.
void AudioIDText(QString& text, IQuorPropertyManager* owner, const PD& value, const TQuorVarParam&)
{
    auto* object = dynamic_cast<IKRObject*>(owner);
    TAudioID id(object ? object->GetProject() : nullptr, NumberOf(value));
    id.AddOption(TAudioID::OptionSilent);
    text = id.GetDisplayName(true, true, false, false);
}

// The catalogue's function whose key is the value's low 16 bits and the DSP number of the
// owner's device (0 without one); " (*)" marks a macro function. Empty without a function.
void DSPFunctionText(QString& text, IQuorPropertyManager* owner, const PD& value, const TQuorVarParam&)
{
    auto* object = dynamic_cast<IKRObject*>(owner);
    IBaseDevice* device = object ? object->GetDevice() : nullptr;
    const quint32 dspNumber = device ? device->GetDSPNumber() : 0;
    const Dspfunctions_ns::TDSPFunction* function =
        Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionPtr(NumberOf(value) & 0xFFFF, dspNumber & 0xFFFF);
    text = function ? function->Label : QString();
    if (function && (function->GroupID & 0x10))
        text += QStringLiteral(" (*)");
}

// The catalogue's function of the value under the plug-in mask the owner's device allows.
void DSPPluginText(QString& text, IQuorPropertyManager* owner, const PD& value, const TQuorVarParam&)
{
    auto* object = dynamic_cast<IKRObject*>(owner);
    const Dspfunctions_ns::TDSPFunction* function =
        object ? Dspfunctions_ns::GetDSPFunctionsInfo().GetFunctionPtr(
                     NumberOf(value), object->GetConst(QStringLiteral("RESOURCE.DSP_PLUGIN_MASK"), object, 0))
               : nullptr;
    text = function ? function->Label : QStringLiteral("(unknown)");
}

IKRProject* ProjectOf(IQuorPropertyManager* owner)
{
    auto* object = dynamic_cast<IKRObject*>(owner);
    return object ? object->GetProject() : nullptr;
}

// The logic reference's text, resolved in the owner's project.
void LogicIDText(QString& text, IQuorPropertyManager* owner, const PD& value, const TQuorVarParam&)
{
    text = TLogicID(ProjectOf(owner), NumberOf(value)).GetDescription(true, false);
}

// The default entry of a list (sibling ID 0) shows the database's "Default".
void LogicIDOrDefaultText(QString& text, IQuorPropertyManager* owner, const PD& value, const TQuorVarParam& params)
{
    auto* object = dynamic_cast<IKRObject*>(owner);
    if (object && object->AsBO()->GetID() == 0) {
        Hwinfo_ns::IHWInfoDB* database = Hwinfo_ns::GetHWInfoDB();
        text = database ? database->Translate(QStringLiteral("Default")) : QStringLiteral("Default");
        return;
    }
    LogicIDText(text, owner, value, params);
}

void PotIDText(QString& text, IQuorPropertyManager* owner, const PD& value, const TQuorVarParam&)
{
    text = TPotID(ProjectOf(owner), NumberOf(value)).GetDescription(1, true);
}

// Bits 0-7 name members 1-8, the mute logics of the owner's device (member n is the one
// numbered n - 1): each label (the number when there is no such member) followed by ", ".
void MemberSetText(QString& text, IQuorPropertyManager* owner, const PD& value, const TQuorVarParam&)
{
    auto* object = dynamic_cast<IKRObject*>(owner);
    IBaseDevice* device = object ? object->GetDevice() : nullptr;
    auto* audio = device ? dynamic_cast<TAudio*>(device->GetAudio()) : nullptr;
    TKRObjectVec* members = audio ? audio->GetVector(TAudio::MuteLogics) : nullptr;
    const quint32 bits = NumberOf(value);
    text.clear();
    for (quint32 bit = 0; bit < 8; ++bit) {
        if (!(bits & (1u << bit)))
            continue;
        IKRObject* member = members ? members->GetKRObjectByID(bit) : nullptr;
        const QString label = member ? member->GetLabelValue()->GetText() : QString();
        text += (label.isEmpty() ? QString::number(bit + 1) : label) + QStringLiteral(", ");
    }
}

// The text of the sync-source option the owner's DSP frame offers for the value;
// the number for any other owner or value.
void SyncSourceText(QString& text, IQuorPropertyManager* owner, const PD& value, const TQuorVarParam& params)
{
    const qint32 wanted = qint32(NumberOf(value));
    text = QString::number(wanted);
    auto* frame = dynamic_cast<IDSPFrame*>(owner);
    const QString listName = params.Count() > 0 ? params.Get(0).AsText() : QString();
    TObjectsList options;
    if (!frame || !frame->GetPropertyValueList(listName, &options))
        return;
    for (const TListObject& option : options) {
        if (option.GetValue() == wanted) {
            text = option.Caption();
            return;
        }
    }
}

TQuorVarParam Prefix(const char* prefix)
{
    return TQuorVarParam(PD(QString::fromLatin1(prefix)));
}

TQuorVarParam Scale(const char* format, double factor, double offset = 0.0)
{
    return TQuorVarParam(PD(QString::fromLatin1(format)), PD(factor), PD(offset));
}

// The descriptors, made in the table's order and destroyed in the reverse one.
class TStore
{
public:
    TStore()
    {
        using P = TPresentation;
        add(P::PresTimeT, TQuorVarParam(), TimeText);
        add(P::PresLogicID, TQuorVarParam(), LogicIDText);
        add(P::PresLogicIDOrDefault, TQuorVarParam(), LogicIDOrDefaultText);
        add(P::PresAudioID, TQuorVarParam(), AudioIDText);
        add(P::PresPotID, TQuorVarParam(), PotIDText);
        add(P::PresDSPFunction, TQuorVarParam(), DSPFunctionText);
        add(P::PresIOPDither, Prefix("IOP_DITHER"), DatabaseText);
        add(P::PresIOPGPI, Prefix("IOP_GPI"), DatabaseText);
        add(P::PresIOPDM, Prefix("IOP_DM"), DatabaseText);
        add(P::PresIOPOM, Prefix("IOP_OM"), DatabaseText);
        add(P::PresMemberSet, TQuorVarParam(), MemberSetText);
        add(P::PresDateTimeText, TQuorVarParam(), DateTimeDigits);
        add(P::PresSyncFreq, Prefix("SYNC_FREQ"), DatabaseText);
        add(P::PresSyncSource0, Prefix("SYNC_SOURCE0"), SyncSourceText);
        add(P::PresSyncSource1, Prefix("SYNC_SOURCE1"), SyncSourceText);
        add(P::PresDisplayLineModesEnc, Prefix("DisplayLineModesEnc"), KeyTermText);
        add(P::PresDisplayEncoders, Prefix("DisplayEncoders"), DatabaseText);
        add(P::PresDisplayLayerTextList, Prefix("DisplayLayerTextList"), KeyTermText);
        add(P::PresTenthSeconds, Scale("%3.1f s", 0.1), ScaledNumber);
        add(P::PresDSPPlugin, TQuorVarParam(), DSPPluginText);
        add(P::PresHalfDB, Scale("%2.1f dB", 0.5), ScaledNumber);
        add(P::PresDottedQuad, TQuorVarParam(), DottedQuad);
        add(P::PresLoudnessLevel, Scale("%3.0f", 1.0, -40.0), Loudness);
        add(P::PresTenths, Scale("%2.1f", 0.1), ScaledNumber);
        add(P::PresHundredthSeconds, Scale("%3.2f s", 0.01), ScaledNumber);
        add(P::PresMilliseconds, Scale("%3.0f ms", 1.0), ScaledNumber);
        add(P::PresTenthSeconds2, Scale("%3.1f s", 0.1), ScaledNumber);
        add(P::PresOffOn, TQuorVarParam(), WordTable({QStringLiteral("Off"), QStringLiteral("On")}));
        QStringList lowHigh{QStringLiteral("Low")};
        for (int i = 1; i < 16; ++i)
            lowHigh << QStringLiteral("High");
        add(P::PresLowHigh, TQuorVarParam(), WordTable(lowHigh));
        add(P::PresLevelSteps, TQuorVarParam(),
            WordTable({QStringLiteral("Off"), QStringLiteral("-60 dB"), QStringLiteral("-50 dB"),
                       QStringLiteral("-40 dB"), QStringLiteral("-30 dB"), QStringLiteral("-20 dB"),
                       QStringLiteral("-10 dB")}));
        m_items.push_back(std::make_unique<tpres>(tpres::tpPlain, TQuorVarParam(PD(QStringLiteral("dB")))));
        m_items.push_back(std::make_unique<tpres>(tpres::tpFunction, TQuorVarParam(), tpres::tpFunction,
                                                  TQuorVarParam(), DottedQuad, ReadDottedQuad));
        Q_ASSERT(m_items.size() == std::size_t(PresentationCount));
    }

    ~TStore()
    {
        while (!m_items.empty())
            m_items.pop_back();
    }

    TStore(const TStore&) = delete;
    TStore& operator=(const TStore&) = delete;

    const tpres* Get(TPresentation which) const
    {
        const auto index = std::size_t(which);
        return index < m_items.size() ? m_items[index].get() : nullptr;
    }

private:
    void add([[maybe_unused]] TPresentation which, const TQuorVarParam& params, TPropFormatFn fn)
    {
        Q_ASSERT(m_items.size() == std::size_t(which));
        m_items.push_back(std::make_unique<tpres>(tpres::tpFunction, params, std::move(fn)));
    }

    std::vector<std::unique_ptr<tpres>> m_items;
};

} // namespace

const tpres* GetPresentation(TPresentation which)
{
    static const TStore store;
    return store.Get(which);
}

QString PresentValue(TPresentation which, quint32 value, IQuorPropertyManager* owner)
{
    const tpres* presentation = GetPresentation(which);
    QString text;
    if (presentation)
        presentation->Format(owner, PD((unsigned int)(value)), text);
    return text;
}

} // namespace Krd_ns
