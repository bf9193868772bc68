#pragma once

#include "platform/XmlNode.h"

#include <QList>
#include <QString>

// One stored document format and version. A load or save makes one object of
// the class its version asks for and reaches it only through this interface,
// so a subclass's overrides take effect inside the read and write sequences it
// inherits: each sequence is handed the object itself and makes every
// per-element call through it.
//
// A reader takes the root's children of its element's name that the element
// search found (at most one; empty when the document has none). A saver takes
// its element, already appended to the root. Formats hold no data of their
// own: they work on the shared state of the load and save driver (fileModule).
class qvFileFormatInterface
{
public:
    using NodeList = QList<XmlNode>;

    virtual ~qvFileFormatInterface() = default;

    virtual void readHeaderFooter(const NodeList &nodes) = 0;
    virtual void readInfo(const NodeList &nodes) = 0;
    virtual void readMisc(const NodeList &nodes) = 0;
    virtual void readPrintingPrefs(const NodeList &nodes) = 0;
    virtual void readSectionRange(const NodeList &nodes) = 0;
    virtual void readSections(const NodeList &nodes) = 0;
    virtual void readStyleSheets(const NodeList &nodes) = 0;
    virtual void saveHeaderFooter(XmlNode element) = 0;
    virtual void saveInfo(XmlNode element) = 0;
    virtual void savePrintingPrefs(XmlNode element) = 0;
    virtual void saveSections(XmlNode element) = 0;
    virtual void saveStylesheets(XmlNode element) = 0;
    virtual void saveMisc(XmlNode element) = 0;
    // The container formats keep these settings in entries of their own; the
    // XML formats keep them inside Misc.
    virtual void readBackgroundColor() = 0;
    virtual void readHTMLPrefs() = 0;
    virtual void readToolbar() = 0;
    virtual void readWindowInfo() = 0;
    virtual void saveBackgroundColor() = 0;
    virtual void saveHTMLPrefs() = 0;
    virtual void saveSectionRange() = 0;
    virtual void saveToolbar() = 0;
    virtual void saveVersion(XmlNode element) = 0;
    virtual void saveWindowInfo() = 0;
    virtual void fileReadSequence(qvFileFormatInterface &format) = 0;
    virtual void fileWriteSequence(qvFileFormatInterface &format, XmlNode root) = 0;
    virtual QString myFileType() = 0;

    // Formats that store no styled text (the Light edition's) give every
    // section one run of its plain text after a load.
    virtual bool storesPlainSections() const { return false; }
};
