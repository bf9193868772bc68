/*
 * Passes the host's requests to count sections on to the statistics code, using the model it
 * refers to and the words-per-page setting.
 */
#include "storageModelFixture.h"

#include "core/GlobalsModule.h"
#include "stats/documentStatistics.h"

hostedModel::countingHost::countingHost(DocumentModel &model) : modelOnlyHost(model), m_counted(model)
{
}

void hostedModel::countingHost::countSections()
{
    documentStatistics::loadInfo(m_counted, gWordsPerPage);
}

void hostedModel::countingHost::countSection(int number)
{
    documentStatistics::loadInfo(m_counted, number, gWordsPerPage);
}
