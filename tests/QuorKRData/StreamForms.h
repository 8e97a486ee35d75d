#pragma once
// The four stream forms a project object is written in and read back from:
// binary, 32-bit binary, big binary and XML, each made over a stream.
#include "BlockFilterBigBinary.h"
#include "BlockFilterBinary.h"
#include "BlockFilterBinary32.h"
#include "BlockFilterXML.h"
#include "KRProjectFile.h"

#include <functional>
#include <memory>

namespace krtest {

struct TStreamForm
{
    const char* form;
    std::function<std::unique_ptr<Bo_ns::TBlockFilter>(QIODevice*)> make;
};

inline const TStreamForm StreamForms[] = {
    {"binary", [](QIODevice* s) { return std::make_unique<Bo_ns::TBinaryFilter>(s, 0, &Krd_ns::ProjectFileVersion()); }},
    {"32-bit binary",
     [](QIODevice* s) { return std::make_unique<Bo_ns::TBinaryFilter32>(s, 0, &Krd_ns::ProjectFileVersion()); }},
    {"big binary",
     [](QIODevice* s) { return std::make_unique<Bo_ns::TBigBinaryFilter>(s, 0, &Krd_ns::ProjectFileVersion()); }},
    {"XML", [](QIODevice* s) { return std::make_unique<Bo_ns::TXMLFilter>(s, Bo_ns::bffNoStreamHeader, nullptr); }},
};

} // namespace krtest
