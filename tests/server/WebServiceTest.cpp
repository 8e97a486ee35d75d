// The web service: queries and downloads through the built-in web library
// against a small HTTP server on loopback, and the catalogue form's entries,
// filter, selection and the item it fills.
#include "FormTestSupport.h"
#include "TCatalogFrm.h"
#include "TQuorHTTPClient.h"
#include "TQuorServiceWeb.h"

#include <QBuffer>
#include <QImage>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <map>
#include <memory>

using namespace Quorsvc_web;

namespace {

// Answers GET requests on 127.0.0.1 from a table of paths; others get 404.
// Runs on the test's thread: the client's request waits in an event loop, which
// serves the connection.
class LoopbackHTTP
{
public:
    // Binds the server and routes each new connection to Answer. The lambdas run only while an
    // event loop turns, so nothing is served between requests.
    LoopbackHTTP()
    {
        ServerTestApp();
        // Port 0 lets the system choose a free port, so a busy port cannot break the tests. URL()
        // reads the chosen number back.
        server.listen(QHostAddress(QStringLiteral("127.0.0.1")), 0);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = server.nextPendingConnection()) {
                socket->setParent(&server);
                // The socket is also the context object, so this connection ends together with the
                // socket.
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Answer(socket); });
            }
        });
    }
    // The path is appended directly after the port, so it has to begin with a slash.
    QString URL(const char* path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(QLatin1String(path));
    }

    // Keyed by the path as it stands in the request line, leading slash included. A key with an
    // empty body still answers 200.
    std::map<QByteArray, QByteArray> bodies;
    int requests = 0;

private:
    void Answer(QTcpSocket* socket)
    {
        // A request may arrive in several pieces. They are collected per socket until the blank
        // line that ends the headers.
        buffer[socket] += socket->readAll();
        if (!buffer[socket].contains("\r\n\r\n"))
            return;
        ++requests;
        // "GET /exact HTTP/1.1" splits into three parts and part 1 is "/exact". value() gives an
        // empty array where that part does not exist, which then ends in a 404.
        const QByteArray path = buffer[socket].split(' ').value(1);
        const auto found = bodies.find(path);
        const QByteArray status = found == bodies.end() ? "404 Not Found" : "200 OK";
        const QByteArray body = found == bodies.end() ? QByteArray() : found->second;
        socket->write("HTTP/1.1 " + status + "\r\nContent-Length: " + QByteArray::number(body.size()) +
                      "\r\nConnection: close\r\n\r\n" + body);
        // Closes only after the pending bytes are written, so a large body is not cut off.
        socket->disconnectFromHost();
        // The key is an address that a later socket may reuse, so the old text must not stay
        // behind.
        buffer.erase(socket);
    }

    QTcpServer server;
    std::map<QTcpSocket*, QByteArray> buffer;
};

// Builds a service whose factory makes a real client, and initialises it. A failed Init is
// reported by the expectation, but the service is returned all the same.
std::unique_ptr<TQuorServiceWeb> StartedService()
{
    auto service = std::make_unique<TQuorServiceWeb>(
        [] { return static_cast<Quorweb::IQuorHTTPClient*>(new Quorweb::TQuorHTTPClient(5000)); });
    EXPECT_TRUE(service->Init(nullptr, WebServiceID));
    return service;
}

} // namespace

TEST(WebService, AQueryReturnsUpTo16384BytesAndOneMoreIsTooSmall)
{
    LoopbackHTTP http;
    http.bodies["/exact"] = QByteArray(16384, 'a');
    http.bodies["/over"] = QByteArray(16385, 'b');
    auto service = StartedService();
    QString response;
    EXPECT_EQ(service->Query(http.URL("/exact"), response), 0u);
    EXPECT_EQ(response, QString(16384, u'a'));
    // The server answers 200 for this path too, so 104 arises on the client's side. The response
    // then holds the error text, not the first 16384 bytes.
    EXPECT_EQ(service->Query(http.URL("/over"), response), 104u);
    EXPECT_EQ(response, QStringLiteral("ERROR: Quor HTTP Client not ready"));
}

