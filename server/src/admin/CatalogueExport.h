#pragma once

#include <QByteArray>

class ServiceDatabase;

// The catalogue written back out in the shape the importer reads, in a fixed order, so that
// exporting what was just imported gives the same bytes.
namespace CatalogueExport {
[[nodiscard]] QByteArray document(ServiceDatabase &db);
} // namespace CatalogueExport
