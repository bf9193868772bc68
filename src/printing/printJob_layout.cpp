#include "printing/printJob.h"

#include "core/GlobalsModule.h"
#include "core/PrintGlobals.h"
#include "core/progressWindow.h"
#include "platform/textFunctions.h"
#include "printing/printMeasure.h"
#include "printing/PrintSurface.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr char16_t kReturn = 13;
constexpr char16_t kSectionMarker = 0;
// What wrapText measures first of its text: a few lines' worth.
constexpr qsizetype kFirstMeasuredStretch = 256;
// More than this many characters show the progress window.
constexpr int kProgressThreshold = 24000;
// Characters of text per page, for the progress window's estimate.
constexpr int kCharactersPerPage = 900;

bool breaksLine(QChar c)
{
    return c == u'.' || c == u',' || c == u'!' || c == u'?' || c == u'_' || c == u'-' || c == u' ' ||
           c == QChar(kReturn);
}

// Signs that close what stands before them. One that follows a character
// with no blank between belongs to it: a line never begins with it.
bool isClosingSign(QChar c)
{
    switch (c.unicode()) {
    case u'.':
    case u',':
    case u':':
    case u';':
    case u'?':
    case u'!':
    case u')':
    case u']':
    case u'}':
    case u'\'':
    case u'"':
    case 0x2019: // right single quotation mark
    case 0x201D: // right double quotation mark
    case 0x203A: // single right-pointing angle quotation mark
    case 0x00BB: // right-pointing double angle quotation mark
    case 0x2026: // horizontal ellipsis
        return true;
    default:
        return false;
    }
}

// A line may end after `before` when `next` begins the line after it.
bool mayBreakBetween(QChar before, QChar next)
{
    return before.isSpace() || before == QChar(kReturn) || !isClosingSign(next);
}

// Where the character before `at` begins: a pair's first half, and a
// letter under its combining marks, move with what follows them.
qsizetype characterBefore(QStringView text, qsizetype at)
{
    const auto codePointBefore = [text](qsizetype end) {
        qsizetype k = end - 1;
        if (k > 0 && text[k].isLowSurrogate() && text[k - 1].isHighSurrogate())
            --k;
        return k;
    };
    const auto isMarkAt = [text](qsizetype k) {
        const char32_t c = k + 1 < text.size() && text[k].isHighSurrogate() && text[k + 1].isLowSurrogate()
                               ? QChar::surrogateToUcs4(text[k], text[k + 1])
                               : text[k].unicode();
        return QChar::isMark(c);
    };
    qsizetype k = codePointBefore(at);
    while (k > 0 && isMarkAt(k))
        k = codePointBefore(k);
    return k;
}

bool holdsText(QStringView piece)
{
    for (QChar c : piece)
        if (c != QChar(kReturn))
            return true;
    return false;
}

bool pageHoldsText(const pLineClass &page)
{
    for (const auto &line : page.lines) {
        if (!line)
            continue;
        for (qsizetype k = 1; k < line->s.size(); ++k)
            if (holdsText(line->s[k]))
                return true;
    }
    return false;
}

bool isPageBreakCode(QStringView text)
{
    return text.size() >= 3 && text.first(3).compare(u"<N>", Qt::CaseInsensitive) == 0;
}

// Clears the job's hold on the progress run on every way out of a pass.
struct ProgressPointerReset
{
    ProgressScope *&pointer;
    std::function<void()> &lateStart;
    ~ProgressPointerReset()
    {
        pointer = nullptr;
        lateStart = nullptr;
    }
};

} // namespace

void PrintJob::buildDoc()
{
    layOut(Sink::Keep, nullptr);
}

