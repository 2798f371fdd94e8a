/*
 * Reads and writes single values in a QSettings INI store, opening a new handle for each call.
 */
#include "AppSettings.h"

#include <QLoggingCategory>
#include <QSettings>
#include <memory>

Q_LOGGING_CATEGORY(lcSettings, "ovenda.settings")

namespace {
constexpr auto FirstOpenKey = "isFirstOpen";

std::unique_ptr<QSettings> openStore()
{
    // Named explicitly so the file does not move with the application object's names.
    return std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("ovenda"),
                                       QStringLiteral("ovenda"));
}
} // namespace

QVariant AppSettings::value(const QString &key)
{
    // A fresh handle per call reads the file as setValue() last synced it.
    return openStore()->value(key);
}

void AppSettings::setValue(const QString &key, const QVariant &value)
{
    const auto store = openStore();
    store->setValue(key, value);
    // sync() forces the write now, so status() can report a failure.
    store->sync();
    if (store->status() != QSettings::NoError)
        qCWarning(lcSettings) << "could not save" << key << "to" << store->fileName();
}

bool AppSettings::isFirstOpen()
{
    const QVariant stored = value(QLatin1String(FirstOpenKey));
    // An absent value, a non-string, or any other text such as "no" counts as a first open.
    return stored.typeId() != QMetaType::QString || stored.toString() != QLatin1String("NO");
}

void AppSettings::markOpened()
{
    setValue(QLatin1String(FirstOpenKey), QStringLiteral("NO"));
}

QString AppSettings::fileName()
{
    return openStore()->fileName();
}
