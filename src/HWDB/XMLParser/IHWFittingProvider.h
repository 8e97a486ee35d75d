#pragma once
// Where the fitting's progress goes: one handler, called with (data, fitter or
// null, state, result). The database hands it to every fitter it creates; the
// project manager offers the same interface to its devices.
namespace Hwinfo_ns {

// A callback as code and data; set when the code is not null.
struct TFittingProgressCallback
{
    void (*Code)(void* data, void* sender, int state, int position) = nullptr;
    void* Data = nullptr;
    bool operator==(const TFittingProgressCallback& other) const = default;
};

class IHWFittingProvider
{
public:
    // States sent by the database: the handler was attached, detached, or
    // the database goes away. Fitters send 3 (fitting begins) and 4 (ended).
    enum : int
    {
        fsAttached = 1,
        fsDetached = 2,
        fsFitting = 3,
        fsFitted = 4,
        fsDestroyed = 5,
    };
    virtual int SetFittingProgressCallback(TFittingProgressCallback callback) = 0;
    virtual TFittingProgressCallback GetFittingProgressCallback() = 0;

protected:
    ~IHWFittingProvider() = default;
};

} // namespace Hwinfo_ns
