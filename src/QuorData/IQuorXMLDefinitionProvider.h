#pragma once
// Where XML-defined objects take their class definitions: the hardware
// database's XML classes of its active data set. Main thread.
#include <QString>

namespace Bo_ns {

class IXMLClass;
class TGlobalDefBuffer;
class TObjectsList;

class IQuorXMLDefinitionProvider
{
public:
    // The class whose ID is the name's hash, or null.
    virtual IXMLClass* GetXMLClass(const QString& className) = 0;
    // The cached definitions, or null without an active data set.
    virtual TGlobalDefBuffer* GetXMLClassCache() = 0;
    // The frame's controls appended to the list; the list's count (unchanged
    // when the class does not exist).
    virtual int ListXMLClassItems(const QString& className, const QString& frameName, TObjectsList* list) = 0;
    // The frame's layout hash; 0 when the class does not exist.
    virtual quint32 GetXMLClassValue(const QString& className, const QString& frameName) = 0;
    // The frame's label; the frame name itself when the class does not exist.
    virtual QString GetXMLClassText(const QString& className, const QString& frameName) = 0;

protected:
    ~IQuorXMLDefinitionProvider() = default;
};

} // namespace Bo_ns
