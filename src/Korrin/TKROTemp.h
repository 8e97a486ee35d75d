#pragma once
// A temporary project object of one XML class of the hardware database, for
// an editor that needs the class's properties without a place in a project.
// Made and released through the application's editor-container provider.
#include "KRXMLObject.h"

class TKROTemp : public Krd_ns::TKRXMLObject
{
public:
    // No parent, ID 0, no options or flags.
    explicit TKROTemp(const QString& xmlClassName);

protected:
    QString GetQualifiedClassName() const override;
};
