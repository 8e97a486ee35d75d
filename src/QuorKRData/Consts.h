#pragma once
// The program's table of named constants: limits for adding objects, counts of
// allocated provider IDs, feature permissions per logic-controller type and the
// fitting constants. Read once from "Consts.ini" beside the program or, when
// that file is missing, from the text built into the program; the last source
// of every project object's constant lookup. Read-only after loading, so
// lookups need no lock.
#include <QString>
#include <QtGlobal>

#include <map>

class TStringIniFile;

namespace Krd_ns {

class IKRObject;

class TConstants
{
public:
    static constexpr const char16_t* FileName = u"Consts.ini";
    static constexpr const char16_t* DefaultSection = u"Default";
    static constexpr quint32 TraceConst = 0x2006;

    // Section name -> upper-case key -> value.
    using TTable = std::map<QString, std::map<QString, quint32>>;

    // An empty table; Load fills it.
    TConstants() = default;
    // Loaded from a text.
    explicit TConstants(const QString& text);

    // Loads "Consts.ini" from the folder when it is there (logging the override with its
    // path), else the built-in text. An empty folder means the program's own folder.
    void LoadFrom(const QString& folder);
    void LoadText(const QString& text);
    void Load(const TStringIniFile& ini);

    // The value of the name (up to the first "." dropped) for the logic controller of the
    // object's device, else of "Default"; 0 when absent.
    quint32 GetConst(const QString& name, IKRObject* object) const;
    const TTable& GetTable() const { return m_table; }

    // The process's table, loaded on first use beside the program.
    static TConstants& Instance();
    // The built-in text.
    static QString DefaultText();
    // The process table's lookup, as the project objects ask it.
    static quint32 Lookup(const QString& name, IKRObject* object);
    // Changes to the process table, for tests of callers; the key is taken as a lookup takes a
    // name, so a key with the "RESOURCE." prefix sets the constant it names.
    static void SetValue(const QString& section, const QString& key, quint32 value);
    static void Clear();
    // Loads the process table again as at start.
    static void Reload();

private:
    TTable m_table;
};

} // namespace Krd_ns
