// Writes the script editor's syntax definition (text resource 1008) from the
// engine's own tables, so the colouring knows every word the engine knows and
// no list is kept twice.
//   makeSyntaxDefinition OUTPUT
#include "scriptengine/scriptBuiltins.h"
#include "scriptengine/ScriptParser.h"

#include <cstdio>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QXmlStreamWriter>

namespace {

// Each word becomes a child element named "word" under the given element, in list order. An empty
// list still writes the element, with no children.
void writeWords(QXmlStreamWriter &xml, const QString &element, const QStringList &words)
{
    xml.writeStartElement(element);
    for (const QString &word : words)
        xml.writeTextElement(QStringLiteral("word"), word);
    xml.writeEndElement();
}

} // namespace

int main(int argc, char **argv)
{
    // The count includes the program's own name, so 2 means exactly one argument. Wrong usage
    // exits with 2, a failed write with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: makeSyntaxDefinition OUTPUT\n");
        return 2;
    }
    QStringList functions;
    for (const Builtin &b : builtinTable())
        functions.append(QString::fromLatin1(b.name));
    // Sorted regardless of case, so the order of the engine's table does not show in the output.
    functions.sort(Qt::CaseInsensitive);

    // The document is built in memory, so the output file is opened only once the XML is complete.
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("highlightDefinition"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeTextElement(QStringLiteral("name"), QStringLiteral("ZEZavure"));
    writeWords(xml, QStringLiteral("keywords"), scriptReservedWords());
    writeWords(xml, QStringLiteral("types"), scriptTypeNames());
    writeWords(xml, QStringLiteral("functions"), functions);
    xml.writeStartElement(QStringLiteral("comments"));
    for (const char *marker : {"'", "//", "rem"})
        xml.writeTextElement(QStringLiteral("line"), QString::fromLatin1(marker));
    xml.writeEndElement();
    // An empty element needs no end call, but its attributes must follow at once, before the next
    // element starts.
    xml.writeEmptyElement(QStringLiteral("strings"));
    xml.writeAttribute(QStringLiteral("delimiter"), QStringLiteral("\""));
    // A doubled quote inside a string stands for one quote: "a""b" is a single string.
    xml.writeAttribute(QStringLiteral("escape"), QStringLiteral("\"\""));
    xml.writeEmptyElement(QStringLiteral("numbers"));
    xml.writeAttribute(QStringLiteral("prefixes"), QStringLiteral("&h &b &o &c"));
    xml.writeEndElement();
    xml.writeEndDocument();

    QFile file(QString::fromLocal8Bit(argv[1]));
    // WriteOnly alone empties an existing file; a short write counts as failure.
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size()) {
        std::fprintf(stderr, "makeSyntaxDefinition: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
