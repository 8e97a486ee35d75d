#pragma once
// The program's services as a property container of the tests needs them: the seed database's
// class definitions, conditions always true, and the program's controller factory unless a test
// turns it off.
#include "IQuorEditorContainerProvider.h"
#include "TKRCtrlFactory.h"

namespace editortest {

class TSeedEditorProvider final : public IQuorEditorContainerProvider
{
public:
    IQuorEditControllerFactory* GetControllerFactory() override { return withFactory ? &factory : nullptr; }
    Bo_ns::IBlockObject* CreateTempObject(const QString&) override { return nullptr; }
    void ReleaseTempObject(Bo_ns::IBlockObject*) override {}
    Bo_ns::IQuorXMLDefinitionProvider* GetXMLDefinitionProvider() override { return definitions; }
    Hwinfo_ns::IQuorLanguageProvider* GetLanguageProvider() override { return language; }
    Bo_ns::IItemRegister* GetItemRegister() override { return nullptr; }
    int32_t EvaluateCondition(const QString&, Bo_ns::IQuorClass*) override { return 1; }
    TQuorEditControllerBase* FindEditController(uint32_t) override { return nullptr; }
    TQuorEditControllerBase* GetEditController(uint32_t) override { return nullptr; }

    TKRCtrlFactory factory;
    bool withFactory = true;
    Bo_ns::IQuorXMLDefinitionProvider* definitions = nullptr;
    // The texts of the database; none unless a fixture hands them in.
    Hwinfo_ns::IQuorLanguageProvider* language = nullptr;
};

} // namespace editortest
