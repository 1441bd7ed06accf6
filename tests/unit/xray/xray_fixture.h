#pragma once

#include <QFile>
#include <QStringList>
#include <QTest>

#include <nlohmann/json.hpp>

namespace corvane::test {

// A whole configuration document as lines of its indented form, so a
// mismatch names the first line that differs. Key order and number types
// survive the round trip: 443 and 443.0 are different lines.
inline QStringList documentLines(const nlohmann::ordered_json &document)
{
    return QString::fromStdString(document.dump(2)).split(QLatin1Char('\n'));
}

// The expected document stored as tests/fixtures/xray/<name>.json.
inline nlohmann::ordered_json xrayFixture(const QString &name)
{
    QFile file(QStringLiteral(CORVANE_FIXTURES_DIR "/xray/%1.json").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(file.fileName()));
    return nlohmann::ordered_json::parse(file.readAll().toStdString());
}

} // namespace corvane::test
