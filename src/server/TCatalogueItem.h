#pragma once
// One file chosen from a web catalogue.
#include <QString>

#include <cstdint>

namespace Quorsvc_web {

struct TCatalogueItem
{
    // The catalogue's "%d.%d.%d.%d", one byte each, the first in the top byte.
    uint32_t CatalogueVersion = 0;
    QString Type;
    QString Name;
    QString URL;
    QString Text1; // left empty by the catalogue form
    QString Text2; // left empty by the catalogue form
    int32_t FileSize = 0;
    uint32_t Date = 0;
    QString Text3; // left empty by the catalogue form

    bool operator==(const TCatalogueItem&) const = default;
};

} // namespace Quorsvc_web
