/*
 * Quotes a field whose text would otherwise break a separated line.
 */
#include "core/CsvField.h"

QString CsvField(const QString &text, const QString &separator)
{
    // An empty separator is left out because contains() finds it in every text.
    const bool needsQuotes = (!separator.isEmpty() && text.contains(separator)) || text.contains(QLatin1Char('"'))
                             || text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
    if (!needsQuotes)
        return text;
    QString quoted = text;
    // Doubled before the outer quotes are added, which must stay single: a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}
