// The script API: the host's methods that a script calls by name.
#include "scripting/rbsClass.h"

#include "core/appServices.h"
#include "core/brixLibrary.h"
#include "core/GlobalsModule.h"
#include "core/progressWindow.h"
#include "docwindow/docWindow.h"
#include "platform/Application.h"
#include "platform/Clipboard.h"
#include "platform/Date.h"
#include "platform/EditField.h"
#include "platform/FileDialogs.h"
#include "platform/Listbox.h"
#include "platform/RegEx.h"
#include "platform/RuntimeException.h"
#include "platform/StyledText.h"
#include "platform/textFunctions.h"
#include "scriptengine/ScriptContext.h"
#include "scripting/scriptApiTable.h"
#include "storage/FileTypes.h"

#include <limits>
#include <QElapsedTimer>
#include <QHash>
#include <QPointer>
#include <QSet>

namespace {

// Section text keeps CR as its paragraph break, whatever the platform's files use.
const QString kReturn = QStringLiteral("\r");

// Loops over the sections let events run now and then rather than after
// every section, which would cost more than the loop itself.
class SectionLoopYield
{
public:
    SectionLoopYield() { m_since.start(); }
    void operator()()
    {
        if (m_since.elapsed() < rbsClass::kYieldMilliseconds)
            return;
        Application::DoEvents(1);
        m_since.restart();
    }

private:
    QElapsedTimer m_since;
};

QString folded(const QString &name)
{
    return name.toCaseFolded();
}

// An array argument, which a script may pass as Nil.
QStringList arrayArgument(const QVariant &value)
{
    if (!value.isValid())
        throw NilObjectException(QStringLiteral("The array is Nil."));
    return value.toStringList();
}

// The section's text as the text area shows a section: one run in the
// default font and size.
std::shared_ptr<StyledText> defaultStyledText(const QString &text)
{
    StyleRun run;
    run.setText(text);
    run.setFont(gDefaultFont);
    run.setSize(gDefaultSize);
    auto styled = std::make_shared<StyledText>();
    styled->AppendStyleRun(run);
    return styled;
}

// What text costs in the text area, in copies of its characters: a shown
// character is held by the document, its runs and the snapshot Undo keeps;
// a paragraph (a long one: the piece of it the text area shows as one) is
// laid out whole whenever it changes, the old layout beside the new one while
// it is made, at some seventy times its characters.
constexpr qint64 kShownCopies = 5;
constexpr qint64 kLayoutCopies = 70;
// A section's record holds its plain text and its styled copy.
constexpr qint64 kRecordCopies = 2;

// The longest paragraph that text makes when its first paragraph joins one
// of joined characters already there.
qint64 longestParagraph(QStringView text, qint64 joined)
{
    qint64 longest = 0;
    qint64 paragraph = joined;
    for (const QChar c : text) {
        if (c == u'\r') {
            longest = std::max(longest, paragraph);
            paragraph = 0;
        } else {
            ++paragraph;
        }
    }
    return std::max(longest, paragraph);
}

// The codes of the find and replace fields as the characters they stand for.
QString withCodesConverted(const QString &text)
{
    return ReplaceAll(ReplaceAll(text, QStringLiteral("^p"), kReturn), QStringLiteral("^t"),
                      QStringLiteral("\t"));
}

// The longest paragraph of text once every find in it has grown by extra
// characters; a find that holds a return may join paragraphs, and then the
// whole text is the bound.
qint64 longestParagraphGrown(const QString &text, const QString &find, qint64 extra, Qt::CaseSensitivity cs)
{
    if (find.contains(u'\r'))
        return text.size() + text.count(find, cs) * extra;
    qint64 longest = 0;
    for (const QStringView paragraph : QStringView(text).tokenize(u'\r'))
        longest = std::max(longest, paragraph.size() + paragraph.count(find, cs) * extra);
    return longest;
}

// A replace that grows the sections from first to last adds to the document
// what the script made: counted against its budget before it is made, as
// the records hold it, with the largest new text as the text area shows it
// while it is replaced in. Overlapping matches count each, which can only
// overstate the growth.
void reserveReplaceGrowth(docWindow &w, int first, int last, const QString &findText,
                          const QString &replaceText, bool caseSensitive)
{
    const QString find = withCodesConverted(findText);
    const qint64 extra = qint64(withCodesConverted(replaceText).size()) - find.size();
    if (find.isEmpty() || extra <= 0)
        return;
    const int shown = w.topicsList->ListIndex() + 1;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    qint64 added = 0;
    qint64 largest = 0;
    qint64 longest = 0;
    for (int i = first; i <= last && i < w.theText.size(); ++i) {
        if (!w.theText.at(i))
            continue;
        const QString text = i == shown ? w.wpText->Text() : w.theText.at(i)->text;
        const qint64 grown = text.count(find, cs) * extra;
        if (grown == 0)
            continue;
        added += grown;
        largest = std::max(largest, text.size() + grown);
        longest = std::max(longest, longestParagraphGrown(text, find, extra, cs));
    }
    ScriptContext::keepText(added * kRecordCopies);
    ScriptContext::reserveText(largest * kShownCopies + longest * kLayoutCopies);
}

bool hasCurrentSection(const docWindow &w)
{
    const int row = w.topicsList->ListIndex();
    return row >= 0 && row + 1 < w.theText.size();
}

} // namespace

