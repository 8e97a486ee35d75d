// Prints the filter mask and log name the process's trace engine started
// with, before main() changes anything: the engine is built while the
// program's static objects are, so this shows whether stored settings
// reached it then.

#include "TQuorInfoFormatter.h"

#include <cstdio>

int main()
{
    Quorinfo_ns::TQuorInfoFormatter &engine = Quorinfo_ns::QuorInfo();
    std::printf("mask=%08X\nlog=%s\n", unsigned(engine.MessageLevel()), qPrintable(engine.LogBaseName()));
    return 0;
}
