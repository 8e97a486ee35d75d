/*
 * Holds one unowned, process-wide pointer; callers must expect null.
 */
#include "IQuorKR5App.h"

namespace {
IQuorKR5App* g_kr5App = nullptr;
}

IQuorKR5App* GetQuorKR5App()
{
    return g_kr5App;
}

void SetQuorKR5App(IQuorKR5App* app)
{
    g_kr5App = app;
}