void PrintJob::layOut(Sink sink, PrintSurface *g)
{
    m_sink = sink;
    m_g = g;
    m_done = false;
    stopped = false;
    progValue = 0;
    doProgress = false;
    m_text = gTheText;
    m_run = 0;
    m_waitingSections.clear();
    m_pageHasText = false;
    m_pageFromFullTest = false;
    m_linesEndedOnPage = false;
    const int runs = buildStyleBank2() ? int(STBold.size()) - 1 : 0;
    // Stop pressed while the style runs were read ends the job as well.
    m_done = stopped;

    std::optional<ProgressScope> progress;
    ProgressPointerReset resetPointer{m_progress, m_startLateProgress};
    auto startProgress = [&](const QString &title, int maximum) {
        progValue = maximum;
        doProgress = true;
        progress.emplace(title, QString(), progValue);
        m_progress = &*progress;
        if (progressTrace)
            *progressTrace << QStringLiteral("start %1 %2").arg(title).arg(progValue);
        progValue = 0;
    };
    auto startProgressWhenLong = [&](const QString &title) {
        if (m_text.size() > kProgressThreshold)
            startProgress(title, int(m_text.size() / kCharactersPerPage));
    };

    theSectionNumber = 0;
    defaultSection = NthField(gSectionRange, QStringLiteral("\t"), 1);
    if (sink == Sink::Keep) {
        pages = {nullptr};
        sectionList = {QString()};
        currentPage = 0;
        x = leftMargin;
        y = topMargin;
        addPage();
        addLine();
        startProgressWhenLong(QStringLiteral("Building Preview..."));
    } else {
        startProgressWhenLong(QStringLiteral("Building pages..."));
        // A print of few characters may still be long (many pages, a slow
        // printer): past a second it shows the window too, its bar already
        // moved by the pages printed.
        m_passStart = clockMilliseconds();
        m_startLateProgress = [&, this] {
            const int pages = m_pageNumber;
            startProgress(QStringLiteral("Building pages..."),
                          std::max(int(m_text.size() / kCharactersPerPage), pages));
            if (pages > 1)
                progress->update(QString(), pages - 1);
        };
        m_pageNumber = 1;
        pages = {nullptr};
        sectionList = {QString()};
        currentPage = 0;
        currentLine = 0;
        addPage();
        addLine();
        m_pageSection = defaultSection;
        drawPageEdge(true, m_pageNumber, m_pageSection);
        x = leftMargin;
        y = topMargin;
    }

    for (int i = 1; i <= runs && !m_done; ++i) {
        m_run = i;
        layRun(i);
    }

    if (sink == Sink::Keep) {
        // Pages after the last text are no pages of the text, whichever way
        // they began; a text with none keeps its one page.
        while (currentPage > 1 && !pageHoldsText(*pages[currentPage])) {
            pages.removeLast();
            sectionList.removeLast();
            --currentPage;
        }
        totalPages = currentPage;
        currentPage = 1;
    } else {
        // Pages still waiting for their first text are left out; the page
        // before them ends here.
        if (!stopped)
            drawPageEdge(false, m_pageNumber, m_pageSection);
        if (sink == Sink::Count && !stopped)
            totalPages = m_pageNumber;
    }
    if (progress) {
        progress->stop();
        if (progressTrace)
            *progressTrace << QStringLiteral("stop");
    }
}

void PrintJob::layRun(int run)
{
    const qsizetype length = m_text.size();
    const qsizetype start = qBound(qsizetype(0), qsizetype(STStartChar[run]), length);
    const qsizetype end =
        run + 1 < STStartChar.size() ? qBound(start, qsizetype(STStartChar[run + 1]), length) : length;
    if (end <= start)
        return;
    const QStringView text = QStringView(m_text).sliced(start, end - start);
    qsizetype from = 0;
    while (!m_done) {
        const qsizetype cr = text.indexOf(QChar(kReturn), from);
        const bool last = cr < 0;
        restoreRunStyle();
        laySegment(text.sliced(from, (last ? text.size() : cr) - from), last);
        if (last)
            break;
        from = cr + 1;
    }
}

int PrintJob::widthBetween(qsizetype from, qsizetype to) const
{
    if (to <= from)
        return 0;
    const double before = from > 0 ? m_advances[size_t(from - 1)] : 0.0;
    return pointsOf(m_advances[size_t(to - 1)] - before);
}

