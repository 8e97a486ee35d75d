#pragma once
// The cached XML class definitions of a data set by upper-case class name.
#include "XMLClassDef.h"

#include <QString>
#include <map>

namespace Bo_ns {

class TGlobalDefBuffer : public std::map<QString, TXMLClassDef>
{
};

} // namespace Bo_ns
