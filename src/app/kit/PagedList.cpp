#include "PagedList.h"

#include "app/platform/ToolClass.h"
#include "service/Reply.h"

#include <QJsonObject>

PagedList::PagedList(RecordListModel *rows, AppendJson append, const Rules &rules, Fetch fetch, QObject *parent)
    : QObject(parent)
    , m_rows(rows)
    , m_append(std::move(append))
    , m_rules(rules)
    , m_fetch(std::move(fetch))
{
    m_rows->setParent(this);
    // A transfer that breaks runs neither callback; once nothing is under way, nothing of
    // this list is either.
    connect(HttpActivity::instance(), &HttpActivity::exchangeFinished, this, [this] {
        if (HttpActivity::instance()->inFlight() == 0)
            setLoading(false);
    });
}

void PagedList::refresh(AfterReply afterReply)
{
    ++m_query;
    setPage(1);
    request(true, std::move(afterReply));
}

void PagedList::fetchMore(AfterReply afterReply)
{
    if (m_rules.complete) {
        refresh(std::move(afterReply));
        return;
    }
    setPage(m_page + 1);
    request(false, std::move(afterReply));
}

void PagedList::dropPending()
{
    ++m_query;
    setLoading(false);
}

void PagedList::request(bool replace, AfterReply afterReply)
{
    setLoading(true);
    const quint64 query = m_query;
    m_fetch(
        m_page, this,
        [this, query, replace, afterReply = std::move(afterReply)](const QJsonValue &reply) {
            if (query != m_query)
                return;
            setLoading(false);
            read(reply, replace);
            if (afterReply)
                afterReply();
        },
        [this, query](const QString &error) {
            if (query == m_query)
                setLoading(false);
            Reply::logError(error);
        });
}

void PagedList::read(const QJsonValue &reply, bool replace)
{
    if (replace && m_rules.refusalEmpties)
        m_rows->clear();
    if (!Reply::acceptOrShowMessage(reply))
        return;
    QJsonValue rows = Reply::data(reply);
    if (!m_rules.listKey.isEmpty())
        rows = rows.toObject().value(m_rules.listKey);
    if (rows.isNull() || (rows.isUndefined() && !m_rules.onlyNullIsNoRows)) {
        if (!m_rules.noRowsMessage.isEmpty())
            ToolClass::showMessage(m_rules.noRowsMessage);
        return;
    }
    if (replace)
        m_rows->clear();
    m_append(rows);
}

void PagedList::setPage(int page)
{
    if (page == m_page)
        return;
    m_page = page;
    Q_EMIT pageChanged();
}

void PagedList::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    Q_EMIT loadingChanged();
}
