#pragma once

#include "storage/qvFileFormatInterface.h"

// The XML document format of versions 1.0 and 1.2, and the base of every
// other format class. One reader and one writer per element of the root;
// the sequences call them through the format object they are handed.
class qvFileFormatXMLSuper : public qvFileFormatInterface
{
public:
    void readHeaderFooter(const NodeList &nodes) override;
    void readInfo(const NodeList &nodes) override;
    void readMisc(const NodeList &nodes) override;
    void readPrintingPrefs(const NodeList &nodes) override;
    void readSectionRange(const NodeList &nodes) override;
    void readSections(const NodeList &nodes) override;
    void readStyleSheets(const NodeList &nodes) override;
    void saveHeaderFooter(XmlNode element) override;
    void saveInfo(XmlNode element) override;
    void savePrintingPrefs(XmlNode element) override;
    void saveSections(XmlNode element) override;
    void saveStylesheets(XmlNode element) override;
    void saveMisc(XmlNode element) override;
    void readBackgroundColor() override {}
    void readHTMLPrefs() override {}
    void readToolbar() override {}
    void readWindowInfo() override {}
    void saveBackgroundColor() override {}
    void saveHTMLPrefs() override {}
    void saveSectionRange() override {}
    void saveToolbar() override {}
    void saveVersion(XmlNode element) override;
    void saveWindowInfo() override {}
    void fileReadSequence(qvFileFormatInterface &format) override;
    void fileWriteSequence(qvFileFormatInterface &format, XmlNode root) override;
    QString myFileType() override { return QStringLiteral("qvx"); }

protected:
    // How a run element of a section carries its style.
    enum class RunLayout { Channels, Packed };
    void readSectionsIn(const NodeList &nodes, RunLayout layout);
};
