#pragma once

#include <QString>

// The service's codes for the two catalogues, named once: its requests and records say
// "2", "3", "4" and "5" with different meanings depending on the field.
namespace CatalogueCodes {
// `plat_id` of the downloadable mobile games: their list, detail, gift packs and downloads.
inline const QString MobilePlatform = QStringLiteral("2");
// `plat_id` of the H5 games on Tamberi, the platform H5 detail pages and their grid ask for.
inline const QString H5Platform = QStringLiteral("3");
// `plat_id` of the H5 games on dov.
inline const QString DovPlatform = QStringLiteral("5");

// `client_type` of the mobile list and of the home banners.
inline const QString MobileClientType = QStringLiteral("2");
// `client_type` of the H5 list.
inline const QString H5ClientType = QStringLiteral("4");
// `client_type` a download asks the package for.
inline const QString DownloadClientType = QStringLiteral("3");
} // namespace CatalogueCodes
