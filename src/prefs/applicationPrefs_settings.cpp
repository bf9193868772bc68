// Loading the settings into the window's controls when it opens, and storing
// them back on "Save". A stored value that no row of its popup offers is
// shown as a row of its own, marked kept, and a kept row stores the value
// back as it was: saving never rewrites a setting the user did not touch.
#include "prefs/applicationPrefs.h"

#include "core/currentDocument.h"
#include "core/DocumentModel.h"
#include "core/GlobalsModule.h"
#include "core/glossaryClass.h"
#include "core/styleClass.h"
#include "platform/CheckBox.h"
#include "platform/Date.h"
#include "platform/EditField.h"
#include "platform/FontAvailability.h"
#include "platform/PopupMenu.h"
#include "platform/PushButton.h"
#include "platform/RadioButton.h"
#include "platform/StaticText.h"
#include "platform/textFunctions.h"

namespace {

// HTMLFileTypePopup_Open tags its kept row with a literal of its own, so the two texts have to
// stay equal: if one changed alone, keeps() would no longer recognise the kept row of the HTML
// editor popup.
const QString kKeptTag = QStringLiteral("kept");
// Both the text of the popup row and the value stored in gTabWidth, so the same constant serves to
// load it and to save it.
const QString kTabRow = QStringLiteral("<tab>");
// The stored value for "No Stylesheet". An empty gDefaultDividerStyle means "Default Stylesheet"
// instead, so the two must not be merged.
const QString kNoStyle = QStringLiteral("<None>");

// Selects the first row reading text, or adds text as a kept row and selects
// that.
void selectOrKeep(PopupMenu &popup, const QString &text)
{
    // The search ignores case, and the first of several equal rows wins.
    const int row = applicationPrefs::getIndexNumber(popup, text);
    if (row >= 0) {
        popup.setListIndex(row);
        return;
    }
    // With a stored value of 7 and no row reading "7", a row "7" is added at the end, tagged and
    // selected. keeps() then tells ButtonOK_Action to leave the setting alone.
    popup.AddRow(text);
    popup.setRowTag(popup.ListCount() - 1, kKeptTag);
    popup.setListIndex(popup.ListCount() - 1);
}

// True when the popup still shows the value it opened on because none of its
// rows offered it, or shows nothing: the setting then stays as it is.
bool keeps(const PopupMenu &popup)
{
    // The test looks at the row selected now, so a user who picks another row and then returns to
    // the kept one also leaves the setting unchanged.
    return popup.ListIndex() < 0 || popup.RowTag(popup.ListIndex()) == kKeptTag;
}

// An empty text passes as well, so a caller that needs at least one space has to test the size
// itself.
bool allSpaces(const QString &text)
{
    for (QChar c : text) {
        if (c != QLatin1Char(' '))
            return false;
    }
    return true;
}

// Fields count from 1. In gDateTimeGlossaryItem field 1 is the date entry and field 2 the time
// entry.
QString tabField(const QString &text, int n)
{
    return NthField(text, QStringLiteral("\t"), n);
}

QString commaField(const QString &text, int n)
{
    return NthField(text, QStringLiteral(","), n);
}

} // namespace

// Returns the first row that matches without regard to case, or -1. setupDateTimePopups hands that
// -1 on as "no row", so it must stay distinct from row 0.
int applicationPrefs::getIndexNumber(const PopupMenu &popup, const QString &text)
{
    for (int row = 0; row < popup.ListCount(); ++row) {
        if (popup.List(row).compare(text, Qt::CaseInsensitive) == 0)
            return row;
    }
    return -1;
}

