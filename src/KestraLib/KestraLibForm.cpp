/*
 * Keeps one process-wide form, Server until set, in an atomic that threads can share without
 * locking.
 */
#include "KestraLibForm.h"

#include <atomic>

namespace Kestralib_ns {

namespace {
std::atomic<TKestraLibForm> g_form{TKestraLibForm::Server};
}

TKestraLibForm KestraLibForm()
{
    return g_form.load();
}

void SetKestraLibForm(TKestraLibForm form)
{
    g_form.store(form);
}

} // namespace Kestralib_ns
