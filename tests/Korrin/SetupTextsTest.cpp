// What the guided set-up and the printouts show a user is text, never a key of the string tables:
// every page of the set-up of the start's device (on I/O Settings with the options of every
// signal of the list), and every printout of that device, are walked for texts that still look
// like a key ("IO_NET", "AUDIOFORMAT.AF_MONO").
#include "WizardHostFixture.h"

#include "TIOConfigFrm.h"
#include "TIOOptionsFrm.h"
#include "TPrintout.h"
#include "TPrintoutDef.h"
#include "TQuorEditCtrlIOUnitSignals.h"
#include "TQuorRecordingPrintTarget.h"
#include "TWizKRHardwareFrm.h"
#include "TWizKRIOConfigFrm.h"
#include "TWizKRSysSettingsFrm.h"
#include "TWizKRTalkbackFrm.h"

#include "IHWInfoDB.h"
#include "KRProject.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>

#include <set>

namespace {

// Upper-case words joined by "_" or ".", as the string tables name their entries.
const QRegularExpression kKeyLike(QStringLiteral("\\b[A-Z][A-Z0-9]*(?:[_.][A-Z0-9]+)*_[A-Z0-9]+\\b"));

class SetupTexts : public WizardHostFixture
{
protected:
    void SetUp() override
    {
        WizardHostFixture::SetUp();
        TFrameRegistry::Register<TWizKRHardwareFrm>();
        TFrameRegistry::Register<TWizKRSysSettingsFrm>();
        TFrameRegistry::Register<TWizKRIOConfigFrm>();
        TFrameRegistry::Register<TWizKRTalkbackFrm>();
    }
    void TearDown() override
    {
        for (const QMetaObject* page : {&TWizKRTalkbackFrm::staticMetaObject, &TWizKRIOConfigFrm::staticMetaObject,
                                        &TWizKRSysSettingsFrm::staticMetaObject, &TWizKRHardwareFrm::staticMetaObject})
            TFrameRegistry::Unregister(*page);
        WizardHostFixture::TearDown();
    }
    static void Pump()
    {
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    // Every text the widget and its shown children show, with where it stands.
    void Collect(QWidget* root, const QString& where)
    {
        const auto add = [&](const QString& text, const QWidget* widget) {
            if (!text.isEmpty())
                shown.insert(where + QStringLiteral(" / ") + widget->objectName() + QStringLiteral(": ") + text);
        };
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* widget : widgets) {
            if (!widget->isVisibleTo(root) && widget != root)
                continue;
            if (auto* label = qobject_cast<QLabel*>(widget))
                add(label->text(), widget);
            else if (auto* button = qobject_cast<QAbstractButton*>(widget))
                add(button->text(), widget);
            else if (auto* edit = qobject_cast<QLineEdit*>(widget))
                add(edit->text(), widget);
            else if (auto* group = qobject_cast<QGroupBox*>(widget))
                add(group->title(), widget);
            else if (auto* combo = qobject_cast<QComboBox*>(widget))
                for (int i = 0; i < combo->count(); ++i)
                    add(combo->itemText(i), widget);
        }
    }
    QStringList KeyLike() const
    {
        QStringList found;
        for (const QString& line : shown)
            if (kKeyLike.match(line.mid(line.indexOf(QStringLiteral(": ")) + 2)).hasMatch())
                found << line;
        return found;
    }

    std::set<QString> shown;
};

} // namespace

TEST_F(SetupTexts, NoPageOfTheSetUpShowsAKey)
{
    form->resize(1600, 1000);
    form->show();
    TWizardFrm* host = ShowHost();
    ASSERT_NE(host, nullptr);
    for (int tab = 0; tab < host->WizardTabs->count(); ++tab) {
        TBaseFrame* page = ShowTab(host, tab);
        ASSERT_NE(page, nullptr) << tab;
        Pump();
        const QString where = host->WizardTabs->tabText(tab);
        Collect(page, where);
        auto* io = qobject_cast<TWizKRIOConfigFrm*>(page);
        if (!io)
            continue;
        // The options of every signal in the list, and the list's own cells.
        TQuorEditCtrlIOUnitSignals* list = io->IOConfig->GetSignalsController();
        const quint32 rows = quint32(list->GetRootObjectList()->Size());
        ASSERT_GT(rows, 0u);
        for (quint32 row = 0; row < rows; ++row) {
            list->ClearSelection(true);
            ASSERT_TRUE(list->SelectByIndex(row));
            Pump();
            Bo_ns::IQuorEditObject* signal = list->GetObject(nullptr, row);
            const QString name = list->GetCellText(signal, TQuorEditCtrlIOUnitSignals::colOriginalLabel);
            for (int column = 0; column < TQuorEditCtrlIOUnitSignals::colCount; ++column)
                if (const QString cell = list->GetCellText(signal, column); !cell.isEmpty())
                    shown.insert(where + QStringLiteral(" / list ") + name + QStringLiteral(": ") + cell);
            Collect(io->IOConfig->IOOptionsFrame(), where + QStringLiteral(" / ") + name);
        }
    }
    EXPECT_GT(shown.size(), 100u);
    // The kinds of signal read as texts, also those of the modules the page adds (a network
    // channel showed "IO_NET").
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const QString& line) { return line.endsWith(QStringLiteral(": Microphone Input")); }));
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    ASSERT_NE(db, nullptr);
    for (const char* kind : {"IO_NET", "IO_MADI_IN", "IO_MADI_OUT", "IOT_AES67AUDIO_IN", "IOT_AES67AUDIO_OUT"})
        EXPECT_FALSE(kKeyLike.match(db->Translate(QLatin1String(kind))).hasMatch()) << kind;
    const QStringList keys = KeyLike();
    EXPECT_TRUE(keys.isEmpty()) << keys.join(u'\n').toStdString();
}