// ---- Finding sections ------------------------------------------------------

int rbsClass::returnSectionIndex(const QString &sectionName)
{
    docWindow *w = frontDoc();
    if (!w)
        return 0;
    const QString key = folded(sectionName);
    const auto bears = [w, &key](int position) {
        return position > 0 && position < w->theText.size() && w->theText.at(position) &&
               w->theText.at(position)->name.compare(key, Qt::CaseInsensitive) == 0;
    };
    if (m_indexedDoc == w) {
        const int known = m_positions.value(key, -1);
        if (bears(known))
            return known;
    }
    // One pass over the names; the first section of a name is the one found.
    m_indexedDoc = w;
    m_positions.clear();
    m_positions.reserve(w->theText.size());
    for (int i = int(w->theText.size()) - 1; i >= 1; --i)
        if (w->theText.at(i))
            m_positions.insert(folded(w->theText.at(i)->name), i);
    return m_positions.value(key, -1);
}

QVariant rbsClass::getSectionList()
{
    QPointer<docWindow> w = frontDoc();
    if (!w)
        return {};
    qint64 chars = 0;
    for (int i = 1; i < w->theText.size(); ++i)
        chars += w->theText.at(i) ? w->theText.at(i)->name.size() : 0;
    ScriptContext::reserveText(chars, w->theText.size() - 1);
    QStringList names;
    names.reserve(w->theText.size());
    SectionLoopYield yield;
    for (int i = 1; w && i < w->theText.size(); ++i) {
        names << (w->theText.at(i) ? w->theText.at(i)->name : QString());
        yield();
    }
    return names;
}

bool rbsClass::exists(const QString &sectionName)
{
    return frontDoc() && returnSectionIndex(sectionName) > 0;
}

QString rbsClass::getSectionName()
{
    docWindow *w = frontDoc();
    if (!w || w->topicsList->ListIndex() < 0)
        return {};
    return w->topicsList->List(w->topicsList->ListIndex());
}

// ---- Reading and writing sections -------------------------------------------

QString rbsClass::getSectionText(const QString &sectionName)
{
    docWindow *w = frontDoc();
    if (!w)
        return {};
    const int index = returnSectionIndex(sectionName);
    return index > 0 ? w->theText.at(index)->text : QString();
}

void rbsClass::setSectionText(const QString &sectionName, const QString &newText)
{
    docWindow *w = frontDoc();
    if (!w)
        return;
    const int index = returnSectionIndex(sectionName);
    if (index < 1)
        return;
    TextClass &section = *w->theText[index];
    ScriptContext::keepText((qint64(newText.size()) - section.text.size()) * kRecordCopies);
    if (w->topicsList->ListIndex() + 1 == index)
        ScriptContext::reserveText(newText.size() * kShownCopies +
                                   longestParagraph(newText, 0) * kLayoutCopies);
    section.text = newText;
    section.sText = defaultStyledText(newText);
    section.selStart = 0;
    section.selLength = 0;
    w->textHasChanged(true);
    // The shown section is shown anew from its record, so the next switch
    // cannot store the old text back over the new.
    if (w->topicsList->ListIndex() + 1 == index) {
        w->oldCategory = 0;
        w->topicsList->setListIndex(index - 1);
    }
}

