#pragma once
// The QR-code library on libqrencode: encodes the bytes of a text into a
// symbol and draws it as a one-bit PNG file.
#include "IQuorQRGenerator.h"

namespace Quorsvc_qrcode {

class TQuorQRGenerator final : public IQuorQRGenerator
{
public:
    void Release() override;
    IQuorQRImage* Encode(const char* text, int32_t length, const TQuorQROptions& options) override;
};

} // namespace Quorsvc_qrcode