void PrintJob::laySegment(QStringView segment, bool lastOfRun)
{
    m_measurer.prefixAdvances(segment, m_advances);
    const qsizetype length = segment.size();
    qsizetype from = 0;
    auto room = [this] { return qint64(pageWidth) - x + leftMargin; };
    if (room() < widthBetween(0, length)) {
        bool wordCarried = false;
        while (!m_done) {
            bool addReturn = true;
            // The codes are never drawn, so they take no room on the line.
            takeCodes(segment, from);
            const qsizetype taken = wrapCut(segment, from, addReturn);
            // Nothing of the segment fits, but the line may not end where its
            // style changes: the word before goes on to the next line with it.
            if (taken == 0 && !wordCarried && from < length && x > leftMargin &&
                carryWordToNextLine(segment[from])) {
                wordCarried = true;
                if (m_done)
                    return;
                if (widthBetween(from, length) <= room())
                    break;
                continue;
            }
            QString piece = segment.sliced(from, taken).toString();
            if (addReturn)
                piece += QChar(kReturn);
            place(piece, widthBetween(from, from + taken));
            from += taken;
            endLine();
            pageFullTest();
            if (from >= length || widthBetween(from, length) < room())
                break;
        }
        if (from < length && !m_done)
            place(segment.sliced(from).toString(), widthBetween(from, length));
    } else {
        takeCodes(segment, from);
        place(segment.sliced(from).toString(), widthBetween(from, length));
    }
    if (m_done)
        return;
    if (!lastOfRun)
        endLine();
    pageFullTest();
}

bool PrintJob::carryWordToNextLine(QChar next)
{
    const std::shared_ptr<pSnippetClass> line = pages[currentPage]->lines[currentLine];
    const qsizetype pieces = line->s.size();
    QString flat;
    for (qsizetype k = 1; k < pieces; ++k)
        flat += line->s[k];
    const qsizetype length = flat.size();
    if (length == 0)
        return false;
    const auto nextAfter = [&](qsizetype c) { return c + 1 < length ? flat[c + 1] : next; };
    // The last place where the line may end; when it may end where it does,
    // nothing moves.
    qsizetype cut = -1;
    for (qsizetype c = length - 1; c >= 0 && cut < 0; --c) {
        if (breaksLine(flat[c]) && mayBreakBetween(flat[c], nextAfter(c))) {
            if (c == length - 1)
                return false;
            cut = c + 1;
        }
    }
    // A line of one word gives up its last character, as a word too long
    // for a line is cut.
    if (cut < 0) {
        cut = characterBefore(flat, length);
        while (cut > 0 && !mayBreakBetween(flat[cut - 1], flat[cut]))
            cut = characterBefore(flat, cut);
        if (cut <= 0)
            return false;
    }

    // The line keeps what stands before the cut; what follows it goes on,
    // each part in its own run's style.
    const pSnippetClass carried = *line;
    QList<std::pair<qsizetype, QString>> tail;
    qsizetype kept = 0;
    qsizetype keptLength = 0;
    qsizetype start = 0;
    for (qsizetype k = 1; k < pieces; ++k) {
        const QString &text = carried.s[k];
        if (start < cut) {
            kept = k;
            keptLength = std::min(text.size(), cut - start);
            if (keptLength < text.size())
                tail.append({k, text.mid(keptLength)});
        } else {
            tail.append({k, text});
        }
        start += text.size();
    }
    line->s.resize(kept + 1);
    line->fontName.resize(kept + 1);
    line->fontBold.resize(kept + 1);
    line->fontColor.resize(kept + 1);
    line->fontItalic.resize(kept + 1);
    line->fontSize.resize(kept + 1);
    line->fontUnderline.resize(kept + 1);
    line->s[kept] = carried.s[kept].left(keptLength) + QChar(kReturn);
    currentSnippet = int(kept);

    endLine();
    pageFullTest();
    if (m_done)
        return true;
    for (const auto &[k, text] : tail) {
        setMeasureStyle(carried.fontName[k], carried.fontSize[k], carried.fontBold[k], carried.fontItalic[k],
                        carried.fontUnderline[k], carried.fontColor[k]);
        const int width = myStringWidth(text);
        placeStyled(carried.fontBold[k], carried.fontColor[k], carried.fontItalic[k], carried.fontName[k],
                    carried.fontSize[k], carried.fontUnderline[k], text, width);
        if (m_done)
            break;
    }
    restoreRunStyle();
    return true;
}

