#include "KestraWindowMessages.h"

#include "HResult.h"
#include "RpcClient.h"

namespace Kestra_wm {

bool PostShowMainWindow(const QString &endpoint)
{
    platform::RpcClient client(endpoint);
    if (client.connect() != platform::hresult::S_OK)
        return false;
    const auto result = client.control(QUOR_WM_SHOW_MAINWINDOW, {platform::RpcValue::ui4(1), platform::RpcValue::i4(0)});
    return result.hr >= 0;
}

} // namespace Kestra_wm
