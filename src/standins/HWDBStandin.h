#pragma once
// Stand-in for the hardware information database (subsystem 11) until it is
// built: the interface through which XML-defined classes take their class
// definitions.
namespace Bo_ns {

class TGlobalDefBuffer;

class IQuorXMLDefinitionProvider
{
public:
    // The definitions of the newest data set, or null without a data set.
    virtual TGlobalDefBuffer* GetXMLClassDefs() = 0;

protected:
    ~IQuorXMLDefinitionProvider() = default;
};

} // namespace Bo_ns
