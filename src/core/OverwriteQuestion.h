#pragma once

#include <QString>

class QWidget;

// Whether a file may be written at `path`: true when no file is there, else whether the user
// answers Yes to the question whether to overwrite it, asked over `parent`.
bool MayOverwrite(const QString &path, QWidget *parent);
