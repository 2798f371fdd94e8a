#pragma once

#include <QList>
#include <QString>

// The service's rules for what users type. Each check returns the message the user
// reads, or an empty text when the value is acceptable.
class InputRules
{
public:
    [[nodiscard]] static QString usernameProblem(const QString &username);
    // What names are compared by: two names with one key look the same and are one name.
    // Compatibility forms folded into their plain ones (NFKC: fullwidth letters, ligatures),
    // then case folded, then composed again.
    [[nodiscard]] static QString nameKey(const QString &username);
    [[nodiscard]] static QString passwordProblem(const QString &password);
    [[nodiscard]] static bool isMobile(const QString &text); // 11 digits starting with 1
    [[nodiscard]] static bool isQQ(const QString &text); // 5 to 12 digits, no leading 0

    static constexpr int MinFeedbackCharacters = 20;
    // A few screens of text; more is no feedback a person wrote.
    static constexpr int MaxFeedbackCharacters = 500;

private:
    // Separators, invisible characters, stray combining marks and mixed scripts.
    [[nodiscard]] static QString lookAlikeProblem(const QList<uint> &characters);
};
