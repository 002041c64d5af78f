/*
 * Keeps the selected log's model and the Alarm record's model equal.
 */
#include "records/BrowseDatasType.h"

void BrowseDatasType::setModelName(const QString &modelName)
{
    m_modelName = modelName;
    Alarm().setModelName(modelName);
}
