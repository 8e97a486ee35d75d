#pragma once
// The constants of one data set and the map from namespace and value back to
// a constant's name, plus the constants the program fixes itself.
#include "HWDBObjectVector.h"
#include "IHWDefines.h"

#include <array>
#include <map>

namespace Hwinfo_ns {

class THWDefine;

// Namespace of a constant whose name has no ".".
inline constexpr char16_t DefaultDefineNamespace[] = u"RESOURCE";
// IO types whose ports take their level from the digital level setting.
inline constexpr std::array<quint8, 18> DigitalIOTypes = {1,  2,  12, 13, 14, 15, 16, 18, 19,
                                                          20, 21, 22, 23, 26, 36, 37, 38, 39};
// IO types whose ports take their level from the analog level setting.
inline constexpr std::array<quint8, 9> AnalogIOTypes = {3, 4, 5, 6, 7, 24, 25, 27, 28};
// Analog inputs whose headroom the unit limits further.
inline constexpr std::array<quint8, 1> InputLimitedIOTypes = {17};

class THWDefines : public THWDBObjectVector, public IHWDefines
{
public:
    // Constants of one namespace by value.
    using TNamespace = std::map<quint32, QString>;

    static constexpr const char* UndefinedName = "ID_UNDEFINED";

    THWDefines(Bo_ns::IBlockObject* parent, quint32 id, const char16_t* elemName);
    ~THWDefines() override;

    Bo_ns::IBaseObjectVector* GetBaseObjectVector() override { return this; }
    bool HasNamespaceValue(const QString& nameSpace, quint32 value) override;
    void DumpNamespaces() override;
    bool Exists(const QString& name) override;
    bool IsDefined(const QString& name) override;
    qint32 GetValue(const QString& name) override;
    QString GetName(const QString& nameSpace, qint32 value) override;

    // Enters every constant into the namespace map (which is not cleared
    // first) and registers its name for its ID with the database.
    void BuildNamespaces();
    void AfterLoading(Bo_ns::TBlockFilter* filter) override;

    THWDefine* Find(const QString& name);
    // The namespace map as text, as DumpNamespaces prints it.
    QString NamespacesText() const;

private:
    std::map<QString, TNamespace> m_namespaces;
};

} // namespace Hwinfo_ns
