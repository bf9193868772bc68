#include "storage/fileModule.h"

#include "docwindow/docWindow.h"
#include "platform/textFunctions.h"
#include "storage/documentValues.h"

#include <QHash>

namespace {

bool isBadControl(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code < 32 && code != 9 && code != 10 && code != 13;
}

const QByteArray kCarriageReturnReference = QByteArrayLiteral("&#013;");

} // namespace

QByteArray stripBadXMLChars(const QByteArray &text)
{
    // Bytes below 32 stand only for themselves in UTF-8, so removing them
    // byte by byte never breaks a character. A clean text is not copied.
    const auto first = std::find_if(text.begin(), text.end(), isBadControl);
    if (first == text.end())
        return text;
    QByteArray kept;
    kept.reserve(text.size());
    for (const char c : text) {
        if (!isBadControl(c))
            kept.append(c);
    }
    return kept;
}

QString stripBadXMLChars(const QString &text)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code >= 32 || code == 9 || code == 10 || code == 13)
            kept.append(c);
    }
    return kept;
}

QByteArray convertXML2Entity(const QByteArray &text)
{
    if (!text.contains(kCarriageReturnReference))
        return text;
    QByteArray converted = text;
    return converted.replace(kCarriageReturnReference, FileLineEnd().toUtf8());
}

QByteArray prettyXML(const QByteArray &text)
{
    static const char *const markers[] = {"<root>",     "<Version",     "<Misc",       "<SectionData",
                                          "<Section ",  "<Stylesheets", "<PrintPrefs", "<HeaderFooterInfo",
                                          "<InfoStats", "</Section>"};
    const QByteArray lineEnd = FileLineEnd().toUtf8();
    QByteArray result = text;
    for (const char *marker : markers) {
        const QByteArray find(marker);
        if (result.contains(find))
            result.replace(find, lineEnd + find);
    }
    return result;
}

// ---- Section range by number ---------------------------------------------

QString returnSectionRange()
{
    const docWindow &w = currentDocument();
    if (w.theSectionRange.isEmpty())
        return {};
    QHash<QString, int> numberOf;
    for (qsizetype i = 1; i < w.theText.size(); ++i) {
        if (const auto &section = w.theText.at(i))
            numberOf.insert(section->name, int(i));
    }
    QStringList numbers;
    for (const QString &name : w.theSectionRange.split(QLatin1Char('\t'))) {
        const auto found = numberOf.constFind(name);
        if (found != numberOf.constEnd())
            numbers.append(QString::number(found.value()));
    }
    return numbers.join(QLatin1Char('\t'));
}

void setSectionRange(const QString &numbers)
{
    docWindow &w = currentDocument();
    const qsizetype last = w.theText.size() - 1;
    QStringList names;
    for (const QString &field : numbers.split(QLatin1Char('\t'))) {
        const int n = wholeNumber(field);
        if (n >= 1 && n <= last && w.theText.at(n))
            names.append(w.theText.at(n)->name);
    }
    w.theSectionRange = names.join(QLatin1Char('\t'));
}
