#include "TQuorAsyncExecDummy.h"

TQuorAsyncExecDummy &TQuorAsyncExecDummy::Instance()
{
    static TQuorAsyncExecDummy dummy;
    return dummy;
}
