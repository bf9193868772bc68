#pragma once

#include "core/pSnippetClass.h"
#include "platform/Color.h"

#include <functional>
#include <memory>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

class Date;
class PrintMeasurer;
class PrintSurface;
class ProgressScope;

// One laid-out page: its lines, 1-based, element 0 holding nothing.
struct pLineClass
{
    QList<std::shared_ptr<pSnippetClass>> lines{nullptr};
};

// The whole state of one print job, and the one layout both roads share: the
// preview keeps every page it lays out, direct printing draws each line as it
// ends. No widget here: the print window owns a job and shows its pages.
class PrintJob
{
public:
    explicit PrintJob(PrintMeasurer &measurer);

    // ---- Style bank and measuring (printJob.cpp)
    // From gTheStyledText; false (and the bank as it was) when there is none.
    bool buildStyleBank2();
    // Whole points in the style set last on the measurer, 2% wider when
    // bold or italic.
    int myStringWidth(QStringView text);
    // The same width rounded up: what text covers once drawn, so that what
    // is placed after it keeps its distance.
    int drawnExtent(QStringView text);
    int getMaxPointSize(int pageIndex, int lineIndex) const;
    static QString nthFieldFast(QString &text, QChar separator);
    // The style of run i on the measurer (and the surface, when given).
    void setRunStyle(int run, PrintSurface *surface = nullptr);
    // Any style on the measurer (and the surface, when given): headers,
    // footers and lines measure through this.
    void setMeasureStyle(const QString &font, int size, bool bold, bool italic, bool underline,
                         const Color &color, PrintSurface *surface = nullptr);
    // The line spacing in force: gTheLeading, or 1.2 when it lies outside
    // 0.5 to 5. Every line advance, laid out or drawn, uses it.
    static double lineLeading();
    // y moved past a line whose largest size is maxSize, as the layout and
    // the drawing both move it.
    static int advancedY(int y, int maxSize);
    // The largest size the style bank will hold for gTheStyledText, the
    // print size offset added; 0 when there is no text.
    static int largestPrintSize();

    // ---- Page layout (printJob_layout.cpp)
    // Lays out gTheText into pages; the caller shows page 1. Ends early, with
    // stopped set, when the progress window's Stop is pressed.
    void buildDoc();
    QString wrapText(QStringView text);
    void addPage();
    void addLine();
    void addSnippet(bool bold, const Color &color, bool italic, const QString &font, int size, bool underline,
                    const QString &text);

    // ---- Timing of a print
    // A print that runs longer than this shows the progress window, with
    // its Stop, however short its text.
    static constexpr qint64 kQuietPrintMilliseconds = 1000;
    // Milliseconds on the clock a print times itself by; tests set their
    // own clock (an empty one brings back the steady clock).
    static qint64 clockMilliseconds();
    static void setTestClock(std::function<qint64()> clock);

    // ---- Direct printing (printJob_print.cpp)
    // reallyPrint false: the counting pass, which only sets totalPages.
    // Ends early, with stopped set, when the progress window's Stop is
    // pressed; the caller then aborts the print.
    void printDoc(PrintSurface &g, bool reallyPrint);
    bool withinPageRange(int page, const PrintSurface &g) const;

    // ---- Header, footer and line drawing (printJob_draw.cpp)
    void drawHeader(PrintSurface &g, int page);
    void drawFooter(PrintSurface &g, int page);
    static bool needTwoLoops();
    // The thickness of a header or footer rule: the header and footer
    // dialog offers one to four points and shows any other stored weight as
    // the nearest of them, so the page draws the rule the dialog showed.
    static int ruleWeight(int lineWeight);
    void drawLine(PrintSurface &g, int pageIndex, int lineIndex);
    // A header's (header true) or footer's text for page `page` at the
    // moment `now`, every token replaced in one left-to-right pass: what a
    // token inserts is not read again, so a section name stands as it is.
    QString expandTokens(const QString &text, int page, bool header, const Date &now) const;

    // The style bank, 1-based.
    QList<bool> STBold{false};
    QList<bool> STItalic{false};
    QList<bool> STUnderline{false};
    QStringList STFont{QString()};
    QList<int> STSize{0};
    QList<Color> STColor{Color()};
    QList<int> STStartChar{0};