TEST(WebService, FailuresGiveTheirCodeAndText)
{
    LoopbackHTTP http;
    auto service = StartedService();
    QString response;
    struct Case
    {
        QString url;
        // Serves both as the expected return value and as the number in the text: 404 is printed
        // as 0x00000194.
        uint32_t code;
    } const cases[] = {
        {http.URL("/missing"), 404},
        {QStringLiteral("file:///etc/passwd"), Quorweb::qhrBadURL}, // only web addresses
        {QStringLiteral("qrc:/anything"), Quorweb::qhrBadURL},
        {QStringLiteral("not a url"), Quorweb::qhrBadURL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url.toStdString());
        // One response string is used for all cases, so each error text has to replace the one
        // before it.
        EXPECT_EQ(service->Query(c.url, response), c.code);
        EXPECT_EQ(response, QString::asprintf("ERROR: Quor HTTP Client query failed. ResultCode(0x%08x)", c.code));
    }

    // With a factory that yields no client, Init fails but the object stays usable. Its requests
    // then return 200, which is an error code here and not the HTTP status; success is 0.
    TQuorServiceWeb without([]() -> Quorweb::IQuorHTTPClient* { return nullptr; });
    EXPECT_FALSE(without.Init(nullptr, WebServiceID));
    EXPECT_TRUE(without.SupportsInterface(WebServiceID));
    EXPECT_EQ(without.Query(http.URL("/x"), response), 200u);
    EXPECT_EQ(response, QStringLiteral("ERROR: Quor HTTP Client not ready"));
    QByteArray bytes;
    QBuffer stream(&bytes);
    EXPECT_EQ(without.Download(http.URL("/x"), stream), 200u);
}

TEST(WebService, ADownloadFillsTheStreamWithTheWholeReply)
{
    LoopbackHTTP http;
    // Larger than the 16384 bytes that Query accepts, so this also shows that Download does not
    // share that limit.
    QByteArray big(100000, '\0');
    // Steps of 7 run through all 256 byte values before repeating. The data therefore holds zero
    // bytes, the first one at index 0, and would be damaged if handled as text.
    for (int i = 0; i < big.size(); ++i)
        big[i] = char(i * 7);
    http.bodies["/file.bin"] = big;
    http.bodies["/empty"] = QByteArray();
    auto service = StartedService();
    // Old content that must be gone after the download, not kept in front of the new bytes.
    QByteArray bytes("old");
    QBuffer stream(&bytes);
    EXPECT_EQ(service->Download(http.URL("/file.bin"), stream), 0u);
    EXPECT_EQ(bytes, big);
    // The stream still holds the 100000 bytes from before. An empty reply counts as success and
    // has to clear them.
    EXPECT_EQ(service->Download(http.URL("/empty"), stream), 0u);
    EXPECT_TRUE(bytes.isEmpty());
    EXPECT_EQ(service->Download(http.URL("/missing"), stream), 404u);
}

TEST(WebService, AListenerThatSaysStopCancelsTheRequest)
{
    LoopbackHTTP http;
    http.bodies["/file.bin"] = QByteArray(50000, 'x');
    struct Stopper final : Quorweb::IQuorHTTPClientListener
    {
        int starts = 0;
        void OnStart(void*, int64_t) override { ++starts; }
        // Returning 0 is what stops the request; OnStart returns nothing and so has no say.
        int OnProgress(void*, int64_t) override { return 0; }
    } stopper;
    Quorweb::TQuorHTTPClient client(5000);
    // Starts as a non-zero value so that the 0 checked below must have been written by Request.
    uint32_t handle = 7;
    EXPECT_EQ(client.Request(&stopper, http.URL("/file.bin"), handle), Quorweb::qhrCancelled);
    EXPECT_EQ(handle, 0u);
    EXPECT_EQ(stopper.starts, 1);
    uint32_t size = 0;
    // The cancelled request left no handle, so this number belongs to no request and is refused.
    EXPECT_EQ(client.Read(12345, nullptr, size), Quorweb::qhrUnknownRequest);
}

