#include "Korrin5.h"

#include "ErrorMessages.h"
#include "TSplashScreenForm.h"
#include "IQuorServiceHWDB.h"
#include "TKRMainForm.h"
#include "TQuorCommunicationClient.h"
#include "TLogicIDsViewFrm.h"
#include "TConfigDlg.h"
#include "TQuorAudioSources.h"
#include "TQuorFctForm.h"
#include "TQuorLogicSources.h"
#include "TQuorPorts.h"
#include "TQuorPotSourceFrm.h"
#include "TFrameRegistry.h"
#include "TFittingForm.h"
#include "TCloneStartFrm.h"
#include "TTreeFrm.h"
#include "TWizKRHardwareFrm.h"
#include "TWizKRIOConfigFrm.h"
#include "TWizKRMonitoringFrm.h"
#include "TWizKRSysSettingsFrm.h"
#include "TIOConfigFrm.h"
#include "TWizKRTalkbackFrm.h"
#include "TWizardFrm.h"
#include "TWizardStartFrm.h"
#include "THistoryFrm.h"
#include "ModalDialogs.h"
#include "MsgTarget.h"
#include "QuorAppComponents.h"
#include "QuorAppTrace.h"
#include "QuorParserEvaluator.h"
#include "TKR5App.h"
#include "TKRApplication.h"
#include "TQuorExceptionStruct.h"
#include "TQuorWatchDogVclMain.h"
#include "ThreadName.h"
#include "TUnitPrintViewFrm.h"
#include "TerminationSignals.h"
#include "ThreadPriority.h"

#include <csignal>
#include <exception>

