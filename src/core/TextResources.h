#pragma once

#include <QString>
#include <QVariantList>
#include <functional>

// The numbered texts of the program, in an English and a Japanese table (resources/texts).
namespace modMain {

enum class TextLanguage { English, Japanese };

// The table in use: Japanese when the user interface language is Japanese, else English.
TextLanguage textLanguage();
// Chooses a table for the rest of the run (tests run both).
void setTextLanguage(TextLanguage language);

// Expands text `id`: "~1" to "~9" take the arguments (empty when missing, "~0" always empty),
// "~c" a line break (CR LF), "~t" a tab; a tilde with any other character disappears with it.
// One pass from left to right: text brought in by an argument is not expanded again.
// The product word "KV-Dorin" becomes the link's model name. Throws Failure for an unknown id.
QString LoadText(int id, const QVariantList &args = {});
// As LoadText, with the product word replaced by `productName`.
QString LoadTextAs(int id, const QString &productName, const QVariantList &args = {});

// The mark expansion of LoadText on any text, without the product word.
QString ExpandMarks(const QString &text, const QVariantList &args);

// Whether the table in use holds `id`.
bool HasText(int id);
// Every id of a table, in ascending order.
QList<int> TextIds(TextLanguage language);
// The raw text of `id` in a table, before expansion; throws Failure for an unknown id.
QString RawText(TextLanguage language, int id);

// Where the model name comes from: the main window's link control installs its ModelName.
// Without a source the product word stays as it is.
void setModelNameSource(std::function<QString()> source);

// A value as text the way an argument is shown: numbers and dates in the user's locale.
QString VariantText(const QVariant &value);

} // namespace modMain
