/*
 * Turns JSON files of key and text pairs into one table per locale. Every failure in load() ends
 * as a text in `problem`, and the table is stored in either case, so a locale that failed still
 * has its entry, an empty one.
 */
#include "messages.h"

#include "common/bounded_input.h"
#include "toolkit/console.h"

#include <QFile>

QCoro::Task<> Messages::init()
{
    // load() puts ":/" before this relative path, which makes it a Qt resource.
    co_await load(QStringLiteral("zh_CN"), QStringLiteral("assets/messages/cn.json"));
    co_await load(QStringLiteral("en_US"), QStringLiteral("assets/messages/en.json"));
}

QCoro::Task<> Messages::load(QString localeKey, QString assetPath)
{
    Table table;
    // Asset paths are relative to the program's resources.
    QFile file(assetPath.startsWith(QLatin1Char(':')) || assetPath.startsWith(QLatin1Char('/'))
                   ? assetPath
                   : QStringLiteral(":/") + assetPath);
    QString problem;
    if (!file.open(QIODevice::ReadOnly)) {
        problem = file.errorString();
    } else {
        const auto parsed = readJson(file.readAll());
        if (!parsed || !parsed->is_object()) {
            problem = QStringLiteral("not a JSON object");
        } else {
            for (const auto &[key, value] : parsed->items()) {
                if (!value.is_string()) {
                    problem = QStringLiteral("the value of \"%1\" is not a string").arg(qstr(key));
                    // One value that is not a string drops the entries read so far: {"a": "x",
                    // "b": 1} leaves no "a" either, so a table is never half a file.
                    table.clear();
                    break;
                }
                table.insert(qstr(key), qstr(value.get<std::string>()));
            }
        }
    }
    if (!problem.isEmpty())
        console(QStringLiteral("Failed to load translations %1: %2").arg(assetPath, problem));
    m_keys.insert(localeKey, table);
    co_return;
}
