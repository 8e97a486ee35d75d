/*
 * Reports its own class name, whatever XML class the object carries.
 */
#include "TKROTemp.h"

TKROTemp::TKROTemp(const QString& xmlClassName) : TKRXMLObject(nullptr, 0, xmlClassName, false, 0)
{
}

QString TKROTemp::GetQualifiedClassName() const
{
    return QStringLiteral("TKROTemp");
}
