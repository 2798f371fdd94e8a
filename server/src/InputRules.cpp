#include "InputRules.h"

#include <QRegularExpression>

#include <algorithm>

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
    return {};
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
