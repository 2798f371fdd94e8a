#pragma once

// The app's QML modules, linked in statically: a program or test that loads the app's window
// includes this in one of its files, which imports them.
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Ovenda_KitPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_CataloguePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_HomePlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ShellPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_DiscoverPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_AccountPlugin)
Q_IMPORT_QML_PLUGIN(Ovenda_ProgramPlugin)
