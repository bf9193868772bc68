#include "storage/fileModule.h"

#include "core/DocumentModel.h"
#include "platform/textFunctions.h"
#include "storage/documentValues.h"

#include <QHash>

#include <algorithm>
#include <cstring>

namespace {

bool isBadControl(char c)
{
    const auto code = static_cast<unsigned char>(c);
    return code < 32 && code != 9 && code != 10 && code != 13;
}

const QByteArray kCarriageReturnReference = QByteArrayLiteral("&#013;");

// The first byte below 32 other than TAB, LF and CR, or end. Eight bytes are tested at once, and only a
// word holding some control byte is looked at byte by byte: a file has few of them (its line ends).
const char *firstBadControl(const char *from, const char *end)
{
    constexpr quint64 kOnes = 0x0101010101010101ULL;
    constexpr quint64 kHighs = 0x8080808080808080ULL;
    while (end - from >= 8) {
        quint64 word;
        std::memcpy(&word, from, 8);
        // A high bit marks each byte below 32 (bytes of 128 and up are kept out by ~word).
        if (((word - kOnes * 32) & ~word & kHighs) != 0) {
            const char *bad = std::find_if(from, from + 8, isBadControl);
            if (bad != from + 8)
                return bad;
        }
        from += 8;
    }
    return std::find_if(from, end, isBadControl);
}

bool holdsCarriageReturnReference(const QByteArray &text)
{
    const char *from = text.constData();
    const char *const end = from + text.size();
    const qsizetype length = kCarriageReturnReference.size();
    while (end - from >= length) {
        const auto *amp = static_cast<const char *>(std::memchr(from, '&', size_t(end - from - length + 1)));
        if (!amp)
            return false;
        if (std::memcmp(amp, kCarriageReturnReference.constData(), size_t(length)) == 0)
            return true;
        from = amp + 1;
    }
    return false;
}

} // namespace

QByteArray stripBadXMLChars(const QByteArray &text)
{
    // Bytes below 32 stand only for themselves in UTF-8, so removing them
    // byte by byte never breaks a character. A clean text is not copied.
    const char *const end = text.constData() + text.size();
    if (firstBadControl(text.constData(), end) == end)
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
    if (!holdsCarriageReturnReference(text))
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
    const DocumentModel &w = currentDocument();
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
    DocumentModel &w = currentDocument();
    const qsizetype last = w.theText.size() - 1;
    QStringList names;
    for (const QString &field : numbers.split(QLatin1Char('\t'))) {
        const int n = wholeNumber(field);
        if (n >= 1 && n <= last && w.theText.at(n))
            names.append(w.theText.at(n)->name);
    }
    w.theSectionRange = names.join(QLatin1Char('\t'));
}