namespace {

// A web service that hands out pictures from a table.
struct PictureWeb final : IQuorServiceWeb
{
    std::map<QString, QByteArray> pictures;
    // The URLs in the order they were requested, including those without a picture.
    QStringList asked;
    Quorapp::IQuorAppService* GetService() override { return nullptr; }
    uint32_t Query(const QString&, QString&) override { return 200; }
    uint32_t Download(const QString& url, QBuffer& stream) override
    {
        asked << url;
        // Replaces the buffer's array directly. An unknown URL still reports success but with no
        // bytes, so the form must cope with picture data that is empty.
        stream.buffer() = pictures.count(url) ? pictures[url] : QByteArray();
        return 0;
    }
    uint32_t SelectFromCatalogue(const QString&, TCatalogueItem&, const QString&) override { return 201; }
};

// Encodes a red picture, 8 pixels high, as PNG in memory. The buffer must be open for writing
// before save() can use it.
QByteArray Png(int width)
{
    QImage image(width, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Entry 0 is complete. Entry 1 has no name or image, entry 2 has an absolute image URL, and entry
// 3 has neither type nor date. The last version part, 260, does not fit in a byte, and two of the
// dates are not clean hex numbers.
const char* const Catalogue = R"({
  // comments are allowed
  "meta": {"catalogName": "Plug-ins", "baseURL": "https://cdn.example", "catalogVersion": "1.2.3.260"},
  "items": [
    {"type": "FIRMWARE", "name": "Core 5", "description": "Core firmware", "license": "Free",
     "image": "/img/core.png", "url": "/files/core5.bin", "date": "5F5E1000", "filesize": 1234},
    {"type": "SCRIPT", "url": "/files/script.lua", "date": "12g"},
    {"type": "MANUAL", "name": "Manual", "image": "https://other.example/m.png", "url": "/m.pdf", "date": "x1A"},
    {"name": "Untyped", "url": "/u"}
  ]
})";

} // namespace

TEST(CatalogueForm, ShowsTheEntriesWithTheirTitlesAndPictures)
{
    ServerTestApp();
    PictureWeb web;
    // Only the first picture exists. The one for entry 2 comes back empty, and the entry must
    // still be listed.
    web.pictures[QStringLiteral("https://cdn.example/img/core.png")] = Png(20);
    TCatalogFrm form(&web);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quor Web Catalogue"));
    form.LoadCatalogue(QString::fromUtf8(Catalogue));
    EXPECT_EQ(form.GetState(), TCatalogFrm::csLoaded);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Plug-ins"));
    ASSERT_EQ(form.GetTree()->topLevelItemCount(), 4);
    EXPECT_EQ(form.GetTitle(0), QStringLiteral("Core 5"));
    // The title falls back to the full address, with the base URL already joined to the path.
    EXPECT_EQ(form.GetTitle(1), QStringLiteral("https://cdn.example/files/script.lua")); // no name
    // Relative picture URLs are joined to the base URL, absolute ones kept.
    EXPECT_EQ(web.asked, (QStringList{QStringLiteral("https://cdn.example/img/core.png"),
                                      QStringLiteral("https://other.example/m.png")}));
    form.show();
    EXPECT_FALSE(form.grab().isNull()); // the entries paint
}

TEST(CatalogueForm, TheTypeFilterShowsTheListedKinds)
{
    ServerTestApp();
    // Without a web service the form still loads the catalogue.
    TCatalogFrm form(nullptr);
    form.LoadCatalogue(QString::fromUtf8(Catalogue));
    struct Case
    {
        const char* filter;
        // Indexed by the entry's position in the catalogue.
        bool shown[4];
    } const cases[] = {
        {"", {true, true, true, true}},
        {"FIRMWARE,SCRIPT", {true, true, false, false}},  // the untyped entry is hidden under a filter
        {"MANUALS", {false, false, true, false}},         // a type that occurs inside the filter text
    };
    // The same form takes every filter in turn, so each one must also show again what the previous
    // one hid. Matching looks for the type inside the filter text: "MANUAL" is found in "MANUALS".
    // An empty type would be found in any text, so the untyped entry needs a rule of its own.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        form.SetTypeFilter(QString::fromLatin1(c.filter));
        // Filtered entries are hidden, not removed, so the indexes stay valid.
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(!form.GetTree()->topLevelItem(i)->isHidden(), c.shown[i]) << i;
    }
}

