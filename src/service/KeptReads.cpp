/*
 * Finds the request's method among the kept reads and checks that read's page and typed-text
 * limits.
 */
#include "KeptReads.h"

bool KeptReads::isKept(const Operations::Operation &row, const QList<std::variant<QString, int>> &values)
{
    for (const Read &read : all) {
        if (std::string_view(read.method) != row.method)
            continue;
        if (*read.page) {
            // A missing argument reads as 0, so pages 0 and 1 stay kept and page 2 does not.
            const int page = std::get<int>(values.value(row.argumentIndex(read.page), 0));
            if (page > 1)
                return false;
        }
        if (*read.typedText && !std::get<QString>(values.value(row.argumentIndex(read.typedText), QString())).isEmpty())
            return false;
        return true;
    }
    return false;
}
