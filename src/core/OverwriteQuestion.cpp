/*
 * Asks before overwriting: with nothing at the path the question is skipped, and any answer other
 * than Yes counts as a refusal.
 */
#include "core/OverwriteQuestion.h"

#include "core/TextIds.h"
#include "core/TextResources.h"
#include "platform/dialogs.h"

#include <QFileInfo>

bool MayOverwrite(const QString &path, QWidget *parent)
{
    return !QFileInfo::exists(path)
           || dialogs::messageBox(modMain::LoadText(textid::OverwriteFile), dialogs::Buttons::YesNo,
                                  dialogs::Icon::Question, modMain::LoadText(textid::OverwriteTitle), parent)
                  == dialogs::Yes;
}
