/*
 * Reads a file's size and times and, through ReadVersionRecord, the text of its version record,
 * which TStringIniFile then serves as sections and keys. The constructor does the file access and
 * fills the value lists and fixed numbers; of the later calls only QueryString goes back to the
 * record, parsing it whole the first time a direct lookup fails. Entries travel as "key(L: 0x....
 * CP: 0x....);value" text, which GetFileInfos and GetVersionText split again at the first
 * semicolon.
 */
#include "TFileInfoProvider.h"

#include "StringIniFile.h"
#include "VersionRecord.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <cstdio>

namespace Quorutil_ns {

namespace {

// Constant-initialised: the engine reads version records while the program's
// globals are still being built.
constexpr QLatin1String kFixedSection("VS_VERSION_INFO");
constexpr QLatin1String kVarSection("VarFileInfo");
constexpr QLatin1String kStringPrefix("StringFileInfo\\");

// Needs exactly four numeric parts and leaves ms and ls untouched otherwise. Each part keeps its
// low 16 bits: "6.1.7601.2" gives ms 0x00060001 and ls 0x1DB10002.
bool parseVersion(const QString &text, uint32_t &ms, uint32_t &ls)
{
    const QStringList parts = text.trimmed().split(u'.');
    if (parts.size() != 4)
        return false;
    uint32_t n[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        n[i] = parts.at(i).toUInt(&ok) & 0xFFFF;
        if (!ok)
            return false;
    }
    ms = n[0] << 16 | n[1];
    ls = n[2] << 16 | n[3];
    return true;
}

// Cuts at the first semicolon, so later ones stay in the value. Only the first entry counts, which
// belongs to the first translation that gave a value.
QString entryValue(const QStringList &list)
{
    if (list.isEmpty())
        return {};
    const QString &entry = list.first();
    const qsizetype sep = entry.indexOf(u';');
    return sep < 0 ? QString() : entry.mid(sep + 1);
}

} // namespace

TFileInfoProvider::TFileInfoProvider(const QString &path)
    : FFileName(path)
{
    QFile file(path);
    if (!file.exists()) {
        FStatus = stFileMissing;
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        FStatus = stOpenFailed;
        return;
    }
    FFileSize = file.size();
    const QFileInfo info(path);
    FCreationTime = info.birthTime().toUTC();
    FLastWriteTime = info.lastModified().toUTC();
    FTimeFlags = tfCreation | tfLastWrite;
    file.close();
    // The status covers the file alone: without a version record it stays stOK and FFlags stays 0.
    FStatus = stOK;

    bool readable = false;
    FBlock = ReadVersionRecord(path, &readable);
    if (FBlock.isEmpty())
        return;
    FFlags |= flBlockLoaded;
    FRecord = std::make_unique<TStringIniFile>(QString::fromUtf8(FBlock));
    const struct
    {
        QStringList *list;
        const char *key;
        int flag;
    } keys[] = {
        {&FFileVersion, "FileVersion", flFileVersion},     {&FProductVersion, "ProductVersion", flProductVersion},
        {&FInternalName, "InternalName", flInternalName},  {&FProductName, "ProductName", flProductName},
        {&FComments, "Comments", flComments},              {&FFileDescription, "FileDescription", flFileDescription},
    };
    // QueryString reads FRecord, so this has to follow its creation. A flag is set only for a key
    // that was found, and GetFileInfos relies on it.
    for (const auto &k : keys)
        if (QueryString(*k.list, QString::fromLatin1(k.key), true) == stOK)
            FFlags |= k.flag;
    // The file version decides whether there is fixed info. A product version that does not parse
    // leaves its two halves at 0 and the flag is set all the same.
    if (parseVersion(FRecord->ReadString(kFixedSection, QStringLiteral("FileVersion"), QString()),
                     FFixedInfo.FileVersionMS, FFixedInfo.FileVersionLS)) {
        parseVersion(FRecord->ReadString(kFixedSection, QStringLiteral("ProductVersion"), QString()),
                     FFixedInfo.ProductVersionMS, FFixedInfo.ProductVersionLS);
        FHasFixedInfo = true;
        FFlags |= flFixedInfo;
    }
}

// Defaulted here because the header only forward-declares TStringIniFile, and unique_ptr needs the
// complete type to delete it.
TFileInfoProvider::~TFileInfoProvider() = default;

// Writes packed only when it returns stOK; otherwise the caller's value stays.
int TFileInfoProvider::GetPackedVersion(uint32_t &packed) const
{
    if (!(FFlags & flBlockLoaded))
        return stNoVersionBlock;
    if (!FHasFixedInfo)
        return stValueMissing;
    packed = PackVersion(FFixedInfo);
    return stOK;
}

// Direct lookup in the one table a translation names: 0x0409 and 0x04B0 lead to section
// "StringFileInfo\040904b0". An empty value counts as not found, which sends QueryString to its
// fallback. FRecord must exist.
bool TFileInfoProvider::queryTranslated(uint16_t language, uint16_t codePage, const QString &key,
                                        QString &value) const
{
    const QString section = kStringPrefix + QStringLiteral("%1%2").arg(language, 4, 16, QLatin1Char('0')).arg(codePage, 4, 16, QLatin1Char('0'));
    if (!FRecord->SectionExists(section))
        return false;
    QStringList names;
    FRecord->ReadSection(section, names);
    if (!names.contains(key, Qt::CaseSensitive))
        return false;
    value = FRecord->ReadString(section, key, QString());
    return !value.isEmpty();
}

void TFileInfoProvider::parseBlock()
{
    if (FParsed)
        return;
    // Set before the work, so a record without string tables is not parsed again for each missing
    // key.
    FParsed = true;
    QStringList sections;
    FRecord->ReadSections(sections);
    for (const QString &section : sections) {
        QStringList values;
        FRecord->ReadSectionValues(section, values);
        if (section.startsWith(kStringPrefix, Qt::CaseInsensitive)) {
            const QString id = section.mid(kStringPrefix.size());
            QMap<QString, QString> &table = FTables[id];
            for (const QString &line : values) {
                const qsizetype eq = line.indexOf(u'=');
                const QString name = eq < 0 ? line : line.left(eq);
                // The first of several equal names wins. A line without "=" is kept as a name with
                // an empty value.
                if (!table.contains(name))
                    table.insert(name, eq < 0 ? QString() : line.mid(eq + 1));
            }
        } else if (section.compare(kVarSection, Qt::CaseInsensitive) == 0) {
            for (const QString &line : values) {
                const qsizetype eq = line.indexOf(u'=');
                if (eq >= 0)
                    FTranslations.append({line.left(eq), line.mid(eq + 1).remove(u',')});
            }
        }
    }
}

// Adds at most one entry per translation, and the returned status is that of the last one.
// stNoVersionBlock also means a record that lists no translations. With clearFirst false, entries
// for several keys gather in one list, as GetVersionText needs.
int TFileInfoProvider::QueryString(QStringList &list, const QString &key, bool clearFirst)
{
    if (!FRecord)
        return stNoVersionBlock;
    if (clearFirst)
        list.clear();
    const QStringList translations = FRecord->ReadString(kVarSection, QStringLiteral("Translation"), QString())
                                         .split(u',', Qt::SkipEmptyParts);
    if (translations.isEmpty())
        return stNoVersionBlock;
    int result = stValueMissing;
    for (const QString &t : translations) {
        bool ok = false;
        // Language in the high half, code page in the low: "040904b0" splits into 0x0409 and
        // 0x04B0. Text that is not hexadecimal clears ok and goes straight to the fallback.
        const uint32_t pair = t.trimmed().toUInt(&ok, 16);
        const uint16_t language = uint16_t(pair >> 16);
        const uint16_t codePage = uint16_t(pair & 0xFFFF);
        QString value;
        if (ok && queryTranslated(language, codePage, key, value)) {
            list.append(QStringLiteral("%1(L: 0x%2 CP: 0x%3);%4")
                            .arg(key, QStringLiteral("%1").arg(language, 4, 16, QLatin1Char('0')).toUpper(),
                                 QStringLiteral("%1").arg(codePage, 4, 16, QLatin1Char('0')).toUpper(), value));
            result = stOK;
            continue;
        }
        // The language named by the translation has no table of its own: take
        // the value from the first table that holds the key.
        parseBlock();
        if (FTables.isEmpty()) {
            result = stValueMissing;
            continue;
        }
        result = stValueMissing;
        // The map is sorted by table id, so "first" means the lowest id, not the order in the
        // record. The entry is labelled with the table it came from: if translations 040904b0 and
        // 040704b0 share the single table 040904b0, both entries say 0x0409. An empty value is
        // accepted here.
        for (auto it = FTables.cbegin(); it != FTables.cend(); ++it) {
            if (!it.value().contains(key))
                continue;
            list.append(QStringLiteral("%1(L: 0x%2 CP: 0x%3);%4")
                            .arg(key, it.key().left(4), it.key().mid(4, 4), it.value().value(key)));
            result = stOK;
            break;
        }
    }
    return result;
}

// Returns stOK even when the file could not be read; FileSize is then -1 and the times are
// invalid, while name and directory still come from the path.
int TFileInfoProvider::GetFileInfos(TFileInfos &infos) const
{
    const QFileInfo info(FFileName);
    infos.FileName = info.fileName();
    infos.Directory = info.path();
    infos.FileSize = FFileSize;
    infos.CreationTime = FCreationTime;
    infos.LastWriteTime = FLastWriteTime;
    TFileVersionInfos &v = infos.VersionInfos;
    // Clears what a reused struct held before, since fields whose flag is missing are not written
    // below.
    v = TFileVersionInfos();
    if (FFlags & flFileVersion)
        v.FileVersion = entryValue(FFileVersion);
    if (FFlags & flProductVersion)
        v.ProductVersion = entryValue(FProductVersion);
    if (FFlags & flInternalName)
        v.InternalName = entryValue(FInternalName);
    if (FFlags & flProductName)
        v.ProductName = entryValue(FProductName);
    if (FFlags & flComments)
        v.Comments = entryValue(FComments);
    if (FFlags & flFileDescription)
        v.FileDescription = entryValue(FFileDescription);
    if (!FFileVersion.isEmpty()) {
        static const QRegularExpression re(QStringLiteral("L: 0x([0-9A-Fa-f]+) CP: 0x([0-9A-Fa-f]+)"));
        // Only the label before the semicolon is searched, so similar text inside the value cannot
        // match. "L: 0x0409 CP: 0x04B0" gives 1033 and 1200.
        const QRegularExpressionMatch m = re.match(FFileVersion.first().section(u';', 0, 0));
        if (m.hasMatch()) {
            v.Language = uint16_t(m.captured(1).toUInt(nullptr, 16));
            v.CodePage = uint16_t(m.captured(2).toUInt(nullptr, 16));
        }
    }
    return stOK;
}

} // namespace Quorutil_ns

