#pragma once

#include <QString>

// A field of a separated text line (an export, Time.csv): a field that holds the separator, a
// double quote, a carriage return or a line feed is written between double quotes with its quotes
// doubled; any other field is written as it is.
QString CsvField(const QString &text, const QString &separator);
