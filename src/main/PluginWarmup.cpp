#include "PluginWarmup.h"

#include <QImageReader>
#include <QSqlDatabase>

PluginWarmup::PluginWarmup()
    : m_thread([] {
        // Asking for the formats makes the loader open every image format plugin once.
        (void)QImageReader::supportedImageFormats();
        // A driver made and dropped at once: a connection of this thread alone, never opened.
        const QString name = QStringLiteral("ovenda-plugin-warmup");
        (void)QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QSqlDatabase::removeDatabase(name);
    })
{
}

PluginWarmup::~PluginWarmup()
{
    m_thread.join();
}
