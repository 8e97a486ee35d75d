#include "KestraMain.h"
#include "VersionRecord.h"

QUOR_DEFINE_VERSION_RECORD("Quor", "Kestra", "Communication server", QUOR_VERSION_TEXT);

int main(int argc, char **argv)
{
    return KestraMain(argc, argv);
}
