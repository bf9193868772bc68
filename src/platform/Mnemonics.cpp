/*
 * Picks access letters for lists of texts and puts them on a window's buttons. assign does the
 * choosing: it reserves the letters already marked, then lets choose find a free one for each
 * remaining text. assignToButtons groups the buttons by tab page, runs assign on each group and
 * stores both the given and the shown text as properties of the button, from which givenText
 * recovers the program's own text on the next run.
 */
#include "platform/Mnemonics.h"

#include <QAbstractButton>
#include <QHash>
#include <QList>
#include <QStackedWidget>
#include <QTabWidget>
#include <QToolButton>
#include <QVariant>
#include <QWidget>

namespace {

// The button's text as the program set it, and the text shown for it here.
const char *const kGivenText = "qvGivenText";
const char *const kShownText = "qvShownText";

// Only ASCII letters and digits can be a letter of access; an accented one still counts as part of
// a word in choose.
bool usable(QChar c)
{
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// Where text's characters stand, "&&" taken as the one character it shows.
QList<qsizetype> characterPositions(const QString &text)
{
    QList<qsizetype> positions;
    for (qsizetype i = 0; i < text.size(); ++i) {
        positions.append(i);
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('&'))
            ++i;
    }
    return positions;
}

// Where text would take its letter: the first free initial of a word, else
// the first free letter or digit; -1 when nothing is free.
qsizetype choose(const QString &text, const QSet<QChar> &taken)
{
    const QList<qsizetype> positions = characterPositions(text);
    const auto freeAt = [&](qsizetype at) {
        const QChar c = text.at(at);
        return usable(c) && !taken.contains(c.toUpper());
    };
    for (qsizetype k = 0; k < positions.size(); ++k) {
        const qsizetype at = positions.at(k);
        // Any character that is no letter or digit starts a new word, an apostrophe too: with D
        // taken, "Don't Save" takes the t at 4 before it gets to the S.
        const bool initial = k == 0 || !text.at(positions.at(k - 1)).isLetterOrNumber();
        if (initial && text.at(at).isLetterOrNumber() && freeAt(at))
            return at;
    }
    for (const qsizetype at : positions) {
        if (freeAt(at))
            return at;
    }
    return -1;
}

} // namespace

namespace Mnemonics {

QChar marked(const QString &text)
{
    // Stops one short of the end, so a "&" standing last marks nothing. In "Q&&A" the pair is
    // skipped whole, or its second "&" would seem to mark the A.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text.at(i) != QLatin1Char('&'))
            continue;
        if (text.at(i + 1) == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text.at(i + 1).toUpper();
    }
    return {};
}

QStringList assign(const QStringList &texts, QSet<QChar> taken)
{
    // All marked letters are reserved before any is handed out, so an earlier text can't take a
    // later one's: "Save" and "&Stop" give "S&ave" and "&Stop".
    for (const QString &text : texts) {
        if (const QChar letter = marked(text); !letter.isNull())
            taken.insert(letter);
    }
    QStringList result = texts;
    for (QString &text : result) {
        if (!marked(text).isNull())
            continue;
        const qsizetype at = choose(text, taken);
        if (at < 0)
            continue;
        taken.insert(text.at(at).toUpper());
        // The position is never inside a "&&" pair, so the pair stays literal: "R&&D" with R taken
        // becomes "R&&&D", a shown "&" and a marked D.
        text.insert(at, QLatin1Char('&'));
    }
    return result;
}

QString givenText(const QWidget *button)
{
    const auto *shown = qobject_cast<const QAbstractButton *>(button);
    if (!shown)
        return {};
    const QVariant given = shown->property(kGivenText);
    // The stored text holds only while the button still shows what was put there with it. Once the
    // program sets another text, that one is the given text.
    if (given.isValid() && shown->text() == shown->property(kShownText).toString())
        return given.toString();
    return shown->text();
}

void assignToButtons(QWidget *window)
{
    if (!window)
        return;
    // The tab page a button lies on, or null for the window itself.
    const auto pageOf = [window](const QWidget *button) -> const QWidget * {
        // A tab page is a direct child of the stack inside a QTabWidget. Pages of a stack used on
        // its own count as the window.
        for (const QWidget *w = button->parentWidget(); w && w != window; w = w->parentWidget()) {
            const QWidget *up = w->parentWidget();
            if (up && qobject_cast<const QStackedWidget *>(up) &&
                qobject_cast<const QTabWidget *>(up->parentWidget()))
                return w;
        }
        return nullptr;
    };
    // Null, the window's own group, stands first so that its letters are known before any page
    // chooses. The list also keeps the order, which the hash does not.
    QList<const QWidget *> pages{nullptr};
    QHash<const QWidget *, QList<QAbstractButton *>> buttons;
    for (QAbstractButton *button : window->findChildren<QAbstractButton *>()) {
        // Tool buttons are pictures and column headings, reached by the mouse.
        if (button->text().isEmpty() || qobject_cast<QToolButton *>(button))
            continue;
        const QWidget *page = pageOf(button);
        if (!pages.contains(page))
            pages.append(page);
        buttons[page].append(button);
    }
    QSet<QChar> windowLetters;
    for (const QWidget *page : pages) {
        const QList<QAbstractButton *> &group = buttons.value(page);
        QStringList texts;
        for (const QAbstractButton *button : group)
            texts.append(givenText(button));
        const QStringList shown = assign(texts, windowLetters);
        for (qsizetype i = 0; i < group.size(); ++i) {
            QAbstractButton *button = group.at(i);
            button->setProperty(kGivenText, texts.at(i));
            button->setProperty(kShownText, shown.at(i));
            button->setText(shown.at(i));
            // Only the window's letters are carried on. Two pages may use the same letter, as they
            // are not shown together.
            if (!page && !marked(shown.at(i)).isNull())
                windowLetters.insert(marked(shown.at(i)));
        }
    }
}

} // namespace Mnemonics