void PrintJob::takeCodes(QStringView text, qsizetype &from)
{
    if (from < text.size() && text[from] == QChar(kSectionMarker)) {
        ++from;
        ++theSectionNumber;
        defaultSection = NthField(gSectionRange, QStringLiteral("\t"), theSectionNumber);
    }
    if (isPageBreakCode(text.sliced(from))) {
        from += 3;
        pageBreakCode();
    }
}

QString PrintJob::wrapText(QStringView text)
{
    // Only the front that reaches past the room decides the line: it is
    // measured in doubling stretches, so a line off a long unbroken run
    // costs about a line, not the whole run.
    const qint64 room = qint64(pageWidth) - x + leftMargin;
    qsizetype measured = std::min(text.size(), kFirstMeasuredStretch);
    for (;;) {
        // A stretch never ends between the two halves of a character.
        if (measured < text.size() && text[measured - 1].isHighSurrogate() && text[measured].isLowSurrogate())
            ++measured;
        m_measurer.prefixAdvances(text.first(measured), m_advances);
        if (measured == text.size() || widthBetween(0, measured) >= room)
            break;
        measured = std::min(text.size(), 2 * measured);
    }
    bool addReturn = true;
    const qsizetype taken = wrapCut(text, 0, addReturn, measured);
    QString piece = text.first(taken).toString();
    if (addReturn)
        piece += QChar(kReturn);
    return piece;
}

qsizetype PrintJob::wrapCut(QStringView text, qsizetype from, bool &addReturn, qsizetype measured)
{
    addReturn = true;
    const qint64 room = qint64(pageWidth) - x + leftMargin;
    const qsizetype end = text.size();
    if (measured < 0)
        measured = end;
    // The shortest front part at least as wide as the room, or all of it:
    // widths only grow with the length, so a binary search finds it.
    qsizetype cut = end;
    if (from < end && widthBetween(from, measured) >= room) {
        qsizetype low = from + 1;
        qsizetype high = measured;
        while (low < high) {
            const qsizetype mid = low + (high - low) / 2;
            if (widthBetween(from, mid) >= room)
                high = mid;
            else
                low = mid + 1;
        }
        cut = low;
        // Widths are taken between characters, so a cut inside a pair
        // moves past its second half.
        if (cut < end && text[cut].isLowSurrogate() && text[cut - 1].isHighSurrogate())
            ++cut;
    }
    // Nothing that leaves ink passes the room: a character that overflows
    // it goes to the next line with its word, and only blanks join a line
    // after its last character that fits.
    const bool overflows = cut > from && widthBetween(from, cut) > room && text[cut - 1] != u' ';
    if (!overflows) {
        while (cut < end && text[cut] == u' ')
            ++cut;
    }
    for (qsizetype k = overflows ? cut - 2 : cut - 1; k >= from; --k) {
        if (breaksLine(text[k]) && (k + 1 >= end || mayBreakBetween(text[k], text[k + 1]))) {
            addReturn = text[k] != QChar(kReturn);
            return k + 1 - from;
        }
    }
    // A cut falls between characters, never inside one written as a
    // surrogate pair.
    qsizetype characters = 0;
    qsizetype lastStart = from;
    for (qsizetype k = from; k < cut; ++k) {
        if (text[k].isLowSurrogate() && k > from && text[k - 1].isHighSurrogate())
            continue;
        ++characters;
        lastStart = k;
    }
    // A cut never leaves a closing sign to begin the next line: the
    // character it closes goes along.
    while (lastStart > from && !mayBreakBetween(text[lastStart - 1], text[lastStart])) {
        const qsizetype before = characterBefore(text, lastStart);
        if (before <= from)
            break;
        lastStart = before;
    }
    const qsizetype withoutLast = lastStart - from;
    if (characters >= 10)
        return withoutLast;
    // A word that does not fit a line of its own is cut before the
    // character that overflows, and at least one character goes on the
    // line: each step then takes some of the text, and the layout ends.
    if (x <= leftMargin && characters > 0)
        return withoutLast > 0 ? withoutLast : cut - from;
    return 0;
}

