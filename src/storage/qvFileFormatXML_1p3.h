#pragma once

#include "storage/qvFileFormatXMLSuper.h"

// The XML document format 1.3, the one every save writes: Base64 run texts
// and packed run attributes.
class qvFileFormatXML_1p3 : public qvFileFormatXMLSuper
{
public:
    qvFileFormatXML_1p3();

    void readSections(const NodeList &nodes) override;
    void saveVersion(XmlNode element) override;
};
