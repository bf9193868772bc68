#include "docwindow/docWindow.h"

#include "core/appPreferences.h"
#include "core/GlobalsModule.h"
#include "platform/ShowURL.h"
#include "platform/textFunctions.h"

#include <QUrl>
#include <QUrlQuery>
#include <utility>

namespace {

// A selection can be a whole chapter; no search page wants more than a
// phrase, and an address that long is refused by some browsers.
constexpr int kLongestLookup = 200;

// The last blank-separated word of text, cut to a length an address carries
// without splitting a character.
QString lookupWord(const QString &text)
{
    QString word = NthField(text, QStringLiteral(" "), CountFields(text, QStringLiteral(" ")));
    if (word.size() > kLongestLookup)
        word.truncate(characterStartIndex(word, kLongestLookup));
    return word;
}

// The word goes in as one query value, every character but the unreserved
// ones percent-encoded, so nothing in it can add keys, end the query or
// start a fragment.
void openLookup(const QString &base, const char *fallback, const QString &path,
                const QList<std::pair<QString, QString>> &fixedItems, const QString &key, const QString &text)
{
    QUrl url(httpsBaseAddress(base, QLatin1String(fallback)), QUrl::StrictMode);
    url.setPath(path);
    QUrlQuery query;
    for (const auto &[name, value] : fixedItems)
        query.addQueryItem(name, value);
    query.addQueryItem(key, QString::fromLatin1(QUrl::toPercentEncoding(lookupWord(text))));
    url.setQuery(query);
    ShowURL(url.toString(QUrl::FullyEncoded));
}

} // namespace

// Open the online dictionary's or thesaurus's page for the last
// blank-separated word of text in the desktop's browser.
void docWindow::lookupDef(const QString &text)
{
    openLookup(gDictionaryAddress, kDefaultDictionaryAddress, QStringLiteral("/cgi-bin/dict.pl"), {},
               QStringLiteral("term"), text);
}

void docWindow::lookupSyn(const QString &text)
{
    openLookup(gThesaurusAddress, kDefaultThesaurusAddress, QStringLiteral("/cgi-bin/search"),
               {{QStringLiteral("config"), QStringLiteral("roget")}}, QStringLiteral("words"), text);
}