void PrintJob::addPage()
{
    ++currentPage;
    pages.resize(currentPage + 1);
    sectionList.resize(currentPage + 1);
    sectionList[currentPage] = defaultSection;
    pages[currentPage] = std::make_shared<pLineClass>();
    currentLine = 0;
    y = topMargin;
    x = leftMargin;
    if (doProgress && gPrintPreview && m_sink == Sink::Keep)
        progressStep(QStringLiteral("Page ") + QString::number(currentPage));
}

void PrintJob::addLine()
{
    ++currentLine;
    auto &lines = pages[currentPage]->lines;
    lines.resize(currentLine + 1);
    lines[currentLine] = std::make_shared<pSnippetClass>();
    currentSnippet = 0;
    x = leftMargin;
}

void PrintJob::addSnippet(bool bold, const Color &color, bool italic, const QString &font, int size,
                          bool underline, const QString &text)
{
    ++currentSnippet;
    pSnippetClass &line = *pages[currentPage]->lines[currentLine];
    line.fontBold.resize(currentSnippet + 1);
    line.fontColor.resize(currentSnippet + 1);
    line.fontItalic.resize(currentSnippet + 1);
    line.fontName.resize(currentSnippet + 1);
    line.fontSize.resize(currentSnippet + 1);
    line.fontUnderline.resize(currentSnippet + 1);
    line.s.resize(currentSnippet + 1);
    line.fontBold[currentSnippet] = bold;
    line.fontColor[currentSnippet] = color;
    line.fontItalic[currentSnippet] = italic;
    line.fontName[currentSnippet] = font;
    line.fontSize[currentSnippet] = size;
    line.fontUnderline[currentSnippet] = underline;
    line.s[currentSnippet] = text;
}

void PrintJob::place(const QString &piece, int width)
{
    const int i = m_run;
    placeStyled(STBold[i], STColor[i], STItalic[i], STFont[i], STSize[i], STUnderline[i], piece, width);
}

void PrintJob::placeStyled(bool bold, const Color &color, bool italic, const QString &font, int size,
                           bool underline, const QString &piece, int width)
{
    if (holdsText(piece)) {
        // The pages waiting for text begin with it, blank ones before it too.
        while (!m_waitingSections.isEmpty() && !m_done)
            beginPrintedPage();
        m_pageHasText = true;
    }
    addSnippet(bold, color, italic, font, size, underline, piece);
    x = int(qBound(qint64(-(1 << 30)), qint64(x) + width, qint64(1 << 30)));
}

int PrintJob::lineDescent()
{
    const pSnippetClass &line = *pages[currentPage]->lines[currentLine];
    double deepest = 0;
    for (qsizetype k = 1; k < line.s.size(); ++k) {
        m_measurer.setStyle(line.fontName.value(k), line.fontSize.value(k), line.fontBold.value(k),
                            line.fontItalic.value(k));
        deepest = std::max(deepest, m_measurer.descent());
    }
    restoreRunStyle();
    return int(std::ceil(std::min(deepest, double(1 << 30))));
}

bool PrintJob::lineFits(int newY)
{
    return qint64(newY) + lineDescent() <= qint64(topMargin) + pageHeight;
}

void PrintJob::moveLineToNextPage()
{
    const pSnippetClass &pieces = *pages[currentPage]->lines[currentLine];
    bool lineHoldsText = false;
    for (qsizetype k = 1; k < pieces.s.size() && !lineHoldsText; ++k)
        lineHoldsText = holdsText(pieces.s[k]);
    if (m_sink == Sink::Keep) {
        const std::shared_ptr<pSnippetClass> line = pages[currentPage]->lines[currentLine];
        pages[currentPage]->lines.resize(currentLine);
        addPage();
        pages[currentPage]->lines = {nullptr, line};
        currentLine = 1;
    } else {
        m_waitingSections << defaultSection;
        m_linesEndedOnPage = false;
        // A line with text begins its page now; a blank one leaves the page
        // waiting, as after a full page.
        if (lineHoldsText)
            beginPrintedPage();
    }
    y = topMargin;
    m_pageFromFullTest = false;
    m_pageHasText = lineHoldsText;
}

