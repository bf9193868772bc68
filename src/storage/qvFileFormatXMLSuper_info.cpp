#include "storage/qvFileFormatXMLSuper.h"

#include "core/DocumentModel.h"
#include "core/infoClass.h"
#include "platform/Base64.h"
#include "platform/XmlDocument.h"
#include "storage/documentHost.h"
#include "storage/documentValues.h"
#include "storage/fileModule.h"

#include <QHash>

namespace {

constexpr int kNameLineLength = 76;

} // namespace

void qvFileFormatXMLSuper::saveInfo(XmlNode element)
{
    const DocumentModel &w = currentDocument();
    const qsizetype last = w.theText.size() - 1;
    for (qsizetype i = 1; i <= last; ++i) {
        XmlNode info = element.AppendChild(fileModule.xmlDoc.CreateElement(QStringLiteral("Info")));
        const auto &section = w.theText.at(i);
        if (!section || !section->info)
            continue;
        const infoClass &counts = *section->info;
        // The file counts characters as code points.
        const int characters = counts.characterQuantity == section->text.size()
                                   ? filePosition(section->text, int(section->text.size()))
                                   : counts.characterQuantity;
        info.SetAttribute(QStringLiteral("b64"), QStringLiteral("T"));
        info.SetAttribute(QStringLiteral("name"), EncodeBase64(section->name.toUtf8(), kNameLineLength));
        info.SetAttribute(QStringLiteral("characterquantity"), QString::number(characters));
        info.SetAttribute(QStringLiteral("wordquantity"), QString::number(counts.wordQuantity));
        info.SetAttribute(QStringLiteral("paragraphquantity"), QString::number(counts.paragraphQuantity));
        info.SetAttribute(QStringLiteral("sentencequantity"), QString::number(counts.sentenceQuantity));
        info.SetAttribute(QStringLiteral("pagequantity"), QString::number(counts.pageQuantity));
    }
}

void qvFileFormatXMLSuper::readInfo(const NodeList &nodes)
{
    if (nodes.isEmpty())
        return;
    DocumentModel &w = currentDocument();
    const qsizetype last = w.theText.size() - 1;

    // Sections are found by the names the file gave them, so that sections
    // renamed on loading for a name another one had still get their counts:
    // the k-th record of a name goes to the k-th section of that name.
    QHash<QString, QList<int>> numbersOf;
    const bool fileNames = fileModule.sectionFileNames.size() == last;
    for (qsizetype i = 1; i <= last; ++i) {
        const auto &section = w.theText.at(i);
        const QString name =
            fileNames ? fileModule.sectionFileNames.at(i - 1) : (section ? section->name : QString());
        numbersOf[name].append(int(i));
    }
    QHash<QString, int> used;

    for (XmlNode child = nodes.first().FirstChild(); child; child = child.NextSibling()) {
        // An element without attributes is what an uncounted section
        // writes: it names no section, and must not be taken for one that
        // has no name.
        if (!isNamed(child, QStringLiteral("Info")) || child.AttributeCount() == 0)
            continue;
        const QString stored = child.GetAttribute(QStringLiteral("name"));
        const QString name = isTrueFlag(child.GetAttribute(QStringLiteral("b64")))
                                 ? QString::fromUtf8(DecodeBase64(stored))
                                 : stored;
        const auto found = numbersOf.constFind(name);
        if (found == numbersOf.constEnd())
            continue;
        int &next = used[name];
        const int n = found->at(qMin<qsizetype>(next, found->size() - 1));
        ++next;
        const auto &section = w.theText.at(n);
        if (!section)
            continue;

        const int characters = wholeNumber(child.GetAttribute(QStringLiteral("characterquantity")));
        if (characters == 0) {
            // Counts for no text say nothing of the text there is.
            section->info.reset();
            currentHost().countSection(n);
            continue;
        }
        auto info = std::make_shared<infoClass>();
        // Counts made for another text are counted again at once.
        info->characterQuantity = characters == filePosition(section->text, int(section->text.size()))
                                      ? qint32(section->text.size())
                                      : -1;
        info->wordQuantity = wholeNumber(child.GetAttribute(QStringLiteral("wordquantity")));
        info->paragraphQuantity = wholeNumber(child.GetAttribute(QStringLiteral("paragraphquantity")));
        info->sentenceQuantity = wholeNumber(child.GetAttribute(QStringLiteral("sentencequantity")));
        info->pageQuantity = wholeNumber(child.GetAttribute(QStringLiteral("pagequantity")));
        section->info = info;
        currentHost().countSection(n);
    }
}
