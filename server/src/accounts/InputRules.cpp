#include "InputRules.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>

namespace {
// Characters that show as nothing, or as a blank, though no category says so: the Hangul
// fillers and the blank Braille pattern.
bool showsAsNothing(uint c)
{
    return c == 0x115F || c == 0x1160 || c == 0x3164 || c == 0xFFA0 || c == 0x2800;
}

bool isMark(uint c)
{
    const QChar::Category category = QChar::category(char32_t(c));
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
           || category == QChar::Mark_Enclosing;
}

// Scripts that go together in one name, as in Chinese, Japanese and Korean writing (with
// Latin letters and digits beside them); any other mix of scripts is refused.
bool scriptsGoTogether(const QSet<int> &scripts)
{
    if (scripts.size() <= 1)
        return true;
    const QSet<int> chinese{QChar::Script_Latin, QChar::Script_Han, QChar::Script_Bopomofo};
    const QSet<int> japanese{QChar::Script_Latin, QChar::Script_Han, QChar::Script_Hiragana, QChar::Script_Katakana};
    const QSet<int> korean{QChar::Script_Latin, QChar::Script_Han, QChar::Script_Hangul};
    return chinese.contains(scripts) || japanese.contains(scripts) || korean.contains(scripts);
}
} // namespace

QString InputRules::lookAlikeProblem(const QList<uint> &characters)
{
    // Separators of every kind (no-break and ideographic spaces, the en quad, line and paragraph
    // separators), the unassigned and private-use characters no one can tell apart, and the
    // characters that show as nothing.
    for (const uint c : characters) {
        const QChar::Category category = QChar::category(char32_t(c));
        if (category == QChar::Separator_Space || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph || category == QChar::Other_NotAssigned
            || category == QChar::Other_PrivateUse || category == QChar::Other_Surrogate || showsAsNothing(c))
            return QStringLiteral("用户名不能包含空白或看不见的字符");
    }
    // A combining mark belongs on a letter, and a few at most: one at the start, after a
    // digit or a sign, or piled up, changes how a name looks without being seen as a letter.
    const QList<uint> composed
        = QString::fromUcs4(reinterpret_cast<const char32_t *>(characters.constData()), characters.size())
              .normalized(QString::NormalizationForm_C)
              .toUcs4();
    int marksInARow = 0;
    for (qsizetype i = 0; i < composed.size(); ++i) {
        if (!isMark(composed.at(i))) {
            marksInARow = 0;
            continue;
        }
        ++marksInARow;
        if (i == marksInARow - 1 || marksInARow > 2 || !QChar::isLetter(char32_t(composed.at(i - marksInARow))))
            return QStringLiteral("用户名中的附加符号只能跟在字母后面");
    }
    // One script per name (besides digits and punctuation, which every script shares), so a
    // Cyrillic "е" cannot stand in for a Latin "e".
    QSet<int> scripts;
    for (const uint c : composed) {
        const QChar::Script script = QChar::script(char32_t(c));
        if (script != QChar::Script_Common && script != QChar::Script_Inherited && script != QChar::Script_Unknown)
            scripts.insert(script);
    }
    if (!scriptsGoTogether(scripts))
        return QStringLiteral("用户名不能混用不同文字的字母");
    return {};
}

QString InputRules::usernameProblem(const QString &username)
{
    if (username.isEmpty())
        return QStringLiteral("请输入用户名");
    if (username.size() < 2 || username.size() > 20)
        return QStringLiteral("用户名长度应为2到20个字符");
    // "&", "=" and "%" would change how the request text splits; "(null)" is what a logged-out client sends.
    static const QRegularExpression forbidden(QStringLiteral("[\\s&=%]"));
    if (username.contains(forbidden) || username == QLatin1String("(null)"))
        return QStringLiteral("用户名不能包含空格或&、=、%等特殊字符");
    // Control and format characters (bidirectional overrides, zero-width spaces, bells...)
    // would let one name pass for another or garble where it is shown.
    const QList<uint> characters = username.toUcs4();
    if (std::any_of(characters.cbegin(), characters.cend(), [](uint c) {
            const QChar::Category category = QChar::category(char32_t(c));
            return category == QChar::Other_Control || category == QChar::Other_Format;
        }))
        return QStringLiteral("用户名不能包含控制字符或不可见的格式字符");
    if (const QString problem = lookAlikeProblem(characters); !problem.isEmpty())
        return problem;
    return {};
}

QString InputRules::nameKey(const QString &username)
{
    return username.normalized(QString::NormalizationForm_KC).toCaseFolded().normalized(QString::NormalizationForm_KC);
}

QString InputRules::passwordProblem(const QString &password)
{
    if (password.isEmpty())
        return QStringLiteral("请输入密码");
    if (password.size() < 6 || password.size() > 20)
        return QStringLiteral("密码长度应为6到20个字符");
    return {};
}

bool InputRules::isMobile(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^1[3-9][0-9]{9}$"));
    return pattern.match(text).hasMatch();
}

bool InputRules::isQQ(const QString &text)
{
    static const QRegularExpression pattern(QStringLiteral("^[1-9][0-9]{4,11}$"));
    return pattern.match(text).hasMatch();
}
