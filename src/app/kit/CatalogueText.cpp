/*
 * Hands each text to AppLanguage::shown, giving QML that conversion as a singleton.
 */
#include "CatalogueText.h"

#include "app/platform/AppLanguage.h"

CatalogueText::CatalogueText(QObject *parent)
    : QObject(parent)
{
}

QString CatalogueText::shown(const QString &text)
{
    return AppLanguage::shown(text);
}
