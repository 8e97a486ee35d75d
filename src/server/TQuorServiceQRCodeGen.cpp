/*
 * Draws a text as a QR code on a label: the generator encodes the bytes, the PNG is copied into a
 * buffer, decoded and set as the pixmap. Init obtains the generator from the entry function, and
 * Exit or the destructor releases it; without one, Generate answers false. The two free functions
 * at the end create and delete the service.
 */
#include "TQuorServiceQRCodeGen.h"

#include "QuorAppTrace.h"

#include <QImage>
#include <QLabel>
#include <QPixmap>

#include <algorithm>
#include <exception>
#include <stdexcept>
#include <vector>

namespace Quorsvc_qrcode {

namespace {

// Releases an image object on every way out, also when decoding raises.
struct TImageRelease
{
    IQuorQRImage* Image;
    ~TImageRelease() { Image->Release(); }
};

} // namespace

TQuorServiceQRCodeGen::TQuorServiceQRCodeGen(TEntry entry) : m_entry(std::move(entry))
{
    SetState(1, true); // started on demand
}

TQuorServiceQRCodeGen::~TQuorServiceQRCodeGen()
{
    ReleaseGenerator();
}

bool TQuorServiceQRCodeGen::Init(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID& componentID)
{
    // The library is part of the program, so nothing is installed or loaded
    // from a folder here.
    ReleaseGenerator();
    // An empty entry or a null generator makes Init answer false, but the interface ID is added in
    // either case.
    m_generator = m_entry ? m_entry() : nullptr;
    AddInterfaceID(componentID);
    return m_generator != nullptr;
}

bool TQuorServiceQRCodeGen::Exit(Quorapp::IQuorApp*, const Bo_ns::TQuorClassID&)
{
    ReleaseGenerator();
    return true;
}

void TQuorServiceQRCodeGen::ReleaseGenerator()
{
    if (m_generator)
        m_generator->Release();
    // Cleared so that the destructor does not release the generator again after Exit.
    m_generator = nullptr;
}

bool TQuorServiceQRCodeGen::Generate(const QString& text, QLabel* image)
{
    if (!m_generator)
        return false;
    const QByteArray bytes = text.toLocal8Bit();
    IQuorQRImage* symbol = m_generator->Encode(bytes.constData(), int32_t(bytes.size()), Options);
    if (!symbol)
        return false;
    TImageRelease release{symbol};
    std::vector<uint8_t> buffer(ImageCapacity);
    // A PNG larger than ImageCapacity is not cut off: the generator's image answers 0 and Generate
    // returns false.
    const int32_t written = symbol->GetData(buffer.data(), ImageCapacity);
    if (written <= 0)
        return false;
    QImage picture;
    // Bytes that are no picture raise an exception instead of answering false; the symbol is still
    // released by the guard above.
    if (!picture.loadFromData(buffer.data(), std::min(written, ImageCapacity)))
        throw std::runtime_error("The QR-code picture cannot be decoded");
    // A null label is allowed; the text is then encoded and decoded without being shown.
    if (image)
        image->setPixmap(QPixmap::fromImage(picture));
    return true;
}

Quorapp::IQuorAppService* CreateServiceQRCodeGen(Quorapp::IQuorApp*)
{
    try {
        return new TQuorServiceQRCodeGen();
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(TQuorServiceQRCodeGen::kTraceError, u"Could not create TQuorServiceQRCodeGen: %s",
                                 e.what());
    }
    return nullptr;
}

bool DestroyServiceQRCodeGen(Quorapp::IQuorAppService* service)
{
    try {
        delete dynamic_cast<TQuorServiceQRCodeGen*>(service);
    } catch (const std::exception& e) {
        Quorapp::internal::Trace(TQuorServiceQRCodeGen::kTraceError, u"Could not delete IQuorAppService(%p): %s",
                                 static_cast<void*>(service), e.what());
        return false;
    }
    return true;
}

} // namespace Quorsvc_qrcode
