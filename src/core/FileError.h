#pragma once

#include <QString>

class QWidget;

// Tells the user that a file could not be written or read: the heading (when there is one), the
// file's path (when there is one) and the reason, one to a line, under the program's title.
void ShowFileError(const QString &heading, const QString &path, const QString &reason, QWidget *parent = nullptr);