TEST_F(SetupTexts, NoPrintoutOfTheDeviceShowsAKey)
{
    TQuorRecordingPrintTarget printer;
    std::vector<const TPrintoutDef*> all;
    for (const TPrintoutDef& group : TPrintoutDef::Root().ChildList())
        for (const TPrintoutDef& leaf : group.ChildList())
            all.push_back(&leaf);
    ASSERT_FALSE(all.empty());
    TPrintout printout(&printer, form->GetKR5App()->GetActiveProject(), {device->AsKRO()->AsBO()}, all);
    printout.Print();
    int pages = 0;
    for (const auto& job : printer.Jobs())
        for (const auto& page : job.Pages) {
            ++pages;
            for (const auto& command : page.Commands)
                if (command.Kind == TQuorRecordingPrintTarget::TCommand::ckText && !command.Text.isEmpty())
                    shown.insert(job.Title + QStringLiteral(": ") + command.Text);
        }
    EXPECT_GT(pages, 0);
    // The audio table's formats are words.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(),
                            [](const QString& line) { return line.endsWith(QStringLiteral(": Mono")); }));
    const QStringList keys = KeyLike();
    EXPECT_TRUE(keys.isEmpty()) << keys.join(u'\n').toStdString();
}

// A control's hint key shows as its hint the key's text in the database's language; a key the
// language set lacks shows no hint rather than the key.
TEST_F(SetupTexts, EveryHintKeyOfTheSetUpShowsItsTextAsTheControlsHint)
{
    Hwinfo_ns::IHWInfoDB* db = Hwinfo_ns::GetHWInfoDB();
    ASSERT_NE(db, nullptr);
    form->resize(1600, 1000);
    form->show();
    TWizardFrm* host = ShowHost();
    ASSERT_NE(host, nullptr);
    std::set<QString> seen;
    QStringList wrong;
    for (int tab = 0; tab < host->WizardTabs->count(); ++tab) {
        TBaseFrame* page = ShowTab(host, tab);
        ASSERT_NE(page, nullptr) << tab;
        Pump();
        QList<QWidget*> widgets = page->findChildren<QWidget*>();
        widgets.prepend(page);
        for (QWidget* widget : widgets) {
            const QString key = widget->property("HintKey").toString();
            if (key.isEmpty())
                continue;
            seen.insert(key);
            const QString hint = widget->toolTip();
            if (hint.isEmpty() || hint == key || hint != db->Translate(key))
                wrong << host->WizardTabs->tabText(tab) + QStringLiteral(" / ") + widget->objectName() +
                             QStringLiteral(" [") + key + QStringLiteral("]: \"") + hint + u'"';
        }
    }
    // One key of each page that carries hints.
    for (const char* key : {"STR_CONSOLE_FLAT_OPTION", "STR_SYNC48_SELECT", "STR_TFTSTATE_COND", "STR_MON_CUEADD",
                            "STR_MON_SPK_DIM_COND", "STR_TALKSOURCE1", "STR_CF_OUTSEL"})
        EXPECT_TRUE(seen.count(QLatin1String(key))) << key;
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();

    QWidget plain;
    TKRWizardBase::SetHintKey(&plain, "STR_NO_SUCH_HINT_KEY");
    EXPECT_EQ(plain.property("HintKey").toString(), QStringLiteral("STR_NO_SUCH_HINT_KEY"));
    EXPECT_TRUE(plain.toolTip().isEmpty());
}
