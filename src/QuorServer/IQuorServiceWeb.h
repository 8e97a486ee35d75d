#pragma once
// The web service as the rest of the server sees it (the server core asks it
// for a client's HTTP command through the application object).
#include "QuorClassID.h"

#include <QString>

class QBuffer;

namespace Quorapp {
class IQuorAppService;
}

namespace Quorsvc_web {

struct TCatalogueItem;

inline constexpr char16_t WebServiceName[] = u"QuorWebCom";
inline const Bo_ns::TQuorClassID WebServiceID{0x2D346ACF, 0xB4B4, 0x41BE, 0xA3, 0x80,
                                              0xFF, 0xCB, 0x51, 0xBB, 0x85, 0xE0};

// The service's own result codes; the others come from the web library.
enum EQuorWebResult : uint32_t {
    qwrNotLoaded = 200,
    qwrCatalogueCancelled = 201,
};

class IQuorServiceWeb
{
public:
    // The service, for releasing it through the application object.
    virtual Quorapp::IQuorAppService* GetService() = 0;
    // Fetches the URL as text (16384 bytes at most).
    virtual uint32_t Query(const QString& url, QString& response) = 0;
    // Fetches the URL into the memory stream, showing the download's progress.
    virtual uint32_t Download(const QString& url, QBuffer& stream) = 0;
    // Lets the user pick an entry of the JSON catalogue: 0 when one was
    // chosen, 201 when the form was cancelled.
    virtual uint32_t SelectFromCatalogue(const QString& catalogue, TCatalogueItem& item, const QString& typeFilter) = 0;

protected:
    ~IQuorServiceWeb() = default;
};

} // namespace Quorsvc_web