bool rbsClass::newSection(const QString &sectionName, const QString &text)
{
    docWindow *w = frontDoc();
    if (!w || returnSectionIndex(sectionName) > 0)
        return false;
    // The new section gets a styled copy in the default font and becomes
    // the shown one.
    ScriptContext::keepText(text.size() * kRecordCopies);
    ScriptContext::reserveText(text.size() * kShownCopies + longestParagraph(text, 0) * kLayoutCopies);
    w->addDroppedSection(sectionName, text, defaultStyledText(text));
    return true;
}

void rbsClass::renameSection(const QString &oldName, const QString &newName)
{
    QPointer<docWindow> w = frontDoc();
    if (!w)
        return;
    int position = -1;
    bool taken = false;
    SectionLoopYield yield;
    const QString oldKey = folded(oldName);
    const QString newKey = folded(newName);
    for (int i = 1; w && i < w->theText.size(); ++i) {
        const QString key = w->theText.at(i) ? folded(w->theText.at(i)->name) : QString();
        if (key == oldKey) {
            if (position < 0)
                position = i;
        } else if (key == newKey) {
            taken = true;
        }
        yield();
    }
    if (!w || taken || position < 0)
        return;
    // Renamed directly: the last name dialog's answer plays no part.
    w->doRenameSection2(position, newName);
}

bool rbsClass::switchToSection(const QString &sectionName)
{
    docWindow *w = frontDoc();
    if (!w)
        return false;
    const int index = returnSectionIndex(sectionName);
    if (index < 1)
        return false;
    w->topicsList->setListIndex(index - 1);
    return true;
}

void rbsClass::duplicateSection(const QString &a, const QString &b)
{
    Q_UNUSED(a)
    Q_UNUSED(b)
    docWindow *w = frontDoc();
    if (w && w->topicsList->ListIndex() >= 0) {
        ScriptContext::keepText(w->wpText->TextLength() * kRecordCopies);
        w->menuDuplicateSection();
    }
}

void rbsClass::deleteSection()
{
    docWindow *w = frontDoc();
    if (w && hasCurrentSection(*w))
        w->delTopic();
}

void rbsClass::deleteAllSections()
{
    QPointer<docWindow> w = frontDoc();
    if (!w)
        return;
    SectionLoopYield yield;
    for (int row = w->topicsList->ListCount() - 1; w && row >= 0; --row) {
        w->topicsList->setListIndex(row);
        w->delTopic();
        yield();
    }
}

bool rbsClass::rearrangeSections(const QVariant &sectionNames)
{
    docWindow *w = frontDoc();
    if (!w)
        return false;
    const QStringList names = arrayArgument(sectionNames);
    if (names.size() != w->theText.size() - 1)
        return false;
    // The order travels as names between TABs: a name holding one would be
    // read as two and move sections the script never named.
    for (const QString &name : names)
        if (name.contains(QLatin1Char('\t')))
            return false;
    gMoveSectionList = names.join(QLatin1Char('\t'));
    w->menuRearrangeSections2(getSectionName());
    return true;
}

QString rbsClass::joinSections(const QVariant &sectionNames, const QString &header)
{
    QPointer<docWindow> w = frontDoc();
    if (!w)
        return {};
    QSet<QString> wanted;
    for (const QString &name : arrayArgument(sectionNames))
        wanted.insert(folded(name));
    QString joined;
    SectionLoopYield yield;
    for (int i = 1; w && i < w->theText.size(); ++i) {
        const TextClass *section = w->theText.at(i).get();
        if (section && wanted.contains(folded(section->name))) {
            ScriptContext::reserveText(joined.size() + header.size() + section->name.size() +
                                       section->text.size() + 2 * kReturn.size());
            if (header.isEmpty())
                joined += kReturn;
            else
                joined += QString(header).replace(QStringLiteral("#sectionname#"), section->name,
                                                  Qt::CaseInsensitive);
            joined += kReturn + section->text + kReturn;
        }
        yield();
    }
    return joined;
}

