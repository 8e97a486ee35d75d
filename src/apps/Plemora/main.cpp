#include "Korrin5.h"
#include "TKRApplication.h"
#include "VersionRecord.h"

QUOR_DEFINE_VERSION_RECORD("Quor", "Plemora", "Configuration program", QUOR_VERSION_TEXT);

int main(int argc, char** argv)
{
    TKRApplication app(argc, argv);
    return KorrinMain(app);
}
