#pragma once

#include "RecordListModel.h"
#include "ShownFrom.h"
#include "service/HTTP.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>

// A list the service hands out page by page: it owns the rows, the page number and whether
// a page is on its way. `refresh` asks for page 1 and replaces the rows, `fetchMore` asks for
// the next page and appends it; the page number moves when the request leaves and stays
// moved if it fails, so the next pull asks for the page after.
//
// `shown` says whether the rows came from the service or are a stored copy that stood in for
// a failed page 1. Nothing is appended to a stored copy: while one is shown, a pull-up asks
// for page 1 again, and so does the list by itself once the service answers anything.
//
// Every reply is read against the query that asked for it: a refresh, or `dropPending` when
// the screen's query changes (another catalogue, day, text or filter), makes every earlier
// request's reply stale, and a stale reply is dropped without touching the rows.
class PagedList : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by the screens")
    Q_PROPERTY(RecordListModel *rows READ rows CONSTANT)
    Q_PROPERTY(int page READ page NOTIFY pageChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool complete READ complete CONSTANT)
    Q_PROPERTY(ShownFrom *shown READ shown CONSTANT)

public:
    // How a screen's replies are read; each screen's service answers its own way.
    struct Rules
    {
        // The rows stand under this key of the reply's `data`; empty: `data` is the rows.
        QString listKey;
        // A refresh empties the rows before the reply's verdict is read, so a refused
        // refresh leaves none.
        bool refusalEmpties = false;
        // Only a null list means "no rows"; a missing one is read as an empty page (so a
        // refresh empties the rows). Otherwise null and missing alike keep the rows.
        bool onlyNullIsNoRows = false;
        // Shown when a reply brings no rows; nothing when empty.
        QString noRowsMessage;
        // Each reply holds every row there is: fetching more loads the same rows again in
        // place, and the list's footer says there is no more.
        bool complete = false;
        // A stored copy is good only on the day it was stored (a day's schedule: what was
        // "today" yesterday is not today's).
        bool storedOnlyTheSameDay = false;
    };

    // Sends the request for `page`; its callbacks may run only while `context` lives.
    using Fetch = std::function<void(int page, const QObject *context, SuccessBlock success, FailureBlock failure)>;
    // Runs after a reply that is not stale has been read, whatever its verdict.
    using AfterReply = std::function<void()>;

    template<class Record>
    [[nodiscard]] static PagedList *of(const Rules &rules, Fetch fetch, QObject *parent)
    {
        RecordListModel *rows = RecordListModel::of<Record>(nullptr);
        return new PagedList(
            rows, [rows](const QJsonValue &json) { rows->appendFromJson<Record>(json); }, rules, std::move(fetch),
            parent);
    }

    [[nodiscard]] RecordListModel *rows() const { return m_rows; }
    [[nodiscard]] int page() const { return m_page; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool complete() const { return m_rules.complete; }
    [[nodiscard]] ShownFrom *shown() const { return m_shown; }

    void refresh(AfterReply afterReply = {}); // page 1, replacing the rows
    void fetchMore(AfterReply afterReply = {}); // the next page, appended
    // Page 1 for a new choice (another day, filter or catalogue): the rows of the old one
    // go at once, so they are never shown, or tapped, under the new one; if nothing fresh
    // or stored comes for it, the list stays empty.
    void startOver(AfterReply afterReply = {});
    // The screen's query has changed without a request of this list: what is on its way
    // answers a question nobody asks any more.
    void dropPending();
    // What the screen asks for with a page 1 it did not ask for itself (the list asks again
    // once the service is back).
    void setFollowUp(AfterReply followUp) { m_followUp = std::move(followUp); }

Q_SIGNALS:
    void pageChanged();
    void loadingChanged();

private:
    using AppendJson = std::function<void(const QJsonValue &rows)>;
    PagedList(RecordListModel *rows, AppendJson append, const Rules &rules, Fetch fetch, QObject *parent);

    void request(bool replace, AfterReply afterReply);
    // Whether the reply took the place of what was shown (replaced or emptied the rows).
    bool read(const QJsonValue &reply, bool replace);
    void setPage(int page);
    void setLoading(bool loading);

    RecordListModel *m_rows;
    AppendJson m_append;
    Rules m_rules;
    Fetch m_fetch;
    ShownFrom *m_shown;
    AfterReply m_followUp;
    int m_page = 1;
    bool m_loading = false;
    quint64 m_query = 0; // the query the rows answer; raised by every new question
};
