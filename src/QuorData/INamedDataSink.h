#pragma once
// A value that carries the name it is shown under in texts (its label), set by
// the object that holds it.
#include <QString>

namespace Bo_ns {

class INamedDataSink
{
public:
    virtual void SetLabel(const QString& label) = 0;
    virtual QString GetLabel() const = 0;
    // Takes the label of another value of its own kind; a value of another kind leaves it.
    virtual void CopyLabel(const INamedDataSink& other) = 0;

protected:
    ~INamedDataSink() = default;
};

} // namespace Bo_ns