using Quorutil_ns::TFileInfoProvider;

// Keeps the low eight bits of each part, so larger numbers lose their upper bits: 6.1.7601.2 packs
// to 0x0601B102, because 7601 is 0x1DB1.
uint32_t PackVersion(const Quorutil_ns::TFixedFileInfo &info)
{
    const uint32_t major = (info.FileVersionMS >> 16) & 0xFF;
    const uint32_t minor = info.FileVersionMS & 0xFF;
    const uint32_t release = (info.FileVersionLS >> 16) & 0xFF;
    const uint32_t build = info.FileVersionLS & 0xFF;
    return major << 24 | minor << 16 | release << 8 | build;
}

// A result of 0 can also be a real version whose four low bytes are zero, such as 0.0.0.0.
uint32_t GetFileVersion(const QString &path)
{
    TFileInfoProvider provider(path);
    uint32_t packed = 0;
    return provider.GetPackedVersion(packed) == TFileInfoProvider::stOK ? packed : 0;
}

QString GetVersionText(const QString &path, int *count)
{
    TFileInfoProvider provider(path);
    QStringList list;
    if (provider.GetFlags() & TFileInfoProvider::flBlockLoaded) {
        static const char *const keys[] = {"Comments",        "CompanyName",      "FileDescription",
                                           "FileVersion",     "InternalName",     "LegalCopyright",
                                           "LegalTrademarks", "OriginalFilename", "PrivateBuild",
                                           "ProductName",     "ProductVersion",   "SpecialBuild"};
        // The statuses can be ignored: a key that is not found adds no entry.
        for (const char *key : keys)
            provider.QueryString(list, QString::fromLatin1(key), false);
    }
    // Written before the early return, so the caller gets 0 when there is no record.
    if (count)
        *count = int(list.size());
    if (!(provider.GetFlags() & TFileInfoProvider::flBlockLoaded))
        return {};
    qsizetype width = 0;
    for (const QString &entry : list)
        width = std::max(width, entry.section(u';', 0, 0).size());
    QString text = QStringLiteral("[INFO] Number of found strings: %1").arg(list.size());
    for (const QString &entry : list) {
        const qsizetype sep = entry.indexOf(u';');
        // The negative width pads labels on the right to the longest one, which lines up the
        // values. The value goes in last, so a "%1" inside it is not taken for a place marker.
        text += QStringLiteral("\n[DATA] %1: \"%2\"").arg(entry.left(sep), -int(width)).arg(entry.mid(sep + 1));
    }
    return text;
}

// Without a version record only the line end is printed and the result is 0.
int PrintVersionText(const QString &path)
{
    int count = 0;
    const QString text = GetVersionText(path, &count);
    std::fputs("\n", stdout);
    std::fputs(text.toLocal8Bit().constData(), stdout);
    std::fflush(stdout);
    return count;
}
