#include "PluginWarmup.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImageReader>
#include <QSqlDatabase>

PluginWarmup::PluginWarmup()
    : m_thread([] {
        // The SQLite driver first, as the database is opened first: made and dropped at once,
        // a connection of this thread alone, never opened.
        const QString name = QStringLiteral("ovenda-plugin-warmup");
        (void)QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        QSqlDatabase::removeDatabase(name);
        // Measuring Latin and Han text reads the system's fonts into the process-wide font
        // database and finds the fallback family for Han; this thread's own font engines are
        // dropped with it.
        (void)QFontMetricsF(QFont()).horizontalAdvance(QStringLiteral("H5游戏"));
        // Asking for the formats makes the loader open every image format plugin once.
        (void)QImageReader::supportedImageFormats();
    })
{
}

PluginWarmup::~PluginWarmup()
{
    m_thread.join();
}
