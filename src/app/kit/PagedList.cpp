/*
 * Drives a paged list: refresh, fetchMore and startOver set the page and call request, which marks
 * loading, tells ShownFrom a reply is awaited and calls the screen's fetch. Its success callback
 * drops stale replies and passes the rest to read, which clears and appends rows by the rules and
 * says whether what was shown was replaced.
 */
#include "PagedList.h"

#include "app/platform/OfflineCatalogue.h"
#include "app/platform/ToolClass.h"
#include "service/Reply.h"

#include <QJsonObject>

PagedList::PagedList(RecordListModel *rows, AppendJson append, const Rules &rules, Fetch fetch, QObject *parent)
    : QObject(parent)
    , m_rows(rows)
    , m_append(std::move(append))
    , m_rules(rules)
    , m_fetch(std::move(fetch))
    , m_shown(new ShownFrom(this))
{
    // The list takes ownership of the rows model, which of() creates without a parent.
    m_rows->setParent(this);
    connect(m_shown, &ShownFrom::askAgain, this, [this] {
        // A request already under way will bring its own reply, so askAgain is ignored then.
        if (!m_loading)
            refresh(m_followUp);
    });
    // A transfer that breaks runs neither callback; once nothing is under way, nothing of
    // this list is either.
    connect(HttpActivity::instance(), &HttpActivity::exchangeFinished, this, [this] {
        // Any finished exchange, even another list's, clears loading once nothing is in flight.
        if (HttpActivity::instance()->inFlight() == 0)
            setLoading(false);
    });
}

void PagedList::refresh(AfterReply afterReply)
{
    // Raising the query makes every earlier reply stale, so an older page cannot land after page
    // 1.
    ++m_query;
    setPage(1);
    request(true, std::move(afterReply));
}

void PagedList::fetchMore(AfterReply afterReply)
{
    // A next page after a stored page 1 would leave a gap, or mix old rows with new.
    if (m_rules.complete || m_shown->stored()) {
        refresh(std::move(afterReply));
        return;
    }
    setPage(m_page + 1);
    request(false, std::move(afterReply));
}

void PagedList::startOver(AfterReply afterReply)
{
    m_rows->clear();
    m_shown->showNothing();
    refresh(std::move(afterReply));
}

void PagedList::dropPending()
{
    ++m_query;
    setLoading(false);
    m_shown->stopAwaiting();
}

void PagedList::request(bool replace, AfterReply afterReply)
{
    setLoading(true);
    m_shown->awaitReply([this] { return m_rows->rowCount() == 0; });
    const quint64 query = m_query;
    m_fetch(
        m_page, this,
        [this, query, replace, afterReply = std::move(afterReply)](const QJsonValue &reply) {
            if (query != m_query)
                return;
            setLoading(false);
            const std::optional<qint64> storedAt = OfflineCatalogue::shared()->copyHandedOver();
            if (storedAt && m_rules.storedOnlyTheSameDay && !OfflineCatalogue::shared()->storedToday(*storedAt))
                return; // as if nothing were stored, so still awaited
            m_shown->stopAwaiting();
            if (read(reply, replace))
                m_shown->showReplyBeingRead();
            if (afterReply)
                afterReply();
        },
        [this, query](const QString &error) {
            // A stale query's error is still logged but leaves loading to the current request.
            if (query == m_query)
                setLoading(false);
            Reply::logError(error);
        });
}

bool PagedList::read(const QJsonValue &reply, bool replace)
{
    // With refusalEmpties a refresh clears before the verdict, so even a refused reply counts as
    // replacing what was shown.
    const bool emptied = replace && m_rules.refusalEmpties;
    if (emptied)
        m_rows->clear();
    if (!Reply::acceptOrShowMessage(reply))
        return emptied;
    QJsonValue rows = Reply::data(reply);
    if (!m_rules.listKey.isEmpty())
        rows = rows.toObject().value(m_rules.listKey);
    // Example: with listKey "list" and data {}, rows is undefined; that counts as no rows unless
    // onlyNullIsNoRows, in which case a refresh clears and appends an empty page.
    if (rows.isNull() || (rows.isUndefined() && !m_rules.onlyNullIsNoRows)) {
        if (!m_rules.noRowsMessage.isEmpty())
            ToolClass::showMessage(m_rules.noRowsMessage);
        return emptied;
    }
    if (replace)
        m_rows->clear();
    m_append(rows);
    return replace;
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
