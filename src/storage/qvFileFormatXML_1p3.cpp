/*
 * Sets up the XML format base class for version 1.3: the constructor marks run texts as Base64 in
 * the shared fileModule, and the overrides pick the packed run layout and write the version
 * attributes.
 */
#include "storage/qvFileFormatXML_1p3.h"

#include "storage/fileModule.h"

qvFileFormatXML_1p3::qvFileFormatXML_1p3()
{
    fileModule.isBase64 = true;
}

void qvFileFormatXML_1p3::readSections(const NodeList &nodes)
{
    readSectionsIn(nodes, RunLayout::Packed);
}

void qvFileFormatXML_1p3::saveVersion(XmlNode element)
{
    element.SetAttribute(QStringLiteral("platform"), QStringLiteral("Mac"));
    element.SetAttribute(QStringLiteral("version"), QStringLiteral("1.3"));
    element.SetAttribute(QStringLiteral("product"), QStringLiteral("Quovelle"));
}