// ---- Find and replace -------------------------------------------------------

void rbsClass::findAndReplace(const QString &sectionName, const QString &findText, const QString &replaceText,
                              bool caseSensitive)
{
    QPointer<docWindow> w = frontDoc();
    if (!w)
        return;
    const bool all = sectionName.compare(QLatin1String("#ALL#"), Qt::CaseInsensitive) == 0;
    const int index = all ? 0 : returnSectionIndex(sectionName);
    if (!all && index < 1)
        return;
    reserveReplaceGrowth(*w, all ? 1 : index, all ? int(w->theText.size()) - 1 : index, findText, replaceText,
                         caseSensitive);
    gFindLimit = !all;
    gFindPressed = QStringLiteral("Replace All");
    gFind = findText;
    gReplace = replaceText;
    gCaseSensitive = caseSensitive;
    // A named section is replaced in, then the section that was current
    // is current again.
    const int shownRow = w->topicsList->ListIndex();
    if (!all && shownRow + 1 != index)
        w->topicsList->setListIndex(index - 1);
    w->FindAndReplaceIt(false);
    if (w && !all && shownRow + 1 != index)
        w->topicsList->setListIndex(shownRow);
}

QString rbsClass::findAndReplaceGrep(const QString &sectionName, const QString &pattern,
                                     const QString &replacement, bool flag)
{
    Q_UNUSED(flag)
    docWindow *w = frontDoc();
    if (!w)
        return {};
    const int index = returnSectionIndex(sectionName);
    if (index < 1)
        return {};
    const QString text = w->theText.at(index)->text;
    RegEx expression;
    expression.setSearchPattern(pattern);
    expression.setReplacementPattern(replacement);
    expression.Options().ReplaceAllMatches = true;
    try {
        // The result is the script's to hold: each growth is counted before it is made.
        return expression.Replace(text, 0, [](qsizetype chars) { ScriptContext::reserveText(chars); });
    } catch (const RuntimeException &) {
        return text;
    }
}

// ---- The text area --------------------------------------------------------------

void rbsClass::typeText(const QString &text)
{
    if (docWindow *w = frontDoc()) {
        // The text joins the paragraph at the selection, which is laid out again whole.
        ScriptContext::reserveText(
            longestParagraph(text, w->wpText->ParagraphLengthAt(w->wpText->SelStart())) * kLayoutCopies);
        ScriptContext::keepText(text.size() * kShownCopies);
        w->wpText->setSelText(text);
    }
}

void rbsClass::appendText(const QString &text)
{
    if (docWindow *w = frontDoc()) {
        // The text joins the last paragraph, which is laid out again whole.
        ScriptContext::reserveText(
            longestParagraph(text, w->wpText->ParagraphLengthAt(w->wpText->TextLength())) * kLayoutCopies);
        ScriptContext::keepText(text.size() * kShownCopies);
        w->wpText->AppendText(text);
    }
}

QString rbsClass::getSelectedText()
{
    docWindow *w = frontDoc();
    if (!w)
        return {};
    // The selection is read out of the text area as a text of its own.
    ScriptContext::reserveText(w->wpText->SelLength());
    return w->wpText->SelText();
}

qlonglong rbsClass::selStart()
{
    docWindow *w = frontDoc();
    return w && !getSectionName().isEmpty() ? w->wpText->SelStart() : 0;
}

void rbsClass::setSelStart(qlonglong value)
{
    docWindow *w = frontDoc();
    if (w && !getSectionName().isEmpty())
        w->wpText->setSelStart(int(qBound(qlonglong(0), value, qlonglong(w->wpText->TextLength()))));
}

qlonglong rbsClass::selLength()
{
    docWindow *w = frontDoc();
    return w && !getSectionName().isEmpty() ? w->wpText->SelLength() : 0;
}

void rbsClass::setSelLength(qlonglong value)
{
    docWindow *w = frontDoc();
    if (w && !getSectionName().isEmpty())
        w->wpText->setSelLength(int(qBound(qlonglong(0), value, qlonglong(w->wpText->TextLength()))));
}