TEST(CatalogueForm, SelectingFillsTheItemFromTheEntry)
{
    ServerTestApp();
    TCatalogFrm form(nullptr);
    form.LoadCatalogue(QString::fromUtf8(Catalogue));
    // Loading alone selects nothing; the button becomes usable once an entry is current.
    EXPECT_FALSE(form.GetSelectButton()->isEnabled());
    QTreeWidget* tree = form.GetTree();
    tree->setCurrentItem(tree->topLevelItem(0));
    ASSERT_TRUE(form.GetSelectButton()->isEnabled());
    form.GetSelectButton()->click();
    EXPECT_EQ(form.result(), QDialog::Accepted);
    TCatalogueItem expected;
    // Each version part takes one byte, the first part highest: 1, 2, 3 and 260 & 0xFF = 4.
    expected.CatalogueVersion = 0x01020304; // the low 8 bits of 260
    expected.Type = QStringLiteral("FIRMWARE");
    expected.Name = QStringLiteral("Core 5");
    expected.URL = QStringLiteral("https://cdn.example/files/core5.bin");
    expected.FileSize = 1234;
    // The date text is read as a hexadecimal number.
    expected.Date = 0x5F5E1000;
    EXPECT_EQ(form.GetSelectedItem(), expected);

    struct Case
    {
        int entry;
        uint32_t date;
    } const dates[] = {{1, 0}, {2, 0x1A}, {3, 0}}; // "12g" ends in no hex digit; "x1A" gives 1A
    // A double click fills the item without the button. The expected dates go from 0x5F5E1000 to
    // 0, to 0x1A and back to 0, so a value left over from the previous entry would show.
    for (const Case& c : dates) {
        emit tree->itemDoubleClicked(tree->topLevelItem(c.entry), 0);
        EXPECT_EQ(form.GetSelectedItem().Date, c.date) << c.entry;
    }
}

TEST(CatalogueForm, BrokenOrEmptyCataloguesShowAnErrorEntry)
{
    ServerTestApp();
    struct Case
    {
        const char* text;
        const char* message;
    } const cases[] = {
        {"{ not json", "Data Error. Could not parse catalogue."},
        {"{}", "Catalogue contains no data."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TCatalogFrm form(nullptr);
        form.LoadCatalogue(QString::fromLatin1(c.text));
        EXPECT_EQ(form.GetState(), TCatalogFrm::csError);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Quor CDN File Catalog"));
        ASSERT_EQ(form.GetTree()->topLevelItemCount(), 1);
        EXPECT_EQ(form.GetTitle(0), QStringLiteral("Catalogue Error"));
        // The error entry can be made current like any other, but it must not be selectable as a
        // result.
        form.GetTree()->setCurrentItem(form.GetTree()->topLevelItem(0));
        EXPECT_FALSE(form.GetSelectButton()->isEnabled());
    }
    // Without "meta": no base URL, the default caption.
    TCatalogFrm form(nullptr);
    // A missing "meta" is not an error: the entry loads, and its URL stays as written.
    form.LoadCatalogue(QStringLiteral(R"({"items": [{"url": "/a"}]})"));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Quor CDN File Catalog"));
    EXPECT_EQ(form.GetTitle(0), QStringLiteral("/a"));
}

TEST(WebService, SelectFromCatalogueAnswersTheChosenItemOrCancelled)
{
    ServerTestApp();
    TQuorServiceWeb service([]() -> Quorweb::IQuorHTTPClient* { return nullptr; });
    // Init fails without a client, but choosing from a catalogue does not depend on it.
    service.Init(nullptr, WebServiceID);
    TCatalogueItem item;
    // The runner stands in for showing the dialog. Its return value decides the outcome, and
    // anything rejected gives 201.
    service.SetFormRunner([](TCatalogFrm&) { return int(QDialog::Rejected); });
    EXPECT_EQ(service.SelectFromCatalogue(QString::fromUtf8(Catalogue), item, QString()), 201u);
    // Acts as the user: picks entry 2, the one that the "MANUAL" filter leaves visible, and
    // accepts it with the button.
    service.SetFormRunner([](TCatalogFrm& form) {
        QTreeWidget* tree = form.GetTree();
        tree->setCurrentItem(tree->topLevelItem(2));
        form.GetSelectButton()->click();
        return form.result();
    });
    EXPECT_EQ(service.SelectFromCatalogue(QString::fromUtf8(Catalogue), item, QStringLiteral("MANUAL")), 0u);
    EXPECT_EQ(item.Name, QStringLiteral("Manual"));
    EXPECT_EQ(item.URL, QStringLiteral("https://cdn.example/m.pdf"));
}
