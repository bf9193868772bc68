#pragma once

#include "storage/qvFileFormatXMLSuper.h"

// The container document format 1.0 (containerModule.h): its settings
// entries, its sections and its styles. The readers and writers that take an
// XML node answer for the XML formats and are not the container's; the
// container's own writers of the header and footer, the print settings, the
// sections, the styles and the version take no argument.
class qvFileFormatVV_1p0 : public qvFileFormatXMLSuper
{
public:
    using qvFileFormatXMLSuper::readPrintingPrefs;
    using qvFileFormatXMLSuper::saveHeaderFooter;
    using qvFileFormatXMLSuper::savePrintingPrefs;
    using qvFileFormatXMLSuper::saveSections;
    using qvFileFormatXMLSuper::saveStylesheets;
    using qvFileFormatXMLSuper::saveVersion;

    void readHeaderFooter(const NodeList &nodes) override;
    void readSectionRange(const NodeList &nodes) override;
    void readSections(const NodeList &nodes) override;
    void readStyleSheets(const NodeList &nodes) override;
    void readBackgroundColor() override;
    void readHTMLPrefs() override;
    void readToolbar() override;
    void readWindowInfo() override;
    void saveBackgroundColor() override;
    void saveHTMLPrefs() override;
    void saveSectionRange() override;
    void saveToolbar() override;
    void saveWindowInfo() override;
    QString myFileType() override { return QStringLiteral("qv"); }

    // "printingprefs.bin" and "pagesetupsettings.bin".
    void readPrintingPrefs();
    void saveHeaderFooter();
    void savePrintingPrefs();
    void saveSections();
    void saveStylesheets();
    void saveVersion();
};
