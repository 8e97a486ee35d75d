#pragma once
// The on-demand QR-code service of the server: draws the QR code of a text
// with the QR-code library, which the framework starts with the service when a
// form first asks for it. Main thread only; takes no lock.
#include "IQuorQRGenerator.h"
#include "IQuorServiceQRCodeGen.h"
#include "TQuorAppServiceBase.h"

#include <functional>

namespace Quorsvc_qrcode {

class TQuorServiceQRCodeGen : public Quorapp::TQuorAppServiceBase, public IQuorServiceQRCodeGen
{
public:
    static constexpr uint32_t kTraceError = 0x202;
    // The library's options record, never changed.
    static constexpr TQuorQROptions Options{2, 0, 1, 0, 0, 3, -1, 72, 0, 0, 9};
    // The room offered to the library for the image file.
    static constexpr int32_t ImageCapacity = 4096;

    // The library's entry; tests hand in another one.
    using TEntry = std::function<IQuorQRGenerator*()>;

    explicit TQuorServiceQRCodeGen(TEntry entry = &CreateQuorQRGenerator);
    ~TQuorServiceQRCodeGen() override;

    bool Init(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;
    bool Exit(Quorapp::IQuorApp* app, const Bo_ns::TQuorClassID& componentID) override;

    Quorapp::IQuorAppService* GetService() override { return this; }
    bool Generate(const QString& text, QLabel* image) override;

private:
    void ReleaseGenerator();

    TEntry m_entry;
    IQuorQRGenerator* m_generator = nullptr;
};

// Creates the service; null, with a log line, when that fails.
Quorapp::IQuorAppService* CreateServiceQRCodeGen(Quorapp::IQuorApp* app);
// Deletes a service made by CreateServiceQRCodeGen; a failure is logged and answers false.
bool DestroyServiceQRCodeGen(Quorapp::IQuorAppService* service);

} // namespace Quorsvc_qrcode