void PrintJob::endLine()
{
    const int maxSize = getMaxPointSize(currentPage, currentLine);
    int newY = advancedY(y, maxSize);
    // A line goes on a page only where it ends inside the margins; on a page
    // of its own it stays, since no page holds more of it.
    if (y > topMargin && !lineFits(newY)) {
        moveLineToNextPage();
        if (m_done)
            return;
        newY = advancedY(y, maxSize);
    }
    if (m_sink == Sink::Keep) {
        y = newY;
        x = leftMargin;
        addLine();
        return;
    }
    if (!m_progress && m_startLateProgress && clockMilliseconds() - m_passStart > kQuietPrintMilliseconds)
        m_startLateProgress();
    if (!m_linesEndedOnPage) {
        m_linesEndedOnPage = true;
        if (doProgress)
            progressStep(QString());
    }
    if (m_sink == Sink::Print && m_waitingSections.isEmpty() && withinPageRange(m_pageNumber, *m_g)) {
        if (printTrace) {
            const QStringList &pieces = pages[currentPage]->lines[currentLine]->s;
            *printTrace << QStringLiteral("line %1 %2 %3")
                               .arg(m_pageNumber)
                               .arg(newY)
                               .arg(pieces.mid(1).join(QLatin1Char('|')).remove(QChar(kReturn)));
        }
        drawLine(*m_g, currentPage, currentLine);
        restoreRunStyle();
    }
    y = newY;
    x = leftMargin;
    currentLine = 0;
    pages[currentPage]->lines.resize(1);
    addLine();
}

void PrintJob::pageFullTest()
{
    // A page on which no line has moved the pen is never full: beginning
    // another one would only give a blank page.
    if (y <= topMargin || qint64(y) < qint64(topMargin) + pageHeight - 12)
        return;
    if (m_sink == Sink::Keep) {
        y = topMargin;
        x = leftMargin;
        addPage();
        addLine();
    } else {
        // The page begins when its first text comes, so that a last page
        // with nothing on it is never printed.
        m_waitingSections << defaultSection;
        m_linesEndedOnPage = false;
        x = leftMargin;
        y = topMargin;
    }
    m_pageFromFullTest = true;
    m_pageHasText = false;
}

void PrintJob::pageBreakCode()
{
    if (m_pageFromFullTest && !m_pageHasText) {
        // The page-full test has just begun a page: the code takes that
        // page over instead of leaving it blank.
        m_pageFromFullTest = false;
        if (m_sink == Sink::Keep)
            sectionList[currentPage] = defaultSection;
        else if (!m_waitingSections.isEmpty())
            m_waitingSections.last() = defaultSection;
        return;
    }
    // Text of the paragraph before the code ends its line, on the old page
    // where it fits there, as any line does: the preview and the print
    // both, so that they break their pages alike.
    const auto &line = *pages[currentPage]->lines[currentLine];
    bool lineHoldsText = false;
    for (qsizetype k = 1; k < line.s.size() && !lineHoldsText; ++k)
        lineHoldsText = holdsText(line.s[k]);
    if (lineHoldsText)
        endLine();
    if (m_done)
        return;
    if (m_sink == Sink::Keep) {
        addPage();
        addLine();
        x = leftMargin;
        y = topMargin;
    } else {
        // The new page waits for its text as after a full page, and starts
        // from an empty line as the preview's does.
        m_waitingSections << defaultSection;
        m_linesEndedOnPage = false;
        currentLine = 0;
        pages[currentPage]->lines.resize(1);
        addLine();
        x = leftMargin;
        y = topMargin;
    }
    m_pageFromFullTest = false;
    m_pageHasText = false;
}

void PrintJob::restoreRunStyle()
{
    setRunStyle(m_run, m_sink == Sink::Print ? m_g : nullptr);
}

void PrintJob::progressStep(const QString &label)
{
    if (!m_progress)
        return;
    m_progress->update(label, 1);
    if (progressTrace)
        *progressTrace << QStringLiteral("step ") + label;
    if (m_progress->stopRequested()) {
        stopped = true;
        m_done = true;
    }
}
