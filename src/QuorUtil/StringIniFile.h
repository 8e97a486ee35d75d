#pragma once
// An INI document read once from memory or from a file and then only read.
// Unlike QSettings it keeps the document as written: a section or a name given
// twice is held twice, and every read finds the first of them.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

class TStringIniFile
{
public:
    // fromFile clear: text is the INI document in Windows-1252. fromFile set:
    // text names a file (a byte-order mark selects UTF-8 or UTF-16, otherwise
    // Windows-1252). A file that cannot be opened throws platform::EFOpenError.
    TStringIniFile(const char *text, int length, bool fromFile);
    explicit TStringIniFile(const QString &document);

    bool CaseSensitive() const { return m_caseSensitive; }
    void SetCaseSensitive(bool on) { m_caseSensitive = on; }

    QString ReadString(const QString &section, const QString &ident, const QString &def) const;
    // Decimal, or hexadecimal after "$" or "0x"; the default for anything else.
    int ReadInteger(const QString &section, const QString &ident, int def) const;
    bool ReadBool(const QString &section, const QString &ident, bool def) const;
    double ReadFloat(const QString &section, const QString &ident, double def) const;

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &ident) const;

    // Names of the first section of that name.
    void ReadSection(const QString &section, QStringList &names) const;
    // Every section in text order, a repeated one as often as it is given.
    void ReadSections(QStringList &sections) const;
    // Direct sub-sections: the next path element of every section "section\...".
    void ReadSections(const QString &section, QStringList &sections) const;
    // "name=value" lines of the first section of that name.
    void ReadSectionValues(const QString &section, QStringList &values) const;

private:
    struct Entry
    {
        QString name;
        QString value;
        bool hasValue;
    };
    struct Section
    {
        QString name;
        std::vector<Entry> entries;
    };

    void parse(const QString &document);
    const Section *findSection(const QString &name) const;
    const Entry *findEntry(const QString &section, const QString &ident) const;
    bool same(const QString &a, const QString &b) const;

    std::vector<Section> m_sections;
    bool m_caseSensitive = false;
};