namespace {

constexpr uint32_t kTraceGeneral = 0x105;
constexpr uint32_t kTracePriority = 0x103;
constexpr uint32_t kMsgException = 0xA0020032; // "%s": how the entry shows what left the loop
constexpr int kHighestPriority = 2;

const Quorinfo_ns::TQuorMessageEntry kUserMessages[] = {
    {0x60020000u, u"%s"},
    {0x8002002Au, u"%s"},
    {0x2002002Bu, u"%s"},
    {0xA0020032u, u"%s"},
    {0x60020001u, u"Project was modified.\n\nSave changes to disk?"},
    {0xA1020007u, u"This software is too old to be used with this file.\nAt least version %s is needed to open this file."},
    {0xA1020005u, u"The file format is too old to be used with this software.\n Possible solutions: \n- use software version %s to edit this file. \n- contact Quor support to get a newer version of Korrin and learn how to convert the file to the new file format."},
    {0xA1020006u, u"Error in data format.\nPlease contact Quor support.\n\nError: %s"},
    {0xA1020009u, u"Couldn't write file."},
    {0xA1020002u, u"This file was saved by an OLDER version of the Quor Korrin.\n\nIf you save the file, it will be converted to the new file format."},
    {0xA1020003u, u"This file was saved by a NEWER version of the Quor Korrin.\n\nThis Korrin version doesn't support all the items which may be \ncontained in the file.\nIf you save the file, it will be converted to the old format, and \nyou will LOSE any unsupported items in the file."},
    {0xA002000Cu, u"File \"%s\" does not exist."},
    {0xA0020017u, u"File \"%s\" is read only."},
    {0xA002000Eu, u"Sending data to device failed."},
    {0xA002000Fu, u"Reading data from device failed."},
    {0xA0020010u, u"Couldn't connect to device."},
    {0xA0020011u, u"Enabled Auto Save requires a Backup Level of at least 1."},
    {0xA0020012u, u"This Program Bus is already assigned to another Group Logic."},
    {0xA0020013u, u"This Fader Channel is already assigned to another Group Logic."},
    {0xA0020014u, u"Maximum of Input Pool count reached."},
    {0xA0020015u, u"Maximum of Logic Delays count reached."},
    {0xA0020016u, u"Maximum of Level Detects count reached."},
    {0xA0020018u, u"Maximum of Logic Functions count reached."},
    {0xA0020019u, u"Maximum of Logic Sources for all Logic Functions reached."},
    {0xA002001Au, u"Maximum of Output Functions count reached."},
    {0xA0020036u, u"Maximum of Selector Logics count reached."},
    {0xA002001Bu, u"No printer installed in Windows."},
    {0xA002001Cu, u"No devices selected."},
    {0xA002001Du, u"No printouts selected."},
    {0xA0020022u, u"Maximum of Script count reached."},
    {0xA0020023u, u"Maximum of command count of this script reached!"},
    {0xA0020024u, u"Too many script commands! Please remove some (%d)"},
    {0xA0020025u, u"No device selected!"},
    {0x60020029u, u"Do you really want to remove \"%s\" from project configuration?"},
    {0xA002002Cu, u"The application detected an internal error. \nIt is recommended that you save the data under a new filename and restart the application."},
    {0x6002002Du, u"Some of the Super Output Functions in the selected device are in use.\nIf you cotinue, all Super Output Functions in the device will be deleted."},
    {0x6002002Eu, u"Some of the Mixing Functions in the selected device are in use.\nIf you continue, all Mixing Functions in the device will be deleted."},
    {0xA0020031u, u"Couldn't generate configuration data."},
    {0xA0020034u, u"To use Mixing Functions for Talkback, \nfirst remove all Fader Modules in Console."},
    {0xA102000Cu, u"Device types are different.\n\nStandard and router device configurations\nare not interchangeable."},
    {0xA0020037u, u"Can not define Selector Logic without Selectors!"},
    {0xA0020038u, u"An error occured while trying to print:\n\n%s\n\n The print job has been aborted."},
    {0xA0020039u, u"This is not a TFT config file."},
    {0xA002003Au, u"Could not verify the script.\n\nReason: %s\n\nThe script will not run until it has been verified."},
    {0x8002003Bu, u"The script has no fatal errors but there are warnings:\n\n%s\n\nThe script is although verified."},
    {0x2002003Cu, u"By reducing the number of card slots you will implicit remove the following cards:\n%s\n\nContinue?"},
    {0x6002003Du, u"Do you want to save the new message now?"},
    {0xA002003Eu, u"An error occured while the changing the user view.\n\nFunction: %s\nViewClass:%s\n\nError:%s"},
    {0xA002003Fu, u"There are max. %d Inserts and Selectors allowed to be assigned here"},
    {0x80020040u, u"Diese Meldung erscheint nicht in finalen Versionen.\n\nDiese Korrinversion wird auf diesem Rechner erstmalig benutzt.\nMöchten Sie das Changelog jetzt lesen? (Empfohlen)"},
    {0xA0020041u, u"Maximum of Channel Setups Types count reached."},
    {0xA0020042u, u"The selected Logic Controller is not valid for your device configuration.\n\nReason: %s\n\nPlease refer to the Korrin manual which limits are given."},
    {0xA0020043u, u"The maximum number of consoles in this device has already been reached."},
    {0x60020045u, u"Do you really want to reset the output routing for the selected ports?"},
    {0xA002004Au, u"Maximum of Clock logics count reached."},
    {0xA002004Bu, u"Maximum of Snapshot logics count reached for this mixer."},
    {0x8002004Du, u"The max. number of addtional modules has been reached."},
    {0x8002004Eu, u"The object\"%s\" does not longer exist."},
    {0x2002004Fu, u"Attention!\n\n Reading the config out of a device is not recommended.\nYou should not use this function until you have been advised by the costumer support to do so.\nIf you proceed some configuration data may get lost!\n\nBasically, you should work with your last saved project file.\n\nDo you want to continue?"},
    {0xA0020050u, u"The maximum number of buses of this type has already been reached."},
    {0x20020053u, u"Some errors or warnings occured while importing informations from XML. Show protocol file now?"},
    {0xA0020054u, u"At least one error occured while gathering the hardware structure of the device.\nPlease go to the hardware definition page and correct theese error(s)."},
    {0xA0020055u, u"The HWInfo.DLL is too old. Korrin will not be able to work properly and will quit now."},
    {0x60020056u, u"Do want to replace unit %s by unit with type %d?"},
    {0xA0020057u, u"The maximum number of selector sources has already been reached. Source was not added."},
    {0x20020058u, u"No logic source found. Please select a source for the condition first!"},
    {0x6002005Au, u"There are output routings for the discarded channels!\nDo you want to reduce channels and remove the related output routings?"},
    {0xA002005Bu, u"The configuration exceeds the possible size for %d bytes. Try to remove unsed objects and/or shorten strings to solve this problem.\n\n The configuration is not sent to the device."},
    {0xA002005Cu, u"The assignment operation can not start.\n\nNo controller was found for the selected module.\nThis may caused by incomplete hardware definition.\nPlease fix and try again."},
    {0xA002005Du, u"Maximum of Potentiometer Controls reached"},
    {0x8002005Eu, u"Controller Type does not support Potentiometer Controls"},
    {0xA002005Fu, u"There are not enough logic addreses left to add hardware modules!"},
    {0x20020060u, u"Warnung!\n\nMit benutzen dieser Funktion können Drittabieter-Produkte die über Logikfunktionen abgebunden sind ausser Betrieb gesetzt werden!\n\nDiese Funktion ist experimental. Fortsetzen?"},
    {0xA0020061u, u"No Export type selected. Operation aborted."},
    {0x2102002Eu, u"%s%s"},
    {0x60020062u, u"Do you really want to change the talk matrix device?\n\nTalkback sources must be assigned again."},
    {0xA0020063u, u"Maximum number of Fader channels reached."},
    {0x60020064u, u"Changing the console order effects PFader relations of modules and keys!\n\nDo you want to continue?"},
    {0xA0020066u, u"Operation failed for the following reason:\n\n%s %s"},
    {0x60020067u, u"Deleting consoles effects PFader relations of modules and keys!\n\nDo you want to continue?"},
    {0xA0020065u, u"The file content could not be updated for the folling reason:\n\n%s"},
    {0x60020068u, u"Do you want to save the current message into the history and start a new message?"},
    {0xA0020069u, u"Maximum of Control Link definitions reached."},
    {0xA002006Au, u"Maximum of Control Link Conditions reached."},
};

const char* const kToolForms[] = {
    "TConfigDlg",      "TQuorLogicSources", "TQuorPorts",  "TFittingForm",      "TLogicIDsViewFrm",
    "TQuorFctForm",    "TQuorPotSourceFrm", "THistoryFrm", "TQuorAudioSources", "TUnitPrintViewFrm",
};

// A tool form of the program by its class name. Each is hidden and lives until the stop frees it.
void CreateProgramToolForm(const char* className)
{
    const QLatin1StringView name(className);
    if (name == "TQuorLogicSources")
        new TQuorLogicSources;
    else if (name == "TQuorPorts")
        new TQuorPorts;
    else if (name == "TQuorFctForm")
        new TQuorFctForm;
    else if (name == "TQuorPotSourceFrm")
        new TQuorPotSourceFrm;
    else if (name == "TQuorAudioSources")
        new TQuorAudioSources;
    else if (name == "TFittingForm")
        new TFittingForm;
    else if (name == "TLogicIDsViewFrm")
        new TLogicIDsViewFrm;
    else if (name == "TConfigDlg")
        new TConfigDlg;
    else if (name == "THistoryFrm")
        new THistoryFrm;
    else if (name == "TUnitPrintViewFrm")
        new TUnitPrintViewFrm;
}

// The class library's display of an exception.
void ShowException(const QString& text)
{
    Quorinfo_ns::QuorInfo().ShowMessageById(kMsgException, QStringLiteral("O"), text);
}

} // namespace

