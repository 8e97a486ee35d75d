#include "Quorfiletypes.h"

#include "Exception.h"
#include "Windows1252.h"

#include <QFile>
#include <QIODevice>

const std::array<const char16_t *, QuorFileKindCount> QuorFileKindCodes = {
    u"UKN", u"QPF", u"QP6",  u"QD5", u"QD6",  u"QR5",  u"QR6", u"XP5", u"XD5", u"XR5",
    u"QG5", u"QG6", u"QT5",  u"QT6", u"QDP",  u"OSP",  u"OSN", u"OS32", u"MRou", u"QPX",
    u"QSF", u"QDB", u"HWI",  u"QX6", u"KVC",  u"MZC",  u"EVT", u"QP8", u"QT8", u"QRC8",
    u"QP8A", u"IST", u"QTX", u"KV8", u"MZ8",  u"RRI",  u"PMX", u"DVB",
};

const std::array<const char16_t *, QuorFileKindCount> QuorFileKindExtensions = {
    u".*",   u".qp5", u".qp5", u".qd5", u".qd5", u".qr5", u".qr5", u".xp5", u".xd5", u".xr5",
    u".qg5", u".qg5", u".qt5", u".qt5", u".qdp", u".dat", u".osp", u".osp", u".vl5", u".qpx",
    u".qs5", u".qdb", u".qhi", u".qx5", u".kv",  u".mz",  u".evt", u".qp8", u".qt8", u".qc8",
    u".qp8", u".ist", u".qtx", u".kv8", u".mz8", u".rri", u".pmx", u".dvb",
};

const std::array<const char16_t *, QuorFileKindCount> QuorFileKindFilters = {
    u"All files (*.*)|*.*",
    u"Quor Korrin 5 Project (*.qp5)|*.qp5|Quor KV-Config (*.kv)|*.kv|Quor MZ-Config (*.mz)|*.mz|All Files (*.*)|*.*",
    u"Quor Korrin 5 Project (*.qp5)|*.qp5|Quor KV-Config (*.kv)|*.kv|Quor MZ-Config (*.mz)|*.mz|All Files (*.*)|*.*",
    u"Quor Korrin 5 Standard Device (*.qd5)|*.qd5|All Files (*.*)|*.*",
    u"Quor Korrin 5 Standard Device (*.qd5)|*.qd5|All Files (*.*)|*.*",
    u"Quor Korrin 5 Router Device (*.qr5)|*.qr5|All Files (*.*)|*.*",
    u"Quor Korrin 5 Router Device (*.qr5)|*.qr5|All Files (*.*)|*.*",
    u"Quor Korrin 5 Project XML (*.xp5)|*.xp5|All Files (*.*)|*.*",
    u"Quor Korrin 5 Standard Device XML (*.xd5)|*.xd5|All Files (*.*)|*.*",
    u"Quor Korrin 5 Router Device XML (*.xr5)|*.xr5|All Files (*.*)|*.*",
    u"Quor Korrin 5 Global Data (*.qg5)|*.qg5|All Files (*.*)|*.*",
    u"Quor Korrin 5 Global Data (*.qg5)|*.qg5|All Files (*.*)|*.*",
    u"Quor Korrin 5 TFT config (*.qt5)|*.qt5|All Files (*.*)|*.*",
    u"Quor Korrin 5 TFT config (*.qt5)|*.qt5|All Files (*.*)|*.*",
    u"Quor Korrin 4 Project (*.qdp)|*.qdp|All Files (*.*)|*.*",
    u"QuorOS (old) (*.dat)|*.dat|All Files (*.*)|*.*",
    u"QuorOS (*.osp)|*.osp|All Files (*.*)|*.*",
    u"QuorOS (*.osp)|*.osp|All Files (*.*)|*.*",
    u"Quor Velmont 5 (*.vl5)|*.vl5|All Files (*.*)|*.*",
    u"Quor AudioID/LogicID Export (*.qpx)|*.qpx|Ext. Quor AudioID/LogicID Export (*.qpx)|*.qpx|All Files (*.*)|*.*",
    u"Quor Snapshot File (*.qs5)",
    u"Quor Device Backup (*.qdb)|*.qdb",
    u"Quor HW Info DB (*.qhi)|*.qhi",
    u"Quor Korrin 5 KV/NH/RB Device (*.qx5)|*.qx5|Quor KV-Config (*.kv)|*.kv|Quor MZ-Config (*.mz)|*.mz|All Files "
    u"(*.*)|*.*",
    u"Quor KV-Config (*.kv)|*.kv|All Files (*.*)|*.*",
    u"Quor MZ-Config (*.mz)|*.mz|All Files (*.*)|*.*",
    u"Quor Events File (*.evs)|*.evs|All Files (*.*)|*.*",
    u"Quor Korrin 8 Project (*.qp8)|*.qp8|All Files (*.*)|*.*",
    u"Quor Korrin V8.X TFT config (*.qt8)|*.qt8|All Files (*.*)|*.*",
    u"Quor Korrin V8.X Ressource Container (*.qc8)|*.qc8|All Files (*.*)|*.*",
    u"Quor Korrin 8 Project (*.qp8)|*.qp8|Korrin5 Project (*.qp5)|*.qp5|All Files (*.*)|*.*",
    u"Quor Installer DB (*.ist)|*.ist|All Files (*.*)|*.*",
    u"Quor Korrin TFT Export (*.qtx)|*.qtx|All Files (*.*)|*.*",
    u"Quor KV8-Config (*.kv8)|*.kv8|All Files (*.*)|*.*",
    u"Quor MZ8-Config (*.mz8)|*.mz8|All Files (*.*)|*.*",
    u"Quor Remote Routing Inputs (*.rri)",
    u"Ostrel Plemora (*.pmx)|*.pmx|All Files (*.*)|*.*",
    u"Ostrel Dravik (*.dvb)|*.dvb|All Files (*.*)|*.*",
};

namespace {

// The comparison of the system's dialogs: exact and case-sensitive, but a zero character weighs
// nothing, so "HWI" and "HWI\0" are equal.
QString withoutZeros(QStringView s)
{
    QString out;
    for (QChar c : s)
        if (c.unicode() != 0)
            out += c;
    return out;
}

} // namespace

TQuorFileKind FileKindOfStream(QByteArrayView memory)
{
    if (memory.size() < 4)
        return fkUKN;
    const QString code = withoutZeros(platform::Windows1252::toUnicode(memory.first(4)));
    for (std::size_t kind = 0; kind < QuorFileKindCount; ++kind)
        if (code == QStringView(QuorFileKindCodes[kind]))
            return TQuorFileKind(kind);
    return fkUKN;
}

TQuorFileKind FileKindOfStream(QIODevice &stream)
{
    const qint64 position = stream.pos();
    if (!stream.seek(0))
        return fkUKN;
    const QByteArray head = stream.read(4);
    stream.seek(position);
    return FileKindOfStream(QByteArrayView(head));
}

TQuorFileKind FileKindOfFile(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    // The whole file is read, as callers expect of this look-up.
    const QByteArray content = file.readAll();
    return FileKindOfStream(QByteArrayView(content));
}
