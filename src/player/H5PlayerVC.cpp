/*
 * Confirms leaving through an alert; only the first button emits leave.
 */
#include "H5PlayerVC.h"

#include "app/platform/ToolClass.h"

#include <QPointer>

H5PlayerVC::H5PlayerVC(QObject *parent)
    : BaseVC(parent)
{
}

void H5PlayerVC::backTapped()
{
    // The callback may run after this screen is deleted.
    const QPointer<H5PlayerVC> self(this);
    ToolClass::alert(tr("提示"), tr("您确定要退出游戏吗？"), {tr("执意离去"), tr("再玩会儿")}, [self](int action) {
        if (action == 0 && self)
            Q_EMIT self->leave();
    });
}