void applicationPrefs::datePopup_Open(int index)
{
    // Rows 0 to 2 are the fixed formats, and their numbers are the very codes kept in
    // gDefaultDateFormats. Reordering them would change the meaning of settings already stored.
    PopupMenu &popup = *datePopups[size_t(index)];
    const Date now;
    popup.AddRow(now.AbbreviatedDate());
    popup.AddRow(now.LongDate());
    popup.AddRow(now.ShortDate());
    if (index == 1) {
        // Glossary entries follow from row 3 on, in the second popup alone. The list is read from
        // slot 1, and a null entry still takes a row, a blank one.
        for (int i = 1; i < gGlossaryItems.size(); ++i)
            popup.AddRow(gGlossaryItems.at(i) ? gGlossaryItems.at(i)->name : QString());
    }
}

void applicationPrefs::timePopup_Open(int index)
{
    // Two fixed rows here, against three for dates: rows 0 and 1 are stored as codes 3 and 4, and
    // a glossary entry starts at row 2.
    PopupMenu &popup = *timePopups[size_t(index)];
    const Date now;
    popup.AddRow(now.LongTime());
    popup.AddRow(now.ShortTime());
    if (index == 1) {
        for (int i = 1; i < gGlossaryItems.size(); ++i)
            popup.AddRow(gGlossaryItems.at(i) ? gGlossaryItems.at(i)->name : QString());
    }
}

void applicationPrefs::Event_Open()
{
    // _filePreferences_Action reads this flag after ShowModal, so a window that closes without
    // "Save" must leave it false.
    gDialogReturn = false;
    changedHeader = false;

    // The width is stored as the spaces themselves: four spaces select row 3, and "<tab>" is row
    // 12, after the twelve widths. Fifteen spaces fit no row and become a kept row "15"; a text
    // that is not all spaces is kept as it reads.
    if (gTabWidth == kTabRow)
        tabPopup->setListIndex(12);
    else if (allSpaces(gTabWidth) && gTabWidth.size() >= 1 && gTabWidth.size() <= 12)
        tabPopup->setListIndex(int(gTabWidth.size()) - 1);
    else
        selectOrKeep(*tabPopup, allSpaces(gTabWidth) ? QString::number(gTabWidth.size()) : gTabWidth);

    secondsCheck->setValue(gSecondsClock);
    quoteCheck->setValue(gSmartQuotes);
    autoUpdateCheck->setValue(gAutomaticUpdate);
    saveCopyCheck->setValue(gSaveCopyFirst);

    // 1 means no lines, 2 to 4 are the styles. At 1 the box is off but the thin dotted style is
    // still preselected, so that ticking the box alone gives a definite style, 2.
    displayLinesCheck->setValue(gDisplayLines != 1);
    thinDotRadio->setValue(gDisplayLines == 1 || gDisplayLines == 2);
    thinSolidRadio->setValue(gDisplayLines == 3);
    thickSolidRadio->setValue(gDisplayLines == 4);

    selectOrKeep(*savePopup, QString::number(gAutosave));

    // A stored word that is none of these four leaves all four radios off, and ButtonOK_Action
    // then leaves gDefaultOpen as it was.
    doNothingRadio->setValue(gDefaultOpen == QLatin1String("Nothing"));
    doBlankRadio->setValue(gDefaultOpen == QLatin1String("Blank"));
    doLastFileRadio->setValue(gDefaultOpen == QLatin1String("Last"));
    doAllRadio->setValue(gDefaultOpen == QLatin1String("All"));

    sectionDividerEdit->setText(gSectionDividerText);
    sectionDividerEdit->setSelStart(int(gSectionDividerText.size()));

    // Zero is replaced in the global itself, before the field is filled from it.
    if (gWordsPerPage == 0)
        gWordsPerPage = 250;
    pageEdit->setText(QString::number(gWordsPerPage));
    // The whole number is selected, so that typing replaces it.
    pageEdit->setSelStart(0);
    pageEdit->setSelLength(int(pageEdit->Text().size()));

    AutoGlossaryCheck->setValue(gAutoExpandGlossary);
    externalGlossariesCheck->setValue(gGlobalGlossaryExpand);
    styleInfoCheck->setValue(gDisplayStyleinfo);
    infoDisplayCheck->setValue(gInfoDisplay);
    dateClockCheck->setValue(gDateClockOn);
    splashCheck->setValue(gNoSplashScreen);

    // Needs the rows that datePopup_Open and timePopup_Open add, since stored glossary entries are
    // looked up among them by name.
    setupDateTimePopups();
    autoNameCheck->setValue(gAutoName);

    // A working copy: AutoBackLocButton_Action changes this one, and gAutoBackupLocation follows
    // on "Save".
    tempFolderitem = gAutoBackupLocation;
    autoBackFolderLabel->setText(tempFolderitem ? tempFolderitem->AbsolutePath() : QString());

    selectOrKeep(*autoBakPopup, QString::number(gAutoBackup));
    // Fewer than one backup is no setting of its own: it opens on "1".
    if (gMaxAutoBackup < 1)
        AutoBackMaxPopup->setListIndex(0);
    else
        selectOrKeep(*AutoBackMaxPopup, QString::number(gMaxAutoBackup));

    fillFontPopups();
    fillDividerStylePopup();

    // The dependents follow their boxes from the start, whatever the boxes
    // were built with.
    displayLinesCheck_Action();
    dateClockCheck_Action();

    helpText = QStringLiteral("Point at items to learn about what they do.");
}

