#pragma once

#include "storage/qvFileFormatXMLSuper.h"

// The Light edition's XML document format 1.0: sections of plain text with
// their selection, a few window and export settings, the print settings and
// the section statistics; no stylesheet, header or footer. Section names and
// texts are Base64 of their UTF-8.
class qvFileFormatQVLight_1p0 : public qvFileFormatXMLSuper
{
public:
    qvFileFormatQVLight_1p0();

    // The toolbar's state does not travel with a Light document.
    void readMisc(const NodeList &nodes) override;
    void readSections(const NodeList &nodes) override;
    void saveMisc(XmlNode element) override;
    // Stops the save at the first failure, so no shortened document ever
    // passes for saved.
    void saveSections(XmlNode element) override;
    void saveVersion(XmlNode element) override;
    void fileReadSequence(qvFileFormatInterface &format) override;
    void fileWriteSequence(qvFileFormatInterface &format, XmlNode root) override;
    QString myFileType() override { return QStringLiteral("qvl"); }
    bool storesPlainSections() const override { return true; }
};