    int leftMargin = 0;
    int topMargin = 0;
    int rightMargin = 0;
    int bottomMargin = 0;
    int pageWidth = 0;
    int pageHeight = 0;

    QList<std::shared_ptr<pLineClass>> pages{nullptr};
    int currentPage = 0;
    int currentLine = 0;
    int currentSnippet = 0;
    int totalPages = 0;
    int x = 0;
    int y = 0;

    QStringList sectionList{QString()};
    QString defaultSection;
    int theSectionNumber = 0;
    int progValue = 0;
    bool doProgress = false;
    // The progress window's Stop was pressed: no preview opens, a print is
    // aborted.
    bool stopped = false;
    // When set, every progress call of a pass is noted here ("start TITLE
    // MAX", "step LABEL", "stop"): how tests watch a job's progress.
    QStringList *progressTrace = nullptr;
    // When set, the printing pass notes here what it hands to the surface:
    // "line PAGE BASELINE TEXT" (pieces joined by "|"), "header PAGE
    // SECTION", "footer PAGE SECTION" and "sheet PAGE" for a new sheet.
    QStringList *printTrace = nullptr;

private:
    // Where the one layout puts what it lays out: every page kept (the
    // preview), or each line drawn or counted as it ends (direct printing).
    enum class Sink { Keep, Count, Print };

    void layOut(Sink sink, PrintSurface *g);
    void layRun(int run);
    void laySegment(QStringView segment, bool lastOfRun);
    // How many characters from `from` the next wrapped piece takes, and
    // whether wrapText would add a return after them. The advances are
    // known up to `measured` (-1: all of text), which reaches past the room
    // unless it is the end.
    qsizetype wrapCut(QStringView text, qsizetype from, bool &addReturn, qsizetype measured = -1);
    int widthBetween(qsizetype from, qsizetype to) const;
    int pointsOf(double width) const;
    // Takes a section marker and then a page-break code off the front.
    void takeCodes(QStringView text, qsizetype &from);
    void place(const QString &piece, int width);
    void placeStyled(bool bold, const Color &color, bool italic, const QString &font, int size,
                     bool underline, const QString &piece, int width);
    // The line being built ends where it may last end before `next`, the
    // character that would begin the next line, and what followed that
    // place begins the next line; false, and the line as it was, when it
    // may end where it does or nowhere else.
    bool carryWordToNextLine(QChar next);
    void endLine();
    // How far the line being built reaches below its baseline, in whole
    // points: its deepest piece's font.
    int lineDescent();
    // The line being built, its baseline at newY, ends above the bottom
    // margin.
    bool lineFits(int newY);
    // The line being built begins the next page.
    void moveLineToNextPage();
    void pageFullTest();
    void pageBreakCode();
    // Begins the first page waiting for text: the footer of the page that
    // ends, the next page number, a new sheet when in range, the header.
    // The line being built and the pen belong to the last waiting page and
    // stay as they are.
    void beginPrintedPage();
    // The header (header true) or footer of a printed page, naming the
    // section in which the page began.
    void drawPageEdge(bool header, int page, const QString &section);
    void restoreRunStyle();
    void progressStep(const QString &label);

    PrintMeasurer &m_measurer;

    // One pass of the layout.
    Sink m_sink = Sink::Keep;
    PrintSurface *m_g = nullptr;
    QString m_text;
    int m_run = 0;
    std::vector<double> m_advances;
    int m_pageNumber = 0;
    QString m_pageSection;
    bool m_pageHasText = false;
    bool m_pageFromFullTest = false;
    bool m_linesEndedOnPage = false;
    // Printed pages begun in the layout that wait for their first text, so
    // that none is printed or counted after the last text: the section each
    // began in.
    QStringList m_waitingSections;
    bool m_done = false;
    ProgressScope *m_progress = nullptr;
    // While a print pass runs: when it began, and how it opens the progress
    // window once it has run too long for no window.
    qint64 m_passStart = 0;
    std::function<void()> m_startLateProgress;
};
