#include "FormTestSupport.h"

#include "TKestraApplication.h"

#include "NetTestSupport.h"

#include <QtEndian>

QApplication &ServerTestApp()
{
    static int argc = 1;
    static char name[] = "serverTests";
    static char *argv[] = {name, nullptr};
    // The server program's own application object, as the program runs with it.
    static QApplication *app = QApplication::instance() ? nullptr : new TKestraApplication(argc, argv);
    (void)app;
    return *qobject_cast<QApplication *>(QCoreApplication::instance());
}

QByteArray DeviceV6(std::uint32_t mac, std::uint8_t type)
{
    QByteArray d = Hex("FE062005 00 00 002A 01 00 0026");
    char word[4];
    qToBigEndian(mac, word);
    d.append(word, 4);
    d.append(char(3));
    qToBigEndian(std::uint32_t(0x41424344), word);
    d.append(word, 4);
    d += Hex("00000000 4857000000000000 0000 4465736B000000000000 05630000");
    d.append(char(type));
    return d;
}
