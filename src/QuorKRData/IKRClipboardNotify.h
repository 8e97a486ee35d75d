#pragma once
// What the program's GUI application service offers the project manager: the
// edit clipboard learns when the project changed, so that it can tell whether
// what it holds is older than the last edit. Main thread only.

namespace Krd_ns {

class IKRClipboardNotify
{
public:
    virtual void NotifyProjectModified() = 0;

protected:
    ~IKRClipboardNotify() = default;
};

} // namespace Krd_ns
