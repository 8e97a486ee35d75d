#include "StringIniFile.h"

#include "Exception.h"
#include "StringUtils.h"

#include <QFile>
#include <QStringDecoder>

#include "Windows1252.h"

namespace {

QString decodeFileBytes(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(bytes.at(0) == '\xFF' ? QStringConverter::Utf16LE
                                                     : QStringConverter::Utf16BE);
        return decoder.decode(bytes.mid(2));
    }
    return platform::Windows1252::toUnicode(bytes);
}

} // namespace

TStringIniFile::TStringIniFile(const char *text, int length, bool fromFile)
{
    const QByteArray bytes = text ? QByteArray(text, length < 0 ? int(qstrlen(text)) : length)
                                  : QByteArray();
    if (!fromFile) {
        parse(platform::Windows1252::toUnicode(bytes));
        return;
    }
    const QString path = QString::fromLocal8Bit(bytes);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw platform::EFOpenError(QStringLiteral("Cannot open file \"%1\". %2").arg(path, file.errorString()));
    parse(decodeFileBytes(file.readAll()));
}

TStringIniFile::TStringIniFile(const QString &document)
{
    parse(document);
}

void TStringIniFile::parse(const QString &document)
{
    QString text = document;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Section *current = nullptr;
    for (const QString &raw : text.split(QLatin1Char('\n'))) {
        const QString line = TrimControl(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            m_sections.push_back({TrimControl(line.mid(1, line.size() - 2)), {}});
            current = &m_sections.back();
            continue;
        }
        if (!current)
            continue; // lines before the first section are not part of any section
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            current->entries.push_back({line, QString(), false});
        else
            current->entries.push_back({TrimControl(line.left(eq)), TrimControl(line.mid(eq + 1)), true});
    }
}

bool TStringIniFile::same(const QString &a, const QString &b) const
{
    return a.compare(b, m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
}

const TStringIniFile::Section *TStringIniFile::findSection(const QString &name) const
{
    for (const Section &s : m_sections)
        if (same(s.name, name))
            return &s;
    return nullptr;
}

const TStringIniFile::Entry *TStringIniFile::findEntry(const QString &section,
                                                       const QString &ident) const
{
    const Section *s = findSection(section);
    if (!s)
        return nullptr;
    for (const Entry &e : s->entries)
        if (same(e.name, ident))
            return &e;
    return nullptr;
}

QString TStringIniFile::ReadString(const QString &section, const QString &ident,
                                   const QString &def) const
{
    const Entry *e = findEntry(section, ident);
    return e ? e->value : def;
}

int TStringIniFile::ReadInteger(const QString &section, const QString &ident, int def) const
{
    const QString text = ReadString(section, ident, QString()).trimmed();
    if (text.isEmpty())
        return def;
    bool ok = false;
    qlonglong v = 0;
    const bool negative = text.startsWith(QLatin1Char('-'));
    const QString body = negative || text.startsWith(QLatin1Char('+')) ? text.mid(1) : text;
    if (body.startsWith(QLatin1Char('$')))
        v = body.mid(1).toLongLong(&ok, 16);
    else if (body.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = body.mid(2).toLongLong(&ok, 16);
    else
        v = body.toLongLong(&ok, 10);
    if (!ok || v > 0xFFFFFFFFLL)
        return def;
    if (negative)
        v = -v;
    return int(uint32_t(v));
}

bool TStringIniFile::ReadBool(const QString &section, const QString &ident, bool def) const
{
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

double TStringIniFile::ReadFloat(const QString &section, const QString &ident, double def) const
{
    bool ok = false;
    const double v = ReadString(section, ident, QString()).trimmed().toDouble(&ok);
    return ok ? v : def;
}

bool TStringIniFile::SectionExists(const QString &section) const
{
    return findSection(section) != nullptr;
}

bool TStringIniFile::ValueExists(const QString &section, const QString &ident) const
{
    return findEntry(section, ident) != nullptr;
}

void TStringIniFile::ReadSection(const QString &section, QStringList &names) const
{
    names.clear();
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            names.append(e.name);
}

void TStringIniFile::ReadSections(QStringList &sections) const
{
    sections.clear();
    for (const Section &s : m_sections)
        sections.append(s.name);
}

void TStringIniFile::ReadSections(const QString &section, QStringList &sections) const
{
    sections.clear();
    const QString prefix = section.isEmpty() ? QString() : section + QLatin1Char('\\');
    for (const Section &s : m_sections) {
        if (!prefix.isEmpty()
            && !s.name.startsWith(prefix, m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive))
            continue;
        const QString rest = s.name.mid(prefix.size());
        const QString child = rest.section(QLatin1Char('\\'), 0, 0);
        if (child.isEmpty())
            continue;
        bool known = false;
        for (const QString &c : sections)
            known = known || same(c, child);
        if (!known)
            sections.append(child);
    }
}

void TStringIniFile::ReadSectionValues(const QString &section, QStringList &values) const
{
    values.clear();
    if (const Section *s = findSection(section))
        for (const Entry &e : s->entries)
            values.append(e.hasValue ? e.name + QLatin1Char('=') + e.value : e.name);
}
