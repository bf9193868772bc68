#include "storage/qvFileFormatXMLSuper.h"

#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/prefsModule.h"
#include "core/styleClass.h"
#include "platform/XmlDocument.h"
#include "storage/documentHost.h"
#include "storage/documentValues.h"
#include "storage/fileModule.h"

namespace {

bool isLayoutSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// Line ends and blanks around a style text come from the layout of the file
// (a file indented by hand); TABs are the text's own.
QString trimmedLayout(const QString &text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && isLayoutSpace(text.at(start)))
        ++start;
    while (end > start && isLayoutSpace(text.at(end - 1)))
        --end;
    return text.mid(start, end - start);
}

// The style text that belongs to a Style element: the next text beside it,
// layout white space passed over. None when another element comes first.
QString styleTextAfter(const XmlNode &style)
{
    for (XmlNode next = style.NextSibling(); next; next = next.NextSibling()) {
        if (next.Type() == XmlNodeType::ELEMENT_NODE)
            return {};
        if (!isTextNode(next))
            continue;
        const QString text = trimmedLayout(next.Value());
        if (!text.isEmpty())
            return text;
    }
    return {};
}

} // namespace

void qvFileFormatXMLSuper::saveStylesheets(XmlNode element)
{
    DocumentModel &w = currentDocument();
    element.SetAttribute(QStringLiteral("DefaultStyleName"), w.defaultStyle);
    const qsizetype last = w.theStylesheet.size() - 1;
    for (qsizetype i = 1; i <= last; ++i) {
        const auto &style = w.theStylesheet.at(i);
        const styleClass record = style ? *style : styleClass();
        XmlNode named = element.AppendChild(fileModule.xmlDoc.CreateElement(QStringLiteral("Style")));
        named.SetAttribute(QStringLiteral("Name"), record.name);
        element.AppendChild(fileModule.xmlDoc.CreateTextNode(styleLine(record)));
    }
}

void qvFileFormatXMLSuper::readStyleSheets(const NodeList &nodes)
{
    DocumentModel &w = currentDocument();
    // The new stylesheet is built aside and takes the window's place whole.
    QList<std::shared_ptr<styleClass>> sheet{w.theStylesheet.isEmpty() ? nullptr : w.theStylesheet.first()};
    QString defaultName;
    if (!nodes.isEmpty()) {
        const XmlNode &sheets = nodes.first();
        defaultName = sheets.GetAttribute(QStringLiteral("DefaultStyleName"));
        for (XmlNode child = sheets.FirstChild(); child; child = child.NextSibling()) {
            if (!isNamed(child, QStringLiteral("Style")))
                continue;
            auto style = std::make_shared<styleClass>();
            readStyleLine(*style, styleTextAfter(child));
            style->name = child.GetAttribute(QStringLiteral("Name"));
            sheet.append(style);
        }
    }
    if (sheet.size() == 1) {
        sheet.append(newNormalStyle());
        defaultName.clear();
    }

    w.theStylesheet = sheet;
    w.defaultStyle = defaultName.isEmpty() ? QStringLiteral("Normal") : defaultName;

    currentHost().styleDialogSortStyles();
}
