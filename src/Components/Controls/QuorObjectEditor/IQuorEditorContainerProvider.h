#pragma once
// What an editor container needs of the program: the controller factory,
// temporary objects of XML classes, the hardware database's definition and
// language providers, the item register, condition evaluation and the
// controllers by kind. Offered by the application object. Main thread only.
#include <QString>

#include <cstdint>

class IQuorEditControllerFactory;
class TQuorEditControllerBase;
namespace Bo_ns {
class IBlockObject;
class IQuorClass;
class IItemRegister;
class IQuorXMLDefinitionProvider;
} // namespace Bo_ns
namespace Hwinfo_ns {
class IQuorLanguageProvider;
}

class IQuorEditorContainerProvider
{
public:
    virtual IQuorEditControllerFactory* GetControllerFactory() = 0;
    // A temporary project object of the XML class; handed back through ReleaseTempObject.
    virtual Bo_ns::IBlockObject* CreateTempObject(const QString& className) = 0;
    virtual void ReleaseTempObject(Bo_ns::IBlockObject* object) = 0;
    virtual Bo_ns::IQuorXMLDefinitionProvider* GetXMLDefinitionProvider() = 0;
    virtual Hwinfo_ns::IQuorLanguageProvider* GetLanguageProvider() = 0;
    virtual Bo_ns::IItemRegister* GetItemRegister() = 0;
    // 1 when the condition (the hardware database's condition language) holds for the object.
    virtual int32_t EvaluateCondition(const QString& condition, Bo_ns::IQuorClass* object) = 0;
    // The first announced controller of the kind; null when none.
    virtual TQuorEditControllerBase* FindEditController(uint32_t kind) = 0;
    // The controller of the kind in the application's own container, made on demand for a few kinds.
    virtual TQuorEditControllerBase* GetEditController(uint32_t kind) = 0;

protected:
    ~IQuorEditorContainerProvider() = default;
};
