#include "spelling/EFSpellingClass.h"

#include "core/GlobalsModule.h"
#include "platform/MenuItem.h"
#include "spelling/spellingHost.h"
#include "spelling/spellingModule.h"

#include <memory>

bool EFSpellingClass::beforeEdit()
{
    if (w)
        w->spellingBeforeEdit();
    return false;
}

void EFSpellingClass::recordLastCopy()
{
    // Copying nothing forgets the last copy, so deactivating does not put
    // an old text on the clipboard again.
    if (m_field.SelLength() == 0) {
        gLastCopyText.clear();
        gLastCopyStyle.reset();
        return;
    }
    // Other programs get the selection in its styles, as RTF, once the
    // program goes to the background.
    if (gRTFClipboard) {
        gLastCopyText = m_field.SelText();
        gLastCopyStyle = std::make_shared<::StyledText>(m_field.SelStyledText());
    }
}

bool EFSpellingClass::_EditCut_Action()
{
    recordLastCopy();
    return beforeEdit();
}

bool EFSpellingClass::_EditCopy_Action()
{
    recordLastCopy();
    return false;
}

bool EFSpellingClass::_EditPaste_Action()
{
    return beforeEdit();
}

bool EFSpellingClass::_EditClear_Action()
{
    return beforeEdit();
}

namespace {

const QString kLookup = QStringLiteral("lookup");
const QString kGuess = QStringLiteral("guess");
const QString kLearn = QStringLiteral("learn");
const QString kIgnore = QStringLiteral("ignore");

// The word of a Learn or Ignore item: between its first opening mark and
// its last closing one, so a word holding a ’ stays whole.
QString itemWord(const MenuItem &item)
{
    const QString text = MenuItem::nameOfText(item.Text());
    const qsizetype open = text.indexOf(QChar(0x2018));
    const qsizetype close = text.lastIndexOf(QChar(0x2019));
    if (open < 0 || close <= open)
        return {};
    return text.mid(open + 1, close - open - 1);
}

} // namespace

void EFSpellingClass::AddContextualItems(MenuItem &base, int, int)
{
    m_field.setSelLength(0);
    const QString text = m_field.Text();
    int start = m_field.SelStart();
    const QString grabbed = spellingModule::grabWord(text, start);
    int length = int(grabbed.size());
    spellingModule::trimQuotes(text, start, length);
    if (length > 0) {
        const QString word = text.mid(start, length);
        m_field.setSelStart(start);
        m_field.setSelLength(length);
        if (spellingModule::checkWord(word, false, false)) {
            base.Append(kLookup, QStringLiteral("Lookup in Dictionary"));
        } else {
            for (const QString &suggestion : spellingModule::returnSuggestions(word)) {
                MenuItem *item = base.Append(kGuess, MenuItem::textOfName(suggestion));
                item->setEnabled(suggestion != QLatin1String(spellingModule::kNoSuggestions));
            }
            base.Append(QStringLiteral("Separator"), QStringLiteral("-"));
            base.Append(kLearn, MenuItem::textOfName(QStringLiteral("Learn \u2018") + word + QChar(0x2019)));
            base.Append(kIgnore,
                        MenuItem::textOfName(QStringLiteral("Ignore \u2018") + word + QChar(0x2019)));
        }
        base.Append(QStringLiteral("Separator"), QStringLiteral("-"));
    }
}

bool EFSpellingClass::ContextualItemChosen(MenuItem &hitItem)
{
    const QString name = hitItem.Name();
    if (name == kLearn || name == kIgnore) {
        const QString word = itemWord(hitItem);
        if (!word.isEmpty())
            spellingModule::addWord(word, name == kLearn);
        return true;
    }
    if (name == kLookup) {
        // The text tools' online dictionary: the word goes into the address
        // percent-encoded, and only the desktop's opener sees it.
        if (w)
            w->spellingLookup(m_field.SelText());
        return true;
    }
    if (name == kGuess) {
        m_field.setSelText(MenuItem::nameOfText(hitItem.Text()));
        return true;
    }
    return false;
}
