#pragma once
// The QR-code service as the server's forms see it.
#include "QuorClassID.h"

#include <QString>

class QLabel;

namespace Quorapp {
class IQuorAppService;
}

namespace Quorsvc_qrcode {

inline constexpr char16_t QRCodeServiceName[] = u"QuorSvcQRCode";
inline const Bo_ns::TQuorClassID QRCodeServiceID{0x0F48F2CA, 0x40DA, 0x4442, 0x83, 0x34,
                                                 0xE9, 0x7F, 0x3D, 0x33, 0x54, 0x9A};

class IQuorServiceQRCodeGen
{
public:
    // The service, for releasing it through the application object.
    virtual Quorapp::IQuorAppService* GetService() = 0;
    // Draws the QR code of the text into the picture of the image control;
    // true when a picture was drawn.
    virtual bool Generate(const QString& text, QLabel* image) = 0;

protected:
    ~IQuorServiceQRCodeGen() = default;
};

} // namespace Quorsvc_qrcode