void applicationPrefs::fillFontPopups()
{
    // The desktop's families are asked once for each opening.
    const QStringList families = installedFontFamilies();
    // The row is noted while the families are added, which spares a second pass over a long list.
    // selectOrKeep is left for a font that is not installed.
    int chosen = -1;
    for (const QString &family : families) {
        sectionFontPopup->AddRow(family);
        if (family.compare(gSectionListFont, Qt::CaseInsensitive) == 0)
            chosen = sectionFontPopup->ListCount() - 1;
    }
    if (chosen >= 0)
        sectionFontPopup->setListIndex(chosen);
    else
        selectOrKeep(*sectionFontPopup, gSectionListFont);

    // A stored size of 12 selects the row "12"; 40 lies outside 8 to 32 and is added as a kept
    // row.
    for (int size = 8; size <= 32; ++size)
        sectionSizePopup->AddRow(QString::number(size));
    selectOrKeep(*sectionSizePopup, QString::number(gSectionListFontSize));
}

void applicationPrefs::fillDividerStylePopup()
{
    // Rows are computed from fixed positions below, so the popup has to be empty when this starts.
    PopupMenu &popup = *dividerStylePopup;
    popup.AddRow(QStringLiteral("Default Stylesheet"));
    popup.AddRow(QStringLiteral("No Stylesheet"));
    int chosen = -1;
    const DocumentModel *front = currentDocumentModel();
    if (front) {
        popup.AddSeparator();
        const auto &styles = front->theStylesheet;
        for (int k = 1; k < styles.size(); ++k) {
            popup.AddRow(styles.at(k) ? styles.at(k)->name : QString());
            // Two fixed rows and the separator come first, so style k sits at row k + 2: the first
            // style, k = 1, is row 3. With no break in the loop, the last of several equal names
            // is chosen.
            if (styles.at(k) && styles.at(k)->name.compare(gDefaultDividerStyle, Qt::CaseInsensitive) == 0)
                chosen = k + 2;
        }
    }
    // The two special values are tried after the styles, so a style of the front document that
    // bears the stored name goes first.
    if (chosen < 0 && gDefaultDividerStyle == kNoStyle)
        chosen = 1;
    else if (chosen < 0 && gDefaultDividerStyle.isEmpty())
        chosen = 0;
    if (chosen >= 0) {
        popup.setListIndex(chosen);
        return;
    }
    // A style of another document, or of none: it stays the divider's style.
    if (!front)
        popup.AddSeparator();
    // Not left to selectOrKeep, which would search every row: a stored name that reads like one of
    // the two fixed rows would select that row and lose its own meaning.
    popup.AddRow(gDefaultDividerStyle);
    popup.setRowTag(popup.ListCount() - 1, kKeptTag);
    popup.setListIndex(popup.ListCount() - 1);
}

