#pragma once
// The ID schemas of the project (118 records, built on first use and kept to
// the end of the process) and the registration of the project's value types
// with the class broker. Main thread only.
#include "QuorClassID.h"

#include <QString>
#include <vector>

namespace Bo_ns {
class TObjectIDSchema;
}

namespace Krd_ns {

// {9F31D6EC-D784-4F2B-B152-8D1F76158584}: value class of the XML-defined objects.
const Bo_ns::TQuorClassID* XMLObjectClassID();

// Every schema, in the order of the schema numbers (the five base schemas of number 0 first).
const std::vector<const Bo_ns::TObjectIDSchema*>& GetIDSchemes();
// The first schema with the number (for 0: "BYTE"); with a name, the one of both.
const Bo_ns::TObjectIDSchema* FindIDSchema(quint32 number, const QString& name = QString());

// Enters the 190 value types of the project with the class broker; a name
// registered already keeps its first definition.
void RegisterIDSchemes();

// The names of the value types, in registration order.
const std::vector<QString>& GetIDSchemeTypeNames();

} // namespace Krd_ns
