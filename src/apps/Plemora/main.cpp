#include "Korrin5.h"
#include "TKRApplication.h"
#include "TQuorMsgForm.h"
#include "VersionRecord.h"

QUOR_DEFINE_VERSION_RECORD("Quor", "Plemora", "Configuration program", QUOR_VERSION_TEXT);

int main(int argc, char** argv)
{
    // The program's messages appear in the message form (a program run inside a test has none).
    Quorinfo_ns::InstallMessageForm();
    TKRApplication app(argc, argv);
    return KorrinMain(app);
}
