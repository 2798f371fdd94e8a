#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The texts searched before, newest first, as the client's database keeps them.
class SearchHistory : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the search screen")
    Q_PROPERTY(QStringList texts READ texts NOTIFY textsChanged)

public:
    explicit SearchHistory(QObject *parent = nullptr);

    [[nodiscard]] QStringList texts() const { return m_texts; }

    void load();
    // Keeps `text` without its outer blanks; a blank text is not kept.
    void remember(const QString &text);
    Q_INVOKABLE void clear(); // "清空历史"

Q_SIGNALS:
    void textsChanged();

private:
    void setTexts(const QStringList &texts);

    QStringList m_texts;
};
