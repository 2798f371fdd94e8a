#include "JsonLines.h"

namespace {
// Walks a text already known to be valid JSON.
class Walker
{
public:
    explicit Walker(const QByteArray &text)
        : m_text(text)
    {
    }

    [[nodiscard]] bool atEnd() const { return m_at >= m_text.size(); }
    [[nodiscard]] char peek() const { return atEnd() ? '\0' : m_text.at(m_at); }
    [[nodiscard]] int line() const { return m_line; }

    void step()
    {
        if (peek() == '\n')
            ++m_line;
        ++m_at;
    }

    void skipSpaceAndCommas()
    {
        while (
            !atEnd()
            && (peek() == ' ' || peek() == '\t' || peek() == '\r' || peek() == '\n' || peek() == ',' || peek() == ':'))
            step();
    }

    QByteArray string()
    {
        const qsizetype start = m_at + 1;
        step();
        while (!atEnd() && peek() != '"') {
            if (peek() == '\\')
                step();
            step();
        }
        const QByteArray text = m_text.mid(start, m_at - start);
        step();
        return text;
    }

    void value()
    {
        if (peek() == '"') {
            (void)string();
            return;
        }
        if (peek() != '{' && peek() != '[') {
            while (!atEnd() && QByteArrayView(",]} \t\r\n").indexOf(peek()) < 0)
                step();
            return;
        }
        int depth = 0;
        do {
            if (peek() == '"') {
                (void)string();
                continue;
            }
            if (peek() == '{' || peek() == '[')
                ++depth;
            else if (peek() == '}' || peek() == ']')
                --depth;
            step();
        } while (depth > 0 && !atEnd());
    }

private:
    const QByteArray &m_text;
    qsizetype m_at = 0;
    int m_line = 1;
};
} // namespace

QHash<QString, QList<int>> JsonLines::entryLines(const QByteArray &json)
{
    QHash<QString, QList<int>> lines;
    Walker walker(json);
    walker.skipSpaceAndCommas();
    if (walker.peek() != '{')
        return lines;
    walker.step();
    for (walker.skipSpaceAndCommas(); walker.peek() == '"'; walker.skipSpaceAndCommas()) {
        const QString key = QString::fromUtf8(walker.string());
        walker.skipSpaceAndCommas();
        if (walker.peek() != '[') {
            walker.value();
            continue;
        }
        walker.step();
        QList<int> &entries = lines[key];
        for (walker.skipSpaceAndCommas(); walker.peek() != ']' && !walker.atEnd(); walker.skipSpaceAndCommas()) {
            entries << walker.line();
            walker.value();
        }
        walker.step();
    }
    return lines;
}

int JsonLines::lineAt(const QByteArray &json, qsizetype offset)
{
    return int(json.left(offset).count('\n')) + 1;
}