// ---- Documents, files and the application ----------------------------------------

void rbsClass::newDocument()
{
    appServices().newDocument();
}

bool rbsClass::askSaveFile(const QString &defaultName, const QString &text)
{
    const FileType *type = FileTypes::Simpletext();
    const QString path =
        GetSaveFolderItemPath(type ? FileTypes::dialogFilter(type->Name) : QString(), defaultName);
    if (path.isEmpty())
        return false;
    // Files take LF, whatever line ends the text brings.
    writeText(FolderItem(path), text, std::nullopt, true);
    return lastError == 0;
}

QString rbsClass::getVersion()
{
    return appServices().version();
}

QString rbsClass::appName()
{
    return appServices().longVersion();
}

void rbsClass::updateStatus(const QString &text)
{
    if (frontDoc())
        progressWindow()->updateProgress(text, 0);
}

// ---- Text, arrays, clipboard and date ---------------------------------------------

QVariant rbsClass::splitString(const QString &text, const QString &delimiter)
{
    if (delimiter.isEmpty()) {
        ScriptContext::reserveText(text.size(), text.size());
        QStringList characters;
        for (int i = 0; i < text.size();) {
            const int width = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            characters << text.mid(i, width);
            i += width;
        }
        return characters;
    }
    ScriptContext::reserveText(text.size(), text.count(delimiter, Qt::CaseInsensitive) + 1);
    return text.split(delimiter, Qt::KeepEmptyParts, Qt::CaseInsensitive);
}

QString rbsClass::joinArray(const QVariant &items, const QString &separator)
{
    const QStringList list = arrayArgument(items);
    qint64 chars = qint64(separator.size()) * std::max<qint64>(list.size() - 1, 0);
    for (const QString &item : list)
        chars += item.size();
    ScriptContext::reserveText(chars);
    return list.join(separator);
}

bool rbsClass::contains(const QString &text, const QString &part)
{
    return ::contains(text, part);
}

QString rbsClass::pad(const QString &text, qlonglong count)
{
    const int times = int(qBound(qlonglong(0), count, qlonglong(std::numeric_limits<int>::max())));
    qint64 chars = 0;
    if (__builtin_mul_overflow(qint64(text.size()), qint64(times), &chars))
        chars = std::numeric_limits<qint64>::max();
    ScriptContext::reserveText(chars);
    return ::pad(text, times);
}

bool rbsClass::isNumber(const QString &text)
{
    return IsNumeric(text);
}

QString rbsClass::returnChar()
{
    return kReturn;
}

QString rbsClass::tabChar()
{
    return QStringLiteral("\t");
}

void rbsClass::setClipboard(const QString &text)
{
    Clipboard clipboard;
    clipboard.setText(text);
}

QString rbsClass::getClipboard()
{
    const Clipboard clipboard;
    return clipboard.Text();
}

QString rbsClass::today()
{
    return Date().SQLDate();
}

// ---- Binding ----------------------------------------------------------------------