std::span<const Quorinfo_ns::TQuorMessageEntry> KorrinUserMessages()
{
    return kUserMessages;
}

std::span<const char* const> KorrinToolForms()
{
    return kToolForms;
}

int KorrinMain(TKRApplication& app)
{
    platform::ThreadName::set(QStringLiteral("MAIN_KR5"));
    TQuorWatchDogVclMain watchdog(TQuorWatchDogVclMain::MessageProbe, 200, 1000);

    // A write past the file-size limit fails and is told like any failed write, rather than
    // ending the program with the user's work unsaved.
    std::signal(SIGXFSZ, SIG_IGN);

    auto& engine = Quorinfo_ns::QuorInfo();
    // The parser first: it evaluates the defaults and assignments of the XML-defined objects
    // that the start makes, and its message texts come before the program's own.
    Quorparser::InstallQuorParser();
    engine.RegisterMessages(kUserMessages, int(std::size(kUserMessages)));
    // The device error texts beside the program, read once: the program itself looks none up.
    Kestralib_ns::ErrorMessages::Instance().ReadMessageFile();

    std::unique_ptr<TKRMainForm> mainForm;
    std::unique_ptr<Quor_ctrls::TSplashScreenForm> splash;
    // SIGTERM and SIGINT close the main window as the user does, but without the question about
    // unsaved changes (their recovery file is written instead); the window's close ends the main
    // loop, and the stop after it runs as for any close. Kept to the end, so that a signal during
    // the stop is only noted.
    bool endRequested = false;
    platform::TerminationSignals termination([&mainForm, &endRequested](int) {
        endRequested = true;
        // A question of the start (a failed install, a missing database) would hold the start
        // forever: it is cancelled, and the start goes on to its end without the main loop.
        Quorinfo_ns::EndModalDialogs();
        // exit, not quit: quit does nothing before the main loop runs, and exit also ends the
        // loop of a dialog that runs now.
        if (mainForm && mainForm->CloseOnSignal())
            QCoreApplication::exit(0);
    });
    try {
        app.setQuitOnLastWindowClosed(true);
        // Without the right to raise it (an ordinary user on Linux) the thread keeps its priority.
        if (!platform::ThreadPriority::setCurrentLevel(kHighestPriority))
            Quorapp::internal::Trace(kTracePriority, u"\nQuorKR5: Failed to set THREAD_PRIORITY_HIGHEST!");
        // The server program takes about as long to come up as the main window to be built: it
        // starts now, and the client of the start finds it running.
        TQuorCommunicationClient::StartServerEarly();

        TFrameRegistry::Register<TTreeFrm>();
        // The set-up wizard's host of a network device and the pages of it built here.
        TFrameRegistry::Register<TWizardFrm>();
        TFrameRegistry::Register<TWizKRMonitoringFrm>();
        TFrameRegistry::Register<TWizKRSysSettingsFrm>();
        TFrameRegistry::Register<TWizKRTalkbackFrm>();
        TFrameRegistry::Register<TIOConfigFrm>();

        TFrameRegistry::Register<TWizKRHardwareFrm>();
        TFrameRegistry::Register<TWizKRIOConfigFrm>();
        // The tree asks the set-up form before it adds a KV configuration.
        TTreeFrm::SetSetupFormFactory([](QWidget* owner) -> std::unique_ptr<TTreeFrm::ISetupForm> {
            return std::make_unique<TWizardStartFrm>(owner);
        });
        // ... and the clone form before it adds clones of a device.
        TTreeFrm::SetCloneFormFactory([](QWidget* owner) -> std::unique_ptr<TTreeFrm::ICloneForm> {
            return std::make_unique<TCloneStartFrm>(owner);
        });
        mainForm = std::make_unique<TKRMainForm>();
        splash = std::make_unique<Quor_ctrls::TSplashScreenForm>();
        splash->setWindowFlag(Qt::WindowStaysOnTopHint);
        splash->show();

        mainForm->StartKorrin();
        for (const char* form : kToolForms)
            CreateProgramToolForm(form);

        splash->hide();
        // A signal served by a loop of the start has asked for the end: the main loop would
        // never be told.
        if (!endRequested) {
            mainForm->show();
            mainForm->raise();
            mainForm->activateWindow();

            Quorapp::internal::Trace(kTraceGeneral, u"APP -> Enter Main Loop ...");
            QuorGuardedCall(__FILE__, "wWinMain", __LINE__, "Application->Run()", [&] { return app.exec(); });
        }
    } catch (const std::exception& e) {
        ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowException(QString());
    }
    splash.release(); // a form like the others: destroyed with them
    DestroyRemainingForms();
    TQuorCommunicationClient::EndUnusedEarlyServer();
    return 0;
}