void applicationPrefs::setupDateTimePopups()
{
    const QString dateEntry = tabField(gDateTimeGlossaryItem, 1);
    const QString timeEntry = tabField(gDateTimeGlossaryItem, 2);
    std::array<int, 4> rows{};
    // Codes become rows: time codes start at 3, so 3 is taken off for slots 2 and 3. "1,5,4,8"
    // gives 1, 5, 1, 5; the two 5s lie past the fixed rows and are resolved by name next.
    for (int slot = 0; slot < 4; ++slot)
        rows[size_t(slot)] = valInteger(commaField(gDefaultDateFormats, slot + 1)) - (slot >= 2 ? 3 : 0);
    // A code past the fixed rows says just that a glossary entry was chosen; which one is found by
    // its name, because its row moves as the glossary changes. An entry that is gone gives -1.
    for (int index : {0, 1}) {
        int &date = rows[size_t(index)];
        if (date > 2)
            date = getIndexNumber(*datePopups[size_t(index)], dateEntry);
        int &time = rows[size_t(index) + 2];
        if (time > 1)
            time = getIndexNumber(*timePopups[size_t(index)], timeEntry);
    }
    datePopups[0]->setListIndex(rows[0]);
    datePopups[1]->setListIndex(rows[1]);
    timePopups[0]->setListIndex(rows[2]);
    timePopups[1]->setListIndex(rows[3]);
    // The rows are read back from the popups, not taken from the computed numbers, so that
    // storeDateFormats compares with what each popup really held.
    m_openedDateFormats = gDefaultDateFormats;
    m_openedDateRows = {datePopups[0]->ListIndex(), datePopups[1]->ListIndex(), timePopups[0]->ListIndex(),
                        timePopups[1]->ListIndex()};
}

void applicationPrefs::storeDateFormats()
{
    // The order is that of the four fields in gDefaultDateFormats: both dates, then both times.
    const std::array<const PopupMenu *, 4> popups{datePopups[0].get(), datePopups[1].get(),
                                                  timePopups[0].get(), timePopups[1].get()};
    bool changed = false;
    QStringList codes;
    for (int slot = 0; slot < 4; ++slot) {
        const int row = popups[size_t(slot)]->ListIndex();
        const bool time = slot >= 2;
        // A popup left as it opened keeps its stored code exactly, so does
        // one that shows nothing.
        if (row < 0 || row == m_openedDateRows[size_t(slot)]) {
            // Taken from the string as it was at opening, so a code whose glossary entry could not
            // be found survives.
            codes.append(commaField(m_openedDateFormats, slot + 1));
            continue;
        }
        changed = true;
        // Fixed rows go back to 0 to 2 for dates and 3 or 4 for times; a glossary row becomes 5,
        // 6, 7 or 8 by slot. From "0,1,3,4", choosing a glossary entry in the second time popup
        // gives "0,1,3,8".
        const int fixedRows = time ? 2 : 3;
        if (row < fixedRows)
            codes.append(QString::number(row + (time ? 3 : 0)));
        else
            codes.append(QString::number(time ? (slot == 2 ? 6 : 8) : (slot == 0 ? 5 : 7)));
    }
    // Without the flag, a stored string that has not exactly four fields would be rebuilt with
    // four even if no popup was changed.
    if (changed)
        gDefaultDateFormats = codes.join(QLatin1Char(','));

    // The date entry stays in field 1 and the time entry in field 2.
    QString item = gDateTimeGlossaryItem;
    // Each step replaces one field and carries the other over: "Diary", tab, "Clock" with a new
    // time "Noon" gives "Diary", tab, "Noon". There is one date field for two popups, so the
    // second popup, handled last, prevails.
    for (int index : {0, 1}) {
        const PopupMenu &date = *datePopups[size_t(index)];
        if (date.ListIndex() > 2)
            item = date.Text() + QLatin1Char('\t') + tabField(item, 2);
    }
    for (int index : {0, 1}) {
        const PopupMenu &time = *timePopups[size_t(index)];
        if (time.ListIndex() > 1)
            item = tabField(item, 1) + QLatin1Char('\t') + time.Text();
    }
    gDateTimeGlossaryItem = item;
}

