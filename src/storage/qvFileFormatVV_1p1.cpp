/*
 * Hands the sections to the shared container routines, passing true where format 1.0 passes false,
 * and stamps the container as mac 1.1.
 */
#include "storage/qvFileFormatVV_1p1.h"

#include "storage/containerModule.h"
#include "storage/documentValues.h"

void qvFileFormatVV_1p1::readSections(const NodeList &nodes)
{
    Q_UNUSED(nodes)
    readContainerSections(currentDocument(), currentHost(), true);
}

void qvFileFormatVV_1p1::saveSections()
{
    writeContainerSections(currentDocument(), true);
}

void qvFileFormatVV_1p1::saveVersion()
{
    saveVVStringFile(QStringLiteral("version.bin"), QStringLiteral("mac 1.1"));
}
