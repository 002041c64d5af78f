/*
 * Gathers the setting changes of a dump image by handing each written block to SetData of its
 * record.
 */
#include "records/clsSettingEvents.h"

clsSettingEvents::clsSettingEvents() : EventCollection(QString())
{}

bool clsSettingEvents::ReadBinaryLog(const QString &path)
{
    return walkRegion(path, kRegionStart, eventlog::IsWrittenBlock,
                      [](clsSettingEvent &record, const QByteArray &block) { return record.SetData(block); });
}
