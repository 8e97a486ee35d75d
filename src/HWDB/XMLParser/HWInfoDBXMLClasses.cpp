// The database as the provider of XML class definitions: every operation
// works on the active data set and answers a neutral value without one.
#include "HWInfoDB.h"
#include "HWInfoRoot.h"

#include "IXMLClass.h"
#include "ListObject.h"

namespace Hwinfo_ns {

using namespace Bo_ns;

// Compares the hash of the name with the element IDs, not the names themselves, in a linear
// search. The first match decides: if it is no IXMLClass, the result is null.
IXMLClass* THWInfoDBImpl::GetXMLClass(const QString& className)
{
    auto* root = dynamic_cast<THWInfoRoot*>(GetActiveDataSet());
    if (!root)
        return nullptr;
    const quint32 id = GetStringHash(className);
    THWDBObjectVector& classes = root->XMLClasses();
    for (quint32 i = 0; i < classes.Size(); ++i) {
        IHWInfo* element = classes.At(i);
        if (element && element->AsBlockObject()->GetID() == id)
            return dynamic_cast<IXMLClass*>(element);
    }
    return nullptr;
}

TGlobalDefBuffer* THWInfoDBImpl::GetXMLClassCache()
{
    IHWInfoRoot* root = GetActiveDataSet();
    return root ? root->GetXMLClassDefs() : nullptr;
}

// The result is the size of the whole list, including entries from before the call: a list of 2
// with an unknown class gives 2. A null list gives 0.
int THWInfoDBImpl::ListXMLClassItems(const QString& className, const QString& frameName, TObjectsList* list)
{
    if (IXMLClass* xmlClass = GetXMLClass(className))
        xmlClass->GetGUIFrame(frameName, list);
    return list ? list->Size() : 0;
}

quint32 THWInfoDBImpl::GetXMLClassValue(const QString& className, const QString& frameName)
{
    IXMLClass* xmlClass = GetXMLClass(className);
    return xmlClass ? xmlClass->GetGUIFrameHash(frameName) : 0;
}

// An unknown class gives the frame name back as the text, so a caller has something to show.
QString THWInfoDBImpl::GetXMLClassText(const QString& className, const QString& frameName)
{
    IXMLClass* xmlClass = GetXMLClass(className);
    return xmlClass ? xmlClass->GetGUIFrameLabel(frameName) : frameName;
}

} // namespace Hwinfo_ns