QStringList rbsClass::bindInto(ScriptContext &context)
{
    using Args = QVariantList;
    const auto text = [](const Args &args, int i) { return args.value(i).toString(); };
    const auto flag = [](const Args &args, int i) { return args.value(i).toBool(); };
    const auto number = [](const Args &args, int i) { return args.value(i).toLongLong(); };
    const auto none = [](auto &&call) {
        call();
        return QVariant();
    };
    // By lower-case name: the table's name is the one a script writes.
    const QHash<QString, ScriptContext::Method> methods{
        {"splitstring", [=, this](const Args &a) { return splitString(text(a, 0), text(a, 1)); }},
        {"setclipboard", [=, this](const Args &a) { return none([&] { setClipboard(text(a, 0)); }); }},
        {"getclipboard", [=, this](const Args &) { return QVariant(getClipboard()); }},
        {"today", [=, this](const Args &) { return QVariant(today()); }},
        {"getsectionlist", [=, this](const Args &) { return getSectionList(); }},
        {"renamesection",
         [=, this](const Args &a) { return none([&] { renameSection(text(a, 0), text(a, 1)); }); }},
        {"isnumber", [=, this](const Args &a) { return QVariant(isNumber(text(a, 0))); }},
        {"typetext", [=, this](const Args &a) { return none([&] { typeText(text(a, 0)); }); }},
        {"findandreplace",
         [=, this](const Args &a) {
             return none([&] { findAndReplace(text(a, 0), text(a, 1), text(a, 2), flag(a, 3)); });
         }},
        {"newsection", [=, this](const Args &a) { return QVariant(newSection(text(a, 0), text(a, 1))); }},
        {"rearrangesections", [=, this](const Args &a) { return QVariant(rearrangeSections(a.value(0))); }},
        {"duplicatesection",
         [=, this](const Args &a) { return none([&] { duplicateSection(text(a, 0), text(a, 1)); }); }},
        {"getselectedtext", [=, this](const Args &) { return QVariant(getSelectedText()); }},
        {"appendtext", [=, this](const Args &a) { return none([&] { appendText(text(a, 0)); }); }},
        {"deletesection", [=, this](const Args &) { return none([&] { deleteSection(); }); }},
        {"switchtosection", [=, this](const Args &a) { return QVariant(switchToSection(text(a, 0))); }},
        {"switchsection", [=, this](const Args &a) { return QVariant(switchToSection(text(a, 0))); }},
        {"joinsections", [=, this](const Args &a) { return QVariant(joinSections(a.value(0), text(a, 1))); }},
        {"joinarray", [=, this](const Args &a) { return QVariant(joinArray(a.value(0), text(a, 1))); }},
        {"getsectiontext", [=, this](const Args &a) { return QVariant(getSectionText(text(a, 0))); }},
        {"setsectiontext",
         [=, this](const Args &a) { return none([&] { setSectionText(text(a, 0), text(a, 1)); }); }},
        {"contains", [=, this](const Args &a) { return QVariant(contains(text(a, 0), text(a, 1))); }},
        {"returnchar", [=, this](const Args &) { return QVariant(returnChar()); }},
        {"tabchar", [=, this](const Args &) { return QVariant(tabChar()); }},
        {"asksavefile", [=, this](const Args &a) { return QVariant(askSaveFile(text(a, 0), text(a, 1))); }},
        {"newdocument", [=, this](const Args &) { return none([&] { newDocument(); }); }},
        {"deleteallsections", [=, this](const Args &) { return none([&] { deleteAllSections(); }); }},
        {"pad", [=, this](const Args &a) { return QVariant(pad(text(a, 0), number(a, 1))); }},
        {"getversion", [=, this](const Args &) { return QVariant(getVersion()); }},
        {"exists", [=, this](const Args &a) { return QVariant(exists(text(a, 0))); }},
        {"updatestatus", [=, this](const Args &a) { return none([&] { updateStatus(text(a, 0)); }); }},
        {"getsectionname", [=, this](const Args &) { return QVariant(getSectionName()); }},
        {"selstart", [=, this](const Args &) { return QVariant(selStart()); }},
        {"sellength", [=, this](const Args &) { return QVariant(selLength()); }},
        {"appname", [=, this](const Args &) { return QVariant(appName()); }},
        {"findandreplacegrep",
         [=, this](const Args &a) {
             return QVariant(findAndReplaceGrep(text(a, 0), text(a, 1), text(a, 2), flag(a, 3)));
         }},
    };
    const QHash<QString, ScriptContext::Method> setters{
        {"selstart", [=, this](const Args &a) { return none([&] { setSelStart(number(a, 0)); }); }},
        {"sellength", [=, this](const Args &a) { return none([&] { setSelLength(number(a, 0)); }); }},
    };
    QStringList unbound;
    for (const ScriptApiMethod &row : scriptApiTable()) {
        const QString name = QString::fromLatin1(row.name);
        const QString key = name.toLower();
        if (!methods.contains(key) || (row.hasSetter && !setters.contains(key))) {
            unbound << name;
            continue;
        }
        context.addMethod(name, row.argCount, methods.value(key));
        if (row.hasSetter) {
            context.addSetter(name, 1, setters.value(key));
            // The write form may also be called as "selStart(5)".
            context.addMethod(name, 1, setters.value(key));
        }
    }
    return unbound;
}
