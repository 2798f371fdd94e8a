#pragma once

#include "app/kit/BaseVC.h"

#include <QtQml/qqmlregistration.h>

// The launch guide: three full-screen pictures paged sideways; the lower half of the
// third opens the main tabs. Its page indicator is kept up to date but never shown.
class FirstVC : public BaseVC
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QStringList pictures READ pictures CONSTANT)
    Q_PROPERTY(int currentPage READ currentPage NOTIFY currentPageChanged)
    Q_PROPERTY(int numberOfPages READ numberOfPages CONSTANT)

public:
    explicit FirstVC(QObject *parent = nullptr);

    [[nodiscard]] static QStringList pictures();
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] static int numberOfPages() { return 4; }

    // The paging view scrolled to offset x in a view width wide.
    Q_INVOKABLE void scrollViewDidScroll(qreal offsetX, qreal width);
    Q_INVOKABLE void startTapped();

Q_SIGNALS:
    void currentPageChanged();
    void presentMainTabs();

private:
    int m_currentPage = 0;
};