void applicationPrefs::ButtonOK_Action()
{
    // The row's number becomes that many spaces, the form Event_Open expects: "4" is stored as
    // four spaces.
    if (!keeps(*tabPopup))
        gTabWidth =
            tabPopup->Text() == kTabRow ? kTabRow : QString(valInteger(tabPopup->Text()), QLatin1Char(' '));
    gSmartQuotes = quoteCheck->Value();
    gAutoExpandGlossary = AutoGlossaryCheck->Value();
    gGlobalGlossaryExpand = externalGlossariesCheck->Value();
    gAutoName = autoNameCheck->Value();
    gDateClockOn = dateClockCheck->Value();
    gSecondsClock = secondsCheck->Value();
    gDisplayStyleinfo = styleInfoCheck->Value();
    gInfoDisplay = infoDisplayCheck->Value();
    storeDateFormats();
    // A fraction is cut off: words per page count whole words.
    const QString words = pageEdit->Text();
    gWordsPerPage = words.isEmpty() ? 250 : valInteger(words);

    // The chain has no final else: with the box on and no radio chosen, as after opening on an
    // unlisted value, gDisplayLines stays as it is.
    if (!displayLinesCheck->Value())
        gDisplayLines = 1;
    else if (thinDotRadio->Value())
        gDisplayLines = 2;
    else if (thinSolidRadio->Value())
        gDisplayLines = 3;
    else if (thickSolidRadio->Value())
        gDisplayLines = 4;
    if (!keeps(*sectionFontPopup))
        gSectionListFont = sectionFontPopup->Text();
    if (!keeps(*sectionSizePopup))
        gSectionListFontSize = valInteger(sectionSizePopup->Text());
    gSectionDividerText = sectionDividerEdit->Text();
    if (!keeps(*dividerStylePopup)) {
        // Rows 0 and 1 are stored as codes, not as their texts; from there on the row's text is
        // the style's name. A kept row does not get this far.
        const int row = dividerStylePopup->ListIndex();
        gDefaultDividerStyle = row == 0 ? QString() : row == 1 ? kNoStyle : dividerStylePopup->Text();
    }

    if (doNothingRadio->Value())
        gDefaultOpen = QStringLiteral("Nothing");
    else if (doBlankRadio->Value())
        gDefaultOpen = QStringLiteral("Blank");
    else if (doLastFileRadio->Value())
        gDefaultOpen = QStringLiteral("Last");
    else if (doAllRadio->Value())
        gDefaultOpen = QStringLiteral("All");
    gAutomaticUpdate = autoUpdateCheck->Value();

    if (!keeps(*savePopup))
        gAutosave = valInteger(savePopup->Text());
    if (!keeps(*autoBakPopup))
        gAutoBackup = valInteger(autoBakPopup->Text());
    if (!keeps(*AutoBackMaxPopup))
        gMaxAutoBackup = valInteger(AutoBackMaxPopup->Text());
    // May be empty, which stores "no folder chosen".
    gAutoBackupLocation = tempFolderitem;
    gSaveCopyFirst = saveCopyCheck->Value();
    if (!keeps(*HTMLFileTypePopup))
        gHTMLCreator = HTMLFileTypePopup->Text();
    gNoSplashScreen = splashCheck->Value();

    // Set before Close, because the command waiting in ShowModal decides by it whether to apply
    // the settings.
    gDialogReturn = true;
    Close();
}

void applicationPrefs::ButtonCancel_Action()
{
    // Nothing has to be undone: the controls' values reach the settings through ButtonOK_Action,
    // and closing drops them.
    gDialogReturn = false;
    Close();
}

bool applicationPrefs::onKeyDown(const QString &key)
{
    return pushForDialogKey(key, *ButtonOK, *ButtonCancel);
}
